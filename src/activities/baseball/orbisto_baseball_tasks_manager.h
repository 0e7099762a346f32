#pragma once
// The baseball activity run as a host application's exercise: levels count on every visit without
// being stored, the star row shows, a finished cycle goes to the host, and the host's repeat button
// stays locked while a request sounds. Before each right ball come zero to three wrong ones; a
// variant without wrong answers for the word pitches the right one only (logged).
#include <string>
#include <vector>

#include "activities/baseball/baseball_tasks_manager.h"
#include "activities/common/orbisto_tasks_manager.h"

enum class SoundType { LetterNames = 0, LetterSounds = 1 };

namespace engine {
class TypeRegistry;
}

// The shared loop over wrong answers, and the host's repeat button.
class OrbistoBaseballLoop : public OrbistoTasksManager<BaseballTasksManager, true> {
 public:
  void SetRepeatAssignmentButton(engine::SceneObject* existingButton, const std::function<void()>& action,
                                 engine::Scene* scene, Position buttonPosition) override;
  int IncorrectAnswersCounter() const { return _incorrectAnswersCounter; }

 protected:
  void RestartLoop();
  // A wrong answer while the loop has some left, else the right answer (and a new loop).
  std::string NextFromLoop(const std::vector<std::string>& incorrect);
  void VoicesStarted(const std::vector<std::string>& voices) override { LockAndUnlockRepeatButton(voices); }

  int _incorrectAnswersCounter = 0;
};

// Find a letter, by its name or its sound.
class OrbistoBaseballTasksManager : public OrbistoBaseballLoop {
 public:
  static constexpr const char* Name = "OrbistoBaseballTasksManager";

  ::SoundType SoundType = ::SoundType::LetterNames;
  std::string CorrectAnswer;
  std::vector<std::string> IncorrectAnswer;
  int Rounds = 0;

  // False (logged) without a letter or rounds.
  bool Init() override;
  int RoundCount() override { return Rounds; }
  void GenerateWordTask() override {}
  std::string GetRightWord() override { return CorrectAnswer; }
  std::string GetWord() override { return NextFromLoop(IncorrectAnswer); }
  void SoundIntro(Callback onComplete) override;
  std::string TargetSound() override;
  const std::vector<std::string>& RequestVoices() const override;
  std::string ReminderVoice() const override;
};

// Find a number: one per round.
class OrbistoBaseballNumbersTasksManager : public OrbistoBaseballLoop {
 public:
  static constexpr const char* Name = "OrbistoBaseballNumbersTasksManager";
  static constexpr const char* NumberVoiceFormat = "Orbisto/Numbers/{0}";

  std::vector<std::string> CorrectAnswers;
  std::vector<std::string> IncorrectAnswer;

  // False (logged) without answers.
  bool Init() override;
  int RoundCount() override { return static_cast<int>(CorrectAnswers.size()); }
  // The next round's answer; after the last round the first comes again.
  void GenerateWordTask() override;
  std::string GetRightWord() override;
  std::string GetWord() override { return NextFromLoop(IncorrectAnswer); }
  void SoundIntro(Callback onComplete) override;
  std::string TargetSound() override;
  const std::vector<std::string>& RequestVoices() const override;
  std::string ReminderVoice() const override;
  int RoundId() const { return _roundId; }

 private:
  int _roundId = -1;
};

// Find a word: one per round, each with the wrong words to pitch with it.
class OrbistoBaseballWordsTasksManager : public OrbistoBaseballLoop {
 public:
  static constexpr const char* Name = "OrbistoBaseballWordsTasksManager";

  struct IncorrectType {
    std::string Key;
    std::vector<std::string> Values;
  };

  std::vector<std::string> CorrectAnswers;
  std::vector<IncorrectType> IncorrectAnswer;

  // False (logged) without answers.
  bool Init() override;
  int RoundCount() override { return static_cast<int>(CorrectAnswers.size()); }
  void GenerateWordTask() override;
  std::string GetRightWord() override;
  std::string GetWord() override;
  void SoundIntro(Callback onComplete) override;
  int RoundId() const { return _roundId; }

  static void RegisterTypes(engine::TypeRegistry& registry);

 private:
  int _roundId = -1;
};
