#pragma once
// What the Escape key reads from a page's back button: whether it uses the default transition or
// its own. The button's behaviour (touch, child lock, click) builds on this.
#include "app/entry_point_base.h"
#include "engine/component.h"

class UIButtonGoBack : public engine::Component {
 public:
  const char* TypeName() const override { return "UIButtonGoBack"; }

  bool LoadTypyDefault = true;
  EntryPointBase::LoadPage LoadTypy = EntryPointBase::LoadPage::Scrolling;
};
