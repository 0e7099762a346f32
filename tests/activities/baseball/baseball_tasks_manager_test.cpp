// The four baseball tasks managers: what they ask, the voices that ask it, the wrong balls they
// pitch, and the host variants' edge cases (empty lists refuse, rounds wrap, no wrong answers).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/baseball/baseball_tasks_manager.h"
#include "activities/baseball/orbisto_baseball_tasks_manager.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// Words pitched until `count` right balls came.
std::vector<std::string> Pitches(BaseballTasksManager& m, int count) {
  // Wrong balls stay in the list, so it is usually longer than `count`; its last entry is a right
  // ball. The right word is read again after each pitch, and the loop ends only once that word has
  // come up `count` times.
  std::vector<std::string> out;
  for (int right = 0; right < count;) {
    out.push_back(m.GetWord());
    if (out.back() == m.GetRightWord()) ++right;
  }
  return out;
}

TEST(BaseballTasksManagers, TheLetterVoiceFollowsTheSoundTypeInSmallLetters) {
  struct Case {
    SoundType type;
    std::string letter;
    std::string target;
  };
  // Each sound type is asked with a capital and a small letter that must lead to the same file:
  // "B" and "b" both give ".../b". The check of GetRightWord below demands the opposite of the
  // ball, which keeps the case it was given.
  for (const Case& c : {Case{SoundType::LetterNames, "B", "Orbisto/LettersNames/b"},
                        Case{SoundType::LetterNames, "b", "Orbisto/LettersNames/b"},
                        Case{SoundType::LetterSounds, "M", "shared/sounds/sound_m"},
                        Case{SoundType::LetterSounds, "m", "shared/sounds/sound_m"}}) {
    OrbistoBaseballTasksManager m;
    m.SoundType = c.type;
    m.CorrectAnswer = c.letter;
    m.Rounds = 3;
    // For the letters Init alone settles the target and the right word; no GenerateWordTask comes
    // before they are read.
    ASSERT_TRUE(m.Init());
    EXPECT_EQ(m.TargetSound(), c.target) << c.letter;
    EXPECT_EQ(m.GetRightWord(), c.letter) << "the ball shows the letter as the host gave it";
    EXPECT_EQ(m.RoundCount(), 3);
  }
}

TEST(BaseballTasksManagers, EachVariantAsksItsOwnTargetWithItsOwnVoices) {
  BaseballTasksManager words;
  // The base manager starts with no field set, while the host variants need their answers first.
  ASSERT_TRUE(words.Init());
  words.GenerateWordTask();
  // The word is the manager's own choice, so the expected path is built from GetRightWord instead
  // of a fixed name.
  EXPECT_EQ(words.TargetSound(), "shared/words/word_" + words.GetRightWord());
  EXPECT_EQ(words.RoundCount(), 5);
  EXPECT_EQ(words.RequestVoices(), (std::vector<std::string>{"act4/act4_intro2", "act4/act4_intro4"}));
  EXPECT_EQ(words.ReminderVoice(), "act4/act4_intro2");

  OrbistoBaseballNumbersTasksManager numbers;
  numbers.CorrectAnswers = {"3", "7"};
  ASSERT_TRUE(numbers.Init());
  numbers.GenerateWordTask();
  // One GenerateWordTask has run, so the first of the two answers is the one asked; "7" would be
  // the next round.
  EXPECT_EQ(numbers.TargetSound(), "Orbisto/Numbers/3");
  EXPECT_EQ(numbers.RequestVoices().front(), "Orbisto/Reading_baseball_numbers_1");
  EXPECT_EQ(numbers.RequestVoices().size(), 3u);
  EXPECT_EQ(numbers.ReminderVoice(), "Orbisto/Reading_baseball_numbers_1");

  OrbistoBaseballWordsTasksManager hostWords;
  hostWords.CorrectAnswers = {"sun"};
  ASSERT_TRUE(hostWords.Init());
  hostWords.GenerateWordTask();
  EXPECT_EQ(hostWords.TargetSound(), "shared/words/word_sun");
  // The host words share the reminder of the base manager, unlike the numbers and the letters,
  // which have their own.
  EXPECT_EQ(hostWords.ReminderVoice(), "act4/act4_intro2");

  OrbistoBaseballTasksManager letters;
  letters.CorrectAnswer = "a";
  // Rounds has to be set as well as the letter, because Init refuses an exercise without rounds.
  letters.Rounds = 1;
  ASSERT_TRUE(letters.Init());
  EXPECT_EQ(letters.RequestVoices().size(), 4u);
  EXPECT_EQ(letters.ReminderVoice(), "Orbisto/Reading_basball_letters_main");
}

TEST(BaseballTasksManagers, TheRequestVoicesTakeTurnsWhileTheReminderStaysTheSame) {
  // Without a media player the voices are not played but the turns are counted.
  BaseballTasksManager m;
  ASSERT_TRUE(m.Init());
  m.GenerateWordTask();
  int completed = 0;
  // The base manager has two request voices, yet four requests leave the index at 4: it counts
  // requests and does not go back to 0 after the last voice. No frame runs here, so the callbacks
  // must come inside the calls.
  for (int i = 0; i < 4; ++i) m.VoiceIntroductionToFind(TimeSpan::Zero(), [&] { ++completed; });
  EXPECT_EQ(m.VoiceToFindIndex, 4);
  m.VoiceReminderToFind(TimeSpan::Zero(), [&] { ++completed; });
  EXPECT_EQ(m.VoiceToFindIndex, 4) << "a reminder is not a request";
  EXPECT_EQ(completed, 5) << "with nothing to say the sequence goes on at once";
}

TEST(BaseballTasksManagers, NumbersAndWordsTakeOneAnswerPerRoundAndWrapAfterTheLast) {
  OrbistoBaseballNumbersTasksManager numbers;
  numbers.CorrectAnswers = {"1", "2", "3"};
  ASSERT_TRUE(numbers.Init());
  std::vector<std::string> asked;
  // Five rounds over three answers: the fourth round starts again at "1" and the fifth asks "2".
  for (int i = 0; i < 5; ++i) {
    numbers.GenerateWordTask();
    asked.push_back(numbers.GetRightWord());
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"1", "2", "3", "1", "2"}));

  OrbistoBaseballWordsTasksManager words;
  words.CorrectAnswers = {"cat", "dog"};
  // Wrong answers are keyed by the right word they belong to, so "cot" may be pitched for "cat"
  // but not for "dog".
  words.IncorrectAnswer = {{"cat", {"cot", "cut"}}, {"dog", {"dig"}}};
  ASSERT_TRUE(words.Init());
  // A fixed seed makes the pitched sequence the same on each run.
  engine::Random::Seed(3);
  // The third round wraps back to "cat" and has to take up the wrong answers of "cat" again, not
  // keep those of "dog".
  for (const std::string expected : {"cat", "dog", "cat"}) {
    words.GenerateWordTask();
    EXPECT_EQ(words.GetRightWord(), expected);
    const std::set<std::string> allowed = expected == std::string("cat") ? std::set<std::string>{"cat", "cot", "cut"}
                                                                         : std::set<std::string>{"dog", "dig"};
    for (const std::string& w : Pitches(words, 20)) EXPECT_TRUE(allowed.count(w)) << w << " pitched for " << expected;
  }
}

TEST(BaseballTasksManagers, TheHostLoopPitchesZeroToThreeWrongAnswersBeforeEachRightOne) {
  engine::Random::Seed(5);
  OrbistoBaseballNumbersTasksManager m;
  m.CorrectAnswers = {"4"};
  m.IncorrectAnswer = {"1", "2"};
  ASSERT_TRUE(m.Init());
  m.GenerateWordTask();
  // Collects the different numbers of wrong balls seen before a right one. Pitches of 1, 2, 4, 4
  // would add 2 and then 0.
  std::set<int> runs;
  int wrong = 0;
  for (const std::string& w : Pitches(m, 200)) {
    if (w != "4") {
      ++wrong;
      continue;
    }
    // Reached only on a right ball, so `wrong` is the full length of the run that has just ended.
    EXPECT_LE(wrong, 3);
    runs.insert(wrong);
    wrong = 0;
  }
  // Equality also demands that each length from 0 to 3 turned up in the 200 runs, not just that
  // none was longer.
  EXPECT_EQ(runs, (std::set<int>{0, 1, 2, 3}));
}

TEST(BaseballTasksManagers, WithoutWrongAnswersForTheWordOnlyTheRightOneIsPitched) {
  engine::LogCapture log;
  // Three ways to have no wrong answers: a map without an entry for the word, a letter with the
  // field left unset, and a number with an empty list.
  OrbistoBaseballWordsTasksManager noKey;
  noKey.CorrectAnswers = {"sun"};
  noKey.IncorrectAnswer = {{"moon", {"mop"}}};
  OrbistoBaseballTasksManager noWrong;
  noWrong.CorrectAnswer = "k";
  noWrong.Rounds = 2;
  OrbistoBaseballNumbersTasksManager emptyValues;
  emptyValues.CorrectAnswers = {"9"};
  for (BaseballTasksManager* m : std::vector<BaseballTasksManager*>{&noKey, &noWrong, &emptyValues}) {
    ASSERT_TRUE(m->Init());
    m->GenerateWordTask();
    // Twelve right balls in a row, although up to three wrong ones may come before each when there
    // are some to choose from.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m->GetWord(), m->GetRightWord());
  }
}

TEST(BaseballTasksManagers, AnExerciseWithNothingToAskRefusesToStart) {
  engine::LogCapture log;
  OrbistoBaseballNumbersTasksManager numbers;
  EXPECT_FALSE(numbers.Init());
  // Init has failed, but the getter must still be callable and give an empty string instead of
  // reading the first element of an empty list.
  EXPECT_EQ(numbers.GetRightWord(), "") << "asking past an empty list reads nothing";
  OrbistoBaseballWordsTasksManager words;
  EXPECT_FALSE(words.Init());
  OrbistoBaseballTasksManager noLetter;
  // Rounds is valid here so that the missing letter is the one reason to refuse; the next manager
  // turns this round, with a letter but no rounds.
  noLetter.Rounds = 3;
  EXPECT_FALSE(noLetter.Init());
  OrbistoBaseballTasksManager noRounds;
  noRounds.CorrectAnswer = "a";
  EXPECT_FALSE(noRounds.Init());
  // At least one logged error for each of the four refusals; a manager may log more.
  EXPECT_GE(log.Errors().size(), 4u);
}

TEST(BaseballTasksManagers, TheExercisesKeepTheStarRowAndStoreNothing) {
  OrbistoBaseballTasksManager letters;
  OrbistoBaseballNumbersTasksManager numbers;
  OrbistoBaseballWordsTasksManager words;
  for (RewardablePageTasksManager* m : std::vector<RewardablePageTasksManager*>{&letters, &numbers, &words}) {
    EXPECT_TRUE(m->NeedShowProgressBar());
    EXPECT_TRUE(m->NeedTrackProgress());
    EXPECT_TRUE(m->CanShowAchievement());
    // The saved 3 is dropped and the count still reads 0, so an exercise cannot leave progress
    // behind for a later one.
    m->SavePassedLevelsCount(3);
    EXPECT_EQ(m->GetPassedLevelsCount(), 0);
  }
}

TEST(BaseballTasksManagers, TheManagersAreRegisteredByName) {
  // Has to run before Create, which looks the managers up by these names. The casts give null for
  // a null result as well as for another type, so one check covers both.
  RegisterBaseballTasksManagers();
  EXPECT_TRUE(std::dynamic_pointer_cast<BaseballTasksManager>(TasksManagerBase::Create("BaseballTasksManager")));
  EXPECT_TRUE(std::dynamic_pointer_cast<OrbistoBaseballTasksManager>(TasksManagerBase::Create("OrbistoBaseballTasksManager")));
  EXPECT_TRUE(std::dynamic_pointer_cast<OrbistoBaseballNumbersTasksManager>(
      TasksManagerBase::Create("OrbistoBaseballNumbersTasksManager")));
  EXPECT_TRUE(std::dynamic_pointer_cast<OrbistoBaseballWordsTasksManager>(
      TasksManagerBase::Create("OrbistoBaseballWordsTasksManager")));
}

}  // namespace
