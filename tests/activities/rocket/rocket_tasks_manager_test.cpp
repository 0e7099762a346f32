// The exercise variants of the rocket's tasks manager: the letters rounds repeat, tiles carry the
// other case, parts are labelled by the case of their letter, and the configured words make rounds
// of three or refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "activities/rocket/orbisto_rocket_tasks_manager.h"
#include "activities/rocket/rocket_part.h"
#include "activities/rocket/rocket_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_label.h"

namespace {

// Points the shared resources folder at the source tree's data for each test and clears it
// afterwards, so no path carries over into tests that run later in the same process.
class RocketTasksManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    // Building a std::string from a null pointer is undefined, so this check has to come before
    // the next line. A skip in SetUp also keeps the test body from running.
    if (!source) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
    RocketServices::ResourcesFolder = std::string(source) + "/assets/data";
  }
  void TearDown() override { RocketServices::ResourcesFolder.clear(); }
};

TEST_F(RocketTasksManagerTest, LettersRoundsRepeatAndPairTheTwoCases) {
  OrbistoRocketTasksManager manager;
  manager.RocketQuestionses = {RocketQuestions{{'A', 'b', 'c'}}, RocketQuestions{{'d', 'E', 'f'}}};
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(manager.RoundCount(), 2);
  std::vector<int> indexes;
  for (int i = 0; i < 5; ++i) {
    manager.NewRoundTask();
    indexes.push_back(manager.TasksIndex());
  }
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 1, 0})) << "the host's rounds wrap";
  // The fifth call wrapped back to index 0, so the answers come from {'A', 'b', 'c'} with each
  // case flipped: a, B, C.
  EXPECT_EQ(manager.GetAnswers(), (std::vector<std::string>{"a", "B", "C"}));
  EXPECT_TRUE(manager.MatchPrefixSuffix("a", "A"));
  EXPECT_FALSE(manager.MatchPrefixSuffix("a", "b"));
  EXPECT_FALSE(manager.CurrentModel().Id().empty()) << "the rocket models still come from the data";
}

TEST_F(RocketTasksManagerTest, ALetterDroppedOnItsPartShowsBothCases) {
  engine::Scene scene;
  engine::SceneObject* object = scene.CreateObject("Part");
  auto* part = object->AddComponent<RocketPart>();
  part->WordLabel = scene.CreateObject("Label", object)->AddComponent<engine::UiLabel>();
  OrbistoRocketTasksManager manager;
  for (const char* tile : {"b", "B"}) {
    // Solving overwrites Word with "Bb" and moves Status on, so both are put back before the
    // second tile is tried.
    part->Word = "b";
    part->Status = RocketPartStatus::ReadyToAttachPrefix;
    manager.RocketPartQuestionSolved(*part, tile);
    EXPECT_EQ(part->Word, "Bb") << tile;
    EXPECT_EQ(part->WordLabel->Text(), "Bb") << tile;
    EXPECT_EQ(part->Status, RocketPartStatus::HasCorrectLetter) << tile;
  }
}

TEST_F(RocketTasksManagerTest, LettersWithoutRoundsOrWithShortRoundsRefuse) {
  for (const auto& rounds : {std::vector<RocketQuestions>{}, std::vector<RocketQuestions>{RocketQuestions{{'a', 'b'}}}}) {
    OrbistoRocketTasksManager manager;
    manager.RocketQuestionses = rounds;
    // A fresh capture for each set of rounds means each refusal has to log its own message.
    engine::LogCapture log;
    EXPECT_FALSE(manager.Init());
    EXPECT_TRUE(log.Contains("OrbistoRocketTasksManager::Init"));
  }
}

TEST_F(RocketTasksManagerTest, WordsMakeRoundsOfThreeOrRefuse) {
  OrbistoRocketWordsTasksManager manager;
  manager.Words = {"star", "van", "not", "sled", "star", "van"};
  ASSERT_TRUE(manager.Init());
  // Six words make two rounds of three, and the repeated "star" and "van" still count.
  EXPECT_EQ(manager.RoundCount(), 2);
  manager.NewRoundTask();
  std::vector<std::string> answers = manager.GetAnswers();
  // The first round takes star, van and not. Sorting leaves the order of the answers open, so only
  // their content is checked.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"n", "st", "v"}));
  EXPECT_TRUE(manager.MatchPrefixSuffix("st", "ar"));

  // Two words cannot fill a round. The second list is long enough, and star and van were accepted
  // above, so there it is "zzz" that causes the refusal.
  for (const auto& words : {std::vector<std::string>{"star", "van"}, std::vector<std::string>{"star", "van", "zzz"}}) {
    OrbistoRocketWordsTasksManager refused;
    refused.Words = words;
    engine::LogCapture log;
    EXPECT_FALSE(refused.Init());
  }
}

}  // namespace
