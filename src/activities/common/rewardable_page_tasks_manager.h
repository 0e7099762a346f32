#pragma once
// The default decisions of an activity's tasks manager: when progress counts, when the workshop
// may be shown, how a cycle ends, and the timed lock of the repeat-assignment button. Its page
// (PageBase) must implement IRewardablePage for the decisions that read the page.
#include <string>
#include <vector>

#include "activities/common/tasks_manager_base.h"
#include "engine/handle.h"

class DispatcherTimer;
class IRewardablePage;

class RewardablePageTasksManager : public TasksManagerBase {
 public:
  static constexpr const char* NoRewardInWorkshopMessage = " Rewardable Page Base - No rewards is Workshop";
  // Silence between consecutive voices of an assignment, in milliseconds.
  static constexpr int VoiceGapMilliseconds = 500;

  ~RewardablePageTasksManager() override;

  // The workshop hand-over (the page's ShowAchievement).
  void OnGameFinish() override;

  // Levels per reward cycle.
  virtual int RoundCount() = 0;
  // False without a progress bar or a toy being built; with a part to give, true; with none
  // (a reminder visit), only until the first reminder for the workshop toy.
  virtual bool NeedTrackProgress();
  virtual bool NeedShowProgressBar() { return true; }
  // One reminder visit per workshop toy: a new toy in the workshop resets the allowance.
  virtual bool CanShowAchievement();
  virtual int GetPassedLevelsCount() = 0;
  virtual void SavePassedLevelsCount(int levelsCount) = 0;

  // Locks the repeat-assignment button until the voices have played one after the other with
  // VoiceGapMilliseconds between them, then unlocks it. A later call replaces an earlier one.
  void LockAndUnlockRepeatButton(const std::vector<std::string>& soundName);
  // Locks it until the next LockAndUnlockRepeatButton has ended.
  void LockRepeatButton();

 protected:
  // The page as the managers see it; null (logged) when the page is gone or is not rewardable.
  IRewardablePage* RewardablePage(const char* operation) const;
  engine::Handle<DispatcherTimer> _voiceEndDispatcherTimer;

 private:
  void DestroyVoiceEndTimer();
};
