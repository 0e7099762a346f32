/*
 * Shows one picture in front of another and swaps them at the end of a flip animation. SetTexture
 * loads the next picture underneath, StartFlipping raises the animator's flag, and OnUpdate turns
 * the animated FlipCoefficient into the front panel's clip position. OnFlippingFinished, reached
 * from the clip's event or from Settle, hands the lower picture to the front and resets the clip.
 * SetTexture therefore has to come before StartFlipping.
 */
#include "activities/make_words/canvas.h"

#include "activities/make_words/make_words_services.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "media/media_player.h"
#include "media/sound_name.h"

namespace {

void UnloadTexture(const std::string& name) {
  if (name.empty()) return;
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().Unload(name);
}

void ReleaseUnused() {
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().UnloadUnused();
}

}  // namespace

void Canvas::OnCreate() {
  Component::OnCreate();
  _animator = Owner()->GetComponent<engine::Animator>();
  _widget = Owner()->GetComponent<engine::Widget>();
  if (engine::SceneObject* sheet = Sheet.Get()) sheet->SetLocalScale(glm::vec3(1.0f));
}

void Canvas::OnUpdate() {
  Component::OnUpdate();
  engine::WidgetPanel* panel = ThingPanel.Get();
  if (!panel) return;
  const float height = _widget ? static_cast<float>(_widget->Height()) : 0.0f;
  // The clip centre moves up by half the widget's height per unit of FlipCoefficient: at height
  // 600, 0.5 gives 150 and 2 gives 600, a full height away from rest. X and the size stay as they
  // were.
  const glm::vec2 center = panel->ClipCenter();
  panel->SetClipRegion(glm::vec2(center.x, FlipCoefficient * height * 0.5f), panel->ClipSize());
}

void Canvas::SetTexture(const std::string& textureName, bool firstTime) {
  engine::UiTexture* assistant = ThingPictureAssistant.Get();
  if (!assistant) {
    engine::LogError("Canvas::SetTexture: no picture underneath");
    return;
  }
  if (assistant->GetTexture()) UnloadTexture(assistant->GetTexture()->Name());
  if (!assistant->LoadTexture(textureName)) engine::LogError("Canvas::SetTexture: no picture " + textureName);
  if (firstTime)
    if (engine::UiTexture* front = ThingPicture.Get()) front->SetTexture(assistant->GetTexture());
}

void Canvas::StartFlipping() {
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(StartFlipParameter, true);
}

// The animator's flag is the one record of a running flip, so without an animator this is false
// even after StartFlipping.
bool Canvas::IsFlipping() const {
  const engine::Animator* animator = _animator.Get();
  return animator && animator->GetBool(StartFlipParameter);
}

// The front takes the new picture in the same call that puts the clip back to rest; otherwise the
// old picture would show again in full. Unused textures are released last, once the front has let
// go of the old one.
void Canvas::OnFlippingFinished() {
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(StartFlipParameter, false);
  if (engine::UiTexture* front = ThingPicture.Get())
    if (engine::UiTexture* assistant = ThingPictureAssistant.Get()) front->SetTexture(assistant->GetTexture());
  FlipCoefficient = 0.0f;
  ReleaseUnused();
}

void Canvas::Settle() {
  if (engine::Animator* animator = _animator.Get()) {
    // Asked before the flag is cleared, since it reads that flag. With no animator the check is
    // passed over and the pictures are swapped anyway.
    if (!IsFlipping()) return;
    animator->SetBool(StartFlipParameter, false);
    animator->Play("Idle");
  }
  OnFlippingFinished();
}

void Canvas::PlaySound() {
  if (MediaPlayer* media = MakeWordsServices::Media) media->PlaySoundEffect(SoundName::MakeWordsPaperEffect, false);
}

void Canvas::SetTouchDetection(bool value) {
  for (engine::UiTexture* picture : {ThingPicture.Get(), ThingPictureAssistant.Get()})
    if (picture)
      if (engine::TouchBox* box = picture->Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(value);
}

void Canvas::Unload() {
  engine::UiTexture* assistant = ThingPictureAssistant.Get();
  if (assistant && assistant->GetTexture()) UnloadTexture(assistant->GetTexture()->Name());
}

void Canvas::OnAnimationEvent(const std::string& name, int) {
  if (name == "PlaySound")
    PlaySound();
  else if (name == "OnFlippingFinished")
    OnFlippingFinished();
}

void Canvas::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Canvas>("Canvas")
      .Field("Sheet", &Canvas::Sheet)
      .Field("FlipCoefficient", &Canvas::FlipCoefficient)
      .Field("ThingPanel", &Canvas::ThingPanel)
      .Field("ThingPanelAssistant", &Canvas::ThingPanelAssistant)
      .Field("ThingPicture", &Canvas::ThingPicture)
      .Field("ThingPictureAssistant", &Canvas::ThingPictureAssistant);
}
