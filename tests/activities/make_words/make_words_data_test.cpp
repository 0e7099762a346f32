// The make-words rounds, the host's task lists and the page's layout rules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "activities/make_words/cubes_manager.h"
#include "activities/make_words/make_words_data_manager.h"
#include "activities/make_words/make_words_page.h"
#include "activities/make_words/make_words_services.h"
#include "activities/make_words/make_words_tasks_manager.h"
#include "../rocket/rocket_fixture.h"

namespace {

// The rocket's stored options, handed to this activity as well.
struct StoredRounds : ::testing::Test {
  // A member of the fixture, so it is built before SetUp hands out its raw pointer and destroyed
  // only after TearDown has cleared it; the shared Options pointer never outlives what it points
  // to.
  rocket_test::StoredOptions stored;
  void SetUp() override { MakeWordsServices::Options = stored.options.get(); }
  void TearDown() override { MakeWordsServices::Options = nullptr; }
};

// Looks each word up in the task list by its text. A word with no task leaves found false; one
// with a task needs exactly one cube per letter, and the round may not hide more letters than the
// word has.
TEST(MakeWordsRounds, EveryWordOfEveryRoundHasItsCubes) {
  const auto& rounds = MakeWordsDataManager::Rounds();
  for (const auto& round : rounds) {
    // One pass through a round's words earns one reward, so the two counts must agree.
    EXPECT_EQ(round.Words.size(), round.PassedLevelsToRewards);
    for (const std::string& word : round.Words) {
      bool found = false;
      for (const MakeWordTask& task : ListWords::MakeWordTasks())
        if (task.Word == word) found = task.Cubes.size() == word.size() && round.UnknownLetters <= word.size();
      EXPECT_TRUE(found) << word;
    }
  }
}

TEST_F(StoredRounds, AStoredRoundOutsideTheRoundsStartsOverAtZeroAndIsStored) {
  // The valid rounds are 0 to 11: -1 and 12 sit just outside either end and fall back to 0, while
  // 5 and the last one, 11, are kept.
  struct Case {
    int stored, expected;
  } cases[] = {{-1, 0}, {12, 0}, {5, 5}, {11, 11}};
  for (const Case& c : cases) {
    stored.options->SetMakeWords_CurrentRound(c.stored);
    MakeWordsDataManager data(stored.options.get());
    data.Init();
    EXPECT_EQ(data.CurrentRoundIndex(), c.expected) << c.stored;
    // Init must write the corrected index back, not just use it in memory.
    EXPECT_EQ(stored.options->MakeWords_CurrentRound(), c.expected) << c.stored;
    ASSERT_NE(data.GetCurrentTaks(), nullptr) << c.stored;
  }
}

TEST_F(StoredRounds, TheLastRoundIsFollowedByTheFirstAndTheRoundIsStoredWhenItChanges) {
  stored.options->SetMakeWords_CurrentRound(11);
  MakeWordsDataManager data(stored.options.get());
  data.Init();
  EXPECT_EQ(data.GetUnknownLetters(), 4);
  // A set leaves the order of the words open and checks only which ones turn up.
  std::set<std::string> words;
  for (int i = 0; i < data.GetPassedLevelsForReward(); ++i) {
    words.insert(data.GetCurrentTaks()->Word);
    data.NextWordInRound();
  }
  EXPECT_EQ(words, (std::set<std::string>{"crib", "grin", "gift", "milk"}));
  EXPECT_EQ(data.CurrentWordIndexInRound(), 0) << "the word index wraps within the round";
  EXPECT_EQ(stored.options->MakeWords_CurrentRound(), 11) << "no store per word";
  data.NextRound();
  EXPECT_EQ(data.CurrentRoundIndex(), 0);
  EXPECT_EQ(stored.options->MakeWords_CurrentRound(), 0);
  EXPECT_EQ(data.GetPassedLevelsForReward(), 3);
  EXPECT_EQ(data.GetUnknownLetters(), 1);
}

TEST(MakeWordsHostTasks, UnknownWordsAreSkippedHiddenCountsHeldToTheWordAndNothingLeftRefuses) {
  // In the third case "cow" has no task and is dropped, "fan" keeps 0, and "hand" asks for 5
  // hidden letters but has four, so it is held to 4. In the fourth, -2 is raised to 0.
  struct Case {
    std::vector<MakeWordsTask> tasks;
    bool ready;
    std::vector<int> hidden;
  } cases[] = {
      {{}, false, {}},
      {{{"cow", 1}}, false, {}},
      {{{"cow", 1}, {"fan", 0}, {"hand", 5}}, true, {0, 4}},
      {{{"hat", -2}, {"dog", 2}}, true, {0, 2}},
  };
  for (const Case& c : cases) {
    OrbistoMakeWordsTasksManager manager;
    manager.Tasks = c.tasks;
    EXPECT_EQ(manager.Init(), c.ready);
    // Also covers the refused lists, which must end with no rounds at all.
    ASSERT_EQ(manager.RoundCount(), static_cast<int>(c.hidden.size()));
    for (size_t i = 0; i < c.hidden.size(); ++i) {
      ASSERT_NE(manager.GetCurrentTaks(), nullptr);
      EXPECT_EQ(manager.GetUnknownLetters(), c.hidden[i]);
      manager.NextWordInRound();
    }
    if (c.ready) {
      // In the third case Tasks started with "cow", so this holds only if Init removes unknown
      // words from Tasks itself.
      EXPECT_EQ(manager.GetCurrentTaks()->Word, manager.Tasks[0].Word) << "the list starts again";
    }
  }
}

TEST(MakeWordsLayout, CubesAreCentredInTheirContainer) {
  struct Case {
    float width;
    int count;
    std::vector<float> xs;
  } cases[] = {
      {660, 3, {154.5f, 330.0f, 505.5f}},
      {660, 4, {66.5f, 242.0f, 417.5f, 593.0f}},
      {117, 1, {58.5f}},
  };
  // Centres lie 175.5 apart and a cube is 117 wide. Three cubes span 2 * 175.5 + 117 = 468,
  // leaving 96 on each side of 660, so the first centre is 96 + 58.5 = 154.5.
  for (const Case& c : cases) {
    const std::vector<float> xs = CubesManager::CubeCentersX(c.width, c.count);
    ASSERT_EQ(xs.size(), c.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], c.xs[i]) << c.count << " cubes, cube " << i;
    const float left = xs.front() - 58.5f, right = c.width - (xs.back() + 58.5f);
    // The tolerance is needed for four cubes: they span 643.5, which would leave 8.25 a side, but
    // the expected centres leave 8 on the left and 8.5 on the right.
    EXPECT_NEAR(left, right, 1.0f) << "centred";
    EXPECT_GE(left, 0.0f) << "inside";
  }
}

TEST(MakeWordsLayout, TheContainerFitsEveryScreenShapeAndItsViewportFollows) {
  const glm::vec2 init(800, 480);
  struct Case {
    float aspect;
  } cases[] = {{4.0f / 3.0f}, {16.0f / 10.0f}, {16.0f / 9.0f}, {19.5f / 9.0f}};
  for (const Case& c : cases) {
    // The height stays at 1080 and only the width varies. At 4:3 the width is 1440, the scale 0.85
    // * 1440 / 800 = 1.53, and the container about 1010 by 275, under the height limit of 367.
    const glm::vec2 screen(1080.0f * c.aspect, 1080.0f);
    const float scale = MakeWordsPage::ContainerScale(screen, init, 0.85f);
    const glm::vec2 container(660.0f * scale, 180.0f * scale);
    EXPECT_LE(container.x, screen.x) << c.aspect << ": four cubes fit across";
    EXPECT_LE(container.y, screen.y * 0.34f) << c.aspect << ": the sheet keeps the rest";
    // The viewport is in fractions of the screen (x, y, width, height), so the checks multiply by
    // the screen size to get back to the container's pixels.
    const glm::vec4 vp = MakeWordsPage::CubeViewport(container, screen);
    EXPECT_NEAR(vp.x + vp.z * 0.5f, 0.5f, 1e-5f) << "centred";
    EXPECT_FLOAT_EQ(vp.y, MakeWordsPage::ViewportBottom);
    EXPECT_NEAR(vp.z * screen.x, container.x, 1e-2f);
    EXPECT_NEAR(vp.w * screen.y, container.y, 1e-2f);
  }
  // Wider than 5:3 the height decides, narrower the width.
  EXPECT_FLOAT_EQ(MakeWordsPage::ContainerScale({2106, 1080}, init, 1.2f), 1.2f * 1080.0f / 480.0f);
  // The smaller ratio wins: 1440 / 800 = 1.8 against 1080 / 480 = 2.25, giving 1.2 * 1.8 = 2.16.
  EXPECT_FLOAT_EQ(MakeWordsPage::ContainerScale({1440, 1080}, init, 1.2f), 1.2f * 1440.0f / 800.0f);
}

}  // namespace
