/*
 * Pins the word lists and sound names that the activities share, so that an edit to a table which
 * shifts, repeats or drops an entry fails here. The tests need no resources folder: they compare
 * what ListWords, SkateAnimal and SoundName return with sizes, positions and strings written out
 * below. Where a later check indexes or walks by a size, an ASSERT on that size comes first in
 * several tests, while independent checks use EXPECT so that one run reports them together.
 */
#include "activities/common/list_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "media/sound_name.h"

namespace {
std::vector<std::string> Names(const std::vector<SkateAnimal>& animals) {
  std::vector<std::string> names;
  for (const SkateAnimal& a : animals) names.push_back(a.Name());
  return names;
}
}  // namespace

TEST(ListWords, LearnToBlendStartsWithTheAnimalsInTheirOrder) {
  // The two size checks also guard std::equal, which is given no end for the second range and
  // would read past a word list shorter than the animals.
  const auto& words = ListWords::LearnToBlendWordList();
  ASSERT_EQ(words.size(), 42u);
  const auto animals = Names(ListWords::Animals());
  ASSERT_EQ(animals.size(), 11u);
  EXPECT_TRUE(std::equal(animals.begin(), animals.end(), words.begin()));
  EXPECT_EQ(words.back(), "web");
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << "a word is listed twice";
}

TEST(ListWords, EveryMakeWordTaskSpellsItsWordWithOneCubePerLetter) {
  const auto& tasks = ListWords::MakeWordTasks();
  ASSERT_EQ(tasks.size(), 45u);
  for (const MakeWordTask& task : tasks) {
    SCOPED_TRACE(task.Word);
    // The loop below indexes Word by cube number, so a length mismatch has to stop the test here.
    ASSERT_EQ(task.Cubes.size(), task.Word.size());
    for (size_t i = 0; i < task.Cubes.size(); ++i) {
      const MakeWordCube& c = task.Cubes[i];
      EXPECT_EQ(c.Answer, task.Word[i]) << "cube " << i;
      EXPECT_TRUE(c.Answer == c.Left || c.Answer == c.Right || c.Answer == c.Back)
          << "cube " << i << " cannot be turned to its answer";
    }
  }
  // Rounds refer to tasks by position: pin the ends and the three-letter ones.
  EXPECT_EQ(tasks.front().Word, "cat");
  EXPECT_EQ(tasks.back().Word, "sand");
  // Positions are counted from 1, not 0: "cat" at index 0 is recorded as 1. "sand", the last of
  // the 45, has four cubes and so is absent from the list.
  std::vector<int> threeLetter;
  for (size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].Cubes.size() == 3) threeLetter.push_back(static_cast<int>(i) + 1);
  EXPECT_THAT(threeLetter, testing::ElementsAre(1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 26, 29, 30,
                                                31, 32, 33));
}

TEST(ListWords, MagicForestHasTwelveFamiliesOfFourRightOnsets) {
  const auto& families = ListWords::MagicForestTasks();
  EXPECT_EQ(families[0].FamilySuffix, "ad");
  EXPECT_EQ(families[11].FamilySuffix, "ug");
  for (const WordFamily& f : families) {
    SCOPED_TRACE(f.FamilySuffix);
    EXPECT_EQ(f.CorrectLetters.size(), 4u);
    EXPECT_GE(f.WrongLetters.size(), 8u);
    EXPECT_LE(f.WrongLetters.size(), 13u);
    for (const std::string& right : f.CorrectLetters)
      EXPECT_THAT(f.WrongLetters, testing::Not(testing::Contains(right))) << right << " is both right and wrong";
  }
}

TEST(ListWords, BaseballIsTheLearnToBlendWordsPlusSix) {
  // Both lists are taken as copies because they get sorted, which leaves the collections
  // themselves in their order. Sorting makes the comparison ignore order but still count repeats:
  // 42 words plus 6 gives the 48 above.
  auto baseball = ListWords::BaseballTasks();
  ASSERT_EQ(baseball.size(), 48u);
  std::vector<std::string> expected = ListWords::LearnToBlendWordList();
  for (const char* extra : {"dad", "bag", "leg", "top", "mug", "hut"}) expected.push_back(extra);
  std::sort(baseball.begin(), baseball.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(baseball, expected);
}

TEST(ListWords, RocketHasSixRoundsOfFourPairs) {
  const auto& rounds = ListWords::RocketTaskList();
  ASSERT_EQ(rounds.size(), 6u);
  for (const auto& round : rounds) EXPECT_EQ(round.size(), 4u);
  // Indices start at 0, so this is the second pair of the first round, "st" + "ar". The last line
  // takes the fourth pair of the sixth round and checks only the joined word.
  EXPECT_EQ(rounds[0][1].Prefix(), "st");
  EXPECT_EQ(rounds[0][1].Suffix(), "ar");
  EXPECT_EQ(rounds[5][3].Prefix() + rounds[5][3].Suffix(), "jug");
}

TEST(ListWords, CollectionsAreSharedAndBuiltOnce) {
  // Equal addresses show that both calls return the same object, so a reference taken from one
  // call sees the same collection as the next.
  EXPECT_EQ(&ListWords::Animals(), &ListWords::Animals());
  EXPECT_EQ(&ListWords::MagicForestTasks(), &ListWords::MagicForestTasks());
  EXPECT_EQ(&ListWords::RocketTaskList(), &ListWords::RocketTaskList());
}

TEST(SkateAnimal, RejectsBlankNamesAndDerivesItsNames) {
  for (const char* bad : {"", " ", "\t \n"}) {
    try {
      SkateAnimal animal(bad);
      // Reached only when the constructor does not throw. An exception of another type escapes the
      // catch and fails the test as well.
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const std::invalid_argument& e) {
      // The message ends with the rejected name exactly as given, blanks included.
      EXPECT_EQ(std::string(e.what()), std::string("Attention! Wrong name of animal! ") + bad);
    }
  }
  const SkateAnimal yak("yak");
  EXPECT_EQ(yak.GetHeadImageName(), "image_head_yak_al");
  EXPECT_EQ(yak.GetHelmetCaptionImageName(), "image_helmet_yak_al");
  EXPECT_EQ(yak.GetOnSkateImageName(), "image_skate_yak_al");
  EXPECT_EQ(yak.GetInHelmetImageName(), "image_skate_helmet_yak_al");
  EXPECT_EQ(yak.GetSoundName(), "act2/word_head_yak");
  EXPECT_EQ(yak.GetInHelmetSoundName(), "act2/word_helmet_yak");
}

TEST(SoundName, FixedNamesAreCompleteAndUnrepeated) {
  std::set<std::string_view> constants;
  for (const SoundName::Entry& e : SoundName::Entries()) {
    EXPECT_TRUE(constants.insert(e.Constant).second) << e.Constant << " twice";
    EXPECT_FALSE(e.Value.empty()) << e.Constant;
    // The name and the kind must agree in both directions: a constant with one of these endings
    // must be a Part, and a Part must have such an ending. MagicForestIntroL is the one exception
    // by name.
    const bool isPart = e.Constant.ends_with("Prefix") || e.Constant.ends_with("Suffix") ||
                        e.Constant.ends_with("Format") || e.Constant == "MagicForestIntroL";
    EXPECT_EQ(e.Use == SoundName::Kind::Part, isPart) << e.Constant;
    // Effect values leave out the folder, while a voice name may carry it, as
    // "SoundEffects/act4/kids_cheering" does below.
    if (e.Use == SoundName::Kind::Effect) {
      EXPECT_FALSE(e.Value.starts_with("SoundEffects/")) << e.Constant;
    }
  }
  const auto voices = SoundName::FixedVoiceNames();
  EXPECT_EQ(std::set<std::string>(voices.begin(), voices.end()).size(), voices.size());
  EXPECT_THAT(voices, testing::Contains("SoundEffects/act4/kids_cheering"));
  EXPECT_THAT(voices, testing::Contains("Orbisto/Reading_baseball_numbers_3"));
  EXPECT_THAT(SoundName::FixedEffectNames(), testing::Contains("act3/paper page"));
}

TEST(SoundName, FormatFillsThePlaceholder) {
  EXPECT_EQ(SoundName::Format(SoundName::WorkshopAfterPieceInstalledFormat, "3"),
            "rewards/Voice_rewards_newPiece_3_after");
  EXPECT_EQ(SoundName::Format(SoundName::Orbisto_LetterSoundFormat, "k"), "shared/sounds/sound_k");
  // Text without a placeholder comes back unchanged and the argument is dropped.
  EXPECT_EQ(SoundName::Format("no placeholder", "x"), "no placeholder");
}
