#pragma once
// The base of every activity page: the levels counted in the current reward cycle (kept by the
// activity's tasks manager), the star row, when a reward part is due, its hand-over to the
// rewards model and the workshop, the page stack after a hand-over, and the debug "Win" button.
//
// A derived page calls, per finished level: IncreasePassedLevelCount, TryGiveRewardPiece, then
// (after its success animation) AnimateUpdateProgressBar; when NeedShowAchivement holds, it greys
// its home button and its callback ends with OnGameFinish, which opens the workshop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/common/i_module.h"
#include "activities/common/i_rewardable_page.h"
#include "app/colorable_home_button.h"
#include "app/page_base.h"
#include "engine/handle.h"
#include "engine/prefs/preferences.h"
#include "engine/routine.h"
#include "timing/dispatcher_timer.h"
#include "timing/time_span.h"
#include "ui_kit/progress_bar.h"
#include "ui_kit/scaler.h"

namespace engine {
class TypeRegistry;
}

class RewardablePageTasksManager;
class TasksManagerBase;
class RewardModel;

class RewardablePageBase : public PageBase, public IModule, public IRewardablePage {
 public:
  static constexpr const char* NoProgressBarMessage = "Progress bar is not assinged!";
  static constexpr const char* WinButtonLabel = "Win";
  // The star row's last star takes this long to light up before the callback.
  static constexpr double NewStarSeconds = 1.28;

  const char* TypeName() const override { return "RewardablePageBase"; }

  // ---- scene settings
  std::vector<engine::Handle<Scaler>> Scalers;
  engine::Handle<ColorableHomeButton> HomeButton;
  // May be empty: no star row.
  engine::Handle<::ProgressBar> ProgressBar;

  // ---- for derived pages and their tasks managers
  virtual RewardablePageTasksManager* GetTasksManager() = 0;
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override = 0;
  // Levels per reward cycle.
  virtual int GetRoundCount() = 0;
  // Levels per cycle follow the activity's rounds (GetRoundCount may change between visits): on
  // each arrival, once a finished cycle is cleared, the length is read again. Off unless overridden.
  virtual bool RoundCountFollowsTasks() const { return false; }
  // The activity's name in the rewards relations; the page's type name unless overridden.
  virtual std::string ActivityType() const { return TypeName(); }

  virtual void InitPage();
  virtual void SetServiceButtons();
  // A new part is due now.
  virtual bool NeedGiveAchievement();
  // A hand-over (new part or reminder) is due now. Asks the tasks manager, which counts the
  // reminders per workshop toy.
  virtual bool NeedShowAchivement();
  // Opens the workshop (WaitAndShowAchievement).
  void ShowAchievement() override;

  void IncreasePassedLevelCount();
  void TryGiveRewardPiece();
  void ResetPassedLevels();
  // Animates the star row to the count, then calls callback NewStarSeconds after delay; without a
  // star row to show, calls it at once.
  void AnimateUpdateProgressBar(std::function<void()> callback, TimeSpan delay);
  void OnGameFinish();
  // The first part of this activity the current toy lacks; "-1" for none or no toy.
  std::string GetPieceId();

  int PassedLevelsCount() const { return _passedLevelsCount; }
  int PassedLevelsForReward() const { return _passedLevelsForReward; }
  bool NeedToShowAttachPiece() const { return _needToShowAttachPiece; }
  bool NeedTrackProgressOnThisVisit() const { return _needTrackProgress; }
  DispatcherTimer* NewStarDispatcherTimer() const { return _newStarDispatcherTimer.Get(); }

  int AreadyGotRemindersCount = 0;
  bool IsPageInited = false;
  std::string PieceId;

  // ---- navigation
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedFrom() override;

  // ---- IRewardablePage (what the tasks manager reads)
  bool HasProgressBar() const override { return ProgressBar.Get() != nullptr; }
  bool HasCurrentReward() const override;
  std::string RewardInWorkshopId() const override;
  std::string RefreshPieceId() override { return PieceId = GetPieceId(); }
  int RemindersCount() const override { return AreadyGotRemindersCount; }
  void SetRemindersCount(int count) override { AreadyGotRemindersCount = count; }
  std::string LastModelInWorkshopId() const override { return _lastModelInWorkshop; }
  void SetLastModelInWorkshopId(const std::string& rewardId) override { _lastModelInWorkshop = rewardId; }

  // The debug "Win" button: the part now (once), then the workshop.
  void PressWinButton();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void SetPassedLevelsCount(int count) { _passedLevelsCount = count; }
  // Draws the debug "Win" button while the application is in debug mode.
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  bool CycleFinished() const;
  bool CanShowProgressBar();
  void UpdateProgressBar();
  void LogNoProgressBar() const;
  void GiveRewardPiece();
  static void RemovePagesToMain();
  // Navigates to the workshop and trims the stack; false when the navigation was refused.
  bool OpenWorkshop();
  engine::Routine WaitAndShowAchievement();
  engine::Routine UpdateWithDelay(std::function<void()> callback, bool animateNewStars, TimeSpan delay);
  void DestroyNewStarTimer();
  // Writes what the hold kept back.
  void ReleaseCycleEndHold() { _cycleEndHold.reset(); }

  // From the level that finishes a cycle until its part is given (at the latest the next frame):
  // the count and the part reach storage in one write, so a stop between them loses neither.
  struct CycleEndHold {
    std::shared_ptr<engine::Preferences> store;
    engine::Preferences::FlushHold hold;
  };
  std::unique_ptr<CycleEndHold> _cycleEndHold;
  int _passedLevelsCount = 0;
  int _passedLevelsForReward = 0;
  engine::Handle<DispatcherTimer> _newStarDispatcherTimer;
  // The workshop toy whose reminders are counted, by id (toys live as long as the rewards model).
  std::string _lastModelInWorkshop;
  bool _needTrackProgress = true;
  bool _needToShowAttachPiece = false;
};
