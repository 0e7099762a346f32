#pragma once
// Component and struct types with a field of every kind, for the registry and loader tests.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/serialize/asset_path.h"
#include "engine/serialize/template_ref.h"

namespace serialize_test {

enum class Mood { Calm = 0, Happy = 1, Cross = 5 };

struct Slot {
  engine::AssetPath image;
  int count = 1;
  std::vector<bool> positions;
  engine::Handle<engine::Component> target;
};

struct TaggedSlot : Slot {
  std::string tag;
};

class Gadget : public engine::Component {
 public:
  const char* TypeName() const override { return "Gadget"; }

  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  float ratio = 0.0f;
  double precise = 0.0;
  std::string title;
  Mood mood = Mood::Calm;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  glm::vec4 colour{1.0f};
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<Mood> moods;
  std::vector<glm::vec4> palette;
  std::vector<Slot> slots;
  std::vector<std::vector<int>> grid;
  Slot slot;
  TaggedSlot tagged;
  engine::Handle<engine::SceneObject> target;
  engine::Handle<Gadget> peer;
  engine::Handle<engine::Component> anyComponent;
  std::vector<engine::Handle<engine::SceneObject>> targets;
  engine::TemplateRef templateRef;
  engine::AssetPath icon;
  std::string sound;  // registered as an asset path

  int Level() const { return _level; }
  void SetLevel(int v) { _level = v < 0 ? 0 : (v > 10 ? 10 : v); }
  int Doubled() const { return count * 2; }

  // "<object>: count=<n> peer=<object of peer or none> target=<object or none>" at each OnCreate.
  static inline std::vector<std::string>* createLog = nullptr;

 protected:
  void OnCreate() override;

 private:
  int _level = 0;
};

class SubGadget : public Gadget {
 public:
  const char* TypeName() const override { return "SubGadget"; }
  std::string extra;
};

// Registers the types above once per process.
void RegisterTestTypes();

}  // namespace serialize_test
