#pragma once
// The page where the child picks an activity: a block of activity buttons (scaled and placed by
// the screen's aspect), each with its checkmark; a garage button once the garage has something to
// show; and, two seconds after arrival, a hand pointing at the first activity still to do.
#include <vector>

#include "app/page_base.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

class ColorableHomeButton;
class GameButton;
class Storyboard;
class TapHandHint;

class GameMenuPage : public PageBase {
 public:
  const char* TypeName() const override { return "GameMenuPage"; }

  static constexpr double ScaleIntercept = 1.5279999999999998;
  static constexpr double ScaleSlope = -0.3959999999999999;
  static constexpr double TopSlope = 93.6;
  static constexpr double TopIntercept = -154.79999999999998;
  static constexpr float CenterY = -80.0f;
  static constexpr float MoveSeconds = 0.2f;
  static constexpr float HintDelaySeconds = 2.0f;
  static constexpr float HintMoveSeconds = 0.5f;
  // The hand comes in from below left of the button, in world units.
  static constexpr float HintOffset = 0.2f;

  // ---- scene
  engine::Handle<ColorableHomeButton> HomeButton;
  engine::Handle<engine::SceneObject> GameButtonsBlock;
  // In menu order: the hand points at the first one without a checkmark.
  std::vector<engine::Handle<GameButton>> GameButtons;
  engine::Handle<engine::SceneObject> GarageButton;
  engine::Handle<::TapHandHint> TapHandHint;

  // The block's scale on a screen of that aspect (width / height): 1.0 at 4:3, about 0.824 at 16:9.
  static double ButtonsScale(double aspect);
  // The block's y with the garage button shown: -30 at 4:3, about 11.6 at 16:9.
  static double GetButtonsContainerOffset(double aspect);

  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;

  static void AnimateZoomInZoomOut(engine::SceneObject* objectToAnimate);

 protected:
  void OnCreate() override;

 private:
  void SetButtonsScaleCoefficient();
  void MoveButtonsTop(bool animate);
  void MoveButtonsCenter();
  void MakeGarageButtonVisibleIfNeed();
  void RedrawButtonsAndCheckmarks();
  engine::Routine PlayActivityHintHand();
  void StopActivityHint();
  // A page reached forward while it is already lower on the stack closes the loop: going back
  // from it must not lead through the pages between to itself again.
  void LeaveOneEntryOnStack();

  engine::Handle<Storyboard> _moveStoryboard;
  engine::RoutineId _hintRoutine = 0;
};
