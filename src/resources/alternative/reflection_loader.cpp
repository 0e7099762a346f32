/*
 * Writes a loaded image, or an empty value, into a component field that is known only by name.
 * Setting and resetting share Apply, where a null asset means reset. Apply first searches the
 * fields registered through Add and writes straight into the member's memory; if none fits, it
 * falls back to the engine's type registry and hands over a path instead.
 */
#include "resources/alternative/reflection_loader.h"

#include "engine/log.h"
#include "engine/serialize/type_registry.h"
#include "resources/resources_loader_base.h"

namespace {
// An unknown name gives an empty sprite, which Apply then writes to the field while still
// reporting success.
engine::Sprite FindSprite(const std::vector<engine::Sprite>& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s.name == name) return s;
  return {};
}

// Asset-path fields of the engine's registry: the component loads the image by its path.
bool ApplyRegistryField(engine::Component& component, const ObjectToAttach& target, const AssetToLoad* asset) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Of(component);
  const engine::FieldInfo* field = type ? type->FindField(target.FieldName) : nullptr;
  if (!field) return false;
  // An asset whose texture did not load is treated like a reset: the field gets an empty path.
  const std::string path = asset && asset->LoadedTexture ? asset->PathWithoutExtension() : std::string();
  if (field->Kind() == engine::FieldKind::Asset) return field->Set(component, path);
  if (field->Kind() == engine::FieldKind::List && field->ElementKind() == engine::FieldKind::Asset) {
    nlohmann::json list = field->Get(component);
    if (!list.is_array()) list = nlohmann::json::array();
    // With a list ["a"] and flags [false, true, true] the list first becomes three empty strings,
    // then ["", path, path].
    if (list.size() < target.PositionsInCollection.size())
      list = nlohmann::json::array_t(target.PositionsInCollection.size(), "");
    for (size_t i = 0; i < target.PositionsInCollection.size(); ++i)
      if (target.PositionsInCollection[i]) list[i] = path;
    return field->Set(component, list);
  }
  return false;
}
}  // namespace

// Built on first use, so types may register fields during static initialisation, whatever order
// the source files are initialised in.
std::vector<ReflectionLoader::Field>& ReflectionLoader::Fields() {
  static std::vector<Field> fields;
  return fields;
}

// Duplicates are not checked; Apply stops at the first entry that fits the component.
void ReflectionLoader::Add(std::string name, std::function<void*(engine::Component&)> locate, Kind kind) {
  Fields().push_back({std::move(name), std::move(locate), kind});
}

bool ReflectionLoader::Apply(const ObjectToAttach& objectToAttach, const AssetToLoad* asset) {
  engine::Component* component = objectToAttach.Component.Get();
  if (!component) return false;
  const engine::TexturePtr texture = asset ? asset->LoadedTexture : nullptr;
  // Run only for the sprite kinds, so texture fields do not cause the sprites to be extracted.
  auto sprite = [&] {
    if (!asset) return engine::Sprite{};
    return FindSprite(ResourcesLoaderBase::Current().ExtractSprites(asset->Path, texture), objectToAttach.SpriteName);
  };
  for (const Field& field : Fields()) {
    if (field.name != objectToAttach.FieldName) continue;
    void* at = field.locate(*component);
    // Several types may register the same field name. The locator gives null for a component of
    // another type, and the search goes on.
    if (!at) continue;
    // The casts below rely on kind matching the member's real type; the RegisterField overloads
    // set the two together.
    switch (field.kind) {
      case Kind::Texture:
        *static_cast<engine::TexturePtr*>(at) = texture;
        break;
      case Kind::TextureList:
        FillCollection(*static_cast<std::vector<engine::TexturePtr>*>(at), objectToAttach.PositionsInCollection, texture);
        break;
      case Kind::Sprite:
        *static_cast<engine::Sprite*>(at) = sprite();
        break;
      case Kind::SpriteList:
        FillCollection(*static_cast<std::vector<engine::Sprite>*>(at), objectToAttach.PositionsInCollection, sprite());
        break;
    }
    return true;
  }
  if (ApplyRegistryField(*component, objectToAttach, asset)) return true;
  engine::LogError(std::string("ReflectionLoader: ") + component->TypeName() + " has no image field '" +
                   objectToAttach.FieldName + "'");
  return false;
}

bool ReflectionLoader::SetImageWithReflection(const ObjectToAttach& objectToAttach, const AssetToLoad& asset) {
  return Apply(objectToAttach, &asset);
}

bool ReflectionLoader::ResetImageWithReflection(const ObjectToAttach& objectToAttach) {
  return Apply(objectToAttach, nullptr);
}
