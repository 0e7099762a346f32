#pragma once
// Receives the events of animation clips: the named operations that clips call at set times.
// Components implementing it on the animator's object receive the events of its clips, unless the
// animator was given another target from code (Animator::SetEventTarget).
#include <string>

namespace engine {

class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  // `argument` is the event's int argument, 0 when the clip gives none.
  virtual void OnAnimationEvent(const std::string& name, int argument) = 0;
};

}  // namespace engine
