#pragma once
// The second screen of an animal: it rides in on the skateboard, the corners show helmets
// captioned with names, and once it has its own helmet on it rides off to the right. A tap on the
// animal while it waits says its name; the helmeted animal is silent.
//
// Positions are the skateboard's local x in the layout (UI units): it comes in from just past the
// left edge of the screen, stands in the middle, and leaves just past the right edge.
#include <string>

#include "activities/try_reading/try_reading_layout.h"
#include "engine/event.h"
#include "timing/storyboard.h"

class HelmetsLayout : public TryReadingLayout {
 public:
  static constexpr const char* PathToAnimalsImages = "Images/_TryReading/Animals/";
  static constexpr double RideInSeconds = 1.5;
  static constexpr double RideAwaySeconds = 2.0;

  const char* TypeName() const override { return "HelmetsLayout"; }

  // The effect of the rolling skateboard (relative to "Sounds/SoundEffects/").
  std::string SkateboardMoveClip = "act2/skateboard";

  void SetCorners(const std::vector<SkateAnimal>& animals) override;
  void ShowLayout() override;
  void ShowOnSkate(const SkateAnimal& animal);
  void ShowOnSkateInHelmet(const SkateAnimal& animal);
  // Rides in from the left to the middle (linear, the skateboard rolling meanwhile); the
  // storyboard completes on arrival.
  Storyboard* AnimateOnSkateEnter();
  // Rides off to the right, easing in; the storyboard completes when it is gone.
  Storyboard* AnimateOnSkateMoveAway();
  void SetSkateOnPlace() override;
  // Also hands the shown picture back.
  void CancelAnimations() override;

  float EnterX() const;
  float StandX() const { return 0.0f; }
  float AwayX() const;
  // Whether a tap on the animal says its name.
  bool VoicesAnimalOnSkate() const { return _voiceAnimalOnSkate; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  void ShowPicture(const std::string& name);
  void UnloadPicture();
  Storyboard* Ride(float from, float to, double seconds, bool easeIn);
  void OnSkateClicked();

  std::string _currentAnimalName;
  bool _voiceAnimalOnSkate = false;
  engine::Handle<Storyboard> _ride;
};
