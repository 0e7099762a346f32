#pragma once
// The loading page shown during loading-page navigations.
#include "engine/component.h"

class LoadingPageSplashScreenBase : public engine::Component {
 public:
  const char* TypeName() const override { return "LoadingPageSplashScreenBase"; }
  // Called once, right after the loading page is instantiated.
  virtual void Init() = 0;
};
