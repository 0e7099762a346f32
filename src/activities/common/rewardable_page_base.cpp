/*
 * Counts finished levels on an activity page, gives the current toy a part when a cycle is full,
 * and opens the workshop to show it. OnNavigatedTo loads the count on the first visit and settles
 * the count, cycle length and star row on each one. For a level, IncreasePassedLevelCount saves
 * the count, TryGiveRewardPiece attaches the part, and OpenWorkshop later passes on the PieceId
 * and _needToShowAttachPiece left by that step. Between the first two a hold keeps the preferences
 * from being written, and it is dropped at the latest on the next update, on leaving or on
 * destruction.
 */
#include "activities/common/rewardable_page_base.h"

#include "activities/common/reward_cycle.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/debug_gui.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/reward_pages_navigation.h"
#include "rewards/common/rewards_and_activities_relations.h"
#include "rewards/common/rewards_data_manager.h"
#include "rewards/common/workshop_enter_args.h"
#include "timing/dispatcher_timer.h"

namespace {
// The text GetPieceId returns when there is no part to give. PieceId can also be empty, before it
// has first been worked out, so NeedGiveAchievement tests for both.
constexpr const char* NoPieceId = "-1";
}

bool RewardablePageBase::CycleFinished() const {
  return RewardCycle::IsFinished(_passedLevelsCount, _passedLevelsForReward);
}

// Depends on _needTrackProgress, so OnNavigatedTo has to read that flag for the visit before it
// asks here.
bool RewardablePageBase::CanShowProgressBar() {
  RewardablePageTasksManager* manager = GetTasksManager();
  return ProgressBar.Get() && _needTrackProgress && manager && manager->NeedShowProgressBar();
}

bool RewardablePageBase::HasCurrentReward() const {
  return RewardsDataManager::Instance().CurrentReward() != nullptr;
}

// An empty id means the workshop holds no toy.
std::string RewardablePageBase::RewardInWorkshopId() const {
  const auto& toy = RewardsDataManager::Instance().RewardInWorkshop();
  return toy ? toy->Id() : std::string();
}

// OnNavigatedTo calls this on the first arrival only, so later visits go on with the count in
// memory. Without a manager it returns before the cycle length is read, and a length of 0 never
// finishes a cycle.
void RewardablePageBase::InitPage() {
  RewardablePageTasksManager* manager = GetTasksManager();
  if (!manager) {
    engine::LogError("RewardablePageBase::InitPage: no tasks manager");
    return;
  }
  manager->SetPageBase(this);
  _passedLevelsCount = manager->GetPassedLevelsCount();
  _passedLevelsForReward = GetRoundCount();
  if (::ProgressBar* bar = ProgressBar.Get()) bar->ItemsCount = _passedLevelsForReward;
}

void RewardablePageBase::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  if (!IsPageInited) {
    IsPageInited = true;
    InitPage();
  }
  for (auto& scaler : Scalers)
    if (Scaler* s = scaler.Get()) s->Scale();

  RewardablePageTasksManager* manager = GetTasksManager();
  _needTrackProgress = manager && manager->NeedTrackProgress();
  const bool showBar = CanShowProgressBar();
  if (showBar) ProgressBar->DrawProgressItems();
  // Has to come before the length is read again below. A count of 5 with length 5 is a finished
  // cycle and goes back to 0; if the length had already changed to 6, the same count would pass
  // for 5 of 6 levels done.
  if (RewardCycle::ResetsOnArrival(_passedLevelsCount, _passedLevelsForReward, _needTrackProgress))
    ResetPassedLevels();
  if (RoundCountFollowsTasks()) {
    // The cycle's length changes with the activity's rounds: taken afresh, the stars redrawn.
    const int length = GetRoundCount();
    if (length != _passedLevelsForReward) {
      _passedLevelsForReward = length;
      if (::ProgressBar* bar = ProgressBar.Get()) {
        bar->ItemsCount = length;
        if (showBar) bar->DrawProgressItems();
      }
    }
  }
  if (::ProgressBar* bar = ProgressBar.Get()) {
    bar->Owner()->SetActive(showBar);
    UpdateProgressBar();
  }
  SetServiceButtons();
}

void RewardablePageBase::OnNavigatedFrom() {
  // Lets a held count be written even if the page is left before a part was given.
  ReleaseCycleEndHold();
  DestroyNewStarTimer();
  PageBase::OnNavigatedFrom();
}

void RewardablePageBase::OnDestroy() {
  ReleaseCycleEndHold();
  DestroyNewStarTimer();
  PageBase::OnDestroy();
}

void RewardablePageBase::SetServiceButtons() {
  RewardablePageTasksManager* manager = GetTasksManager();
  if (!manager) return;
  std::vector<engine::SceneObject*> buttons;
  if (ColorableHomeButton* home = HomeButton.Get()) buttons.push_back(home->Owner());
  manager->SetNavigationButtons(buttons, GetScene(), Position::LeftTop);
}

void RewardablePageBase::IncreasePassedLevelCount() {
  if (!_needTrackProgress) return;
  RewardablePageTasksManager* manager = GetTasksManager();
  _passedLevelsCount = RewardCycle::Increased(_passedLevelsCount);
  // The hold must exist before SavePassedLevelsCount below, so that the finished count waits for
  // the part from TryGiveRewardPiece. With a cycle of 5, levels 1 to 4 are saved without a hold
  // and level 5 takes one. A hold already in place is kept.
  if (CycleFinished() && Application::PreferencesStore && !_cycleEndHold) {
    auto store = Application::PreferencesStore;
    // The store sits in the struct ahead of the hold. Members are destroyed in reverse order, so
    // the hold ends while its preferences are still alive.
    _cycleEndHold.reset(new CycleEndHold{store, engine::Preferences::FlushHold(*store)});
  }
  // A finished cycle opens the workshop after the page's celebration: decoded meanwhile.
  if (CycleFinished()) {
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()); app && app->RewardsWorkshopPage)
      app->RewardsWorkshopPage->PrefetchPictures();
  }
  if (manager) manager->SavePassedLevelsCount(_passedLevelsCount);
  // Increased stops at INT_MAX, so the count is put back to 0 here and the next level counts as 1.
  if (RewardCycle::ReachedLimit(_passedLevelsCount)) {
    _passedLevelsCount = 0;
    if (manager) manager->SavePassedLevelsCount(0);
  }
}

void RewardablePageBase::ResetPassedLevels() {
  _passedLevelsCount = 0;
  if (RewardablePageTasksManager* manager = GetTasksManager()) manager->SavePassedLevelsCount(0);
}

// The order of the ids in the relations decides which part comes first: with ids "3" and "4" and
// "3" already installed, the result is "4". An activity without an entry, a missing toy and a toy
// with all these parts give the same answer, NoPieceId.
std::string RewardablePageBase::GetPieceId() {
  const auto ids = RewardsAndActivitiesRelations::GetPieceIdByActivity(ActivityType());
  const auto& current = RewardsDataManager::Instance().CurrentReward();
  if (!current || !ids) return NoPieceId;
  for (const std::string& id : *ids)
    if (!current->PartAlreadyInstalled(id)) return id;
  return NoPieceId;
}

// Judges by the stored PieceId and does not refresh it, so TryGiveRewardPiece calls GetPieceId
// first.
bool RewardablePageBase::NeedGiveAchievement() {
  if (!RewardsDataManager::Instance().CurrentReward() || PieceId.empty() || PieceId == NoPieceId) return false;
  return CycleFinished();
}

bool RewardablePageBase::NeedShowAchivement() {
  RewardablePageTasksManager* manager = GetTasksManager();
  // The manager goes first: it moves the reminder allowance on to a new workshop toy.
  const bool allowed = manager && manager->CanShowAchievement();
  return allowed && CycleFinished();
}

void RewardablePageBase::TryGiveRewardPiece() {
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  // Records the toy before a part is attached, because GiveRewardPiece takes a completed toy out
  // of the workshop. OpenWorkshop reads this entry afterwards to see whether the toy is complete.
  rewards.SetRewardInWorkshop(rewards.CurrentReward());
  PieceId = GetPieceId();
  _needToShowAttachPiece = false;
  if (NeedGiveAchievement()) {
    GiveRewardPiece();
    _needToShowAttachPiece = true;
  }
  // Comes after the part is attached, so the count and the part are written together. It also runs
  // when no part was due.
  ReleaseCycleEndHold();
}

// PieceId must name a part the current toy still lacks; both callers rule out NoPieceId first.
void RewardablePageBase::GiveRewardPiece() {
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  rewards.AttachNewPart(PieceId);
  const auto& current = rewards.CurrentReward();
  if (current && current->Assembled()) {
    rewards.AddCurrentToyToGarage();
    rewards.RemoveRewardFromWorkshop();
    // Only a page settled on top may trim below itself: while a transition runs the top entry is
    // another page, and the trim would keep the wrong one. The hand-over trims again once the
    // workshop is open.
    if (RewardPagesNavigation::IsSettledOn(this)) RemovePagesToMain();
  }
}

// Keeps the bottom and the top entry: [A, B, C, D] becomes [A, D] with index 1. With two entries
// or fewer nothing is erased, and the index is just set to the top.
void RewardablePageBase::RemovePagesToMain() {
  auto& pages = NavigationControllerBase::Pages;
  if (pages.size() > 2) pages.erase(pages.begin() + 1, pages.end() - 1);
  NavigationControllerBase::CurrentPageIndex = static_cast<int>(pages.size()) - 1;
}

void RewardablePageBase::OnGameFinish() {
  if (RewardablePageTasksManager* manager = GetTasksManager()) manager->OnGameFinish();
}

void RewardablePageBase::ShowAchievement() { StartRoutine(WaitAndShowAchievement()); }

bool RewardablePageBase::OpenWorkshop() {
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app) {
    engine::LogError("RewardablePageBase::ShowAchievement: no application");
    return false;
  }
  WorkshopEnterArgs args;
  args.Activity = this;
  args.NeedToBeAttached = _needToShowAttachPiece;
  args.NewPartId = PieceId;
  // A refused request leaves this page on top: trimming below it would drop the wrong pages. A
  // page no longer settled on screen (being left) asks nothing.
  if (!RewardPagesNavigation::IsSettledOn(this) || !app->ShowWorkshopPage(args)) {
    engine::LogError("RewardablePageBase::ShowAchievement: the workshop did not open");
    return false;
  }
  // Asked again after the part was given: if this activity has nothing more for the toy, its page
  // is taken out from under the workshop. With [A, B, this, workshop] and index 3, below is 2, and
  // after the erase index 2 still means the workshop. The bottom page is left alone, and so is an
  // entry that is not this page.
  if (GetPieceId() == NoPieceId) {
    auto& pages = NavigationControllerBase::Pages;
    const int below = NavigationControllerBase::CurrentPageIndex - 1;
    if (below >= 1 && below < static_cast<int>(pages.size()) &&
        NavigationControllerBase::AsPage(pages[static_cast<size_t>(below)].Get()) == this) {
      pages.erase(pages.begin() + below);
      NavigationControllerBase::CurrentPageIndex -= 1;
    }
  }
  const auto& workshopToy = RewardsDataManager::Instance().RewardInWorkshop();
  if (workshopToy && workshopToy->Assembled()) RemovePagesToMain();
  return true;
}

// Counts a reminder only when the workshop did open and no new part came with it, so a refused
// opening does not use up the allowance.
engine::Routine RewardablePageBase::WaitAndShowAchievement() {
  const bool opened = OpenWorkshop();
  if (opened && !_needToShowAttachPiece) AreadyGotRemindersCount += 1;
  co_await engine::NextFrame();
}

// Does not need a finished cycle: TryGiveRewardPiece fills PieceId in any case, and the part is
// then given here if the count alone did not earn it.
void RewardablePageBase::PressWinButton() {
  // Once the hand-over has begun the page is on its way out: a second press has nothing to give.
  if (!RewardPagesNavigation::IsSettledOn(this)) return;
  TryGiveRewardPiece();
  // TryGiveRewardPiece has given the part when the cycle was finished: never give a second one.
  if (!_needToShowAttachPiece && PieceId != NoPieceId) {
    GiveRewardPiece();
    _needToShowAttachPiece = true;
  }
  OpenWorkshop();
}

void RewardablePageBase::OnUpdate() {
  PageBase::OnUpdate();
  // A page that counted the cycle's last level but gave no part this frame: write the count now.
  ReleaseCycleEndHold();
  if (!Application::IsDebugMode) return;
  engine::DebugGui* gui = engine::DebugGui::Current();
  if (!gui) return;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Takes a tenth of the screen at the far end of both axes: on 1000 by 500 it starts at 900, 450
  // and measures 100 by 50.
  const engine::GuiRect rect{w - 0.1f * w, h - 0.1f * h, 0.1f * w, 0.1f * h};
  if (gui->Button(rect, WinButtonLabel, 0.06f * h)) PressWinButton();
}

// Appended piece by piece: GCC 12 misreads a chain of + on a string temporary as out of bounds.
void RewardablePageBase::LogNoProgressBar() const {
  std::string message(NoProgressBarMessage);
  message.append(" (").append(Owner()->Name()).append(")");
  engine::Log(message);
}

void RewardablePageBase::UpdateProgressBar() {
  if (!CanShowProgressBar()) {
    LogNoProgressBar();
    return;
  }
  StartRoutine(UpdateWithDelay(nullptr, false, TimeSpan::Zero()));
}

void RewardablePageBase::AnimateUpdateProgressBar(std::function<void()> callback, TimeSpan delay) {
  if (!CanShowProgressBar()) {
    LogNoProgressBar();
    if (callback) callback();
    return;
  }
  StartRoutine(UpdateWithDelay(std::move(callback), true, delay));
}

engine::Routine RewardablePageBase::UpdateWithDelay(std::function<void()> callback, bool animateNewStars,
                                                    TimeSpan delay) {
  co_await engine::WaitSeconds(static_cast<float>(delay.TotalSeconds()));
  // Read after the wait, so the row shows the count as it stands then, not as it was at the call.
  // 3 of 5 fills 0.6, and 5 of 5 fills 1, not the 0 a bare remainder would give.
  const float progress = RewardCycle::Progress(_passedLevelsCount, _passedLevelsForReward);
  if (::ProgressBar* bar = ProgressBar.Get()) bar->FillProgress(progress, animateNewStars);

  // One star timer at a time: a timer left from an earlier update goes, along with the callback
  // waiting on it.
  DestroyNewStarTimer();
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(NewStarSeconds);
  timer->DestroyOnDisable = true;
  timer->IsLooped = false;
  _newStarDispatcherTimer = timer;
  Connect(timer->Tick, [this, callback = std::move(callback)](engine::Component* sender) {
    sender->GetScene()->Destroy(sender);
    // Cleared before the callback, which may leave the page; DestroyNewStarTimer then finds no
    // spent timer to destroy a second time.
    _newStarDispatcherTimer.Reset();
    if (callback) callback();
  });
  timer->Begin();
}

// Can be called repeatedly: a handle without a live timer gives null, and only the reset remains.
void RewardablePageBase::DestroyNewStarTimer() {
  if (DispatcherTimer* timer = _newStarDispatcherTimer.Get()) timer->GetScene()->Destroy(timer);
  _newStarDispatcherTimer.Reset();
}

// The strings name the scene settings, so a renamed member should keep its old string for existing
// scenes to fill it.
void RewardablePageBase::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RewardablePageBase, PageBase>("RewardablePageBase")
      .Field("Scalers", &RewardablePageBase::Scalers)
      .Field("HomeButton", &RewardablePageBase::HomeButton)
      .Field("ProgressBar", &RewardablePageBase::ProgressBar);
}
