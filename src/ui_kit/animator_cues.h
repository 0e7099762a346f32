#pragma once
// Drives an animator on a timetable, the way a page drives a character: after StartDelaySeconds,
// every IntervalSeconds it plays EnterState (when set) and sets the next of Triggers, in turn,
// starting over when Loop. Used by showcase scenes to run a character through its clips.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

class AnimatorCues : public engine::Component {
 public:
  const char* TypeName() const override { return "AnimatorCues"; }

  // The animator driven; empty: the first animator on this object or below it.
  engine::Handle<engine::Animator> Target;
  std::string EnterState;
  std::vector<std::string> Triggers;
  float StartDelaySeconds = 0.5f;
  float IntervalSeconds = 4.0f;
  bool Loop = true;

  // How many cues were given so far.
  int CuesGiven() const { return _cuesGiven; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Run();
  void Cue(engine::Animator& animator, const std::string& trigger);
  engine::RoutineId _routine{};
  int _cuesGiven = 0;
};
