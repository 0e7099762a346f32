#pragma once
// The page stack: entry 0 is the start page, the entry at CurrentPageIndex is the page on screen.
// Both statics are public: pages reshape the history directly right after a forward navigation.
#include <memory>
#include <vector>

#include "app/entry_point_base.h"
#include "app/i_page_base_link.h"
#include "app/navigation_control.h"
#include "engine/handle.h"

class PageBase;

class NavigationControllerBase {
 public:
  using LoadPage = EntryPointBase::LoadPage;

  static std::vector<engine::Handle<IPageBaseLink>>& Pages;
  static int& CurrentPageIndex;

  explicit NavigationControllerBase(IPageBaseLink* startPageLink) : _startPageLink(startPageLink) {}
  virtual ~NavigationControllerBase() = default;
  NavigationControllerBase(const NavigationControllerBase&) = delete;
  NavigationControllerBase& operator=(const NavigationControllerBase&) = delete;

  // The page at CurrentPageIndex; null (logged) outside Pages.
  virtual NavigationControl* ActivPage() = 0;
  virtual bool CanGoBack() = 0;
  // Forward with no argument and the entry point's LoadTypeBase.
  virtual void NavitageTo(IPageBaseLink* nextPage);
  virtual void NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs) = 0;
  virtual void NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs, LoadPage loadType) = 0;
  virtual void GoBack();
  virtual void RunStartPage();
  virtual void GoToStartPage() = 0;
  virtual void GoToStartPage(LoadPage loadTypy) = 0;
  virtual void GoBack(const PageArgs& prevPageArgs) = 0;
  virtual void GoBack(const PageArgs& prevPageArgs, LoadPage loadType) = 0;

  // The start page's arrival, without a transition.
  void InitStartPage(PageBase* startPage);

  // The page of a stack entry; null (logged, naming the caller) outside Pages or once destroyed.
  static PageBase* PageAt(int index, const char* operation);
  static PageBase* AsPage(IPageBaseLink* link);
  // The entry point's default transition (Scrolling without an entry point).
  static LoadPage DefaultLoadType();

  // Writes "quit" to the log and asks the scene to quit.
  virtual void QuitApplication();

 protected:
  // On a page's arrival: the pictures of where it may go next (the page below it, and those it
  // names ahead) are decoded on workers while it plays; those decoded before and not taken go.
  static void PrefetchAround(PageBase* shown);
  engine::Handle<IPageBaseLink> _startPageLink;
};
