#pragma once
// Filling a component's image field by its name, for component types without a registered
// accessor. Two kinds of field are found by name:
//   - image fields a type registers here: a texture, a sprite, or a list of either;
//   - asset-path fields of the engine's field registry (a path or a list of paths): they are
//     given the image's path and load it themselves.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "resources/asset_to_load.h"

class ReflectionLoader {
 public:
  template <class T>
  static void RegisterField(const std::string& name, engine::TexturePtr T::*member) {
    Add(name, [member](engine::Component& c) -> void* {
      auto* t = dynamic_cast<T*>(&c);
      return t ? &(t->*member) : nullptr;
    }, Kind::Texture);
  }
  template <class T>
  static void RegisterField(const std::string& name, engine::Sprite T::*member) {
    Add(name, [member](engine::Component& c) -> void* {
      auto* t = dynamic_cast<T*>(&c);
      return t ? &(t->*member) : nullptr;
    }, Kind::Sprite);
  }
  template <class T>
  static void RegisterField(const std::string& name, std::vector<engine::TexturePtr> T::*member) {
    Add(name, [member](engine::Component& c) -> void* {
      auto* t = dynamic_cast<T*>(&c);
      return t ? &(t->*member) : nullptr;
    }, Kind::TextureList);
  }
  template <class T>
  static void RegisterField(const std::string& name, std::vector<engine::Sprite> T::*member) {
    Add(name, [member](engine::Component& c) -> void* {
      auto* t = dynamic_cast<T*>(&c);
      return t ? &(t->*member) : nullptr;
    }, Kind::SpriteList);
  }

  // False (with a log line) when the component has no such field: a fault of the page's lists.
  static bool SetImageWithReflection(const ObjectToAttach& objectToAttach, const AssetToLoad& asset);
  static bool ResetImageWithReflection(const ObjectToAttach& objectToAttach);

  // Sets the flagged positions of a list to value; a list shorter than the flags is replaced by
  // one of that many empty elements first (its old content is dropped).
  template <class V>
  static void FillCollection(std::vector<V>& list, const std::vector<bool>& positions, const V& value) {
    if (list.size() < positions.size()) list = std::vector<V>(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
      if (positions[i]) list[i] = value;
  }

 private:
  enum class Kind { Texture, Sprite, TextureList, SpriteList };
  struct Field {
    std::string name;
    std::function<void*(engine::Component&)> locate;
    Kind kind;
  };
  static void Add(std::string name, std::function<void*(engine::Component&)> locate, Kind kind);
  static std::vector<Field>& Fields();
  static bool Apply(const ObjectToAttach& objectToAttach, const AssetToLoad* asset);
};
