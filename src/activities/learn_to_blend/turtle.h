#pragma once
// Gusto on the bridge. Tapped at the start, the page sends him across (AnimateMovingAndSayWord):
// he moves from InitialPositionPoint to TargetPositionPoint in the current mode's time, and each
// tile lights as he reaches it, saying its sound in the slow modes; on the skateboard the word is
// said blended 200 ms after he sets off. He, the markers and the tiles share one parent, so their
// local x values compare.
//
// His pictures: the mascot's rig (an Animator on the Rig object plays the walks by the bools
// below and the blinking on an eyes layer) and the props of each mode (cane, sneakers,
// skateboard), fastened to the rig's parts when he starts.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "activities/learn_to_blend/letter.h"
#include "activities/learn_to_blend/playable_component.h"
#include "engine/anim/animator.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "timing/storyboard.h"


class Turtle : public PlayableComponent {
 public:
  static constexpr const char* TurtleSlowAnimationName = "PlaySlow";
  static constexpr const char* TurtleNormalAnimationName = "PlayNormal";
  static constexpr const char* TurtleFastAnimationName = "PlayFast";
  static constexpr const char* TurtleTutorialModeName = "TutorialModeFinished";
  static constexpr const char* TurtlePrepareNormalName = "PreparedNormal";
  static constexpr const char* TurtlePrepareFastName = "PreparedFast";
  static constexpr const char* EyesCaneSneakersName = "BlinkCaneSneakers";
  static constexpr const char* EyesSkateName = "BlinkSkate";
  static constexpr int TurtleSlowAnimationDuration = 6000;
  static constexpr int TurtleNormalAnimationDuration = 3250;
  static constexpr int TurtleFastAnimationDuration = 1800;
  static constexpr int SkateVoiceDelayMilliseconds = 200;
  // Gusto's box with his cane or sneakers, and on the skateboard (width, height).
  static constexpr glm::vec2 SizeWithCane{354.0f, 511.0f};
  static constexpr glm::vec2 SizeOnSkate{368.0f, 568.0f};

  const char* TypeName() const override { return "Turtle"; }

  // ---- scene settings
  engine::Handle<engine::SceneObject> InitialPositionPoint;
  engine::Handle<engine::SceneObject> TargetPositionPoint;
  // The rig's object: scaled by SetSize; its Animator plays the walks. The eyes' animator may be
  // the same one (a layer of its own).
  engine::Handle<engine::SceneObject> Rig;
  engine::Handle<engine::Animator> EavesAnimator;
  // The rig's scale at the size with the cane.
  float RigScale = 1.0f;
  // How far the skateboard lifts him.
  float SkateRise = 0.0f;
  // Props; each is fastened on start to the rig part of the same name as its PropParts entry
  // (empty: stays where it is).
  engine::Handle<engine::SceneObject> Cane;
  engine::Handle<engine::SceneObject> SneakerLeft;
  engine::Handle<engine::SceneObject> SneakerRight;
  engine::Handle<engine::SceneObject> Skateboard;
  std::string CanePart = "ArmRight";
  std::string SneakerLeftPart = "LegLeft";
  std::string SneakerRightPart = "LegRight";

  // ---- set by the page
  std::vector<engine::Handle<Letter>> Letters;
  std::function<void()> Pressed;

  bool IsTurtleAtInitialPosition() const { return _atInitialPosition; }
  bool IsMoving() const { return static_cast<bool>(_storyboard); }

  void PrepareForCane();
  void PrepareForSneakers();
  void PrepareForScate();
  void MoveToInitialPosition();
  void SetSize(bool onSkate);
  // The moving bools off: Gusto stands still wherever he is.
  void ClearMovingAnimations();
  // One crossing in the current mode; completion runs when he has arrived (never when the
  // crossing was stopped).
  void AnimateMovingAndSayWord(int durationMilliseconds, bool sayLetterSeparated, std::function<void()> completion);
  // The tiles' letters, joined.
  std::string ItemName() const;

  engine::Animator* BodyAnimator() const { return _animator.Get(); }
  glm::vec2 Size() const { return _size; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPress(bool pressed) override;

 private:
  engine::Routine Cross(int durationMilliseconds, bool sayLetterSeparated, std::function<void()> completion);
  void FollowTiles(float x, bool sayLetterSeparated);
  void SetBool(engine::Animator* animator, const char* name, bool value);
  void FastenProps();
  void ShowProps(bool cane, bool sneakers, bool skateboard);

  engine::Handle<engine::Animator> _animator;
  engine::Handle<Storyboard> _storyboard;
  std::string _movingEffect;
  glm::vec2 _size = SizeWithCane;
  int _currentCheckButton = 0;
  bool _atInitialPosition = true;
  bool _propsFastened = false;
};
