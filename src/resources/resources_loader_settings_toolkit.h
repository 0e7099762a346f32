#pragma once
// The resource settings placed on pages: the base's accessors plus the toolkit's texture widget
// and atlas sprite.
#include "resources/resources_loader_settings_base.h"

class ResourcesLoaderSettingsToolkit : public ResourcesLoaderSettingsBase {
 public:
  const char* TypeName() const override { return "ResourcesLoaderSettingsToolkit"; }

 protected:
  void InitComponentsWithoutReflection() override;
};
