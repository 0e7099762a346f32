#pragma once
// Steps a set of value animations once per frame by the scaled frame delta and raises Completed
// the frame after the last of them ended; then it destroys itself.
//
//   auto anim = std::make_shared<Vector3Animation>();
//   anim->Duration = TimeSpan::FromMilliseconds(300);
//   anim->From = obj->LocalScale();
//   anim->To = glm::vec3(1.0f);
//   anim->Tick += [h = engine::Handle<engine::SceneObject>(obj)](const glm::vec3& v) {
//     if (h) h->SetLocalScale(v);
//   };
//   auto* board = obj->AddComponent<Storyboard>();
//   board->Children.push_back(anim);
//   board->Completed += [](engine::Component*) { ... };
//   board->Begin();
//
// Disabling the component (or deactivating its object) pauses it; destroying its object ends it
// without Completed. Keep a Handle to a storyboard you want to stop or reuse: completion destroys
// it whatever IsDestroyOnStop says.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "timing/simple_animation_base.h"

class Storyboard : public engine::Component {
 public:
  const char* TypeName() const override { return "Storyboard"; }

  // Stepped in list order. Shared so that a Tick handler clearing the list cannot free the
  // animation that is raising it.
  std::vector<std::shared_ptr<SimpleAnimationBase>> Children;
  bool IsEnabled = false;
  // Stop destroys the component.
  bool IsDestroyOnStop = true;
  // Sender: this storyboard.
  engine::Event<engine::Component*> Completed;

  // Starts or restarts every child (finished ones too) from its BeginTime.
  void Begin();
  // Stops stepping without Completed; children are left as they are.
  void Stop();
  // Completed has been raised since the last Begin.
  bool HasCompleted() const { return _completed; }

 protected:
  void OnUpdate() override;
  virtual void OnCompleted();

 private:
  bool _completed = false;
};

// For routines: `co_await StoryboardCompleted(board);` resumes once the storyboard completed (in
// that frame: routines run after the updates), or once it is gone (stopped and destroyed, or its
// object destroyed). A kept storyboard that is stopped waits for its next completion.
engine::Until StoryboardCompleted(Storyboard* storyboard);
