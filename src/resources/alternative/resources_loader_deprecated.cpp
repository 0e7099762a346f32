/*
 * A component that loads one texture or atlas into a UI widget when enabled and takes it away when
 * disabled. Load reads PathForLoading, which UpdatePathForLoad can derive from a full file path,
 * and remembers what it loaded so that Unload can give it back. The SetResource overloads and
 * RemoveResourceFromInspector change just the widgets and leave that record alone.
 */
#include "resources/alternative/resources_loader_deprecated.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/resource_store.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "resources/alternative/resources_wrapper.h"

// TypeOfResource and the loaded texture and atlas are not registered: the first follows from the
// targets, the others exist only at run time.
void ResourcesLoaderDeprecated::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterEnum<PathStatus>("PathStatus", {{"EmptyPath", PathStatus::EmptyPath},
                                                   {"CorrectPath", PathStatus::CorrectPath},
                                                   {"FileDoesNotExist", PathStatus::FileDoesNotExist},
                                                   {"OutsideOfResources", PathStatus::OutsideOfResources}});
  registry.RegisterComponent<ResourcesLoaderDeprecated>("ResourcesLoaderDeprecated")
      .Field("TargetTexture", &ResourcesLoaderDeprecated::TargetTexture)
      .Field("TargetSprite", &ResourcesLoaderDeprecated::TargetSprite)
      .Field("PathForLoading", &ResourcesLoaderDeprecated::PathForLoading)
      .Field("FullPath", &ResourcesLoaderDeprecated::FullPath)
      .Field("CurrentPathStatus", &ResourcesLoaderDeprecated::CurrentPathStatus);
}

std::string ResourcesLoaderDeprecated::Prefix() const {
  return "ResourcesLoaderDeprecated on " + (Owner() ? Owner()->Name() : std::string());
}

void ResourcesLoaderDeprecated::OnEnable() {
  Component::OnEnable();
  Load();
}

void ResourcesLoaderDeprecated::OnDisable() {
  Component::OnDisable();
  Unload();
}

// With both targets set the second line wins; with neither, the old value stays.
void ResourcesLoaderDeprecated::InitTypeOfResource() {
  if (TargetTexture) TypeOfResource = ResourceKind::Texture;
  if (TargetSprite) TypeOfResource = ResourceKind::SceneObject;
}

void ResourcesLoaderDeprecated::Load() {
  if (!TextureOrSpriteAssigned()) {
    engine::LogError(Prefix() + ": set TargetTexture or TargetSprite.");
    return;
  }
  // Nothing can load from an empty path; one line says why.
  if (PathForLoading.empty()) {
    engine::LogError(Prefix() + ": get correct PathForLoading.");
    return;
  }
  // A texture target takes precedence: the method returns after it, even when loading failed, and
  // the sprite is not tried.
  if (engine::UiTexture* widget = TargetTexture.Get()) {
    Asset asset = ResourcesWrapper::Load(PathForLoading, TextureFormat::RGBA32, FilterMode::Bilinear);
    // The variant can hold a texture pointer that is null, so both the type and the pointer are
    // checked.
    if (auto* texture = std::get_if<engine::TexturePtr>(&asset); texture && *texture) {
      _loadedTexture = *texture;
      widget->SetTexture(_loadedTexture);
    } else {
      engine::LogError(Prefix() + ": Can not load Texture. Get correct PathForLoading.");
    }
    return;
  }
  if (engine::UiSprite* sprite = TargetSprite.Get()) {
    _loadedAtlas = engine::ResourceStore::LoadAtlas(PathForLoading);
    if (_loadedAtlas) {
      sprite->SetAtlas(_loadedAtlas);
    } else {
      engine::LogError(Prefix() + ": Can not load the atlas template from " + PathForLoading + ".");
    }
  }
}

// The order matters: the widget lets go first, then this component's references are dropped, and
// only then is the store asked to unload what is unused. Otherwise these references would still
// count as use.
void ResourcesLoaderDeprecated::Unload() {
  if (engine::UiTexture* widget = TargetTexture.Get()) {
    widget->ClearTexture();
  } else if (engine::UiSprite* sprite = TargetSprite.Get()) {
    sprite->SetAtlas(nullptr);
  }
  if (_loadedTexture) ResourcesWrapper::UnloadAsset(std::move(_loadedTexture));
  // Needed as well as the move above, which empties the pointer only if the callee really takes it
  // over.
  _loadedTexture.reset();
  _loadedAtlas.reset();
  engine::ResourceStore::UnloadUnused();
}

// Takes the part after the first folder named exactly "Resources", without the extension:
// "C:/app/Resources/icons/ui/cat.png" gives "icons/ui/cat", and a file directly in that folder
// gives "cat". It works on the text alone and does not check that the file exists.
void ResourcesLoaderDeprecated::UpdatePathForLoad() {
  const std::filesystem::path full(FullPath);
  const std::string directory = full.parent_path().generic_string();
  std::vector<std::string> segments;
  // The <= lets the last segment through and makes an empty directory one empty segment. At the
  // end start becomes size + 1, which stops the loop.
  for (size_t start = 0; start <= directory.size();) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    segments.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    if (segments[i] != "Resources") continue;
    std::string path;
    for (size_t j = i + 1; j < segments.size(); ++j) path += segments[j] + "/";
    PathForLoading = path + full.stem().string();
    CurrentPathStatus = PathStatus::CorrectPath;
    return;
  }
  engine::LogError("ResourcesLoaderDeprecated on " + (Owner() ? Owner()->Name() : std::string()) +
                   " Please place the file " + full.filename().string() + " inside the 'Resources' folder");
  // Cleared so that a later Load stops with a message instead of using the previous path.
  PathForLoading.clear();
  CurrentPathStatus = PathStatus::OutsideOfResources;
}

// Clears both widgets, but the loaded texture and atlas stay held until Unload.
void ResourcesLoaderDeprecated::RemoveResourceFromInspector() {
  if (engine::UiTexture* widget = TargetTexture.Get()) widget->ClearTexture();
  if (engine::UiSprite* sprite = TargetSprite.Get()) sprite->SetAtlas(nullptr);
}

// Shows a texture owned by the caller. It is not recorded as loaded, so Unload clears it from the
// widget but does not pass it to the wrapper.
void ResourcesLoaderDeprecated::SetResource(const engine::TexturePtr& texture) {
  if (engine::UiTexture* widget = TargetTexture.Get()) widget->SetTexture(texture);
}

void ResourcesLoaderDeprecated::SetResource(const std::shared_ptr<engine::Atlas>& atlas) {
  if (engine::UiSprite* sprite = TargetSprite.Get()) sprite->SetAtlas(atlas);
}
