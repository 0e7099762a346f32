#pragma once
// Builds a character's object tree from a rig description (for the mascot: "Rigs/Gusto"): one child
// object per part, named after it and nested under its parent part, so animation tracks address
// parts by path ("Body/Head/Eyes"). Each part gets a RigSprite from the rig's atlas, placed with its
// joint at the object's origin (the part's `position` relative to its parent's joint, y up) and
// drawn at BaseDepth + the part's depth. Parts with no parent hang from this object, whose origin
// is the rig's ground point.
//
// The rig is built on creation (when Rig is set) and again by Build; rebuilding replaces the parts
// built before and rebinds an Animator on this object. Parts may be listed before their parents.
// A part with an unknown parent, a parent cycle or a repeated name is logged and left out (with
// every part below it); an unknown atlas or sprite is logged and the part built without a picture.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Atlas;
class SceneObject;
class TypeRegistry;
}  // namespace engine
class RigSprite;

class RigBuilder : public engine::Component {
 public:
  const char* TypeName() const override { return "RigBuilder"; }

  // The rig description, a path in the resources folder ("Rigs/Gusto").
  std::string Rig;
  // Added to every part's depth, to lift the whole character above what surrounds it.
  int BaseDepth = 0;

  struct Part {
    std::string name;
    std::string parent;  // empty: this object
    std::string sprite;
    std::vector<std::string> sprites;  // every picture the part may show
    glm::vec2 position{0.0f};
    int depth = 0;
  };

  // Reads Rig and its atlas and builds; false (logged) when the description cannot be read.
  bool Build();
  // Builds from a description already read, with the atlas given (null: parts without pictures).
  bool Build(const nlohmann::json& rig, std::shared_ptr<engine::Atlas> atlas);

  // The parts as described, in the order given (after a successful read).
  const std::vector<Part>& Parts() const { return _parts; }
  // A built part's object, or null.
  engine::SceneObject* PartObject(const std::string& name) const;
  // A built part's path below this object ("Body/Head/Eyes"), or empty.
  std::string PartPath(const std::string& name) const;
  // Every built part's picture back on its default sprite and its object on the rig's transform.
  void ResetPose();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  struct Built {
    std::string name;
    engine::Handle<engine::SceneObject> object;
    size_t part = 0;
  };
  bool ReadParts(const nlohmann::json& rig, std::vector<Part>& parts) const;
  void Clear();

  std::vector<Part> _parts;
  std::vector<Built> _built;
};
