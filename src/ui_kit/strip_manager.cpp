/*
 * Lays items in a row under a strip object and moves that strip by touch. Redraw places the items
 * and connects their events, so an item added later is not followed until it runs again. A drag
 * shifts the strip directly and records its steps; on release their average becomes a factor,
 * which MoveStrip turns into a glide. On fixed steps and on release, BorderCheck may hand the
 * strip to an end spring instead. A press makes the body kinematic, and engaging a spring makes it
 * dynamic.
 */
#include "ui_kit/strip_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "timing/easing_functions.h"
#include "timing/vector3_animation.h"
#include "ui_kit/scene_object_extendet_methods.h"

namespace {
constexpr float NoMotion = 0.000001f;

glm::vec3 PositionOf(const StripItemBase* item) { return item->Owner()->Position(); }
}  // namespace

void StripManager::OnCreate() {
  Component::OnCreate();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (InitScreenSize.x > 0.0f && InitScreenSize.y > 0.0f) {
    // The first factor compares aspect ratios, the second widths: a 2400 by 1200 screen against an
    // initial 1600 by 1000 gives 2 / 1.6 = 1.25 and 2400 / 1600 = 1.5.
    _screenCoeff = (width / height) / (InitScreenSize.x / InitScreenSize.y);
    _dragCoeff = width / InitScreenSize.x;
  } else {
    engine::LogError("StripManager: InitScreenSize must be positive");
  }
  if (const engine::Camera* camera = StripCamera.Get())
    _worldRightPosition = camera->OrthographicSize() * camera->ViewportAspect();
  else
    _worldRightPosition = engine::Screen::Aspect();  // the world camera: orthographic size 1

  // Redraw moves the spring's object, so its authored place is saved here as the limit for later
  // layouts.
  if (!_rightSpringLocalPosition)
    if (const engine::SpringJoint2D* right = RightSpring.Get())
      _rightSpringLocalPosition = glm::vec2(right->Owner()->LocalPosition());

  engine::SceneObject* strip = Strip.Get();
  if (!strip) {
    engine::LogError("StripManager: no Strip on " + Owner()->Name());
    return;
  }
  _cashedBody = strip->GetComponent<engine::Rigidbody2D>();
  if (!_cashedBody) engine::LogError("StripManager: the strip " + strip->Name() + " has no Rigidbody2D");
  // Items already listed keep their order; the others found below the strip follow them, none
  // twice.
  for (StripItemBase* item : strip->GetComponentsInChildren<StripItemBase>(true))
    if (std::find(Items.begin(), Items.end(), item) == Items.end()) Items.emplace_back(item);
}

void StripManager::OnDestroy() {
  Component::OnDestroy();
  DisconnectAll();
  // GlideTo adds the storyboard to the owner as a separate component, so removing this manager
  // alone would leave it behind.
  if (Storyboard* board = _animatingStoryboard.Get()) GetScene()->Destroy(board);
}

void StripManager::AddNewItem(StripItemBase* item) {
  if (!item) {
    engine::LogError("StripManager: AddNewItem without an item");
    return;
  }
  Items.emplace_back(item);
}

// Destroys every child of the strip, listed or not. An item added but not yet parented by Redraw
// is only dropped from the list.
void StripManager::RemoveAllItems() {
  DisconnectAll();
  SceneObjectExtendetMethods::RemoveAllChild(Strip.Get());
  Items.clear();
  _startManipulationItem.Reset();
}

// A handle turns null once its item is destroyed. Redraw, MoveStrip and BorderCheck use the items
// without null checks, so pruning must come first.
void StripManager::PruneItems() {
  std::erase_if(Items, [](const engine::Handle<StripItemBase>& h) { return !h; });
}

void StripManager::DisconnectAll() { _connections.clear(); }

void StripManager::Redraw() {
  PruneItems();
  engine::SceneObject* strip = Strip.Get();
  if (!strip) {
    engine::LogError("StripManager: Redraw without a Strip");
    return;
  }
  float x = 0.0f;
  for (size_t i = 0; i < Items.size(); ++i) {
    StripItemBase* item = Items[i].Get();
    // Positions are centres, so neighbours stand half of each width apart: widths 100, 60 and 80
    // give x = 0, 80 and 150.
    if (i > 0) x += Items[i - 1]->Width() * 0.5f + item->Width() * 0.5f;
    engine::SceneObject* o = item->Owner();
    if (o->Parent() != strip) o->SetParent(strip);
    o->SetLocalScale(glm::vec3(1.0f));
    o->SetLocalPosition({x, 0.0f, 0.0f});
  }

  // Old connections go first, or a second Redraw would deliver each drag twice.
  DisconnectAll();
  for (const auto& handle : Items) {
    StripItemBase* item = handle.Get();
    _connections.push_back(item->DragEvent.Connect(
        this, [this](engine::Component*, const StripItemBase::DragEventArgs& args) { OnItemDrag(args); }));
    _connections.push_back(item->PressEvent.Connect(
        this, [this](engine::Component*, const StripItemBase::PressEventArgs& args) { OnItemPress(args); }));
  }

  engine::SpringJoint2D* right = RightSpring.Get();
  if (AutoLayoutRightSpring && right && !Items.empty()) {
    float widths = 0.0f;
    for (const auto& item : Items) widths += item->Width();
    const float leftX = LeftSpring ? LeftSpring->Owner()->LocalPosition().x : 0.0f;
    // The distance between the end items' centres, added to the left spring's x: widths 100, 60
    // and 80 with leftX 0 give 240 - 90 = 150. A short strip can then rest on both springs, while
    // a long one is capped at the authored x and scrolls.
    float rightX = widths + leftX - (Items.back()->Width() + Items.front()->Width()) * 0.5f;
    if (_rightSpringLocalPosition) rightX = std::min(rightX, _rightSpringLocalPosition->x);
    right->Owner()->SetLocalPosition({rightX, strip->LocalPosition().y, 0.0f});
  }
}

float StripManager::DragPixelsPerUnit() const {
  if (ScaleCoeffForDrag > 0.0f) return ScaleCoeffForDrag;
  // Pixels per local unit of the strip's parent: its world scale over the world size of a pixel.
  const engine::SceneObject* parent = Strip->Parent();
  const float worldPerUnit = parent ? std::abs(parent->LossyScale().x) : 1.0f;
  // With a parent scale of 0.5 and 0.25 world units per pixel this is 2, so a 10 pixel drag moves
  // the strip 5 units when nothing slows it.
  const float pixels = worldPerUnit / engine::Screen::WorldUnitsPerPixel();
  return pixels > 0.0f ? pixels : 1.0f;
}

void StripManager::OnItemDrag(const StripItemBase::DragEventArgs& args) {
  if (!IsManipulationsEnabled || !Strip) return;
  const float step = args.DeltaPosition.x;
  // A change of direction starts a new gesture.
  if (!_deltaPositions.empty() && std::signbit(_deltaPositions.front()) != std::signbit(step)) _deltaPositions.clear();
  _deltaPositions.push_back(step);
  // Only the newest steps count towards the release, so a slow start does not weaken a fast
  // finish.
  if (_deltaPositions.size() > static_cast<size_t>(QueueCapacity)) _deltaPositions.pop_front();

  glm::vec3 p = Strip->LocalPosition();
  p.x += step * _borderSlowCoefficient / DragPixelsPerUnit();
  Strip->SetLocalPosition(p);
}

void StripManager::OnItemPress(const StripItemBase::PressEventArgs& args) {
  // Set before the early return, so a release clears it even while manipulation is switched off.
  _held = args.IsDown && IsManipulationsEnabled;
  if (!IsManipulationsEnabled || !Strip) return;
  if (args.IsDown) {
    // Takes the strip from physics and from a running glide, so that the finger alone moves it.
    // The nearest item is recorded after the glide stops, as the starting point for a one item
    // step.
    SetBodyType(engine::BodyType2D::Kinematic);
    _deltaPositions.clear();
    StopGlide();
    _startManipulationItem = NearestItem();
    return;
  }
  if (BorderControl) {
    PruneItems();
    // _held is already false, so this check can engage a spring at once instead of waiting for the
    // next fixed step.
    if (!Items.empty()) BorderCheck();
    const bool springOn = (LeftSpring && LeftSpring->Enabled()) || (RightSpring && RightSpring->Enabled());
    if (springOn) return;  // the spring brings the strip back
  }
  MoveStrip(ReleaseFactor() * _screenCoeff);
  _startManipulationItem.Reset();
}

// Turns the recorded steps into a signed factor. With limits of 2 and 20 and a _dragCoeff of 1,
// steps of 4, 6 and 8 average 6 and give DragFactorForOnePosition; an average of 1 gives 0, and
// one of 30 is returned as it is.
float StripManager::ReleaseFactor() const {
  if (_deltaPositions.empty()) return 0.0f;
  const float average =
      std::accumulate(_deltaPositions.begin(), _deltaPositions.end(), 0.0f) / static_cast<float>(_deltaPositions.size());
  const float a = std::abs(average);
  if (a > MinimumOneSwipeDragFactor && a < MaximumOneSwipeDragFactor * _dragCoeff)
    return std::copysign(DragFactorForOnePosition, average);  // a moderate swipe: one position
  if (a <= MinimumOneSwipeDragFactor) return 0.0f;
  return average;  // a fling
}

// Null when no item is alive. MoveStrip prunes and checks for an empty list before any path that
// dereferences the result.
StripItemBase* StripManager::NearestItem() const {
  const glm::vec3 point = CorrectingPoint();
  StripItemBase* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& handle : Items) {
    StripItemBase* item = handle.Get();
    if (!item) continue;
    const float d = glm::distance(PositionOf(item), point);
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
}

glm::vec3 StripManager::CorrectingPoint() const {
  if (const engine::SceneObject* point = AutoCorrectingPoint.Get()) return point->Position();
  return glm::vec3(0.0f);
}

// A factor of 0 still matters: with OneItemStep or AutoCorrectPosition, a release without a swipe
// settles the strip on an item.
void StripManager::MoveStrip(float releaseFactor) {
  PruneItems();
  if (Items.empty()) return;
  const glm::vec3 offset(SenseCoefficient * releaseFactor, 0.0f, 0.0f);
  glm::vec3 target;
  if (OneItemStep) {
    target = OneItemStepTarget(offset);
  } else {
    target = Strip->Position() + offset;
    if (AutoCorrectPosition) target += AutoCorrection(offset);
  }
  GlideTo(target);
}

glm::vec3 StripManager::OneItemStepTarget(const glm::vec3& offset) const {
  // The resting point is the world origin: the strip goes where the chosen item lands there.
  const glm::vec3 first = PositionOf(Items.front().Get());
  const StripItemBase* recorded = _startManipulationItem.Get();
  if (!recorded) return first - PositionOf(NearestItem());
  if (std::abs(offset.x) < NoMotion) return first - PositionOf(recorded);

  const float from = PositionOf(recorded).x;
  const StripItemBase* next = nullptr;
  float nextDistance = std::numeric_limits<float>::max();
  for (const auto& handle : Items) {
    const StripItemBase* item = handle.Get();
    const float x = PositionOf(item).x;
    // Moving left brings the item to the right of the recorded one, and the other way round.
    const bool onSide = offset.x < 0.0f ? x > from : x < from;
    if (onSide && std::abs(x - from) < nextDistance) {
      nextDistance = std::abs(x - from);
      next = item;
    }
  }
  // The recorded item is the last one on that side, so there is no neighbour to step to.
  if (!next) return first - PositionOf(NearestItem());
  return {first.x - PositionOf(next).x, 0.0f, 0.0f};
}

// Returns the extra shift that brings an item onto the correcting point after the offset. Items at
// 0, 1.5 and 3 with offset -2 and the point at 0 would land at -2, -0.5 and 1. A leftward move
// counts only those left of the point, so -0.5 is chosen and 0.5 is added: the second item stops
// on the point.
glm::vec3 StripManager::AutoCorrection(const glm::vec3& offset) const {
  const glm::vec3 point = CorrectingPoint();
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (const auto& handle : Items) {
    const glm::vec3 p = PositionOf(handle.Get()) + offset;
    const bool onSide = std::abs(offset.x) <= NoMotion || (offset.x <= 0.0f ? p.x < point.x : p.x > point.x);
    if (std::abs(best) > glm::distance(p, point) && onSide) {
      best = p.x - point.x;
      found = true;
    }
  }
  return found ? glm::vec3(-best, 0.0f, 0.0f) : glm::vec3(0.0f);
}

void StripManager::GlideTo(const glm::vec3& worldTarget) {
  engine::SceneObject* strip = Strip.Get();
  const engine::SceneObject* parent = strip->Parent();
  // Targets are worked out in world space, but the animation drives the local position.
  const glm::vec3 localTarget = parent ? parent->InverseTransformPoint(worldTarget) : worldTarget;

  Storyboard* board = _animatingStoryboard.Get();
  if (!board) {
    board = Owner()->AddComponent<Storyboard>();
    // The board is kept and reused for later glides, so stopping it must not destroy it, and
    // Completed is connected just once.
    board->IsDestroyOnStop = false;
    Connect(board->Completed, [this](engine::Component*) { SetBodyType(engine::BodyType2D::Kinematic); });
    _animatingStoryboard = board;
  }
  // The old glide is stopped and removed first, so two animations never drive the strip together.
  board->Stop();
  board->Children.clear();

  auto glide = Vector3Animation::MoveLocalPosition(strip, localTarget, TimeSpan::FromSeconds(AnimationTimeInSeconds));
  auto ease = std::make_shared<QuarticEase>();
  ease->SetEasingMode(EasingMode::EaseOut);
  glide->SetEasingFunction(ease);
  board->Children.push_back(glide);
  board->Begin();
}

void StripManager::StopGlide() {
  if (Storyboard* board = _animatingStoryboard.Get()) {
    board->Stop();
    board->Children.clear();
  }
}

bool StripManager::IsGliding() const {
  const Storyboard* board = _animatingStoryboard.Get();
  return board && board->IsEnabled;
}

void StripManager::SetBodyType(engine::BodyType2D type) {
  if (engine::Rigidbody2D* body = _cashedBody.Get()) body->SetBodyType(type);
}

// Counts a touch anywhere on the screen, which is why BorderCheck combines it with _held.
bool StripManager::HasActualTouches() const {
  const engine::Input* input = GetScene()->GetSystem<engine::Input>();
  if (!input) return false;
  if (input->MouseButtonHeld(engine::Input::Left)) return true;
  for (const engine::Touch& t : input->Touches())
    if (t.IsDown()) return true;
  return false;
}

void StripManager::OnFixedUpdate() {
  Component::OnFixedUpdate();
  PruneItems();
  if (Items.empty() || !Strip) return;
  // Back to full speed before each check, since BorderCheck lowers it only on the path where no
  // spring acts.
  _borderSlowCoefficient = 1.0f;
  if (BorderControl) BorderCheck();
}

// Chooses between a spring at one end and free movement. Needs a pruned, nonempty Items, which
// both callers ensure.
void StripManager::BorderCheck() {
  const StripItemBase* first = Items.front().Get();
  const StripItemBase* last = Items.back().Get();
  const float firstX = PositionOf(first).x;
  const float lastX = PositionOf(last).x;
  // Only a finger that took hold of the strip stops the springs: a tap beside the cards (the empty
  // space past an end) must not leave the strip coasting where the spring let go.
  const bool touches = _held && HasActualTouches();
  engine::SpringJoint2D* left = LeftSpring.Get();
  engine::SpringJoint2D* right = RightSpring.Get();
  // A spring that pulls keeps pulling until the strip rests at its end: let go where the end item
  // crosses the spring's point, the strip would coast on past it and stop anywhere.
  if (!touches && (PullsUntilRest(left, firstX) || PullsUntilRest(right, lastX))) return;

  engine::SpringJoint2D* spring = nullptr;
  const StripItemBase* anchorItem = nullptr;
  // A first item to the right of the left spring's point means the strip was pulled too far right;
  // the branch below mirrors this for the last item.
  if (left && firstX - left->Owner()->Position().x > 0.0f && !touches) {
    spring = left;
    anchorItem = first;
  } else {
    if (left) left->SetEnabled(false);
    if (right && lastX - right->Owner()->Position().x < 0.0f && !touches) {
      spring = right;
      anchorItem = last;
    } else {
      if (right) right->SetEnabled(false);
      // Dragging slows to nothing as an end item nears the screen's edge.
      const float r = _worldRightPosition;
      // With r = 2, a first item at 0.5 gives 0.75 and one at 1.5 gives 0.25. The last item is
      // measured against -r in the same way.
      if (firstX > 0.0f) _borderSlowCoefficient = std::abs(firstX - r) / r;
      if (lastX < 0.0f) _borderSlowCoefficient = std::abs(lastX + r) / r;
      return;
    }
  }
  spring->SetEnabled(true);
  // Anchoring at the end item's place within the strip makes the spring act on that item, not on
  // the strip's origin.
  spring->SetConnectedAnchor(glm::vec2(anchorItem->Owner()->LocalPosition()));
  if (!touches) {
    // Joint forces do not move a kinematic body, and a running glide would keep overwriting the
    // position the spring produces.
    SetBodyType(engine::BodyType2D::Dynamic);
    StopGlide();
  }
}

// Also ends the pull, not just reports it. True tells BorderCheck to change nothing more in this
// step, even when the spring has just been released.
bool StripManager::PullsUntilRest(engine::SpringJoint2D* spring, float itemX) {
  if (!spring || !spring->Enabled()) return false;
  const float gap = itemX - spring->Owner()->Position().x;
  const engine::Rigidbody2D* body = _cashedBody.Get();
  const float speed = body ? std::abs(body->Velocity().x) : 0.0f;
  // Speed counts as well as distance, because a strip swinging through the point has no gap for a
  // moment but is not at rest.
  if (std::abs(gap) > RestGap || speed > RestSpeed) return true;
  spring->SetEnabled(false);
  SetBodyType(engine::BodyType2D::Kinematic);
  // Shifts the strip by the small gap left over, so the end item rests exactly on the spring's
  // point.
  glm::vec3 p = Strip->Position();
  p.x -= gap;
  Strip->SetPosition(p);
  return true;
}
