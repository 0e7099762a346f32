/*
 * Collects a frame's pointers and passes them to OnManipulated, which by default raises
 * Manipulated. Touches are filtered by the subclass's IsPointInner. CollectMouse derives down,
 * move and up from the button's state and what _wasLMBDown and _lastMousePosition kept from
 * earlier frames. _pointsCountEqualZero stops an idle reporter from sending empty lists every
 * frame.
 */
#include "ui_kit/pointer_manipulation_reporter_base.h"

#include "engine/input/input.h"

void PointerManipulationReporterBase::OnEnable() {
  engine::Component::OnEnable();
  // Starting as idle means no empty report goes out before a first pointer.
  _pointsCountEqualZero = true;
}

void PointerManipulationReporterBase::OnUpdate() {
  engine::Component::OnUpdate();
  engine::Input* input = engine::Input::Current();
  if (!input) return;
  std::vector<Pointer> pointers;
  for (const engine::Touch& t : input->Touches()) {
    const glm::vec3 at(t.position, 0.0f);
    if (!IsPointInner(at)) continue;
    Pointer p;
    p.Id = t.fingerId;
    p.Position = at;
    p.Delta = t.delta;
    if (t.phase == engine::TouchPhase::Began) {
      p.Action = PointerActionEnum::Down;
    } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled) {
      p.Action = PointerActionEnum::Up;
    } else {
      p.Action = PointerActionEnum::Move;
    }
    pointers.push_back(p);
  }
  // Tests all touches, not the filtered list, so a touch outside the area also keeps the mouse
  // out.
  if (input->Touches().empty()) CollectMouse(pointers);

  if (!pointers.empty()) {
    _pointsCountEqualZero = false;
    OnManipulated(pointers);
  } else if (!_pointsCountEqualZero) {
    _pointsCountEqualZero = true;
    OnManipulated(pointers);
  }
}

void PointerManipulationReporterBase::CollectMouse(std::vector<Pointer>& out) {
  engine::Input* input = engine::Input::Current();
  const bool held = input->MouseButtonHeld(engine::Input::Left);
  if (!held && !_wasLMBDown) return;
  const glm::vec3 at(input->MousePosition(), 0.0f);
  const bool inside = IsPointInner(at);
  if (_wasLMBDown && !held) {
    out.push_back({engine::Input::MouseFingerId, PointerActionEnum::Up, at, {0.0f, 0.0f}});
    _wasLMBDown = false;
    return;
  }
  // Leaving the area with the button held ends the press: dragging out and back in reports Down,
  // Up and a new Down.
  if (_wasLMBDown && !inside) {
    out.push_back({engine::Input::MouseFingerId, PointerActionEnum::Up, at, {0.0f, 0.0f}});
    _wasLMBDown = false;
  }
  if (!held || !inside) return;
  if (!_wasLMBDown) {
    out.push_back({engine::Input::MouseFingerId, PointerActionEnum::Down, at, {0.0f, 0.0f}});
    _wasLMBDown = true;
  } else {
    // After a Down at (100, 50), a Move at (110, 50) has a delta of (10, 0).
    out.push_back({engine::Input::MouseFingerId, PointerActionEnum::Move, at, glm::vec2(at - _lastMousePosition)});
  }
  _lastMousePosition = at;
}
