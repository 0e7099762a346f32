/*
 * Turns a touch on an answer corner into a Clicked event that carries the corner itself, and lets
 * its touch box be switched on and off.
 */
#include "activities/try_reading/ui_corner_answer.h"

#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/ui_sprite.h"

void UICornerAnswer::OnCreate() {
  Component::OnCreate();
  _touchBox = Owner()->GetComponent<engine::TouchBox>();
}

void UICornerAnswer::SetEnableTouch(bool enable) {
  // A corner without a touch box ignores the call.
  if (engine::TouchBox* box = _touchBox.Get()) box->SetEnabled(enable);
}

engine::UiSprite* UICornerAnswer::Picture() const {
  engine::SceneObject* child = Owner()->Child(0);
  return child ? child->GetComponent<engine::UiSprite>() : nullptr;
}

void UICornerAnswer::OnClick() { Clicked.Raise(this); }

void UICornerAnswer::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<UICornerAnswer>("UICornerAnswer");
}
