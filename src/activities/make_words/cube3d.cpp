/*
 * Turns, tilts and pulses a cube with six sprites, from touches or on request, and reports which
 * sprite faces the viewer. A press stores the pointer, drags change the two angles, and the
 * release goes through NearestFace and TurnToFace to a storyboard that ends exactly on a face and
 * raises CubeRotated. Turns and the hint wobble share _animationRun, _turnStoryboard and the
 * target angles, so they exclude each other; the pulse has its own storyboard and touches just the
 * scale. The angles are stored unwrapped and folded into one turn when read.
 */
#include "activities/make_words/cube3d.h"

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/cube_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/touch_dispatcher.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"

namespace {

// Returns false and leaves `face` untouched for a name outside the six.
bool ToCubeFace(const std::string& name, engine::CubeFace& face) {
  using engine::CubeFace;
  static const std::map<std::string, CubeFace> faces{
      {Cube3D::FrontFace, CubeFace::Front}, {Cube3D::BackFace, CubeFace::Back},
      {Cube3D::TopFace, CubeFace::Top},     {Cube3D::BottomFace, CubeFace::Bottom},
      {Cube3D::RightFace, CubeFace::Right}, {Cube3D::LeftFace, CubeFace::Left}};
  auto it = faces.find(name);
  if (it == faces.end()) return false;
  face = it->second;
  return true;
}

}  // namespace

// ---- rules

float Cube3D::Normalize(float degrees) {
  // fmod keeps the sign, so -30 stays -30 and becomes 330 on the next line.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added; this brings
  // it back to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

int Cube3D::FaceAngle(const std::string& faceName) {
  if (faceName == FrontFace) return 0;
  if (faceName == RightFace) return 90;
  if (faceName == BackFace) return 180;
  if (faceName == LeftFace) return 270;
  return -1;
}

// Expects an angle already normalized. Between leaves out the left bound and takes in the right
// one, so 45 is still the front, 45.5 is the right face and 315 the left. Exactly 0 matches no
// range and gives an empty name.
std::string Cube3D::NearestFace(float angleY) {
  const float y = angleY;
  if (Between(y, 0.0f, 45.0f) || Between(y, 315.0f, 360.0f)) return FrontFace;
  if (Between(y, 45.0f, 135.0f)) return RightFace;
  if (Between(y, 135.0f, 225.0f)) return BackFace;
  if (Between(y, 225.0f, 315.0f)) return LeftFace;
  return {};
}

// Works in whole degrees: the start angles lose their fraction, and the ends are exact multiples
// of 90 when faceAngle is one.
Cube3D::Turn Cube3D::TurnToFace(float angleX, float angleY, int faceAngle) {
  Turn turn{};
  const int ax = static_cast<int>(angleX);
  const int ay = static_cast<int>(angleY);
  // Levels out the short way: a tilt of 350 runs up to 360, a tilt of 10 runs down to 0.
  if (ax >= 180) {
    turn.fromX = static_cast<float>(ax);
    turn.toX = 360.0f;
  } else {
    turn.fromX = static_cast<float>(ax <= -180 ? ax + 360 : ax);
    turn.toX = 0.0f;
  }
  // A difference of half a turn or more is cut by moving one end a full turn. From 350 to the
  // front (0) the difference is -350, so the turn runs 350 to 360; from 10 to the left face (270)
  // it is 260, so it runs 370 to 270. The end can thus lie at 360 or beyond, which AngleY folds
  // back.
  const int d = faceAngle - ay;
  if (d <= -180) {
    turn.fromY = static_cast<float>(ay);
    turn.toY = static_cast<float>(faceAngle + 360);
  } else if (d >= 180) {
    turn.fromY = static_cast<float>(ay + 360);
    turn.toY = static_cast<float>(faceAngle);
  } else {
    turn.fromY = static_cast<float>(ay);
    turn.toY = static_cast<float>(faceAngle);
  }
  return turn;
}

// Returns the part of dx that still fits. At 350 the tilt is -10; a dx of -8 would reach -18, is
// held at -15, and -5 comes back. The sign of the result is never opposite to dx, so a cube
// already past the limit is not pushed back by a move further out.
float Cube3D::ClampTilt(float currentX, float dx) {
  // The tilt as a signed angle, so that a long move in one frame cannot jump past the limit.
  const float tilt = currentX > 180.0f ? currentX - 360.0f : currentX;
  const float wanted = tilt + dx;
  const float held = std::fmax(-TiltDegrees, std::fmin(TiltDegrees, wanted));
  if (dx > 0.0f) return std::fmax(0.0f, held - tilt);
  if (dx < 0.0f) return std::fmin(0.0f, held - tilt);
  return 0.0f;
}

// ---- angles

float Cube3D::AngleY() const { return Normalize(_angleY); }
float Cube3D::AngleX() const { return Normalize(_angleX); }

// The value is kept as given, even outside [0, 360), so an animation from 350 to 450 passes 360
// smoothly.
void Cube3D::SetAngleY(float value) {
  _angleY = value;
  ApplyRotation();
}

void Cube3D::SetAngleX(float value) {
  _angleX = value;
  ApplyRotation();
}

// The tilt sits on the parent and the turn on the child, so dragging up or down tilts about the
// same horizontal axis whichever face is in front.
void Cube3D::ApplyRotation() {
  if (engine::SceneObject* y = ObjectForYRotation.Get())
    y->SetLocalRotation(glm::angleAxis(glm::radians(_angleY), glm::vec3(0.0f, 1.0f, 0.0f)));
  if (engine::SceneObject* x = ObjectForXRotation.Get())
    x->SetLocalRotation(glm::angleAxis(glm::radians(_angleX), glm::vec3(1.0f, 0.0f, 0.0f)));
}

// ---- faces

void Cube3D::SetFaces(const std::map<std::string, std::string>& faces) {
  std::shared_ptr<engine::Atlas> atlas;
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) atlas = device->Textures().LoadAtlas(Atlas);
  engine::CubeRenderer* renderer = Faces.Get();
  for (const auto& [faceName, spriteName] : faces) {
    engine::CubeFace face;
    if (!ToCubeFace(faceName, face)) {
      engine::LogError("Cube3D::SetFaces: no face '" + faceName + "'");
      continue;
    }
    // Recorded before the renderer and atlas are checked, so VisibleFaceString can answer even
    // when the sprite could not be shown. Faces left out of the map keep their earlier names.
    _facesToStringDictionary[faceName] = spriteName;
    if (!renderer || !atlas) continue;
    if (const engine::Sprite* sprite = atlas->Find(spriteName))
      renderer->SetFaceSprite(face, *sprite);
    else
      engine::LogError("Cube3D::SetFaces: the atlas " + Atlas + " has no sprite '" + spriteName + "'");
  }
}

// Compares whole degrees: 90.7 counts as the right face, 89.9 as none. The tilt plays no part.
// This is why a finished turn sets its exact target angle.
std::string Cube3D::VisibleFaceString() const {
  const int y = static_cast<int>(AngleY());
  for (const char* face : {FrontFace, BackFace, LeftFace, RightFace}) {
    if (FaceAngle(face) != y) continue;
    auto it = _facesToStringDictionary.find(face);
    return it == _facesToStringDictionary.end() ? std::string() : it->second;
  }
  return {};
}

// ---- turning

void Cube3D::RotateToNearestFace() {
  std::string face = NearestFace(AngleY());
  // Still on the front but tilted (a drag straight up or down): it levels out like any turn.
  if (face.empty() && AngleX() != 0.0f) face = FrontFace;
  if (!face.empty()) RotateToFace(face);
}

void Cube3D::RotateToFace(const std::string& faceName) {
  const int angle = FaceAngle(faceName);
  // The top, the bottom and unknown names have no Y angle and are ignored.
  if (angle < 0) return;
  const Turn turn = TurnToFace(AngleX(), AngleY(), angle);
  RotateCubeAnimation(turn.fromX, turn.toX, turn.fromY, turn.toY, TurnMilliseconds);
}

// Removes the storyboard without its completion handler, so the caller has to deal with
// _animationRun and the angles itself, as SettleAnimations does.
void Cube3D::DestroyTurnBoard() {
  if (Storyboard* board = _turnStoryboard.Get()) board->GetScene()->Destroy(board);
  _turnStoryboard.Reset();
}

void Cube3D::RotateCubeAnimation(float fromAngleX, float toAngleX, float fromAngleY, float toAngleY,
                                 int durationMilisec) {
  if (_animationRun) return;
  _animationRun = true;
  // The targets are kept on the cube because both the completion handler and SettleAnimations jump
  // to them.
  _turnTargetX = toAngleX;
  _turnTargetY = toAngleY;
  // The callbacks hold a handle, not `this`, and check it first, since the storyboard may outlast
  // the cube.
  engine::Handle<Cube3D> self(this);
  auto x = std::make_shared<DoubleAnimation>();
  x->From = fromAngleX;
  x->To = toAngleX;
  x->Duration = TimeSpan::FromMilliseconds(durationMilisec);
  x->Tick += [self](const float& v) {
    if (self) self->SetAngleX(v);
  };
  auto y = std::make_shared<DoubleAnimation>();
  y->From = fromAngleY;
  y->To = toAngleY;
  y->Duration = TimeSpan::FromMilliseconds(durationMilisec);
  y->Tick += [self](const float& v) {
    if (self) self->SetAngleY(v);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children = {x, y};
  board->Completed += [self](engine::Component*) {
    if (!self) return;
    self->_turnStoryboard.Reset();
    // Exactly on the face: the face is read from the whole degrees.
    self->_angleX = self->_turnTargetX;
    self->_angleY = self->_turnTargetY;
    self->ApplyRotation();
    // Cleared before the event is raised, so a listener may start the next turn from inside it;
    // RotateCubeAnimation would otherwise ignore the request.
    self->_animationRun = false;
    self->CubeRotated.Raise(*self);
  };
  _turnStoryboard = board;
  board->Begin();
}

bool Cube3D::ShowTurnHint() {
  if (_animationRun || _held) return false;
  _animationRun = true;
  _hinting = true;
  _snapWhenHintEnds = false;
  const float y = _angleY;
  // A wobble's target is its starting point, so SettleAnimations puts the cube back where it
  // stood.
  _turnTargetX = _angleX;
  _turnTargetY = y;
  engine::Handle<Cube3D> self(this);
  auto there = std::make_shared<DoubleAnimation>();
  there->From = y;
  there->To = y + HintDegrees;
  there->Duration = TimeSpan::FromMilliseconds(500);
  there->BeginTime = TimeSpan::FromSeconds(-0.6667);
  auto back = std::make_shared<DoubleAnimation>();
  back->From = y + HintDegrees;
  back->To = y;
  back->Duration = TimeSpan::FromMilliseconds(300);
  // The two begin times lie 0.5 s apart, the length of the way there. If that duration changes,
  // this value has to change with it.
  back->BeginTime = TimeSpan::FromSeconds(-1.1667);
  for (auto* anim : {there.get(), back.get()})
    anim->Tick += [self](const float& v) {
      if (self) self->SetAngleY(v);
    };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children = {there, back};
  board->Completed += [self, y](engine::Component*) {
    if (!self) return;
    self->_turnStoryboard.Reset();
    self->SetAngleY(y);
    // Both flags go down before the delayed snap below, because RotateCubeAnimation refuses to
    // start while _animationRun is set. The wobble itself raises no CubeRotated.
    self->_animationRun = false;
    self->_hinting = false;
    if (self->_snapWhenHintEnds) {
      self->_snapWhenHintEnds = false;
      if (self->RotationEnabled) self->RotateToNearestFace();
    }
  };
  _turnStoryboard = board;
  board->Begin();
  return true;
}

void Cube3D::SettleAnimations() {
  // Jumps to the target of a running turn or wobble first; the nearest-face check further down
  // then works on the final angle instead of one in mid-turn.
  if (_turnStoryboard) {
    DestroyTurnBoard();
    _angleX = _turnTargetX;
    _angleY = _turnTargetY;
    ApplyRotation();
  }
  _animationRun = false;
  _hinting = false;
  _snapWhenHintEnds = false;
  _held = false;
  CancelTweenScaleAnimation();
  // Let go between faces (the page left mid-drag): rest on the nearest one.
  std::string face = NearestFace(AngleY());
  if (face.empty() && AngleX() != 0.0f) face = FrontFace;
  // Skipped for cubes that may not be turned and for those already level on a face. A cube left at
  // Y 100 with a tilt of 8 is set straight to Y 90 and X 0, with no animation and no CubeRotated.
  if (RotationEnabled && !face.empty() && (FaceAngle(face) != static_cast<int>(AngleY()) || AngleX() != 0.0f)) {
    _angleX = 0.0f;
    _angleY = static_cast<float>(FaceAngle(face));
    ApplyRotation();
  }
}

// ---- pulses

bool Cube3D::IsPulsing() const { return _animationScaleStoryboard.Get() != nullptr; }

// Scales the inner object, so the size given to the cube's own object is left alone.
void Cube3D::SetPulseScale(float v) {
  if (engine::SceneObject* y = ObjectForYRotation.Get()) y->SetLocalScale(glm::vec3(v));
}

// Replaces a running pulse, whose finishing event is then not raised. Each completion starts the
// next pulse with the count lowered by one: 3, then 2, then 1, then the event. A count of 0 or
// less still gives one pulse.
void Cube3D::SetScaleAnimation(int requiredRepeatCount) {
  if (Storyboard* old = _animationScaleStoryboard.Get()) old->GetScene()->Destroy(old);
  _animationScaleStoryboard.Reset();
  engine::Handle<Cube3D> self(this);
  auto pulse = std::make_shared<DoubleAnimation>();
  pulse->From = 1.0f;
  pulse->To = PulseScale;
  pulse->AutoReverse = true;
  pulse->Duration = TimeSpan::FromSeconds(PulseHalfSeconds);
  auto ease = std::make_shared<CubicEase>();
  ease->SetEasingMode(EasingMode::EaseInOut);
  pulse->SetEasingFunction(ease);
  pulse->Tick += [self](const float& v) {
    if (self) self->SetPulseScale(v);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children = {pulse};
  board->Completed += [self, requiredRepeatCount](engine::Component*) {
    if (!self) return;
    // Forgotten before the next pulse is started, because SetScaleAnimation destroys the
    // storyboard it finds here, and that would be the one now running this handler. It also makes
    // IsPulsing false by the time listeners are told.
    self->_animationScaleStoryboard.Reset();
    self->SetPulseScale(1.0f);
    if (requiredRepeatCount > 1)
      self->SetScaleAnimation(requiredRepeatCount - 1);
    else
      self->OnFinishedScaleAnimation.Raise(*self);
  };
  _animationScaleStoryboard = board;
  board->Begin();
}

void Cube3D::CancelTweenScaleAnimation() {
  if (Storyboard* board = _animationScaleStoryboard.Get()) board->GetScene()->Destroy(board);
  _animationScaleStoryboard.Reset();
  // The pulse may have been cut at any size, so the scale is put back by hand.
  SetPulseScale(1.0f);
}

// ---- touches

engine::TouchBox* Cube3D::Touch() const { return Owner() ? Owner()->GetComponent<engine::TouchBox>() : nullptr; }

void Cube3D::SetTouchEnabled(bool enabled) {
  if (engine::TouchBox* box = Touch()) box->SetEnabled(enabled);
  // A disabled box is let go without a release: the cube is let go here, onto its nearest face.
  if (!enabled && _held) OnPress(false);
}

void Cube3D::OnPress(bool pressed) {
  if (pressed) {
    const engine::TouchInfo* touch = engine::TouchDispatcher::CurrentTouch();
    // With no current touch the last known position is used, so the first drag step does not start
    // from an unrelated point.
    BeginDragAt(touch ? touch->position : glm::vec2(_lastPositionOfCubeTouch));
    return;
  }
  _held = false;
  if (!RotationEnabled) return;
  // A turn cannot start during the wobble, so the release is noted and the wobble's completion
  // does the snap. A release during a turn needs no note: RotateCubeAnimation ignores it and the
  // turn ends on a face anyway.
  if (_hinting) {
    _snapWhenHintEnds = true;
    return;
  }
  RotateToNearestFace();
}

void Cube3D::BeginDragAt(glm::vec2 pointer) {
  _held = true;
  _lastPositionOfCubeTouch = glm::vec3(pointer, 0.0f);
}

// The delta is ignored; DragTo works out its own from the touch position, in the same screen
// pixels BeginDragAt stored.
void Cube3D::OnDrag(glm::vec2) {
  if (const engine::TouchInfo* touch = engine::TouchDispatcher::CurrentTouch()) DragTo(touch->position);
}

void Cube3D::DragTo(glm::vec2 pointer) {
  const glm::vec2 last(_lastPositionOfCubeTouch);
  // Remembered even when the move is ignored, so that the cube does not jump when a turn ends.
  _lastPositionOfCubeTouch = glm::vec3(pointer, 0.0f);
  if (_animationRun || !RotationEnabled) return;
  // Degrees per pixel, the same for both axes. On a screen 1280 wide this is 0.28125, so 320
  // pixels sideways make a quarter turn.
  const float k = 360.0f / static_cast<float>(engine::Screen::Width());
  const float dx = ClampTilt(AngleX(), k * (pointer.y - last.y));
  SetAngleY(_angleY + k * (last.x - pointer.x));
  SetAngleX(_angleX + dx);
}

void Cube3D::OnClick() { ClickOnCube.Raise(*this); }

// ---- life

void Cube3D::OnCreate() {
  Component::OnCreate();
  ApplyRotation();
}

// The storyboards are separate components on the owner, so they would stay there if just this
// component were destroyed.
void Cube3D::OnDestroy() {
  DestroyTurnBoard();
  if (Storyboard* board = _animationScaleStoryboard.Get()) board->GetScene()->Destroy(board);
  _animationScaleStoryboard.Reset();
  Component::OnDestroy();
}

void Cube3D::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Cube3D>("Cube3D")
      .Field("Faces", &Cube3D::Faces)
      .Field("ObjectForYRotation", &Cube3D::ObjectForYRotation)
      .Field("ObjectForXRotation", &Cube3D::ObjectForXRotation)
      .Field("Atlas", &Cube3D::Atlas)
      .Field("RotationEnabled", &Cube3D::RotationEnabled);
}
