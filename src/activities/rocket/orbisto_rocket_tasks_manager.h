#pragma once
// The rocket activity run as a host application's exercise: levels count on every visit without
// being stored, and a finished cycle goes to the host instead of the workshop.
#include <string>
#include <vector>

#include "activities/common/orbisto_tasks_manager.h"
#include "activities/rocket/rocket_questions.h"
#include "activities/rocket/rocket_tasks_manager.h"

// Capital and small letters: round i is entry i of RocketQuestionses (the entries repeat). A tile
// shows a letter with its case swapped; it goes on the part with the same letter in either case.
class OrbistoRocketTasksManager : public OrbistoTasksManager<RocketTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoRocketTasksManager";
  static constexpr const char* LetterSoundPrefix = "shared/sounds/sound_";

  std::vector<RocketQuestions> RocketQuestionses;

  // False (logged) without rounds, or with a round that has fewer characters than parts.
  bool Init() override;
  int RoundCount() override { return static_cast<int>(RocketQuestionses.size()); }
  void NewRoundTask() override;
  std::vector<std::string> GetAnswers() override;
  bool MatchPrefixSuffix(const std::string& question, const std::string& answer) override;
  void RocketPartQuestionSolved(RocketPart& rocketPart, const std::string& text) override;
  void PlayIntrouctionScene(const StartLettersHint& initAndStartRepeatLettersHint) override;
  void RepeatTask() override;

  int TasksIndex() const { return _tasksIndex; }

 protected:
  std::vector<std::string> GetQuestions() override;
  std::string QuestionLabel(const std::string& question) const override;

 private:
  const std::vector<char>& CurrentCharacters() const;
  int _tasksIndex = -1;
};

// Rounds of three from Words, each word the first pair of the curriculum's rocket rounds (then of
// the extra pairs) that spells it.
class OrbistoRocketWordsTasksManager : public OrbistoTasksManager<RocketTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoRocketWordsTasksManager";

  std::vector<std::string> Words;

  // False (logged) when the words do not make whole rounds of rocket words.
  bool Init() override;
  int RoundCount() override { return static_cast<int>(Words.size()) / RocketDataManager::PartsPerRound; }

 private:
  std::vector<SuffixPrefixPair> _wordsUsedInVelmo{SuffixPrefixPair("sl", "ed")};
};
