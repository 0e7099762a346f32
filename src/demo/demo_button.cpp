/*
 * Handles touches on the demo button: a click raises the tap count that picks the caption, then
 * triggers the animator and the voice. Label, animator and voice are each optional.
 */
#include "demo/demo_button.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/trace.h"
#include "engine/ui/ui_label.h"

void DemoButton::OnClick() {
  ++Taps;
  if (auto* label = Caption.Get(); label && !Captions.empty()) {
    // The count has already risen, so with three captions the first tap shows index 1 and the
    // third wraps to 0.
    label->SetText(Captions[static_cast<size_t>(Taps) % Captions.size()]);
  }
  if (auto* a = Hopper.Get()) a->SetTrigger("Tap");
  if (auto* v = Voice.Get()) v->Play();
  engine::Trace::Line("demo button tapped " + std::to_string(Taps));
}

void DemoButton::OnPress(bool pressed) {
  // A pressed button sinks a little, so a child sees the touch land.
  if (Owner()) Owner()->SetLocalScale(glm::vec3(pressed ? 0.94f : 1.0f));
}

void DemoButton::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<DemoButton>("DemoButton")
      .Field("Caption", &DemoButton::Caption)
      .Field("Hopper", &DemoButton::Hopper)
      .Field("Voice", &DemoButton::Voice)
      .Field("Captions", &DemoButton::Captions);
}
