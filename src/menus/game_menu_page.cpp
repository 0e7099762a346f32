/*
 * Runs the activity menu from arrival to departure. OnNavigatedTo trims the page stack, resets the
 * sound and places the button block before the page is settled. OnNavigatedToCompleted then
 * decides on the garage button, redraws the checkmarks and starts the delayed hand hint, which
 * relies on those checkmarks being current. Block moves share one storyboard handle and the hint
 * one routine id, so that a new move or hint first ends the old one.
 */
#include "menus/game_menu_page.h"

#include <memory>

#include "app/application.h"
#include "app/colorable_home_button.h"
#include "app/navigation_controller_base.h"
#include "app/notify_manager.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "menus/coming_soon_page.h"
#include "menus/game_button.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"
#include "ui_kit/tap_hand_hint.h"

namespace {

// Both sides are cast before dividing, because integer division would turn 1024 by 768 into 1
// instead of about 1.333.
double MainCameraAspect() {
  return static_cast<double>(engine::Screen::Width()) / static_cast<double>(engine::Screen::Height());
}

}  // namespace

// The slope is negative, so wider screens get smaller buttons: at 3:2 the scale is 1.528 - 0.396 *
// 1.5 = 0.934.
double GameMenuPage::ButtonsScale(double aspect) { return ScaleIntercept + ScaleSlope * aspect; }

// Wider screens lift the block higher: at 3:2 it sits at 93.6 * 1.5 - 154.8 = -14.4.
double GameMenuPage::GetButtonsContainerOffset(double aspect) { return aspect * TopSlope + TopIntercept; }

void GameMenuPage::OnCreate() {
  PageBase::OnCreate();
  SetButtonsScaleCoefficient();
}

// Called at creation and again on each arrival, so a screen size that changed between visits is
// picked up.
void GameMenuPage::SetButtonsScaleCoefficient() {
  if (!GameButtonsBlock) return;
  GameButtonsBlock->SetLocalScale(glm::vec3(static_cast<float>(ButtonsScale(MainCameraAspect()))));
}

void GameMenuPage::MoveButtonsTop(bool animate) {
  engine::SceneObject* block = GameButtonsBlock.Get();
  if (!block) return;
  const float target = static_cast<float>(GetButtonsContainerOffset(MainCameraAspect()));
  // A move still running would go on writing y and fight the new one, so it is removed before
  // either branch.
  if (Storyboard* running = _moveStoryboard.Get()) GetScene()->Destroy(running);
  if (!animate) {
    glm::vec3 p = block->LocalPosition();
    p.y = target;
    block->SetLocalPosition(p);
    return;
  }
  auto move = std::make_shared<DoubleAnimation>();
  // Starts from where the block is now, so interrupting an earlier move causes no jump.
  move->From = block->LocalPosition().y;
  move->To = target;
  move->Duration = TimeSpan::FromSeconds(MoveSeconds);
  move->SetEasingFunction(std::make_shared<QuarticEase>());
  engine::Handle<engine::SceneObject> blockHandle(block);
  move->Tick += [blockHandle](float y) {
    if (!blockHandle) return;
    glm::vec3 p = blockHandle->LocalPosition();
    p.y = y;
    blockHandle->SetLocalPosition(p);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(move);
  _moveStoryboard = board;
  board->Begin();
}

void GameMenuPage::MoveButtonsCenter() {
  engine::SceneObject* block = GameButtonsBlock.Get();
  if (!block) return;
  if (Storyboard* running = _moveStoryboard.Get()) GetScene()->Destroy(running);
  glm::vec3 p = block->LocalPosition();
  p.y = CenterY;
  block->SetLocalPosition(p);
}

void GameMenuPage::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  LeaveOneEntryOnStack();
  if (auto& player = Application::MediaPlayer) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
    player->PlayBackgroundMusicIfEnabled();
    player->MakeBackgroundMusicLoud();
  }
  if (HomeButton) HomeButton->MakeNavigationButtonColorful();
  SetButtonsScaleCoefficient();
  // Uses the garage button's state from before this visit's check. If the button first appears
  // now, the block starts in the centre and MakeGarageButtonVisibleIfNeed moves it up.
  if (GarageButton && GarageButton->ActiveSelf()) MoveButtonsTop(true);
  else MoveButtonsCenter();
}

void GameMenuPage::OnNavigatedToCompleted() {
  PageBase::OnNavigatedToCompleted();
  MakeGarageButtonVisibleIfNeed();
  RedrawButtonsAndCheckmarks();
  // A child who cannot read hears what the page is for.
  if (auto& player = Application::MediaPlayer) player->PlaySound(SoundName::GameMenuArrival);
  // Ends a hint left from an earlier arrival, so that only one routine waits at a time and its id
  // is the one stored.
  StopActivityHint();
  _hintRoutine = StartRoutine(PlayActivityHintHand());
  if (EntryPointBase* entry = EntryPointBase::Current.Get())
    if (entry->PromoNotifyManager) entry->PromoNotifyManager->ShowPopUps();
}

void GameMenuPage::OnNavigatedFrom() {
  PageBase::OnNavigatedFrom();
  StopActivityHint();
}

void GameMenuPage::MakeGarageButtonVisibleIfNeed() {
  engine::SceneObject* garage = GarageButton.Get();
  if (!garage) return;
  auto* options = Application::AppOptions.get();
  const bool wasResetted = options && options->RewardsWasResetted();
  // After a rewards reset the button stays available even though the garage is empty.
  const bool show = !RewardsDataManager::Instance().IsGarageEmpty() || wasResetted;
  const bool wasShown = garage->ActiveSelf();
  garage->SetActive(show);
  // Only a button that was hidden until now pulses and pushes the block up. One already shown had
  // its move started in OnNavigatedTo.
  if (show && !wasShown) {
    AnimateZoomInZoomOut(garage);
    MoveButtonsTop(true);
  }
}

void GameMenuPage::RedrawButtonsAndCheckmarks() {
  for (auto& button : GameButtons)
    if (button) button->DrawCheckmark();
}

// Covers both phases of the hint: the wait, ended through its id, and the hand itself, which can
// still be moving after the routine has finished.
void GameMenuPage::StopActivityHint() {
  if (_hintRoutine != 0) StopRoutine(_hintRoutine);
  _hintRoutine = 0;
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
}

engine::Routine GameMenuPage::PlayActivityHintHand() {
  co_await engine::WaitSeconds(HintDelaySeconds);
  // The wait is over and the routine runs to its end without another pause, so the id is cleared
  // to keep StopActivityHint from stopping a finished routine.
  _hintRoutine = 0;
  ::TapHandHint* hand = TapHandHint.Get();
  if (!hand) co_return;
  for (auto& button : GameButtons) {
    if (!button || !button->Checkmark) continue;
    // An active checkmark means nothing is left to do there, as set by RedrawButtonsAndCheckmarks
    // before this routine was started.
    if (button->Checkmark->ActiveSelf()) continue;
    // Pointing a child at a game that is not there yet would only disappoint.
    if (dynamic_cast<ComingSoonPage*>(button->ResolveTargetPage())) continue;
    const glm::vec3 world = button->Owner()->Position();
    const glm::vec2 to(world.x, world.y);
    // The offset applies to both axes: for a button at (1.0, 0.5) the hand starts at (0.8, 0.3).
    hand->Init(to - glm::vec2(HintOffset), to, TimeSpan::FromSeconds(HintMoveSeconds), false);
    hand->Play();
    co_return;
  }
}

void GameMenuPage::AnimateZoomInZoomOut(engine::SceneObject* objectToAnimate) {
  GameButton::AnimateZoomInZoomOut(objectToAnimate);
}

// With pages A, menu, B, menu and index 3, the loop finds the menu at 1, cuts the stack to A, menu
// and sets the index to 1. Both variables are references, so the controller's own stack changes.
void GameMenuPage::LeaveOneEntryOnStack() {
  auto& pages = NavigationControllerBase::Pages;
  int& current = NavigationControllerBase::CurrentPageIndex;
  // At index 0 there is nothing below to find, and an index outside the list must not be used to
  // read it.
  if (current <= 0 || current >= static_cast<int>(pages.size())) return;
  if (pages[static_cast<size_t>(current)].Get() != GetLink()) return;
  for (int i = 0; i < current; ++i) {
    if (pages[static_cast<size_t>(i)].Get() != GetLink()) continue;
    pages.resize(static_cast<size_t>(i) + 1);
    current = i;
    return;
  }
}
