#pragma once
// Every page of the game derives from PageBase: it clips its panel to the screen (again whenever
// the window changes), rebuilds its widgets once it is in place, fills a letterboxed window with
// its own colour while it is the page on screen, and chooses the Escape key's back transition by
// the entry point's GoBackLoadType.
#include <glm/glm.hpp>

#include "app/i_page_base_link.h"
#include "app/navigation_control.h"

class PageBase : public NavigationControl, public IPageBaseLink {
 public:
  const char* TypeName() const override { return "PageBase"; }

  IPageBaseLink* GetLink() { return this; }

  // Beside the picture in a window too narrow or too wide for it: the colour of the page's edges.
  glm::vec4 LetterboxColor{0.624f, 0.827f, 0.941f, 1.0f};

  // Marks every active widget below the page as changed: moved pages need their geometry rebuilt.
  void OnNavigatedToCompleted() override;
  // The pages this one goes on to without a choice of the child's (a single way on, a timer's),
  // decoded ahead while it is shown; the page below it in the stack is decoded ahead anyway.
  virtual std::vector<PageBase*> PagesAhead() const { return {}; }

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  void GoBackByEscape() override;

 private:
  void ClipToScreen();
};
