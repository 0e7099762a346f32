#include "resources/resources_loader_settings_toolkit.h"

#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

void ResourcesLoaderSettingsToolkit::InitComponentsWithoutReflection() {
  ResourcesLoaderSettingsBase::InitComponentsWithoutReflection();
  ComponentsWithoutReflection[typeid(engine::UiTexture)].push_back(AccessResources{
      [](engine::Component& c, const ResourceValue& value) {
        auto* texture = std::get_if<engine::TexturePtr>(&value);
        static_cast<engine::UiTexture&>(c).SetTexture(texture ? *texture : nullptr);
      },
      [](const engine::Component& c) -> ResourceValue {
        const auto& texture = static_cast<const engine::UiTexture&>(c).GetTexture();
        if (!texture) return {};
        return texture;
      },
      ResourceType::Texture});
  // Our atlases are made whole (texture and sprites) when loaded and carry no material of their
  // own, so there is nothing of an atlas sprite to read or clear here; the loads skip material
  // accessors, as they do for every type.
  ComponentsWithoutReflection[typeid(engine::UiSprite)].push_back(AccessResources{
      [](engine::Component&, const ResourceValue&) {},
      [](const engine::Component&) -> ResourceValue { return {}; },
      ResourceType::Material});
}
