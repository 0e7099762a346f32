/*
 * Gives concrete hand hints their shared parts: finding the animator, placing the container and
 * passing on clip events. On creation the hint makes itself the animator's event target, so clip
 * events arrive in OnAnimationEvent and go by name to the subclass's OnClipEvent. Each frame
 * InitObject is compared with the object last read, and its position is copied to InitPosition
 * when another object has been set. Disabling the component calls the subclass's Stop.
 */
#include "ui_kit/hand_hint_base.h"

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

void HandHintBase::OnCreate() {
  Component::OnCreate();
  if (!HandAnimator) {
    engine::SceneObject* container = Container();
    // The hint's own subtree is searched first; an animator elsewhere under the container is taken
    // only when that finds none.
    HandAnimator = Owner()->GetComponentInChildren<engine::Animator>(true);
    if (!HandAnimator && container) HandAnimator = container->GetComponentInChildren<engine::Animator>(true);
  }
  if (engine::Animator* animator = HandAnimator.Get()) {
    animator->SetEventTarget(this);
  } else {
    engine::LogError(std::string(TypeName()) + ": no animation player below " + Owner()->Name() +
                     "; the hand will not move its fingers");
  }
  if (Container() == Owner())
    engine::LogWarning(std::string(TypeName()) + ": " + Owner()->Name() + " has no container; the hint moves itself");
}

void HandHintBase::OnUpdate() {
  Component::OnUpdate();
  // Compares the object, not its position: an InitObject that merely moves leaves InitPosition
  // unchanged until UpdateInitPosition is called.
  if (ObjectChanged(InitObject, _initObject)) UpdateInitPosition();
}

void HandHintBase::OnDisable() {
  Component::OnDisable();
  Stop();
}

void HandHintBase::OnAnimationEvent(const std::string& name, int argument) { OnClipEvent(name); }

void HandHintBase::UpdateInitPosition() { ReadObjectPosition(InitObject, _initObject, InitPosition); }

void HandHintBase::ReadObjectPosition(const engine::Handle<engine::SceneObject>& source,
                                      engine::Handle<engine::SceneObject>& last, glm::vec2& position) {
  engine::SceneObject* object = source.Get();
  // A null source leaves position and last untouched, so clearing InitObject keeps the
  // InitPosition read before.
  if (!object) return;
  const glm::vec3 p = object->Position();
  position = glm::vec2(p.x, p.y);
  last = source;
}

bool HandHintBase::ObjectChanged(const engine::Handle<engine::SceneObject>& source,
                                 const engine::Handle<engine::SceneObject>& last) {
  engine::SceneObject* object = source.Get();
  return object && object != last.Get();
}

engine::SceneObject* HandHintBase::Container() const {
  // A parent that has no parent itself is taken to be the root.
  engine::SceneObject* parent = Owner()->Parent();
  // Never the scene's invisible root.
  if (!parent || !parent->Parent()) return Owner();
  return parent;
}

void HandHintBase::Place(engine::SceneObject* target, glm::vec2 p) const {
  if (!target) return;
  const glm::vec3 position(p.x, p.y, 0.0f);
  if (IsLocalPosition) {
    target->SetLocalPosition(position);
  } else {
    target->SetPosition(position);
  }
}

void HandHintBase::PlayState(const std::string& state) {
  if (engine::Animator* animator = HandAnimator.Get()) animator->Play(state);
}

void HandHintBase::SetTrigger(const std::string& trigger) {
  if (engine::Animator* animator = HandAnimator.Get()) animator->SetTrigger(trigger);
}

void HandHintBase::ResetTrigger(const std::string& trigger) {
  if (engine::Animator* animator = HandAnimator.Get()) animator->ResetTrigger(trigger);
}
