#pragma once
// What a page's resource settings list: image files, and for each the components that show it.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"

// One use of an image.
struct ObjectToAttach {
  engine::Handle<engine::Component> Component;
  // The component's field to fill, for types without a registered accessor.
  std::string FieldName;
  // For an array or list field: the positions that receive the image.
  std::vector<bool> PositionsInCollection;
  // For sprite targets: the sprite, by name, among those cut from the texture.
  std::string SpriteName;
  // For the material lists: the material whose main texture receives the image.
  std::shared_ptr<engine::Material> Material;
};

// One image file.
struct AssetToLoad {
  std::vector<ObjectToAttach> ObjectsToLoading;
  std::vector<engine::Handle<engine::SceneObject>> AdditionalSceneObjects;  // not used at run time
  // Below the resources folder, with the extension.
  std::string Path;
  engine::TexturePtr LoadedTexture;
  bool IsExpandedInInspector = false;

  // The path handed to the loader: Path without its extension, "/" as the separator.
  std::string PathWithoutExtension() const;
};
