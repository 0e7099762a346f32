/*
 * Supplies an activity's default reward decisions, the timed lock of its repeat button, and access
 * to a stored count of passed levels. The decisions go through RewardablePage, which turns
 * PageBase into the page's reward interface at each call, so a lost or unsuitable page is logged
 * and answered with "no". The button lock lives in a one-shot timer on the page's object, and
 * _voiceEndDispatcherTimer tracks it so that a new lock or the destructor can remove it.
 * PassedLevelsCounter reads and writes its count through member function pointers into the
 * application's options.
 */
#include "activities/common/rewardable_page_tasks_manager.h"

#include "activities/common/i_rewardable_page.h"
#include "activities/common/passed_levels_counter.h"
#include "app/application.h"
#include "app/navigation_control.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "media/media_player.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"

// The operation name is used only in the log line, to tell which decision found no page. Callers
// must check the result for null.
IRewardablePage* RewardablePageTasksManager::RewardablePage(const char* operation) const {
  auto* page = dynamic_cast<IRewardablePage*>(PageBase.Get());
  if (!page)
    engine::LogError(std::string("RewardablePageTasksManager: ") + operation + ": no rewardable page");
  return page;
}

void RewardablePageTasksManager::OnGameFinish() {
  TasksManagerBase::OnGameFinish();
  if (IRewardablePage* page = RewardablePage("OnGameFinish")) page->ShowAchievement();
}

bool RewardablePageTasksManager::NeedTrackProgress() {
  IRewardablePage* page = RewardablePage("NeedTrackProgress");
  if (!page || !page->HasProgressBar() || !page->HasCurrentReward()) return false;
  // A piece id of "-1" means there is no part to give; only then does the reminder count decide.
  if (page->RefreshPieceId() != "-1") return true;
  return page->RemindersCount() <= 0;
}

// More than a query: for a toy not seen before it also stores the toy's id and sets the reminder
// count to 0. Later calls with the same toy return true only while that count is still 0 or less.
bool RewardablePageTasksManager::CanShowAchievement() {
  IRewardablePage* page = RewardablePage("CanShowAchievement");
  if (!page) return false;
  const std::string workshopToy = page->RewardInWorkshopId();
  if (workshopToy.empty()) {
    engine::Log(NoRewardInWorkshopMessage);
    return false;
  }
  if (workshopToy == page->LastModelInWorkshopId()) return page->RemindersCount() <= 0;
  page->SetRemindersCount(0);
  page->SetLastModelInWorkshopId(workshopToy);
  return true;
}

void RewardablePageTasksManager::LockAndUnlockRepeatButton(const std::vector<std::string>& soundName) {
  SetRepeatAssignmentInteractable(false);
  // An earlier timer has to go first, or its tick would unlock the button while the new voices are
  // still playing.
  DestroyVoiceEndTimer();

  double total = 0.0;
  for (const std::string& name : soundName) {
    double length = 0.0;
    if (Application::MediaPlayer)
      length = Application::MediaPlayer->GetSoundDuration(name).TotalMilliseconds();
    else
      engine::LogError("RewardablePageTasksManager: LockAndUnlockRepeatButton: no media player for " + name);
    // Voices of 1200 ms and 800 ms add up to 1700 + 1300 = 3000, and taking off the last gap
    // leaves an interval of 2500 ms.
    total += length + VoiceGapMilliseconds;
  }
  total -= VoiceGapMilliseconds;  // no gap after the last voice

  NavigationControl* page = PageBase.Get();
  if (!page) {
    engine::LogError("RewardablePageTasksManager: LockAndUnlockRepeatButton: no page");
    return;
  }
  auto* timer = page->Owner()->AddComponent<DispatcherTimer>();
  timer->DestroyOnDisable = true;
  timer->IsLooped = false;
  timer->Interval = TimeSpan::FromMilliseconds(total);
  _voiceEndDispatcherTimer = timer;
  // The manager destroys its timer when it goes, so the timer never outlives it.
  timer->Tick += [this](engine::Component* sender) {
    sender->GetScene()->Destroy(sender);
    // The handle is emptied along with the timer, so a later DestroyVoiceEndTimer finds nothing
    // left to destroy.
    _voiceEndDispatcherTimer.Reset();
    SetRepeatAssignmentInteractable(true);
  };
  timer->Begin();
}

void RewardablePageTasksManager::LockRepeatButton() {
  SetRepeatAssignmentInteractable(false);
  DestroyVoiceEndTimer();
}

void RewardablePageTasksManager::DestroyVoiceEndTimer() {
  if (DispatcherTimer* old = _voiceEndDispatcherTimer.Get()) old->GetScene()->Destroy(old);
  _voiceEndDispatcherTimer.Reset();
}

RewardablePageTasksManager::~RewardablePageTasksManager() { DestroyVoiceEndTimer(); }

// Without a getter the count is quietly 0; a getter without application options also gives 0, but
// is logged.
int PassedLevelsCounter::Load() const {
  if (!_get) return 0;
  if (!Application::AppOptions) {
    engine::LogError(std::string("PassedLevelsCounter: no options to read ") + _optionKey);
    return 0;
  }
  return ((*Application::AppOptions).*_get)();
}

// A counter without a setter ignores the save silently, so a read-only counter is possible.
void PassedLevelsCounter::Save(int levelsCount) const {
  if (!_set) return;
  if (!Application::AppOptions) {
    engine::LogError(std::string("PassedLevelsCounter: no options to write ") + _optionKey);
    return;
  }
  ((*Application::AppOptions).*_set)(levelsCount);
}
