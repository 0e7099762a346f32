/*
 * Checks how the rocket activity's data is loaded, refused and handed out round by round. Helpers
 * build the JSON model file as text and pass it in through a loader function, so most tests touch
 * no disk. The constructor takes optional rounds and a loader, and any fault in either input
 * leaves the manager invalid and without models or pairs. On a valid manager, NewRoundTask draws
 * the pairs for a round and NextRocket moves on to a model; the two advance separately, and
 * CurrentModel has nothing to give until NextRocket has run.
 */
#include "activities/rocket/rocket_data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "rocket_fixture.h"

namespace {

using TaskList = RocketDataManager::TaskList;

// A well-formed model: the base first, then parts of the given heights (120 wide), at 100, 200, 300.
std::string Model(const std::string& id, std::vector<int> heights = {120, 80, 100}) {
  // The base alone has the label position 0.5 while the parts have 0.25, which lets a test find
  // the base's entry by searching for that value.
  std::string pieces = R"({ "image": "base", "size": [200, 150], "labelRelativePosition": 0.5 })";
  for (size_t i = 0; i < heights.size(); ++i) {
    // For i = 1 with the default heights this adds "part2" with size [120, 80] at 200. The fault
    // cases search for these fragments literally, so a change in spacing or key order here breaks
    // them.
    pieces += R"(, { "image": "part)" + std::to_string(i + 1) + R"(", "size": [120, )" + std::to_string(heights[i]) +
              R"(], "positionYInRocket": )" + std::to_string(100 * (i + 1)) + R"(, "labelRelativePosition": 0.25 })";
  }
  return R"({ "id": ")" + id + R"(", "ignitionRelativePositionYInBase": 0.125, "pieces": [ )" + pieces + " ] }";
}

// The ids are the indexes as text, "0" up to count - 1, so an id tells a model's place in the
// file.
std::string Models(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i ? ", " : "") + Model(std::to_string(i));
  return text + "]";
}

// The lambda holds its own copy of the text, so it may outlive the argument. It answers only to
// RocketDataFilename; a manager asking for another name gets nothing and becomes invalid.
RocketServices::TextLoader Text(std::string text) {
  return [text](const std::string& name) -> std::optional<std::string> {
    if (name != RocketDataManager::RocketDataFilename) return std::nullopt;
    return text;
  };
}

// Despite the type's name, a pair is written prefix first: {"c", "at"} gives "cat".
std::string Word(const SuffixPrefixPair& pair) { return pair.Prefix() + pair.Suffix(); }

std::vector<std::string> Words(const std::vector<SuffixPrefixPair>& pairs) {
  std::vector<std::string> out;
  for (const auto& pair : pairs) out.push_back(Word(pair));
  return out;
}

TEST(RocketDataFileTest, ReadsModelsWithTheBaseFirstAndStagesInFileOrder) {
  RocketDataManager data(std::nullopt, Text("[" + Model("3") + ", " + Model("4", {90, 91, 92}) + "]"));
  ASSERT_TRUE(data.IsValid());
  ASSERT_EQ(data.RocketShipsCount(), 2);

  const RocketModel& model = data.RocketShips()[0];
  EXPECT_EQ(model.Id(), "3");
  EXPECT_FLOAT_EQ(model.IgnitionPositionY(), 0.125f);
  EXPECT_EQ(model.Base().ImageName(), "base");
  EXPECT_EQ(model.Base().Size(), glm::vec2(200, 150));
  EXPECT_EQ(model.Base().SequenceId(), 0);
  EXPECT_EQ(model.Base().PositionInRocket(), 0.0f);
  ASSERT_EQ(model.PiecesWithoutBase().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const RocketPartModel& part = model.PiecesWithoutBase()[static_cast<size_t>(i)];
    // Numbering starts again at 0 after the base, so the base and the first stage share the
    // sequence id 0. An id alone does not tell them apart.
    EXPECT_EQ(part.SequenceId(), i);
    EXPECT_EQ(part.ImageName(), "part" + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(part.PositionInRocket(), 100.0f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(part.LabelRelativePosition(), 0.25f);
  }
  EXPECT_EQ(model.PiecesWithoutBase()[0].Size(), glm::vec2(120, 120));
  EXPECT_EQ(data.RocketShips()[1].Id(), "4");
}

TEST(RocketDataFileTest, TheBasesOwnOffsetIsIgnored) {
  std::string text = Model("1");
  // A replace of length 0 only inserts, so the base gains an offset of 55 and keeps its other
  // fields.
  text.replace(text.find(R"("labelRelativePosition": 0.5)"), 0, R"("positionYInRocket": 55, )");
  RocketDataManager data(std::nullopt, Text("[" + text + "]"));
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.RocketShips()[0].Base().PositionInRocket(), 0.0f);
}

TEST(RocketModelTest, SortsStagesByPictureHeightLowestFirstWithoutTouchingTheModel) {
  RocketModel model("1", 0.1f);
  model.AddBase("base", {200, 150}, 0.5f);
  model.AddPartInfo(0, "a", {100, 120}, 100, 0.5f);
  model.AddPartInfo(1, "b", {100, 80}, 200, 0.5f);
  model.AddPartInfo(2, "c", {100, 100}, 300, 0.5f);

  std::vector<std::string> sorted;
  for (const auto& piece : model.GetSortedByHeightPieces()) sorted.push_back(piece.ImageName());
  // The heights are 120, 80 and 100 for a, b and c, so the order is b, c, a. The check after it
  // makes sure that the sort worked on a copy, as the model's own order is the file order.
  EXPECT_EQ(sorted, (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(model.PiecesWithoutBase()[0].ImageName(), "a");
}

// Each case is a whole data file that must be refused, and a fragment of the line that says why.
struct FileFault {
  // Used as the suffix of the test's name, so it must be unique in the suite and made of letters,
  // digits or underscores.
  const char* name;
  std::string text;
  const char* logged;
};

// Changes only the first match. A fragment that is not found is reported, because otherwise the
// case would go on with an unchanged, valid file and fail for a misleading reason.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

class RocketDataFileFaultTest : public ::testing::TestWithParam<FileFault> {};

TEST_P(RocketDataFileFaultTest, IsLoggedAndTheActivityRefuses) {
  // The capture must come before the manager, as loading and its messages happen in the
  // constructor.
  engine::LogCapture log;
  RocketDataManager data(std::nullopt, Text(GetParam().text));
  EXPECT_FALSE(data.IsValid());
  EXPECT_TRUE(log.Contains(GetParam().logged)) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains("the rocket activity cannot start"));
  // This also holds when only a later model is faulty: the good models read before it are dropped
  // as well.
  EXPECT_EQ(data.RocketShipsCount(), 0);

  // A refused manager stays inert: no round, no model, no crash.
  data.NewRoundTask();
  data.NextRocket();
  EXPECT_TRUE(data.SuffixPrefixPairs().empty());
  EXPECT_EQ(data.CurrentModel().Id(), "");
}

// Most cases make a small change to this valid model, so that one rule at a time is broken.
const std::string kOne = Model("1");
// The paths in the messages count from 0 and include the base: "/0/pieces/2" is the first model's
// "part2", whose size is [120, 80] in the default model. In the last case [120, 100] belongs to
// "part3" of the second model, hence "/1/pieces/3/size".
INSTANTIATE_TEST_SUITE_P(
    Faults, RocketDataFileFaultTest,
    ::testing::Values(
        FileFault{"Malformed", "[" + kOne, "not valid JSON"},
        FileFault{"NotAnArray", kOne, "expected an array of rocket models, got object"},
        FileFault{"NoModels", "[]", "there are no rocket models"},
        FileFault{"ModelNotAnObject", "[" + kOne + ", 7]", "/1: expected an object"},
        FileFault{"BaseNotFirst",
                  "[" + Replace(Replace(kOne, R"("image": "base")", R"("image": "partX")"), R"("image": "part2")",
                                R"("image": "base")") + "]",
                  "/0/pieces/2: the base must be the first piece"},
        FileFault{"NoBase", "[" + Replace(kOne, R"("image": "base")", R"("image": "part0")") + "]",
                  "there is no \"base\" piece"},
        FileFault{"ShortSize", "[" + Replace(kOne, "[120, 80]", "[120]") + "]",
                  "/0/pieces/2/size: expected an array of two numbers (width, height), got an array of 1 values"},
        FileFault{"SizeNotNumbers", "[" + Replace(kOne, "[120, 80]", R"(["120", 80])") + "]",
                  "/0/pieces/2/size: expected an array of two numbers"},
        FileFault{"ZeroHeight", "[" + Replace(kOne, "[120, 80]", "[120, 0]") + "]", "must be above zero"},
        FileFault{"TwoParts", "[" + Model("1", {120, 80}) + "]", "3 parts besides its base, this one 2"},
        FileFault{"FourParts", "[" + Model("1", {120, 80, 90, 95}) + "]", "this one 4"},
        FileFault{"NoId", "[" + Replace(kOne, R"("id": "1", )", "") + "]", "/0: missing \"id\""},
        FileFault{"NumericId", "[" + Replace(kOne, R"("id": "1")", R"("id": 1)") + "]",
                  "/0/id: expected a non-empty string, got int"},
        FileFault{"NoPieces", R"([{ "id": "1", "ignitionRelativePositionYInBase": 0.1 }])", "/0: missing \"pieces\""},
        FileFault{"PartWithoutPlace", "[" + Replace(kOne, R"("positionYInRocket": 200, )", "") + "]",
                  "/0/pieces/2: missing \"positionYInRocket\""},
        // A later faulty model refuses the whole file, not only itself.
        FileFault{"SecondModelFaulty", "[" + kOne + ", " + Replace(Model("2"), "[120, 100]", "[]") + "]",
                  "/1/pieces/3/size"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RocketDataFileTest, AMissingFileIsLoggedAndRefused) {
  engine::LogCapture log;
  // The loader reports an unreadable file by returning no value, which is different from returning
  // text that fails to parse.
  RocketDataManager data(std::nullopt, [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  EXPECT_FALSE(data.IsValid());
  EXPECT_TRUE(log.Contains("the data file \"Rockets\" cannot be read"));
}

TEST(RocketDataFileTest, TheDefaultLoaderReadsRocketsJsonFromTheResourcesFolder) {
  rocket_test::StoredOptions folder;  // only for its fresh folder
  // The folder is a static setting shared by all managers, so what is set here stays in force
  // until it is cleared below.
  RocketServices::ResourcesFolder = folder.Folder().string();
  {
    // The folder has no data file yet, so this manager shows that the default loader treats an
    // absent file as a fault.
    RocketDataManager missing;
    EXPECT_FALSE(missing.IsValid());
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the next manager reads it.
  std::ofstream(folder.Folder() / "Rockets.json") << Models(2);
  RocketDataManager data;
  // Cleared before the first ASSERT, since a failing ASSERT leaves the test at once and the
  // setting would carry over into later tests. Clearing it here also requires the manager to have
  // finished reading during construction.
  RocketServices::ResourcesFolder.clear();
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.RocketShipsCount(), 2);
  // With no rounds given, the manager falls back on the built-in list.
  EXPECT_EQ(data.TasksCount(), static_cast<int>(ListWords::RocketTaskList().size()));
}

struct RoundFault {
  const char* name;
  TaskList rounds;
  const char* logged;
};

class RocketRoundFaultTest : public ::testing::TestWithParam<RoundFault> {};

TEST_P(RocketRoundFaultTest, IsLoggedAndTheActivityRefuses) {
  engine::LogCapture log;
  // The model file is valid here, so a refusal can only come from the rounds.
  RocketDataManager data(GetParam().rounds, Text(Models(1)));
  EXPECT_FALSE(data.IsValid());
  EXPECT_TRUE(log.Contains(GetParam().logged)) << ::testing::PrintToString(log.Lines());
  data.NewRoundTask();
  EXPECT_TRUE(data.SuffixPrefixPairs().empty());
}

// An empty list still counts as given rounds, so it is refused and not replaced by the built-in
// list. Rounds are numbered from 0 in the message, so "round 1" is the second one. The last case
// has three pairs, so it passes the count and fails on the missing part.
INSTANTIATE_TEST_SUITE_P(
    Faults, RocketRoundFaultTest,
    ::testing::Values(
        RoundFault{"NoRounds", {}, "there are no rounds"},
        RoundFault{"TwoPairs",
                   {{{"c", "at"}, {"d", "og"}, {"p", "ig"}}, {{"s", "ad"}, {"st", "ar"}}},
                   "round 1 has 2 pairs; a round needs at least 3"},
        RoundFault{"EmptyPrefix", {{{"c", "at"}, {"", "og"}, {"p", "ig"}}}, "both parts must be given"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class RocketRoundsTest : public ::testing::Test {
 protected:
  // A fixed seed makes the draws and shuffles the same on every run, so a failure can be repeated.
  void SetUp() override { engine::Random::Seed(7); }
};

TEST_F(RocketRoundsTest, RoundsRepeatInOrderAndEachDrawsThreeDistinctPairsOfItsFour) {
  RocketDataManager data(std::nullopt, Text(Models(1)));
  ASSERT_TRUE(data.IsValid());
  const TaskList& rounds = ListWords::RocketTaskList();
  ASSERT_EQ(rounds.size(), 6u);
  // Thirteen calls go through the six rounds twice and then start a third pass, so the wrap from
  // the last round to the first is met two times.
  for (int call = 0; call < 13; ++call) {
    data.NewRoundTask();
    const int expected = call % 6;  // the seventh call starts again at round 0
    ASSERT_EQ(data.TaskIndex(), expected);
    const std::vector<std::string> drawn = Words(data.SuffixPrefixPairs());
    ASSERT_EQ(drawn.size(), 3u);
    const std::vector<std::string> round = Words(rounds[static_cast<size_t>(expected)]);
    for (const auto& word : drawn) EXPECT_NE(std::find(round.begin(), round.end(), word), round.end()) << word;
    // A set drops repeats, so a size of 3 means that no pair was drawn twice.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u);
  }
}

TEST_F(RocketRoundsTest, EveryPairOfARoundIsSometimesLeftOut) {
  const TaskList rounds = {{{"c", "at"}, {"d", "og"}, {"p", "ig"}, {"h", "en"}}};
  RocketDataManager data(rounds, Text(Models(1)));
  std::set<std::string> leftOut;
  // With an even draw, a given pair stays in all 60 rounds with a chance of 0.75 to the power 60,
  // about 3 in 100 million, so a missing word points to a biased draw.
  for (int i = 0; i < 60; ++i) {
    data.NewRoundTask();
    std::vector<std::string> all = Words(rounds[0]);
    // Taking the three drawn words out of the four leaves the one that was skipped.
    for (const auto& word : Words(data.SuffixPrefixPairs())) std::erase(all, word);
    ASSERT_EQ(all.size(), 1u);
    leftOut.insert(all[0]);
  }
  EXPECT_EQ(leftOut.size(), 4u);
}

TEST_F(RocketRoundsTest, ModelsAreUsedInFileOrderAndRepeat) {
  RocketDataManager data(std::nullopt, Text(Models(5)));
  std::vector<std::string> ids;
  for (int round = 0; round < 7; ++round) {
    data.NewRoundTask();
    // The first call selects model 0, and after the fifth model the next call returns to it, so
    // seven rounds end on "1".
    data.NextRocket();
    ids.push_back(data.CurrentModel().Id());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "1", "2", "3", "4", "0", "1"}));
}

TEST_F(RocketRoundsTest, CurrentModelBeforeTheFirstRocketIsLoggedAndEmpty) {
  RocketDataManager data(std::nullopt, Text(Models(2)));
  // The manager is valid and already loaded, so the message captured here comes from CurrentModel
  // itself.
  engine::LogCapture log;
  EXPECT_EQ(data.CurrentModel().Id(), "");
  EXPECT_TRUE(log.Contains("no model chosen yet"));
}

TEST_F(RocketRoundsTest, PartsFollowPairOrderAndTheShufflesAreIndependent) {
  // The round has exactly three pairs, so each draw holds all of them and the sorted parts further
  // down are known in advance; only their order varies.
  const TaskList rounds = {{{"c", "at"}, {"d", "og"}, {"p", "ig"}}};
  RocketDataManager data(rounds, Text(Models(1)));
  bool ordersDiffered = false;
  for (int i = 0; i < 20; ++i) {
    data.NewRoundTask();
    const auto& pairs = data.SuffixPrefixPairs();
    const auto prefixes = data.Prefixes();
    const auto suffixes = data.Suffixes();
    for (size_t k = 0; k < pairs.size(); ++k) {
      EXPECT_EQ(prefixes[k], pairs[k].Prefix());
      EXPECT_EQ(suffixes[k], pairs[k].Suffix());
    }
    auto shuffledPrefixes = data.GetShuffledPrefixes();
    auto shuffledSuffixes = data.GetShuffledSuffixes();
    // Where a tile sits must say nothing about which part it fits.
    for (size_t k = 0; k < 3; ++k) {
      const std::string word = shuffledPrefixes[k] + shuffledSuffixes[k];
      // A joined word outside the round, such as "cog", means that the two shuffles put their
      // parts in different orders. One shared order would only ever give "cat", "dog" and "pig".
      // Independent shuffles agree in one try of six, so twenty tries leave practically no chance
      // of a false failure.
      if (word != Word(pairs[0]) && word != Word(pairs[1]) && word != Word(pairs[2])) ordersDiffered = true;
    }
    // Sorting takes the random order away, so the comparison shows that a shuffle neither loses
    // nor repeats a part.
    std::sort(shuffledPrefixes.begin(), shuffledPrefixes.end());
    std::sort(shuffledSuffixes.begin(), shuffledSuffixes.end());
    EXPECT_EQ(shuffledPrefixes, (std::vector<std::string>{"c", "d", "p"}));
    EXPECT_EQ(shuffledSuffixes, (std::vector<std::string>{"at", "ig", "og"}));
  }
  EXPECT_TRUE(ordersDiffered);
}

TEST(RocketRoundsFromWordsTest, FindsEachWordsFirstPairAndGroupsThemInThrees) {
  // Pairs passed in here are searched too, which lets a caller use words beyond the built-in ones.
  const std::vector<SuffixPrefixPair> extra = {{"sl", "ed"}};
  auto rounds = RocketDataManager::RoundsFromWords({"star", "frog", "sled", "glad", "van", "jug"}, extra);
  ASSERT_TRUE(rounds);
  ASSERT_EQ(rounds->size(), 2u);
  EXPECT_EQ(Words((*rounds)[0]), (std::vector<std::string>{"star", "frog", "sled"}));
  // The joined word does not show where it was split, as "s" + "tar" would also give "star", so
  // the prefixes are checked on their own.
  EXPECT_EQ((*rounds)[0][0].Prefix(), "st");
  EXPECT_EQ((*rounds)[0][2].Prefix(), "sl");
  EXPECT_EQ(Words((*rounds)[1]), (std::vector<std::string>{"glad", "van", "jug"}));
}

TEST(RocketRoundsFromWordsTest, AnUnknownWordOrAShortRoundIsLoggedAndGivesNoRounds) {
  engine::LogCapture log;
  // Three words make a whole round, so only the unknown word can cause this refusal, and one such
  // word is enough to give no rounds at all.
  EXPECT_FALSE(RocketDataManager::RoundsFromWords({"star", "frog", "moon"}, {}));
  EXPECT_TRUE(log.Contains("\"moon\" is not a rocket word"));
  // Four words leave one over after a round of three. The whole list is refused; the last word is
  // not dropped and no short round is made.
  EXPECT_FALSE(RocketDataManager::RoundsFromWords({"star", "frog", "glad", "van"}, {}));
  EXPECT_TRUE(log.Contains("4 words do not make whole rounds of 3"));
  // Zero words would divide evenly into rounds of three, so the empty list needs its own refusal.
  EXPECT_FALSE(RocketDataManager::RoundsFromWords({}, {}));
}

}  // namespace
