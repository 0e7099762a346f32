#pragma once
// The older single-target loader: one texture widget or one atlas sprite, loaded from a path when
// the component is enabled and released when it is disabled.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/atlas.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

namespace engine {
class TypeRegistry;
}

class ResourcesLoaderDeprecated : public engine::Component {
 public:
  enum class PathStatus : int { EmptyPath = 0, CorrectPath = 1, FileDoesNotExist = 2, OutsideOfResources = 3 };
  // What the targets take: a texture, or an atlas (the template's).
  enum class ResourceKind : int { None, Texture, SceneObject };

  const char* TypeName() const override { return "ResourcesLoaderDeprecated"; }
  static void RegisterType(engine::TypeRegistry& registry);

  engine::Handle<engine::UiTexture> TargetTexture;
  engine::Handle<engine::UiSprite> TargetSprite;
  // Below the resources folder, without extension.
  std::string PathForLoading;
  std::string FullPath;  // editor only
  PathStatus CurrentPathStatus = PathStatus::EmptyPath;
  ResourceKind TypeOfResource = ResourceKind::None;

  void Load();
  void Unload();
  void InitTypeOfResource();
  bool TextureOrSpriteAssigned() const { return TargetTexture || TargetSprite; }
  // Editor steps.
  void UpdatePathForLoad();
  void RemoveResourceFromInspector();
  void SetResource(const engine::TexturePtr& texture);
  void SetResource(const std::shared_ptr<engine::Atlas>& atlas);

  const engine::TexturePtr& LoadedTexture() const { return _loadedTexture; }
  const std::shared_ptr<engine::Atlas>& LoadedAtlas() const { return _loadedAtlas; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string Prefix() const;

  engine::TexturePtr _loadedTexture;
  std::shared_ptr<engine::Atlas> _loadedAtlas;
};
