// What decides a visit's mode and words: the stored level count, the stored word index, and the
// word lists of both tasks managers (the curriculum's and a host's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/learn_to_blend/learn_to_blend_tasks_manager.h"
#include "activities/learn_to_blend/mode.h"
#include "engine/log.h"

namespace {

// The mode is the count's remainder by three, so 7 gives 7 % 3 = 1, Sneakers. In C++ -5 % 3 is -2,
// which is why a negative count must be turned into 0 before the remainder is taken.
TEST(LearnToBlendMode, TheStoredCountGivesTheMode) {
  struct Case {
    int storedCount;
    ModeType mode;
  };
  const Case cases[] = {
      {0, ModeType::Cane},     {1, ModeType::Sneakers}, {2, ModeType::Skateboard}, {3, ModeType::Cane},
      {4, ModeType::Sneakers}, {5, ModeType::Skateboard}, {6, ModeType::Cane},     {7, ModeType::Sneakers},
      // A negative count (a damaged store) counts as 0, never a negative index.
      {-1, ModeType::Cane},    {-5, ModeType::Cane},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Mode::ForPassedLevels(c.storedCount), c.mode) << "count " << c.storedCount;
}

TEST(LearnToBlendMode, ModesFollowOneAnotherAndCycle) {
  // Mode::Modes is static and outlives a test, so the list is emptied before it is filled here and
  // emptied again at the end. A leftover entry would change which mode follows which.
  Mode::Modes.clear();
  for (ModeType t : {ModeType::Cane, ModeType::Sneakers, ModeType::Skateboard}) {
    Mode m;
    m.Type = t;
    Mode::Modes.push_back(m);
  }
  Mode::SetCurrentModeType(ModeType::Sneakers);
  ASSERT_NE(Mode::CurrentMode(), nullptr);
  EXPECT_EQ(Mode::CurrentMode()->Type, ModeType::Sneakers);
  EXPECT_EQ(Mode::NextMode(true)->Type, ModeType::Skateboard);
  Mode::SetCurrentModeType(ModeType::Skateboard);
  EXPECT_EQ(Mode::NextMode(true)->Type, ModeType::Cane);
  // The argument decides what happens after the last mode: true wraps round to the first one,
  // false gives null, so a caller passing false must check the result.
  EXPECT_EQ(Mode::NextMode(false), nullptr);
  Mode::Modes.clear();
  // Setting the type succeeds without any modes. CurrentMode looks the type up in the list, so an
  // empty list gives null even though Cane is set.
  Mode::SetCurrentModeType(ModeType::Cane);
  EXPECT_EQ(Mode::CurrentMode(), nullptr) << "no modes built";
}

TEST(LearnToBlendWords, TheStoredWordIndexGivesTheWordAndTheNext) {
  engine::LogCapture logs;
  LearnToBlendTasksManager manager;
  ASSERT_TRUE(manager.Init());
  ASSERT_EQ(manager.GetWordsCount(), 42);
  struct Case {
    int stored;
    std::string word;
    int next;
    bool resetsTryReading;
  };
  // An index outside 0 to 41 goes back to 0 and is not wrapped by remainder: 100 gives "ant",
  // while 100 % 42 = 16 would land in the middle of the list.
  const Case cases[] = {
      {0, "ant", 1, false},
      {41, "web", 0, true},   // the last word: the list starts again, and so does Try reading's
      {42, "ant", 1, false},  // past the end (an older or other list sharing the option)
      {100, "ant", 1, false},
      {-5, "ant", 1, false},
  };
  // The order matters: the stored value is first brought into range, and the result is then used
  // both to fetch the word and to step to the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    const int index = LearnToBlendTasksManager::WordIndexInRange(c.stored, manager.GetWordsCount());
    EXPECT_EQ(manager.GetWord(index), c.word);
    // Starts false so that a true can come only from NextWordIndex, which reports here that the
    // step went from the last word back to the first.
    bool wrapped = false;
    EXPECT_EQ(LearnToBlendTasksManager::NextWordIndex(index, manager.GetWordsCount(), &wrapped), c.next);
    EXPECT_EQ(wrapped, c.resetsTryReading);
  }
  // Walking the list from anywhere never leaves it.
  int index = 40;
  // From 40, a hundred steps pass the end three times (140 / 42 is 3, remainder 14). The null
  // pointer shows that a caller may leave out the wrapped flag.
  for (int i = 0; i < 100; ++i) {
    index = LearnToBlendTasksManager::NextWordIndex(index, manager.GetWordsCount(), nullptr);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, manager.GetWordsCount());
  }
  EXPECT_TRUE(logs.Errors().empty());
}

TEST(LearnToBlendWords, HostListsGiveTheirThreeLetterWordsOrRefuse) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> usable;  // empty: the activity is refused
    int skippedLines;
  };
  // A word is kept when it is exactly three small letters from a to z. "c t" has the right length
  // but holds a space, and "Cat" is dropped, not converted to small letters.
  const Case cases[] = {
      {{}, {}, 0},
      {{"cat"}, {"cat"}, 0},
      {{"cats", "dog"}, {"dog"}, 1},
      {{"Cat"}, {}, 1},
      {{"c t", "ca", "", "cät", "sun"}, {"sun"}, 4},
  };
  for (const Case& c : cases) {
    std::string list;
    for (const auto& w : c.words) list += "'" + w + "' ";
    SCOPED_TRACE("host list " + list);
    engine::LogCapture logs;
    OrbistoLearnToBlendTasksManager manager;
    manager.Words = c.words;
    // Init fails when no word survives, whether the list was empty from the start or lost all its
    // words to the filter. The rounds then come to 0.
    EXPECT_EQ(manager.Init(), !c.usable.empty());
    EXPECT_EQ(manager.UsableWords(), c.usable);
    EXPECT_EQ(manager.RoundCount(), 3 * static_cast<int>(c.usable.size())) << "three crossings per word";
    // One message is logged for each dropped word. These messages are not errors: the list with
    // "sun" drops four words and still expects no error at all.
    EXPECT_EQ(logs.Count("left out"), static_cast<size_t>(c.skippedLines));
    EXPECT_EQ(logs.Errors().size(), c.usable.empty() ? 1u : 0u) << "a refusal is an error";
    if (!c.usable.empty()) {
      // A round index beyond the list wraps by remainder. With one usable word, index 5 gives 5 %
      // 1 = 0, that same word.
      EXPECT_EQ(manager.GetWord(5), c.usable[5 % c.usable.size()]);
    }
  }
}

TEST(LearnToBlendWords, TheDefaultManagerCountsTwoWordsOfThreeCrossingsAndHostsStoreNothing) {
  LearnToBlendTasksManager game;
  // Read without calling Init: two words of three crossings make 6, however long the curriculum's
  // list is.
  EXPECT_EQ(game.RoundCount(), 6);
  OrbistoLearnToBlendTasksManager host;
  host.Words = {"cat", "dog"};
  ASSERT_TRUE(host.Init());
  EXPECT_EQ(host.RoundCount(), 6);
  // The host's manager drops the saved count, so reading it back gives 0 and not 4.
  host.SavePassedLevelsCount(4);
  EXPECT_EQ(host.GetPassedLevelsCount(), 0);
  EXPECT_FALSE(host.NeedShowProgressBar());
  EXPECT_TRUE(host.NeedTrackProgress());
  EXPECT_TRUE(host.CanShowAchievement());
}

}  // namespace
