/*
 * Lets a letter tile follow the finger and brings it home again. OnCreate remembers the tile's
 * place and label depth; a press raises the depth, drags move the tile, and
 * ReturnToInitialPosition restores both. Press and drag obey one static touch switch, which
 * OnCreate turns on. A slide home runs in its own storyboard component, and the handle to it tells
 * whether a slide is live and which completion still counts.
 */
#include "activities/rocket/draggable_letter.h"

#include <memory>

#include "activities/common/scene_object_extended_method.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "timing/vector3_animation.h"

void DraggableLetter::OnCreate() {
  DraggableClass::OnCreate();
  _label = Owner()->GetComponent<engine::UiLabel>();
  SetTouchesEnabled(true);
  // Home is read once, at creation, so the tile must already stand at its panel place by then.
  _initialPosititon = glm::vec2(Owner()->LocalPosition());
  if (engine::UiLabel* label = _label.Get()) {
    _usualDepth = label->Depth();
    label->SetFontSize(label->Height());
  }
}

void DraggableLetter::SetText(const std::string& text) {
  _text = text;
  if (engine::UiLabel* label = _label.Get()) label->SetText(text);
}

void DraggableLetter::OnPress(bool pressed) {
  // Touches off: no events at all, so the page never tests a drop it did not allow.
  if (!TouchesEnabled()) return;
  DraggableClass::OnPress(pressed);
  if (pressed)
    BringDepthDrag();
  else
    ReleaseDrag();
}

void DraggableLetter::OnDrag(glm::vec2 delta) {
  if (!TouchesEnabled()) return;
  // The base class gets the scaled delta: at ScaleCoeff 2 a move of 10 counts as 5. A zero scale
  // passes the delta on unchanged, avoiding a division by zero. The tile itself moves by the
  // unscaled delta below.
  DraggableClass::OnDrag(ScaleCoeff != 0.0f ? delta / ScaleCoeff : delta);
  // No threshold: the tile sticks to the finger from the first move.
  if (TryClaimDrag()) Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
}

void DraggableLetter::ReturnToInitialPosition(bool needAnimate, std::function<void()> onComplete) {
  // Ends an earlier slide so that two storyboards do not move the tile at once. The replaced
  // slide's onComplete is not called.
  StopSlide();
  const glm::vec3 home(_initialPosititon, 0.0f);
  if (!needAnimate) {
    Owner()->SetLocalPosition(home);
    BringDepthNormal();
    if (onComplete) onComplete();
    return;
  }
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(
      Vector3Animation::MoveLocalPosition(Owner(), home, TimeSpan::FromSeconds(SlideBackSeconds)));
  Connect(storyboard->Completed, [this, onComplete = std::move(onComplete)](engine::Component* sender) {
    if (_slideStoryboard.Get() != sender) return;
    // Cleared before onComplete runs, so the callback sees IsSlidingBack as false and may start
    // another slide.
    _slideStoryboard.Reset();
    BringDepthNormal();
    if (onComplete) onComplete();
  });
  _slideStoryboard = storyboard;
  storyboard->Begin();
}

void DraggableLetter::StopSlide() {
  if (Storyboard* live = _slideStoryboard.Get()) {
    if (engine::Scene* scene = live->GetScene()) scene->Destroy(live);
  }
  _slideStoryboard.Reset();
}

void DraggableLetter::BringDepthDrag() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), DragDepth, true); }
void DraggableLetter::BringDepthNormal() { SceneObjectExtendedMethod::BringDepthToLevel(Owner(), _usualDepth, true); }

void DraggableLetter::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<DraggableLetter, DraggableObject>("DraggableLetter")
      .Field("Text", [](const DraggableLetter& l) { return l.Text(); },
             [](DraggableLetter& l, const std::string& text) { l.SetText(text); })
      .Field("ScaleCoeff", &DraggableLetter::ScaleCoeff);
}
