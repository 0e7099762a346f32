/*
 * Loads the listed textures through the application's loader, puts them on materials and
 * components, and takes them off again. Being enabled or disabled starts this when the flags allow
 * it, and other code may call the same public methods. A component is reached through accessors
 * registered for its exact type in OnCreate, or by field name through ReflectionLoader when there
 * are none. Each entry keeps its texture in LoadedTexture from the load until the reset hands it
 * back. Listeners are told before and after both the load and the unload.
 */
#include "resources/resources_loader_settings_base.h"

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "resources/alternative/reflection_loader.h"
#include "resources/resources_loader_base.h"

namespace {
// The first sprite with that name wins. A miss gives a default sprite, whose missing texture
// LoadImages takes as the sign to clear the component.
engine::Sprite FindSprite(const std::vector<engine::Sprite>& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s.name == name) return s;
  return {};
}

bool Loadable(const AssetToLoad& entry) { return !entry.Path.empty(); }
// An image entry without targets is skipped by prefetch, load and reset alike. Keep the three on
// the same test, or a texture could be loaded and not handed back.
bool LoadableImage(const AssetToLoad& entry) { return Loadable(entry) && !entry.ObjectsToLoading.empty(); }

void HandBack(AssetToLoad& entry) {
  // The entry gives up its reference before the loader is called, so only this local one remains
  // on the entry's behalf. A second reset finds no texture and does not call the loader.
  engine::TexturePtr texture = std::move(entry.LoadedTexture);
  entry.LoadedTexture.reset();
  if (texture) ResourcesLoaderBase::Current().Unload(texture);
}
}  // namespace

void ResourcesLoaderSettingsBase::OnCreate() {
  Component::OnCreate();
  InitComponentsWithoutReflection();
}

void ResourcesLoaderSettingsBase::OnEnable() {
  Component::OnEnable();
  if (LoadOnEnable) LoadAssets();
}

void ResourcesLoaderSettingsBase::OnDisable() {
  Component::OnDisable();
  // When RemoveSafely destroys the settings, this check keeps the images on the page.
  if (UnloadOnDisable && !_removing) UnloadAssets();
}

void ResourcesLoaderSettingsBase::InitComponentsWithoutReflection() {
  // Clearing first keeps a repeated call from registering a second accessor, which would set each
  // sprite twice.
  ComponentsWithoutReflection.clear();
  ComponentsWithoutReflection[typeid(engine::SpriteRenderer)].push_back(AccessResources{
      [](engine::Component& c, const ResourceValue& value) {
        // The cast relies on AccessorsOf, which picks these accessors only for a component whose
        // exact type is SpriteRenderer.
        auto& renderer = static_cast<engine::SpriteRenderer&>(c);
        if (auto* sprite = std::get_if<engine::Sprite>(&value)) {
          renderer.SetSprite(*sprite);
        } else {
          renderer.ClearSprite();
        }
      },
      [](const engine::Component& c) -> ResourceValue {
        auto& renderer = static_cast<const engine::SpriteRenderer&>(c);
        if (!renderer.HasSprite()) return {};
        return renderer.GetSprite();
      },
      ResourceType::Sprite});
}

const std::vector<AccessResources>* ResourcesLoaderSettingsBase::AccessorsOf(const engine::Component& component) const {
  // Applied to a reference, typeid gives the type of the actual object. A class derived from
  // SpriteRenderer therefore does not match the SpriteRenderer entry and goes to the named-field
  // route.
  auto it = ComponentsWithoutReflection.find(std::type_index(typeid(component)));
  return it == ComponentsWithoutReflection.end() ? nullptr : &it->second;
}

void ResourcesLoaderSettingsBase::LoadAssets() {
  OnLoadStarted();
  LoadMaterials();
  LoadImages();
  OnLoadFinished();
}

void ResourcesLoaderSettingsBase::PrefetchAssets() const {
  // The filters and the extensionless paths are the same as in the loads, so what is decoded ahead
  // is what Load asks for later.
  ResourcesLoaderBase& loader = ResourcesLoaderBase::Current();
  for (const AssetToLoad& entry : MaterialsToLoad)
    if (Loadable(entry)) loader.Prefetch(entry.PathWithoutExtension(), AssetKind::Texture);
  for (const AssetToLoad& entry : ImagesToLoad)
    if (LoadableImage(entry)) loader.Prefetch(entry.PathWithoutExtension(), AssetKind::Texture);
}

void ResourcesLoaderSettingsBase::UnloadAssets() {
  OnUnloadStarted();
  ResetMaterials();
  ResetImages();
  OnUnloadFinished();
}

void ResourcesLoaderSettingsBase::LoadMaterials() {
  ResourcesLoaderBase& loader = ResourcesLoaderBase::Current();
  for (AssetToLoad& entry : MaterialsToLoad) {
    if (!Loadable(entry)) continue;
    // A failed load stores null here, and the materials below then have their main texture
    // cleared.
    entry.LoadedTexture = loader.Load<engine::Texture>(entry.PathWithoutExtension());
    for (const ObjectToAttach& target : entry.ObjectsToLoading) {
      if (!target.Material) {
        engine::LogError("Missing material! " + entry.Path);
      } else {
        target.Material->SetMainTexture(entry.LoadedTexture);
      }
    }
  }
}

void ResourcesLoaderSettingsBase::LoadImages() {
  ResourcesLoaderBase& loader = ResourcesLoaderBase::Current();
  for (AssetToLoad& entry : ImagesToLoad) {
    if (!LoadableImage(entry)) continue;
    entry.LoadedTexture = loader.Load<engine::Texture>(entry.PathWithoutExtension());
    for (const ObjectToAttach& target : entry.ObjectsToLoading) {
      engine::Component* component = target.Component.Get();
      // The target may have been destroyed since the list was filled; the other targets are still
      // served.
      if (!component) continue;
      const std::vector<AccessResources>* accessors = AccessorsOf(*component);
      if (!accessors) {
        ReflectionLoader::SetImageWithReflection(target, entry);
        continue;
      }
      for (const AccessResources& accessor : *accessors) {
        // Only texture and sprite accessors are fed here; any other type falls through both
        // branches untouched.
        if (accessor.Type == ResourceType::Texture) {
          accessor.SetResources(*component, entry.LoadedTexture ? ResourceValue(entry.LoadedTexture) : ResourceValue());
        } else if (accessor.Type == ResourceType::Sprite) {
          // The loader gets the path with its extension here, unlike the load above, and cuts the
          // sprites anew for each sprite accessor of each target.
          engine::Sprite sprite = FindSprite(loader.ExtractSprites(entry.Path, entry.LoadedTexture), target.SpriteName);
          accessor.SetResources(*component, sprite.texture ? ResourceValue(sprite) : ResourceValue());
        }
      }
    }
  }
}

void ResourcesLoaderSettingsBase::ResetMaterials() {
  for (AssetToLoad& entry : MaterialsToLoad) {
    if (!Loadable(entry)) continue;
    for (const ObjectToAttach& target : entry.ObjectsToLoading) {
      if (!target.Material) {
        engine::LogError("Missing material! " + entry.Path);
      } else {
        // The materials let go of the texture before the entry hands it back to the loader.
        target.Material->SetMainTexture(nullptr);
      }
    }
    HandBack(entry);
  }
  // Detected entries only drop their reference; they are not passed to the loader.
  for (AssetToLoad& entry : DetectedMaterials) entry.LoadedTexture.reset();
}

void ResourcesLoaderSettingsBase::ResetImages() {
  for (AssetToLoad& entry : ImagesToLoad) {
    if (!LoadableImage(entry)) continue;
    for (const ObjectToAttach& target : entry.ObjectsToLoading) {
      engine::Component* component = target.Component.Get();
      if (!component) continue;
      if (const std::vector<AccessResources>* accessors = AccessorsOf(*component)) {
        // An empty value means "clear" to an accessor, so unlike the load this needs no check of
        // the accessor's type.
        for (const AccessResources& accessor : *accessors) accessor.SetResources(*component, ResourceValue());
      } else {
        ReflectionLoader::ResetImageWithReflection(target);
      }
    }
    HandBack(entry);
  }
  for (AssetToLoad& entry : DetectedImages) entry.LoadedTexture.reset();
}

std::string ResourcesLoaderSettingsBase::GetLoadUnloadRules() const {
  std::string rules;
  // Materials come before images. An entry with path "a/b.png" adds the lines
  // Assets/Resources/a/b.png and Assets/Resources/a/b.png.meta.
  for (const auto* list : {&MaterialsToLoad, &ImagesToLoad}) {
    for (const AssetToLoad& entry : *list) {
      rules += "\n";
      rules += PathToResources;
      rules += entry.Path;
      rules += "\n";
      rules += PathToResources;
      rules += entry.Path + ".meta";
    }
  }
  return rules;
}

void ResourcesLoaderSettingsBase::RemoveSafely() {
  LoadAssets();
  // Must be set before Destroy, because OnDisable reads it to decide whether to unload.
  _removing = true;
  if (engine::Scene* scene = GetScene()) scene->Destroy(this);
}
