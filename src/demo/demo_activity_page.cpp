/*
 * Runs a one-piece drag activity as a loop of rounds. DemoDraggable moves with the finger and
 * raises Dropped; OnDropped either sends the thing back to its start or locks input, counts the
 * level and animates the progress bar. When that animation ends, StartRound opens the next round
 * or OnGameFinish ends the cycle. _busy and the touch switch shared by the DemoDraggable class are
 * set together in OnDropped and cleared together in StartRound. The hint runs from the completed
 * arrival on the page until a drag begins or the page is left.
 */
#include "demo/demo_activity_page.h"

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "rewards/common/rewards_data_manager.h"

void DemoDraggable::OnPress(bool pressed) {
  if (!TouchesEnabled()) return;
  DraggableClass::OnPress(pressed);
  if (!pressed && ReleaseDrag()) Dropped(this);
}

void DemoDraggable::OnDrag(glm::vec2 delta) {
  if (!TouchesEnabled()) return;
  DraggableClass::OnDrag(delta);
  // Moves only once the drag is claimed.
  if (TryClaimDrag()) Owner()->SetPosition(CorrectedPositionWithBorderControl(delta));
}

void DemoActivityPage::OnCreate() {
  RewardablePageBase::OnCreate();
  // A manager set before creation is kept; the in-memory one is just the default.
  if (!_tasksManager) _tasksManager = std::make_shared<DemoActivityTasksManager>();
  if (DemoDraggable* thing = Draggable.Get()) {
    // Kept in local space, since StartRound and a missed drop restore it with SetLocalPosition.
    _startPosition = thing->Owner()->LocalPosition();
    Connect(thing->Dropped, [this](engine::Component*) { OnDropped(); });
    Connect(thing->DragBegan, [this](engine::Component*) {
      if (_hint) _hint->Stop();
      if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
    });
  }
}

void DemoActivityPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  // The cast gives null for a null pointer as well as for another manager type; either way the
  // present manager stays.
  auto manager = std::dynamic_pointer_cast<RewardablePageTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("DemoActivityPage::SetTasksManager: not a rewardable tasks manager");
    return;
  }
  _tasksManager = std::move(manager);
}

void DemoActivityPage::InitPage() {
  RewardablePageBase::InitPage();
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  if (ChooseToyWhenNone && !rewards.CurrentReward() && !rewards.RewardsToSelect().empty())
    rewards.SetCurrentRewardId(rewards.RewardsToSelect().front()->Id());
}

void DemoActivityPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  // Also clears a lock left over when the page was last left in the middle of a finished round.
  StartRound();
}

void DemoActivityPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (!_hint)
    _hint = std::make_unique<RepeatHint>(Owner(), TimeSpan::FromSeconds(HintFirstSeconds),
                                         TimeSpan::FromSeconds(HintRegularSeconds), HintMaxRepeatCount,
                                         [this] { return PlayHint(); });
  // The hint object is built on the first arrival and reused, so later changes to the Hint
  // settings have no effect on it.
  _hint->Start();
}

void DemoActivityPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  if (_hint) _hint->Stop();
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
}

void DemoActivityPage::StartRound() {
  _busy = false;
  DemoDraggable::SetTouchesEnabled(true);
  if (DemoDraggable* thing = Draggable.Get()) thing->Owner()->SetLocalPosition(_startPosition);
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
}

TimeSpan DemoActivityPage::PlayHint() {
  ::TapHandHint* hand = TapHandHint.Get();
  DemoDraggable* thing = Draggable.Get();
  // Zero reports that no hand was played, as happens while a finished round is animating.
  if (!hand || !thing || _busy) return TimeSpan::Zero();
  hand->TargetObject = thing->Owner();
  hand->InitObject = thing->Owner();
  hand->Play();
  // The hand's moving time plus 1.5 seconds: a move of 1 second gives 2.5.
  return TimeSpan::FromSeconds(hand->MovingTimeSeconds + 1.5);
}

void DemoActivityPage::OnDropped() {
  DemoDraggable* thing = Draggable.Get();
  engine::SceneObject* place = Place.Get();
  if (!thing || !place || _busy) return;
  // Local positions are compared, so the thing and the place need parents with the same frame.
  const glm::vec3 d = thing->Owner()->LocalPosition() - place->LocalPosition();
  // Depth is ignored and the limit itself counts: an offset of (96, 128) is exactly 160 long and
  // is accepted with the default radius.
  if (glm::length(glm::vec2(d)) > PlaceRadius) {
    thing->Owner()->SetLocalPosition(_startPosition);
    return;
  }
  _busy = true;
  DemoDraggable::SetTouchesEnabled(false);
  thing->Owner()->SetLocalPosition(place->LocalPosition());
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  // Asked after the level and the reward piece are counted, and captured by value, so the callback
  // follows the same decision that greyed the home button.
  const bool handOver = NeedShowAchivement();
  if (handOver)
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  AnimateUpdateProgressBar(
      [this, handOver] {
        // On the hand-over path StartRound is not called here, so _busy stays set until the page
        // is next navigated to.
        if (handOver)
          OnGameFinish();
        else
          StartRound();
      },
      TimeSpan::FromSeconds(0.5));
}

void DemoActivityPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<DemoDraggable, DraggableObject>("DemoDraggable");
  // The quoted names are the registry's keys, separate from the C++ members: renaming a member
  // does not rename its key.
  registry.RegisterComponent<DemoActivityPage, RewardablePageBase>("DemoActivityPage")
      .Field("Draggable", &DemoActivityPage::Draggable)
      .Field("Place", &DemoActivityPage::Place)
      .Field("TapHandHint", &DemoActivityPage::TapHandHint)
      .Field("PosesAs", &DemoActivityPage::PosesAs)
      .Field("ChooseToyWhenNone", &DemoActivityPage::ChooseToyWhenNone)
      .Field("HintFirstSeconds", &DemoActivityPage::HintFirstSeconds)
      .Field("HintRegularSeconds", &DemoActivityPage::HintRegularSeconds)
      .Field("HintMaxRepeatCount", &DemoActivityPage::HintMaxRepeatCount)
      .Field("PlaceRadius", &DemoActivityPage::PlaceRadius);
}
