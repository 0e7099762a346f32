#pragma once
// What a magic-forest round is: the family on the pots, the letters on the rocks, the right one
// for the pot being filled, and what is said. The default manager drills the curriculum's twelve
// word families; the exercise variants drill one upper/lower case letter pair per pot, or one
// configured family.
//
// Each filled pot is a level and four make a reward cycle; the count is not stored, so a reward
// needs one whole round in one visit. Init fails (logged) when the configuration makes no rounds;
// the page then refuses the activity.
#include <memory>
#include <string>
#include <vector>

#include "activities/common/orbisto_tasks_manager.h"
#include "activities/common/rewardable_page_tasks_manager.h"
#include "activities/magic_forest/magic_forest_data_manager.h"

class Pot;
class Rock;

class MagicForestTasksManager : public RewardablePageTasksManager {
 public:
  static constexpr const char* Name = "MagicForestTasksManager";
  static constexpr const char* WordVoicePrefix = "shared/words/word_";
  static constexpr const char* LetterSoundPrefix = "shared/sounds/sound_";
  static constexpr int SolvedWordDelayMs = 1700;

  int RoundCount() override;
  int GetPassedLevelsCount() override { return 0; }
  void SavePassedLevelsCount(int) override {}

  virtual std::string GetCorrectAnswer();
  virtual std::string GetQuestion();
  virtual bool Init();
  virtual void NextLetterSet();
  virtual void NextQuestion(bool needShowRockHandHint);
  virtual std::vector<std::string> GetWelcomeIntroSounds();
  virtual bool IsPlayRockVoiceHint() { return true; }
  virtual void InitPot(Pot& pot);
  // Voices never stop the others here: the page decides what is cut short.
  virtual void SoundQuestion(int delayMillisec);
  virtual void UpdatePot(Pot& pot);
  virtual void InitRock(Rock& rock, int answerIndex);
  virtual void SoundOnCauldronContaingin(Pot& pot);
  virtual void SoundSolvedPot(Pot& pot);

  MagicForestDataManager* DataSource() const { return _magicForestDataSource.get(); }

 protected:
  virtual std::string GetAnswer(int index);

  std::unique_ptr<MagicForestDataManager> _magicForestDataSource;
};

// Letters: every pot of a round wants CorrectLetter (a capital finds its small letter and the
// other way round); the rocks show it among three of IncorrectLetters.
class OrbistoMagicForestTasksManager : public OrbistoTasksManager<MagicForestTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoMagicForestTasksManager";

  std::string CorrectLetter;
  std::vector<std::string> IncorrectLetters;

  // False (logged) without a letter or with fewer than three wrong ones.
  bool Init() override;
  int RoundCount() override { return 4; }
  std::string GetCorrectAnswer() override { return CorrectLetter; }
  std::string GetQuestion() override;
  void NextLetterSet() override;
  void NextQuestion(bool needShowRockHandHint) override;
  std::vector<std::string> GetWelcomeIntroSounds() override;
  bool IsPlayRockVoiceHint() override { return false; }
  void InitPot(Pot& pot) override;
  void SoundQuestion(int delayMillisec) override;
  void UpdatePot(Pot& pot) override;
  void SoundOnCauldronContaingin(Pot&) override {}
  void SoundSolvedPot(Pot& pot) override;

  const std::vector<std::string>& Answers() const { return _answers; }

 protected:
  std::string GetAnswer(int index) override;

 private:
  void MakeAnswers(bool shuffle);
  std::vector<std::string> _answers;
};

// One family: WordsFamilyName is its ending after one leading character ("-at").
class OrbistoMagicForestWordsTasksManager : public OrbistoTasksManager<MagicForestTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoMagicForestWordsTasksManager";

  std::string WordsFamilyName;

  // False (logged) for an empty name or an ending no family has.
  bool Init() override;
  bool IsPlayRockVoiceHint() override { return false; }
};

// Registers the three managers by name for the scenes.
void RegisterMagicForestTasksManagers();
