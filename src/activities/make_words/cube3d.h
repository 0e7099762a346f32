#pragma once
// One letter cube: six faces, each an atlas sprite, on two nested transforms. The child turns it
// about the vertical axis by dragging sideways (a screen width is a whole turn) and tilts it a
// little by dragging up or down; on release it snaps to the nearest face in 200 ms, the short way
// round. The face looking at the viewer is its answer.
//
// Busy states: a turn or the hint wobble ignores drags and new turns (IsTurning); a scale pulse
// runs beside them. A held cube never wobbles, and one let go during a wobble snaps when the
// wobble ends, so a cube never rests between faces.
#include <map>
#include <string>

#include "engine/event.h"
#include "engine/handle.h"
#include "engine/component.h"
#include "engine/ui/touch_listener.h"

namespace engine {
class CubeRenderer;
class SceneObject;
class TouchBox;
class TypeRegistry;
}  // namespace engine
class Storyboard;

class Cube3D : public engine::Component, public engine::TouchListener {
 public:
  static constexpr const char* FrontFace = "frontFace";
  static constexpr const char* BackFace = "backFace";
  static constexpr const char* TopFace = "topFace";
  static constexpr const char* BottomFace = "bottomFace";
  static constexpr const char* RightFace = "rightFace";
  static constexpr const char* LeftFace = "leftFace";
  static constexpr const char* UnknownSprite = "unknown";
  static constexpr const char* BlankSprite = "cube_bg";
  static constexpr int TurnMilliseconds = 200;
  static constexpr float HintDegrees = 30.0f;
  static constexpr float PulseScale = 1.4f;
  static constexpr double PulseHalfSeconds = 0.5;
  // How far the cube tilts towards or away from the viewer at most.
  static constexpr float TiltDegrees = 15.0f;

  const char* TypeName() const override { return "Cube3D"; }

  // ---- scene settings
  // The six faces.
  engine::Handle<engine::CubeRenderer> Faces;
  // Turned about the vertical axis (AngleY); the scale pulses go here too.
  engine::Handle<engine::SceneObject> ObjectForYRotation;
  // Tilted about the horizontal axis (AngleX); the parent of ObjectForYRotation.
  engine::Handle<engine::SceneObject> ObjectForXRotation;
  // The atlas of the face sprites, by path.
  std::string Atlas = "Atlases/cubes";

  // Sender: this cube.
  engine::Event<Cube3D&> ClickOnCube;
  engine::Event<Cube3D&> OnFinishedScaleAnimation;
  engine::Event<Cube3D&> CubeRotated;

  bool RotationEnabled = false;

  // Faces by name ("frontFace", ...) to sprite names; unknown faces and sprites are logged.
  void SetFaces(const std::map<std::string, std::string>& faces);
  // The sprite name on the face that looks at the viewer; empty between faces.
  std::string VisibleFaceString() const;
  void RotateToNearestFace();
  void RotateToFace(const std::string& faceName);
  // Ignored while turning or wobbling.
  void RotateCubeAnimation(float fromAngleX, float toAngleX, float fromAngleY, float toAngleY, int durationMilisec);
  // The wobble: false (nothing shown) while turning, wobbling or held.
  bool ShowTurnHint();
  // requiredRepeatCount pulses of one second, then OnFinishedScaleAnimation once.
  void SetScaleAnimation(int requiredRepeatCount);
  void CancelTweenScaleAnimation();
  // Ends a turn or wobble at once where it was going (a turn at its face, a wobble where it began)
  // and a pulse at scale one, without events.
  void SettleAnimations();

  // Degrees in [0, 360).
  float AngleY() const;
  float AngleX() const;
  void SetAngleY(float value);
  void SetAngleX(float value);

  bool IsTurning() const { return _animationRun; }
  bool IsHinting() const { return _hinting; }
  bool IsPulsing() const;
  bool IsHeld() const { return _held; }
  void SetTouchEnabled(bool enabled);
  engine::TouchBox* Touch() const;

  // ---- the rules, for the cube and its tests
  // The face a release at this Y angle snaps to; empty at exactly 0 (already there).
  static std::string NearestFace(float angleY);
  // The face's Y angle, or -1 for the top, the bottom and unknown names.
  static int FaceAngle(const std::string& faceName);
  struct Turn {
    float fromX, toX, fromY, toY;
  };
  // The short way from (angleX, angleY) to the face's Y angle, level again.
  static Turn TurnToFace(float angleX, float angleY, int faceAngle);
  // The change of the X angle a drag may make from currentX, within ±TiltDegrees.
  static float ClampTilt(float currentX, float dx);
  // Into [0, 360).
  static float Normalize(float degrees);

  // ---- touches (public for the dispatcher and tests)
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;
  void OnClick() override;
  // A finger went down on the cube here (screen pixels).
  void BeginDragAt(glm::vec2 pointer);
  // A drag step from the remembered pointer position to `pointer` (screen pixels).
  void DragTo(glm::vec2 pointer);

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void ApplyRotation();
  void DestroyTurnBoard();
  void SetPulseScale(float v);

  engine::Handle<Storyboard> _animationScaleStoryboard;
  engine::Handle<Storyboard> _turnStoryboard;
  bool _animationRun = false;
  bool _hinting = false;
  bool _held = false;
  bool _snapWhenHintEnds = false;
  float _turnTargetX = 0.0f, _turnTargetY = 0.0f;
  float _angleX = 0.0f, _angleY = 0.0f;
  glm::vec3 _lastPositionOfCubeTouch{0.0f};
  std::map<std::string, std::string> _facesToStringDictionary;
};

// NumberExtensions.Between: left < value <= right.
inline bool Between(float value, float left, float right) { return left < value && value <= right; }
