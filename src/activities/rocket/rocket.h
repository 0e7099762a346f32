#pragma once
// The rocket of the rocket activity, standing on its base with its three parts lying beside it.
// Right letters dropped on the parts start the engine and the countdown (first letter) and stop it
// (third letter); then the parts go onto the rocket in build order, lowest stage first, snapping
// into place as soon as they come within SnapDistance. If the countdown runs out first the
// rocket crashes: the crash clip shows the crumbled base and calls CrumblesHasAppeared, at which
// the four crumble pieces fly off under 2D physics while smoke rises.
//
// Children of the rocket's object: the base, the places, the parts and the crumble pieces (so the
// parts ride along at launch). Its animator reads "NoCrumbleParts" and "StartCrumble"; without a
// crash clip the pieces appear at once.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "activities/rocket/ignition.h"
#include "activities/rocket/rocket_model.h"
#include "activities/rocket/rocket_part.h"
#include "activities/rocket/time_bar.h"
#include "engine/anim/animation_event_listener.h"
#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "timing/storyboard.h"

namespace engine {
class TypeRegistry;
}
class DraggableLetter;

class Rocket : public engine::Component, public engine::AnimationEventListener {
 public:
  static constexpr int PartsInRocketCount = 3;
  static constexpr int CrumblePartsCount = 4;
  // A part closer than this (local units) to its place snaps there.
  static constexpr float SnapDistance = 70.0f;
  // The assembled pictures are this many times as high as the base is wide.
  static constexpr float AssembledAspect = 1.9116f;
  static constexpr int VoiceDelayMs = 1800;
  static constexpr int EngineStartDelayMs = 800;
  static constexpr float FlameGrowth = 1.5f;
  static constexpr int SmokeMs = 3500;
  static constexpr const char* ImagesFolder = "Images/_Rocket/rocket";

  struct CrumbleParameters {
    glm::vec2 Force{0.0f};
    float Torque = 0.0f;
  };

  Rocket();
  const char* TypeName() const override { return "Rocket"; }

  // ---- set in the scene
  std::vector<engine::Handle<RocketPart>> Parts;
  // Index = stage.
  std::vector<engine::Handle<engine::Widget>> PlacesParts;
  engine::Handle<engine::UiTexture> Base;
  // The rocket built so far, for the models that have such pictures ("3" and "4").
  engine::Handle<engine::UiTexture> Assembled;
  engine::Handle<engine::SceneObject> CrumbleBase;
  // Each on an object with a Rigidbody2D and an Anchor.
  std::vector<engine::Handle<engine::UiTexture>> CrumbleParts;
  engine::Handle<::Ignition> Ignition;
  engine::Handle<engine::ParticleSystem> SmokeParticle;
  // Sound effects, relative to "Sounds/SoundEffects/".
  std::string CrashSound, EngineStartSound, LaunchSound, AssemblePartSound, EngineWorkingSound;
  engine::Handle<::TimeBar> TimeBar;

  engine::Event<> CompleteBuiltEvent;
  engine::Event<> LettersOnPlacesEvent;
  engine::Event<> StartCrumbleEvent;
  engine::Event<> RocketCrumbledEvent;

  void TuneRocketWithModel(const RocketModel& model);
  void PrepareToNewRound();
  // One more right letter placed.
  void QuestionSolved();
  // The first part (in Parts order) whose grown rectangle holds the letter's world position.
  RocketPart* GetRocketPartNearLetterDrop(const engine::SceneObject* letter) const;
  void BlastOff();
  void StopCrashTiming();
  void StopAssembleVoiceInstruction();
  // The lines that answer a right letter, heard or still waiting for their delay: a word or a
  // letter sound the child causes comes first and is never heard under them.
  void StopPraise();
  // Called by the crash clip when the pieces appear.
  void CrumblesHasAppeared();

  // Letters may still be dropped: this round is neither crashing nor past its third letter.
  bool AcceptsLetters() const { return !_crashing && _solvedQuestions < PartsInRocketCount; }
  // Sends a rejected tile back with tile touches off; they come back on when it arrives only if
  // the round still takes letters (a crash or the last letter meanwhile keeps them off).
  void ReturnLetterToPanel(DraggableLetter& letter);

  int SolvedQuestions() const { return _solvedQuestions; }
  int RocketPartWaitsBuildIndex() const { return _rocketPartWaitsBuildIndex; }
  bool IsCrashing() const { return _crashing; }
  const RocketModel& CurrentModel() const { return _currentModel; }
  const std::array<CrumbleParameters, CrumblePartsCount>& CrumblePars() const { return _crumblePars; }

  static std::string ModelFolder(const RocketModel& model) { return ImagesFolder + model.Id(); }
  static bool HasAssembledPictures(const RocketModel& model) { return model.Id() == "3" || model.Id() == "4"; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnAnimationEvent(const std::string& name, int argument) override;

  virtual void OnStartCrumbleEvent() { StartCrumbleEvent.Raise(); }
  virtual void OnRocketCrumbledEvent() { RocketCrumbledEvent.Raise(); }
  virtual void OnLettersOnPlacesEvent() { LettersOnPlacesEvent.Raise(); }
  virtual void OnRocketIsBuiltEvent() { CompleteBuiltEvent.Raise(); }

 private:
  void Subscribe();
  void AttachBuildPartIfNeed();
  // The picture of the rocket with the waited stage on, decoded while the child drags its part.
  void PrefetchAssembled() const;
  void StartCrumble();
  void CrumbleAnimationPlay(bool value);
  void StartSmoke();
  void UnloadResources();
  void ClearAssembled();
  RocketPart* PartOfStage(int stage) const;
  void PlayEffect(const std::string& name, bool looped = false, bool stopVoices = false) const;
  void StopEffect(const std::string& name) const;
  void DestroyStoryboard(engine::Handle<Storyboard>& storyboard);

  std::array<CrumbleParameters, CrumblePartsCount> _crumblePars;
  engine::Handle<engine::Animator> _animator;
  engine::Handle<engine::Rigidbody2D> _body;
  int8_t _solvedQuestions = 0;
  int8_t _rocketPartWaitsBuildIndex = 0;
  bool _crashing = false;
  bool _subscribed = false;
  RocketModel _currentModel;
  engine::Handle<Storyboard> _smokeStoryboard;
};
