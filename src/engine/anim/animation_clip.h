#pragma once
// Animation clips: keyframed tracks that drive properties of an object and its children, and
// events at set times that call named operations. Loaded from JSON (docs/animation_format.md).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_curve.h"

namespace engine {

// What a track writes on its target object.
enum class TrackProperty : uint8_t {
  Position,  // local position (vector, or one axis)
  Rotation,  // local Euler angles in degrees (vector, or one axis)
  Scale,     // local scale (vector, or one axis)
  Active,    // the object's own active flag
  Alpha,     // the widget's alpha (or the widget panel's when there is no widget)
  Color,     // the widget's colour, rgba
  Depth,     // the widget's depth (or the widget panel's)
  Sprite,    // the sprite name of a SpriteNameTarget component
  Field,     // a serialized field of a component, through the field registry
};

enum class FieldType : uint8_t { Float, Int, Bool, String };

struct AnimationTrack {
  std::string path;  // child path below the animated object ("Hand/Finger"); empty: the object itself
  TrackProperty property = TrackProperty::Position;
  int axis = -1;               // -1: the whole vector; 0..2: x, y or z only
  FieldType valueType = FieldType::Float;  // what the curve's values mean
  std::string component;       // Field: the component's type name
  std::string field;           // Field: the serialized field's name
  AnimationCurve curve;
  std::vector<std::string> strings;  // String values; the curve holds their indices, stepped

  // Bool, int and string values change in steps; the player writes them only when they change.
  bool IsDiscrete() const { return valueType != FieldType::Float; }
};

struct AnimationEvent {
  float time = 0.0f;
  std::string name;
  int argument = 0;
};

class AnimationClip {
 public:
  const std::string& Name() const { return _name; }
  float Length() const { return _length; }
  bool Loops() const { return _loop; }
  const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
  // Sorted by time; events at the same time keep their file order.
  const std::vector<AnimationEvent>& Events() const { return _events; }
  // No events and no track that changes: once sampled, playing it on changes nothing.
  bool IsStill() const {
    if (!_events.empty()) return false;
    for (const AnimationTrack& t : _tracks)
      if (!t.curve.IsConstant()) return false;
    return true;
  }

  // Strict loading; null with *error ("<source>: <key path>: <problem>") on any fault.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& source,
                                                 std::string* error, const std::string& defaultName = "");
  static std::shared_ptr<AnimationClip> LoadFile(const std::string& path, std::string* error);

  // For code-built clips (tests, tools).
  void SetName(std::string name) { _name = std::move(name); }
  void SetLength(float length) { _length = length < 0.0f ? 0.0f : length; }
  void SetLoops(bool loop) { _loop = loop; }
  void AddTrack(AnimationTrack track) { _tracks.push_back(std::move(track)); }
  void AddEvent(AnimationEvent event);

 private:
  std::string _name;
  float _length = 0.0f;
  bool _loop = false;
  std::vector<AnimationTrack> _tracks;
  std::vector<AnimationEvent> _events;
};

}  // namespace engine
