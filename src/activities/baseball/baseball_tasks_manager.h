#pragma once
// What a baseball task is: the word to find, the word on each pitched ball, how the word is asked
// (a request voice then the word, alternating between the request voices), the reminder after a
// wrong hit, the introduction and the repeat. The default manager plays the curriculum's baseball
// words and stores the level count; the exercise variants (letters, numbers, words) derive from it.
//
// Init says whether the manager can play: when it cannot the page refuses the activity.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/baseball/baseball_data_manager.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "timing/time_span.h"

class BaseballTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "BaseballTasksManager";
  static constexpr int IntroDelayMs = 1000;
  static constexpr const char* WordVoicePrefix = "shared/words/word_";

  using Callback = std::function<void()>;

  int RoundCount() override;
  int GetPassedLevelsCount() override;
  void SavePassedLevelsCount(int levelsCount) override;

  virtual bool Init();
  virtual void GenerateWordTask();
  virtual std::string GetRightWord();
  virtual std::string GetWord();
  // The request voice (by VoiceToFindIndex), then the target, starting after delay; then onComplete.
  virtual void VoiceIntroductionToFind(TimeSpan delay, Callback onComplete);
  // The reminder voice, then the target, starting after delay; then onComplete.
  virtual void VoiceReminderToFind(TimeSpan delay, Callback onComplete);
  virtual void SoundIntro(Callback onComplete);
  // The target at once, stopping the other voices.
  virtual void RepeatTask();

  // The voice that names the word to find.
  virtual std::string TargetSound();
  virtual const std::vector<std::string>& RequestVoices() const;
  virtual std::string ReminderVoice() const;

  // Counts the requests.
  int VoiceToFindIndex = 0;
  BaseballDataManager* DataSource() const { return _dataSource.get(); }

 protected:
  // Plays the voices in a line after delay, then onComplete (at once without a player).
  void PlayLine(TimeSpan delay, const std::vector<std::string>& voices, Callback onComplete);
  // After every request, reminder or repeat: the exercises keep the host's repeat button locked
  // while the voices sound.
  virtual void VoicesStarted(const std::vector<std::string>& voices) {}

  std::unique_ptr<BaseballDataManager> _dataSource;
};

// Registers the four managers by name for the scenes.
void RegisterBaseballTasksManagers();
