#pragma once
// What a rocket round is: which word beginnings go on the tiles, which endings on the parts, which
// rocket is built, what a right drop says, and the introduction. The default manager plays the
// curriculum's rocket rounds; the exercise variants (letters, configured words) derive from it.
//
// Init reads and checks the rocket data; when it fails the page does not start the activity.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/common/rewardable_page_tasks_manager.h"
#include "activities/rocket/rocket_data_manager.h"
#include "timing/time_span.h"

class Rocket;
class RocketPart;
class RocketPage;

class RocketTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "RocketTasksManager";
  static constexpr int IntroductionDelayMs = 1000;
  static constexpr double IntroductionOffsetSeconds = 1.0;
  static constexpr double FirstLetterHintSeconds = 4.0;
  static constexpr const char* WordVoicePrefix = "shared/words/word_";
  static constexpr const char* TileVoicePrefix = "shared/sounds/sound_";
  // What the letter hand waits for after a voice: a little time to listen and to try.
  static constexpr double HintAfterVoiceSeconds = 8.0;

  // The page's operation that starts the letter hint: its first interval and, optionally, what
  // to do after each hint.
  using StartLettersHint = std::function<void(TimeSpan firstInterval, std::function<void()> callback)>;

  int RoundCount() override;
  int GetPassedLevelsCount() override;
  void SavePassedLevelsCount(int levelsCount) override;

  // Builds the data manager; false (logged) when the rocket data or the rounds are not usable.
  virtual bool Init();
  // Some pair of the current round has exactly this beginning and this ending.
  virtual bool MatchPrefixSuffix(const std::string& prefix, const std::string& suffix);
  virtual void NewRoundTask();
  // For the tiles: a new shuffle on every call, so the page asks once per round it prepares.
  virtual std::vector<std::string> GetAnswers();
  virtual const RocketModel& CurrentModel();
  // Resets the rocket and labels its parts with the round's endings (asking for them once).
  virtual void InitRocket(::Rocket& rocket);
  // A right tile landed: the part shows the whole word and says it.
  virtual void RocketPartQuestionSolved(RocketPart& rocketPart, const std::string& text);
  virtual void PlayIntrouctionScene(const StartLettersHint& initAndStartRepeatLettersHint);
  // For a host's repeat button.
  virtual void RepeatTask();
  // The sound of a tile's letters, named in small letters whichever case the tile shows.
  virtual std::string TileVoice(const std::string& text) const;

  RocketDataManager* DataSource() const { return _dataSource.get(); }

 protected:
  // For the parts: a new shuffle on every call.
  virtual std::vector<std::string> GetQuestions();
  // The label a part shows before its letters are on.
  virtual std::string QuestionLabel(const std::string& question) const { return "_" + question; }
  // The first-visit introduction: touches off until the line has ended, the letter hand meanwhile
  // unless the child has seen it.
  void PlayFirstIntroduction(const StartLettersHint& initAndStartRepeatLettersHint);
  // Plays the voice after IntroductionDelayMs and starts the letter hint (no callback) with a first
  // interval of the whole seconds of intro2's length + HintAfterVoiceSeconds.
  void PlayShortIntroduction(const std::string& voice, const StartLettersHint& initAndStartRepeatLettersHint);
  RocketPage* Page() const;

  std::unique_ptr<RocketDataManager> _dataSource;
};

// Registers the three managers by name for the scenes.
void RegisterRocketTasksManagers();
