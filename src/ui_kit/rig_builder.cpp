/*
 * Turns a JSON rig into a tree of sprite objects under the owner. The text is parsed and its parts
 * are checked before anything old is removed; then objects are created parent by parent, put back
 * in list order, and the animator is bound to the result. _parts keeps the rest pose and _built
 * the live objects with their index into _parts, which ResetPose uses to return to that pose.
 * Build may be called again and replaces the earlier parts.
 */
#include "ui_kit/rig_builder.h"

#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "ui_kit/rig_sprite.h"

using engine::LogError;
using engine::SceneObject;
using nlohmann::json;

// With an empty Rig nothing is built here, which leaves room for a later call to Build.
void RigBuilder::OnCreate() {
  Component::OnCreate();
  if (!Rig.empty()) Build();
}

bool RigBuilder::Build() {
  const std::optional<std::string> text = engine::Resources::ReadText(Rig);
  if (!text) {
    LogError("RigBuilder: cannot read the rig '" + Rig + "'");
    return false;
  }
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  json rig = json::parse(*text, nullptr, false);
  if (rig.is_discarded() || !rig.is_object()) {
    LogError("RigBuilder: the rig '" + Rig + "' is not a JSON object");
    return false;
  }
  std::shared_ptr<engine::Atlas> atlas;
  const std::string atlasPath = rig.value("atlas", std::string());
  if (engine::RenderDevice* device = engine::RenderDevice::Main(); device && !atlasPath.empty())
    atlas = device->Textures().LoadAtlas(atlasPath);
  // Logged but not fatal: the parts are still created and placed, just without an atlas or a
  // picture.
  if (!atlas) LogError("RigBuilder: the rig '" + Rig + "' has no loadable atlas '" + atlasPath + "'");
  return Build(rig, std::move(atlas));
}

// Fails on the first part without a usable name or position, so a rig is taken whole or not at
// all. The remaining keys are optional, and one of the wrong type is skipped as if absent.
bool RigBuilder::ReadParts(const json& rig, std::vector<Part>& parts) const {
  const auto list = rig.find("parts");
  if (list == rig.end() || !list->is_array()) {
    LogError("RigBuilder: the rig '" + Rig + "' has no parts array");
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    const std::string where = "RigBuilder: rig '" + Rig + "' part " + std::to_string(i);
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty()) {
      LogError(where + ": needs a name");
      return false;
    }
    Part part;
    part.name = p["name"].get<std::string>();
    // A part without a position sits at its parent's origin; one that is present but malformed is
    // an error.
    const json& pos = p.value("position", json::array({0.0, 0.0}));
    if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() || !pos[1].is_number()) {
      LogError(where + " '" + part.name + "': position must be two numbers");
      return false;
    }
    part.position = {pos[0].get<float>(), pos[1].get<float>()};
    if (p.contains("parent") && p["parent"].is_string()) part.parent = p["parent"].get<std::string>();
    if (p.contains("sprite") && p["sprite"].is_string()) part.sprite = p["sprite"].get<std::string>();
    if (p.contains("sprites") && p["sprites"].is_array())
      for (const json& s : p["sprites"])
        if (s.is_string()) part.sprites.push_back(s.get<std::string>());
    if (p.contains("depth") && p["depth"].is_number_integer()) part.depth = p["depth"].get<int>();
    parts.push_back(std::move(part));
  }
  return true;
}

bool RigBuilder::Build(const json& rig, std::shared_ptr<engine::Atlas> atlas) {
  std::vector<Part> parts;
  // Reading into a local list before Clear means that a rejected rig leaves the current parts
  // standing.
  if (!rig.is_object() || !ReadParts(rig, parts)) return false;
  Clear();
  _parts = std::move(parts);

  // Parents may come after their children in the list (the list is in paint order): place each
  // part once its parent is placed, keeping list order among siblings.
  std::unordered_map<std::string, size_t> byName;
  std::vector<bool> usable(_parts.size(), true);
  for (size_t i = 0; i < _parts.size(); ++i) {
    // emplace does not overwrite, so the first part keeps the name. Names must be unique because
    // parents are looked up by them.
    if (!byName.emplace(_parts[i].name, i).second) {
      LogError("RigBuilder: rig '" + Rig + "' names the part '" + _parts[i].name + "' twice; the second is left out");
      usable[i] = false;
    }
  }
  std::unordered_map<std::string, SceneObject*> placed;
  bool progress = true;
  std::vector<bool> done(_parts.size(), false);
  // Each pass places the parts whose parent exists by then, and the loop ends after a pass that
  // places none. For hand (under arm), arm (under body), body, the passes place body, then arm,
  // then hand.
  while (progress) {
    progress = false;
    for (size_t i = 0; i < _parts.size(); ++i) {
      if (done[i] || !usable[i]) continue;
      const Part& part = _parts[i];
      SceneObject* parent = Owner();
      if (!part.parent.empty()) {
        const auto it = placed.find(part.parent);
        // Not an error yet: the parent may be placed later in this pass, and a later pass tries
        // again.
        if (it == placed.end()) continue;
        parent = it->second;
      }
      SceneObject* object = parent->CreateChild(part.name);
      object->SetLocalPosition({part.position, 0.0f});
      auto* sprite = object->AddComponent<RigSprite>();
      sprite->SetDepth(BaseDepth + part.depth);
      if (atlas) {
        sprite->SetAtlas(atlas);
        if (!part.sprite.empty()) sprite->ShowSprite(part.sprite);
      }
      placed.emplace(part.name, object);
      // The index leads back to the part's entry, as _built is in order of creation, not of the
      // list.
      _built.push_back({part.name, engine::Handle<SceneObject>(object), i});
      done[i] = true;
      progress = true;
    }
  }
  // Passes place a part before siblings listed ahead of it whose parent came later: restore the
  // list's order among siblings (moving each, in list order, behind the others).
  std::vector<SceneObject*> inListOrder(_parts.size(), nullptr);
  // Example: X and Y belong under P and the list is X, P, Y. The first pass places P and Y, the
  // second X, so Y precedes X until both are moved to the end in list order. Unplaced parts stay
  // null and are skipped.
  for (const Built& b : _built) inListOrder[b.part] = b.object.Get();
  for (SceneObject* o : inListOrder)
    if (o) o->SetSiblingIndex(o->Parent()->ChildCount() - 1);
  // Left over are parts whose parent is absent or was itself left out, and parts that name each
  // other as parent in a circle. The rest of the rig stays and Build still returns true.
  for (size_t i = 0; i < _parts.size(); ++i)
    if (usable[i] && !done[i])
      LogError("RigBuilder: rig '" + Rig + "' part '" + _parts[i].name + "' has no reachable parent '" +
               _parts[i].parent + "'; left out");

  // Comes last so that the animator binds to the finished tree, not to the parts just removed.
  if (auto* animator = Owner()->GetComponent<engine::Animator>()) animator->Rebind();
  return true;
}

void RigBuilder::Clear() {
  engine::Scene* scene = GetScene();
  // Children first is not needed: destroying a part takes its subtree with it.
  for (Built& b : _built)
    if (SceneObject* o = b.object.Get(); o && scene) scene->Destroy(o);
  _built.clear();
}

// Null for an unknown name, for a part that was left out, and for one whose object has since been
// destroyed.
SceneObject* RigBuilder::PartObject(const std::string& name) const {
  for (const Built& b : _built)
    if (b.name == name) return b.object.Get();
  return nullptr;
}

// Joins the names from below the owner down to the part: hand under arm under body gives
// "body/arm/hand". The owner's own name is left out, and a part that is not there gives an empty
// string.
std::string RigBuilder::PartPath(const std::string& name) const {
  const SceneObject* o = PartObject(name);
  if (!o) return {};
  std::string path = o->Name();
  for (const SceneObject* p = o->Parent(); p && p != Owner(); p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

// Restores position, rotation, scale and picture from _parts without creating anything, skipping
// objects that are gone. A part that names no sprite keeps the picture it has.
void RigBuilder::ResetPose() {
  for (const Built& b : _built) {
    SceneObject* o = b.object.Get();
    if (!o) continue;
    const Part& part = _parts[b.part];
    o->SetLocalPosition({part.position, 0.0f});
    o->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    o->SetLocalScale(glm::vec3(1.0f));
    if (auto* sprite = o->GetComponent<RigSprite>(); sprite && sprite->GetAtlas() && !part.sprite.empty())
      sprite->ShowSprite(part.sprite);
  }
}

void RigBuilder::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RigSprite, engine::UiSprite>("RigSprite");
  registry.RegisterComponent<RigBuilder>("RigBuilder")
      .Field("Rig", &RigBuilder::Rig)
      .Field("BaseDepth", &RigBuilder::BaseDepth);
}
