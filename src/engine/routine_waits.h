#pragma once
// Waits for routines on the engine's own components, so that a sequence reads top to bottom:
//
//   animator->SetBool("Walk", true);
//   co_await StateReached(animator, "Idle");
//   source->Play();
//   co_await SoundEnded(source);
//
// Each resumes on a frame after its condition holds, and also once its component is gone (a
// sequence never hangs on a destroyed object); test the handle after the wait when it matters.
// Like every wait, it stops with the routine's owner.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

// Until the animator's layer is in that state.
inline Until StateReached(Animator* animator, std::string state, int layer = 0) {
  return Until([h = Handle<Animator>(animator), state = std::move(state), layer] {
    return !h || h->IsInState(state, layer);
  });
}

// Until the source is neither playing nor waiting for a scheduled start; the backend tells (the
// device's own clock with a real mixer).
inline Until SoundEnded(AudioSource* source) {
  return Until([h = Handle<AudioSource>(source)] { return !h || (!h->IsPlaying() && h->ScheduledCount() == 0); });
}

// Turns a completion callback into a wait: hand Callback() to the API, then co_await Wait(). It
// resumes on the first routine pass after the callback ran; a callback that runs after the
// routine stopped is harmless.
class Signal {
 public:
  std::function<void()> Callback() const {
    return [fired = _fired] { *fired = true; };
  }
  Until Wait() const {
    return Until([fired = _fired] { return *fired; });
  }
  bool Fired() const { return *_fired; }

 private:
  std::shared_ptr<bool> _fired = std::make_shared<bool>(false);
};

}  // namespace engine
