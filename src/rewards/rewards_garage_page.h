#pragma once
// The garage: one wide picture of two rooms (the garage and, to its left, the backyard) with a
// spot for every toy of the catalogue, shown once that toy is finished. The child pans between
// the rooms by a horizontal swipe or by tapping the other room's edge.
//
// Entered in three ways (GarageEnterArgs): from the main menu the mascot presents the garage and
// sends the child on to play; from the workshop the new toy is presented; any other arrival just
// shows the toys. The play button leads to the game menu while a toy is being built, else to the
// select-toy page, and trims the page stack to the main menu. The reset of all rewards sits
// behind the child lock and a confirmation popup.
//
// PageLayout (the picture) is at local x 0 for the garage and BackyardX for the backyard; every
// toy spot is a child of Garage or Backjard.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/page_base.h"
#include "engine/handle.h"
#include "engine/render/material.h"
#include "rewards/garage_enter_args.h"
#include "rewards/room.h"
#include "ui_kit/layout_enums.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

class ColorableHomeButton;
class DispatcherTimer;
class GarageGusto;
class GarageToy;
class PointerManipulationReporter;
class RepeatHint;
class Storyboard;
class TapHandHint;
class UIButtonLockable;
class UIButtonSimple;
struct Pointer;

class RewardsGaragePage : public PageBase {
 public:
  const char* TypeName() const override { return "RewardsGaragePage"; }

  static constexpr float BackyardX = 1690.0f;
  static constexpr float PanSeconds = 1.0f;
  static constexpr float NewToySeconds = 1.75f;
  static constexpr float NewToyPanDelaySeconds = 0.5f;
  static constexpr int IntroVoiceDelayMilliseconds = 2800;
  static constexpr float MoveOnSeconds = 2.8f;
  static constexpr float RoomHintDelaySeconds = 2.0f;
  static constexpr float RoomHintHandSeconds = 1.0f;
  // A swipe pans once it is longer than this share of the screen height (and more horizontal).
  static constexpr float SwipeShareOfHeight = 0.1f;
  static constexpr const char* IntroVoice = "rewards/Intro_garage";
  // An empty garage is greeted without the toys it does not hold.
  static constexpr const char* IntroEmptyVoice = "rewards/Intro_garage_empty";
  static constexpr const char* AssembledAllVoice = "rewards/Garage_AssembledAll";
  static constexpr const char* BackyardHintVoice = "rewards/Hint_roomBackyard";
  static constexpr const char* GarageHintVoice = "rewards/Hint_roomGarage";
  static constexpr const char* DefaultResetQuestion = "Are you sure you want to reset your rewards?";
  static constexpr int PopUpDepth = 40;
  // The reset popup's texts, scene fields so that a localizer sets them in the grown-ups' language.
  std::string ResetQuestion = DefaultResetQuestion;
  std::string YesText = "Yes";
  std::string NoText = "No";

  // ---- scene
  engine::Handle<ColorableHomeButton> HomeButton;
  std::vector<engine::Handle<GarageToy>> Toys;
  engine::Handle<GarageGusto> Gusto;
  engine::Handle<engine::SceneObject> GoSelectToysButton;
  engine::Handle<engine::Animator> GoSelectToysButtonAnimator;
  engine::Handle<UIButtonLockable> ResetButton;
  // The look of the reset button while there is nothing to reset.
  std::shared_ptr<engine::Material> GrayscaleMaterial = engine::Material::GreyscaleMaterial();
  engine::Handle<UIButtonSimple> GoToGaragePartButton;
  engine::Handle<UIButtonSimple> GoToBackyardPartButton;
  engine::Handle<engine::SceneObject> Garage;
  engine::Handle<engine::SceneObject> Backjard;
  engine::Handle<::TapHandHint> TapHintHand;
  engine::Handle<engine::SceneObject> PageLayout;
  engine::Handle<::PointerManipulationReporter> PointerManipulationReporter;
  engine::Handle<PageBase> GameMenuPage;
  engine::Handle<PageBase> SelectBlueprintsPage;

  RewardsGaragePage();
  ~RewardsGaragePage() override;

  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  // Where Gusto or the play button sends the child on.
  std::vector<PageBase*> PagesAhead() const override;
  void OnNavigatedFrom() override;

  // ---- rooms
  // No active toy spot under it.
  bool IsRoomEmpty(Room room) const;
  void GoToGarage();
  void GoToBackjard();
  // The garage, unless it is empty and the backyard is not.
  void GoToRightRoom();
  void AnimateToGarage(float delaySeconds);
  void AnimateToBackjard(float delaySeconds);
  Room CurrentRoom() const { return _currentRoom; }
  bool IsRoomNavigationRun() const { return _isRoomNavigationRun; }

  // The confirmation popup of the reset.
  void ShowPopUp();

  const GarageEnterArgs& EnterMode() const { return _enterMode; }
  PageBase* NextPage() const { return _nextPage.Get(); }
  const std::string& NewToyId() const { return _newToyId; }

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void AnimateToRoom(float targetX, std::function<void()> callback, float delaySeconds);
  void SetRoomEdges(Room room);
  void DrawToysWithoutNew();
  void ShowResetButtonIfNeed(bool show);
  void SetResetButtonLook(bool usable);
  void ShowPlayButtonAndHint(bool animate);
  void HidePlayButton();
  void OnPlayButtonClick();
  // Forward to page, then the stack loses everything from the main menu up to this page's entry.
  void GoToAndTrim(PageBase* page);

  // The visit's sequences: one at a time, stopped when the child leaves.
  void PlayIntro();
  engine::Routine Introduce();
  engine::Routine TryMoveOn(float delaySeconds);
  engine::Routine PresentNewToy();
  void StopSequence();
  void ShowPlayButtonAndRoomHint();
  void ShowGoToRoomHint();
  void StopGoToRoomHint();
  void PlayRoomHint(Room target);

  void OnManipulated(const std::vector<Pointer>& pointers);
  void OnResetConfirmed();

  GarageEnterArgs _enterMode;
  std::string _newToyId;
  engine::Handle<GarageToy> _newToyObject;
  std::unique_ptr<RepeatHint> _repeatButtonPlayHint;
  bool _goToGarageHintPlayed = false;
  bool _goToBackyardHintPlayed = false;
  engine::Handle<DispatcherTimer> _goToRoomHintTimer;
  // The room the hint timer was last started for.
  Room _roomHintTarget = Room::Backyard;
  bool _sayAboutGarageFull = true;
  bool _playVoiceIntro = true;
  engine::Handle<PageBase> _nextPage;
  std::optional<int> _activPointerId;
  glm::vec3 _startManipulationPosition{0.0f};
  Room _currentRoom = Room::Garage;
  bool _isRoomNavigationRun = false;
  engine::Handle<Storyboard> _storyboard;
  engine::RoutineId _sequence = 0;
  bool _playClickAttached = false;
  // Counts the visits: an arrival completes once per visit.
  uint64_t _visit = 0;
  uint64_t _completedVisit = 0;
};
