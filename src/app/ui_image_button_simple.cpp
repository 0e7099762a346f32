/*
 * Swaps the picture of an atlas sprite between its pressed and normal names. Each change goes
 * through ShowSprite, which does nothing until OnStart has found the sprite.
 */
#include "app/ui_image_button_simple.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_sprite.h"

void UIImageButtonSimple::OnStart() {
  UIImageButtonSimpleBase::OnStart();
  TargetUiSprite = Owner()->GetComponent<engine::UiSprite>();
  if (!TargetUiSprite) {
    engine::LogError("UIImageButtonSimple: no atlas sprite on " + Owner()->Name());
    return;
  }
  Atlas = TargetUiSprite->GetAtlas();
  if (!NormalSpriteName.empty()) ShowSprite(NormalSpriteName);
}

void UIImageButtonSimple::OnPress(bool pressed) { ShowSprite(pressed ? PressedSpriteName : NormalSpriteName); }

void UIImageButtonSimple::OnDisable() {
  UIImageButtonSimpleBase::OnDisable();
  // A button disabled while held may get no release, so the normal picture is restored here.
  ShowSprite(NormalSpriteName);
}

void UIImageButtonSimple::OnApplicationFocus(bool focused) {
  UIImageButtonSimpleBase::OnApplicationFocus(focused);
  if (focused) ShowSprite(NormalSpriteName);
}

void UIImageButtonSimple::ShowSprite(const std::string& name) {
  engine::UiSprite* sprite = TargetUiSprite.Get();
  // An empty name keeps the present picture, so a button without a pressed sprite simply does not
  // change.
  if (!sprite || name.empty()) return;
  // The atlas goes first, because the name is looked up in it.
  if (Atlas && sprite->GetAtlas() != Atlas) sprite->SetAtlas(Atlas);
  sprite->SetSpriteName(name);
  if (SetSourceSize) sprite->MakePixelPerfect();
}
