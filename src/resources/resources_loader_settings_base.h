#pragma once
// A page's resource settings as the navigation sees them: the three flags that say who loads and
// unloads, and the two calls it makes when the settings leave that to it. The lists of images and
// how they are attached belong to the concrete settings.
#include "engine/component.h"

class ResourcesLoaderSettingsBase : public engine::Component {
 public:
  const char* TypeName() const override { return "ResourcesLoaderSettingsBase"; }

  // True: the settings load by themselves when enabled, so the page does not ask.
  bool LoadOnEnable = true;
  // True: the settings unload by themselves when disabled, so the page does not ask.
  bool UnloadOnDisable = true;
  // True: the page unloads once it has been left rather than when it starts being left.
  bool UnloadOnNavigateFromCompleted = false;

  virtual void LoadAssets() = 0;
  virtual void UnloadAssets() = 0;
};
