/*
 * Switches the home button between its coloured and grey looks. Both public calls go through
 * Apply, which sets touch first and the picture second.
 */
#include "app/colorable_home_button.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_sprite.h"

void ColorableHomeButton::OnCreate() {
  UIButtonSimple::OnCreate();
  _widget = Owner()->GetComponent<engine::UiSprite>();
}

void ColorableHomeButton::MakeNavigationButtonColorful() { Apply(true); }
void ColorableHomeButton::MakeNavigationButtonGray() { Apply(false); }

void ColorableHomeButton::Apply(bool colorful) {
  // Comes before the sprite check, so touch is switched even when no sprite is found.
  if (auto* box = Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(colorful);
  // Looks again in case the sprite was missing at creation.
  if (!_widget) _widget = Owner()->GetComponent<engine::UiSprite>();
  engine::UiSprite* sprite = _widget.Get();
  if (!sprite) {
    engine::LogError("ColorableHomeButton: no sprite on " + Owner()->Name());
    return;
  }
  sprite->SetSpriteName(colorful ? "button_home" : "button_home_gray");
  sprite->SetAlpha(colorful ? 1.0f : 0.8f);
}
