// Which animal comes at each word index, which four share the corners, and what a host's answers
// may be; the level count kept on arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "activities/try_reading/orbisto_try_reading_tasks_manager.h"
#include "activities/try_reading/try_reading_page.h"
#include "activities/try_reading/try_reading_tasks_manager.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// Not alphabetical: elk follows hen. Comparing passes as sets of animals therefore means sorting
// this list too.
const std::vector<std::string> ListOrder{"ant", "bat", "cat", "dog", "fox", "hen", "elk", "pig", "ram", "rat", "yak"};

std::vector<std::string> ReadingNames(const std::vector<SkateAnimal>& animals) {
  std::vector<std::string> out;
  for (const SkateAnimal& a : animals) out.push_back(a.Name());
  return out;
}

// The animals of indices [from, to) asked one after the other, as the page asks on its way.
std::vector<std::string> Walk(TryReadingTasksManager& manager, int from, int to) {
  // Asks in rising order because the manager reshuffles its list when the index reaches a new
  // pass.
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back(manager.GetAnimal(i)->Name());
  return out;
}

// Works on its own copy, so the caller's pass keeps its order for the later comparisons.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(TryReadingAnimalOrder, FirstPassInListOrderThenEachPassOfElevenANewShuffle) {
  // A fixed seed makes the shuffles repeatable; otherwise the inequality checks below could fail
  // by chance.
  engine::Random::Seed(3);
  TryReadingTasksManager manager;
  ASSERT_TRUE(manager.Init(0));
  EXPECT_EQ(Walk(manager, 0, 11), ListOrder);
  const auto second = Walk(manager, 11, 22);
  const auto third = Walk(manager, 22, 33);
  EXPECT_EQ(Sorted(second), Sorted(ListOrder)) << "every animal once in the second pass";
  EXPECT_EQ(Sorted(third), Sorted(ListOrder));
  EXPECT_NE(second, ListOrder);
  EXPECT_NE(third, second) << "index 22 shuffles again";
}

TEST(TryReadingAnimalOrder, ByIndex) {
  struct Case {
    int index;
    const char* animal;
  };
  // In C++ -3 % 11 is -3, so a bare remainder would point before the list; INT_MIN also rules out
  // simply negating the index.
  for (const Case& c : {Case{0, "ant"}, Case{1, "bat"}, Case{10, "yak"}, Case{-3, "ant"}, Case{INT_MIN, "ant"}}) {
    // A new manager for each case, so no case inherits another's list or position.
    TryReadingTasksManager manager;
    ASSERT_TRUE(manager.Init(c.index));
    EXPECT_EQ(manager.GetAnimal(c.index)->Name(), c.animal) << "index " << c.index;
  }
}

TEST(TryReadingAnimalOrder, AStoredIndexPastTheFirstPassStartsFromAShuffle) {
  engine::Random::Seed(5);
  TryReadingTasksManager manager;
  ASSERT_TRUE(manager.Init(15));
  // GetAnimal has not been called yet, so the shuffle must come from Init itself.
  EXPECT_NE(ReadingNames(manager.TasksAnimals), ListOrder);
  // 15 is inside the pass that began at 11: no new shuffle, and the rest of the pass follows it.
  const std::vector<std::string> pass = ReadingNames(manager.TasksAnimals);
  // The pass covers indices 11 to 21, so index 15 is its entry 15 - 11 = 4 and seven animals
  // remain.
  EXPECT_EQ(Walk(manager, 15, 22), std::vector<std::string>(pass.begin() + 4, pass.end()));
}

TEST(TryReadingAnimalOrder, TheLargestIndexWrapsToZero) {
  EXPECT_EQ(TryReadingTasksManager::NextWordIndex(0), 1);
  EXPECT_EQ(TryReadingTasksManager::NextWordIndex(21), 22);
  // The step that would reach INT_MAX gives 0 instead, and a negative index also restarts at 0
  // rather than moving up by one.
  EXPECT_EQ(TryReadingTasksManager::NextWordIndex(INT_MAX - 1), 0);
  EXPECT_EQ(TryReadingTasksManager::NextWordIndex(-5), 0);
}

// Four different animals, the right one among them.
void ExpectFourAnswers(const std::vector<SkateAnimal>& answers, const std::string& right) {
  const auto names = ReadingNames(answers);
  EXPECT_EQ(names.size(), 4u);
  // The set drops repeats, so equal sizes mean that all the names differ.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no animal twice";
  EXPECT_NE(std::find(names.begin(), names.end(), right), names.end()) << right << " is among the corners";
}

TEST(TryReadingAnswers, EveryAnimalGetsFourDifferentAnswersDrawnAnewEachStep) {
  engine::Random::Seed(11);
  TryReadingTasksManager manager;
  ASSERT_TRUE(manager.Init(0));
  for (int i = 0; i < 11; ++i) {
    // Copied out of the manager, so the twenty draws below all compare against the same animal.
    const SkateAnimal animal = *manager.GetAnimal(i);
    std::set<std::vector<std::string>> draws;
    for (int step = 0; step < 20; ++step) {
      const auto answers = manager.GetCurrentAnimals(animal);
      ExpectFourAnswers(answers, animal.Name());
      // The key is the ordered list of names, so the same four animals in other corners count as a
      // different draw.
      draws.insert(ReadingNames(answers));
    }
    EXPECT_GT(draws.size(), 1u) << animal.Name() << ": the corners change from step to step";
  }
}

TEST(TryReadingAnswers, HostSettings) {
  struct Case {
    const char* what;
    std::string correct;
    std::vector<std::string> incorrect;
    bool plays;
    std::vector<std::string> distractors;  // what is kept, in list order
  };
  // A playable exercise needs three valid distractors beside the right animal to fill four
  // corners. With "cow" among four, one is dropped and three remain, so it plays; with a repeated
  // "ant", only two remain and it is refused.
  const std::vector<Case> cases{
      {"the defaults", "pig", {"ant", "bat", "cat"}, true, {"ant", "bat", "cat"}},
      {"given out of list order", "pig", {"cat", "ant", "bat"}, true, {"ant", "bat", "cat"}},
      {"one unknown among four", "pig", {"ant", "cow", "bat", "cat"}, true, {"ant", "bat", "cat"}},
      {"an unknown animal to find", "cow", {"ant", "bat", "cat"}, false, {}},
      {"one distractor", "pig", {"ant"}, false, {"ant"}},
      {"the right animal among them", "pig", {"pig", "ant", "bat"}, false, {"ant", "bat"}},
      {"a repeat", "pig", {"ant", "ant", "bat"}, false, {"ant", "bat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture logs;
    OrbistoTryReadingTasksManager manager;
    // Both settings go in before Init, which filters them and decides whether the exercise can be
    // played.
    manager.CorrectAnswer = c.correct;
    manager.IncorrectAnswers = c.incorrect;
    const bool plays = manager.Init(0);
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(ReadingNames(manager.TasksAnimals), c.distractors);
    // One log line is expected per dropped distractor: four given and three kept makes one. An
    // unknown right animal leaves the list empty without that accounting, so it is left out.
    if (c.correct != "cow") {
      EXPECT_EQ(logs.Count("dropped the distractor"), c.incorrect.size() - c.distractors.size());
    }
    // A refused manager is not asked for animals; the checks below hold only after a successful
    // Init.
    if (!plays) {
      EXPECT_FALSE(logs.Errors().empty()) << "a refusal says why";
      continue;
    }
    // The host's animal must come back at every index, including 30, which lies beyond two passes
    // of eleven.
    for (int index : {0, 7, 30}) {
      const auto animal = manager.GetAnimal(index);
      // Stops the test here, since the next lines dereference the result.
      ASSERT_TRUE(animal);
      EXPECT_EQ(animal->Name(), c.correct);
      ExpectFourAnswers(manager.GetCurrentAnimals(*animal), c.correct);
    }
  }
}

TEST(TryReadingAnswers, TheHostExerciseIsOneAnimalNotStored) {
  OrbistoTryReadingTasksManager manager;
  // Init is not called: these answers must not depend on it.
  EXPECT_EQ(manager.RoundCount(), 1);
  EXPECT_EQ(manager.GetPassedLevelsCount(), 0);
  EXPECT_TRUE(manager.NeedTrackProgress());
  EXPECT_FALSE(manager.NeedShowProgressBar());
  TryReadingTasksManager game;
  EXPECT_EQ(game.RoundCount(), 4);
}

TEST(TryReadingArrival, AHalfFinishedAnimalIsDropped) {
  // An animal is worth two levels, so an odd count falls back to the even one below: 3 becomes 2.
  // A finished cycle of 4 stays 4 in this function; starting it again happens elsewhere on
  // arrival.
  const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}};
  for (auto [stored, kept] : cases) EXPECT_EQ(TryReadingPage::PassedLevelsOnArrival(stored), kept) << stored;
}

TEST(TryReadingNameLayout, TilesSideBySideCentredWithNoGaps) {
  struct Case {
    const char* name;
    std::vector<int> widths;
  };
  // "ram" and "web" as tiles drawn half as wide again for m and w would be.
  for (const Case& c : {Case{"ant", {220, 220, 220}}, Case{"yak", {220, 220, 220}}, Case{"ram", {220, 220, 330}},
                        Case{"web", {330, 220, 220}}, Case{"a", {200}}}) {
    SCOPED_TRACE(c.name);
    // For "ram" the total is 770, so the row runs from -385 to 385 and the centres are -275, -55
    // and 220. The wide last tile shifts the others left, so the middle letter is not at 0.
    const std::vector<float> centres = HeadsLayout::LetterCentres(c.widths);
    // Must hold before going on, because the checks below index both lists together.
    ASSERT_EQ(centres.size(), c.widths.size());
    float total = 0;
    for (int w : c.widths) total += static_cast<float>(w);
    EXPECT_FLOAT_EQ(centres.front() - c.widths.front() / 2.0f, -total / 2.0f) << "left edge";
    EXPECT_FLOAT_EQ(centres.back() + c.widths.back() / 2.0f, total / 2.0f) << "right edge";
    // Each tile's left edge must meet the right edge of the one before. A single tile skips this
    // loop and is covered by the two edge checks.
    for (size_t i = 1; i < centres.size(); ++i)
      EXPECT_FLOAT_EQ(centres[i] - c.widths[i] / 2.0f, centres[i - 1] + c.widths[i - 1] / 2.0f) << "tile " << i;
  }
  // Exact comparison works because these widths and their halves are whole numbers, which float
  // holds exactly.
  EXPECT_EQ(HeadsLayout::LetterCentres({220, 220, 220}), (std::vector<float>{-220.0f, 0.0f, 220.0f}));
}

}  // namespace
