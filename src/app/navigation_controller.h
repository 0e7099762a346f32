#pragma once
// Runs one transition at a time between pages: a slide of NavigationAnimationDuration, or the
// loading page shown until the new page has loaded. Requests made while a transition runs are
// dropped, not queued.
//
// Slide order:        From, To, (the slide) FromCompleted, ToCompleted.
// Loading-page order: (loading page drawn) From, To, FromCompleted in one frame, then the new
//                     page's page-loaded event, then ToCompleted.
#include <memory>

#include "app/navigation_controller_base.h"
#include "app/page_base.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "timing/time_span.h"

class NavigationController : public NavigationControllerBase {
 public:
  enum class NaivgationDirection : int { Dismiss = -1, Present = 1 };

  static TimeSpan NavigationAnimationDuration;
  // The two pages of the transition under way (or of the last one).
  static engine::Handle<PageBase>& _nextPage;
  static engine::Handle<PageBase>& _currentPage;

  // Puts the start page alone on the stack, activates it and calls its OnNavigatedTo.
  explicit NavigationController(PageBase* startPageLink);
  ~NavigationController() override;

  using NavigationControllerBase::GoBack;
  using NavigationControllerBase::GoToStartPage;
  using NavigationControllerBase::NavitageTo;

  NavigationControl* ActivPage() override;
  bool CanGoBack() override;
  void NavitageTo(IPageBaseLink* nextPage, LoadPage loadType);
  void NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs) override;
  void NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs, LoadPage loadType) override;
  void GoToStartPage() override;
  void GoToStartPage(LoadPage loadTypy) override;
  void GoBack(const PageArgs& prevPageArgs) override;
  void GoBack(const PageArgs& prevPageArgs, LoadPage loadType) override;

  virtual void MakeNavigation(engine::SceneObject* currentPage, engine::SceneObject* nextPage,
                              NaivgationDirection direction, const PageArgs& newPageArgs, LoadPage loadType);

  bool IsNavigationRunning() const { return IsNavigationRan; }
  // How far a page slides: the screen width in the pages' local units. Pages live under the UI
  // root, so that is the screen's width in UI units.
  virtual float SlideWidth() const;

 protected:
  bool IsNavigationRan = false;

 private:
  // Everything a transition needs, taken when it is requested: a navigation started from inside
  // one of the page events must not make this one act on the newer transition's pages.
  struct Transition {
    engine::Handle<engine::SceneObject> currentObject;
    engine::Handle<engine::SceneObject> nextObject;
    engine::Handle<PageBase> current;
    engine::Handle<PageBase> next;
    NaivgationDirection direction = NaivgationDirection::Present;
    PageArgs args;
    // Back steps: the stack entry of the page left.
    int leftIndex = -1;
  };
  void SlideTransition(const Transition& t);
  void FinishSlide(const Transition& t);
  void LoadingPageTransition(const Transition& t);
  void SwitchBehindLoadingPage(const Transition& t);
  void OnNextPageLoaded(engine::Component* sender);
  // Drops the entry of the page left by a back step, if it still holds that page.
  static void RemovePageLeft(const Transition& t);
  void CloseAllPopUpsAtOnce(NavigationControl* page);

  engine::Handle<PageBase> _startPage;
  engine::Handle<PageBase> _pageLoadedSource;
  uint64_t _pageLoadedToken = 0;
  // The transition under way (or the last one).
  Transition _running;
  // Callbacks held by pages, storyboards and the loading page outlive nothing: they check this.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
