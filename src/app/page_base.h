#pragma once
// Every page of the game derives from PageBase: it clips its panel to the screen, rebuilds its
// widgets once it is in place, and chooses the Escape key's back transition by the entry point's
// GoBackLoadType.
#include "app/i_page_base_link.h"
#include "app/navigation_control.h"

class PageBase : public NavigationControl, public IPageBaseLink {
 public:
  const char* TypeName() const override { return "PageBase"; }

  IPageBaseLink* GetLink() { return this; }

  // Marks every active widget below the page as changed: moved pages need their geometry rebuilt.
  void OnNavigatedToCompleted() override;

 protected:
  void OnCreate() override;
  void GoBackByEscape() override;
};
