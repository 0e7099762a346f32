// The forest's word-family data: the order the families come in, the letters of a round's four
// pots, and the frame tables of a rock turning over.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/magic_forest/magic_forest_data_manager.h"
#include "engine/random.h"

namespace {

// A linear search that returns the first family with this ending. An ending that is not in the
// list gives an empty family, which is static so that the returned reference outlives the call.
const WordFamily& FamilyOf(const std::string& suffix) {
  for (const WordFamily& f : ListWords::MagicForestTasks())
    if (f.FamilySuffix == suffix) return f;
  static const WordFamily none;
  return none;
}

TEST(MagicForestDataManager, EveryFamilyComesOnceAPassThenANewOrderIsDrawn) {
  engine::Random::Seed(3);
  MagicForestDataManager data;
  ASSERT_TRUE(data.IsValid());
  // The loops below cut the draws into blocks of twelve, so a different number of families would
  // shift the pass boundaries and make the later checks meaningless.
  ASSERT_EQ(data.FamiliesCount(), 12);
  std::vector<std::vector<std::string>> passes(3);
  for (auto& pass : passes)
    for (int i = 0; i < 12; ++i) {
      data.NextFamily(false);
      pass.push_back(data.Family());
    }
  // A set drops duplicates, so twelve draws leave twelve entries only if no family was repeated
  // within the pass.
  for (const auto& pass : passes)
    EXPECT_EQ(std::set<std::string>(pass.begin(), pass.end()).size(), 12u) << "a family came twice in one pass";
  // Two passes may match by chance, so this fails only when all three came in one order; the fixed
  // seed keeps the outcome repeatable.
  EXPECT_TRUE(passes[0] != passes[1] || passes[1] != passes[2]) << "every pass came in the same order";
}

TEST(MagicForestDataManager, ARoundsFourPotsTakeEachRightBeginningOnceBesideThreeWrongOnes) {
  engine::Random::Seed(11);
  MagicForestDataManager data;
  for (int round = 0; round < 30; ++round) {
    const bool tutorial = round % 2 == 0;
    data.NextFamily(tutorial);
    const WordFamily& family = FamilyOf(data.Family());
    // A multiset keeps repeats, so a beginning used twice in place of another shows up in the
    // comparison after the fourth pot.
    std::multiset<std::string> rights;
    for (int pot = 0; pot < 4; ++pot) {
      // NextFamily already deals the first pot's letters, so four pots need only three calls here.
      if (pot > 0) data.NextLetterSet();
      const auto& letters = data.Letters();
      rights.insert(data.CorrectLetter());
      EXPECT_EQ(std::count(letters.begin(), letters.end(), data.CorrectLetter()), 1) << data.Family();
      for (const std::string& letter : letters) {
        if (letter == data.CorrectLetter()) continue;
        EXPECT_NE(std::find(family.WrongLetters.begin(), family.WrongLetters.end(), letter), family.WrongLetters.end())
            << letter << " is not a wrong beginning of " << data.Family();
      }
      // One right letter and three different wrong ones make four distinct entries; a wrong letter
      // dealt twice would leave three.
      EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), 4u) << "a letter on two rocks";
      // With the tutorial still to come the first pot's right letter is on the first rock.
      if (tutorial && pot == 0) {
        EXPECT_EQ(letters[0], data.CorrectLetter());
      }
    }
    EXPECT_EQ(rights, std::multiset<std::string>(family.CorrectLetters.begin(), family.CorrectLetters.end()))
        << "the round of " << data.Family() << " did not use each right beginning once";
  }
}

TEST(MagicForestDataManager, WithoutTheTutorialTheRightLetterIsOnAnyRock) {
  engine::Random::Seed(5);
  MagicForestDataManager data;
  std::set<int> places;
  for (int i = 0; i < 60; ++i) {
    data.NextFamily(false);
    const auto& letters = data.Letters();
    // The place is the index from the start of the list. If the right letter were missing, find
    // would return the end, and that index of 4 would fail the comparison below.
    places.insert(static_cast<int>(std::find(letters.begin(), letters.end(), data.CorrectLetter()) - letters.begin()));
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
}

TEST(MagicForestDataManager, OneFamilyOrNoneForAnUnknownEnding) {
  MagicForestDataManager at("at");
  ASSERT_TRUE(at.IsValid());
  // With a single family to draw from, each call has to bring the same one back.
  for (int i = 0; i < 3; ++i) {
    at.NextFamily(true);
    EXPECT_EQ(at.Family(), "at");
  }
  MagicForestDataManager unknown("xyz");
  EXPECT_FALSE(unknown.IsValid());
  // Both calls must be harmless on a manager without families, leaving the family and the letter
  // empty.
  unknown.NextFamily(true);
  unknown.NextLetterSet();
  EXPECT_EQ(unknown.Family(), "");
  EXPECT_EQ(unknown.CorrectLetter(), "");
}

TEST(RocksAnimationData, EachRockTurnsAwayOnItsOwnFramesAndBack) {
  struct Case {
    int id;
    std::vector<std::string> sprites;
    std::vector<float> positions;
  };
  // Nine frames run out to the fifth and mirror back: rock 0 goes from sprite 1 to 5 and returns
  // to 1, while its label moves from -28 to -56 and back.
  const std::vector<Case> cases{
      {0, {"1", "2", "3", "4", "5", "4", "3", "2", "1"}, {-28, -35, -56, -56, -56, -56, -56, -35, -28}},
      {1, {"11", "12", "13", "14", "15", "14", "13", "12", "11"}, {0, -45, -54, -54, -54, -54, -54, -45, 0}},
      {2, {"21", "22", "23", "24", "25", "24", "23", "22", "21"}, {0, -35, -65, -65, -65, -65, -65, -35, 0}},
      {3, {"31", "32", "33", "34", "35", "34", "33", "32", "31"}, {0, -35, -53, -53, -53, -53, -53, -35, 0}},
  };
  for (const Case& c : cases) {
    const RocksAnimationData* data = RocksAnimationData::GetData(c.id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<std::string>(data->Sprites.begin(), data->Sprites.end()), c.sprites) << c.id;
    EXPECT_EQ(std::vector<float>(data->LabelPositons.begin(), data->LabelPositons.end()), c.positions) << c.id;
    // The label's angles are the same for all four rocks, at 90 through the three middle frames.
    EXPECT_EQ(std::vector<int>(data->LabelAngles.begin(), data->LabelAngles.end()),
              (std::vector<int>{0, 45, 75, 90, 90, 90, 75, 45, 0}));
  }
  // Valid ids are 0 to 3, so the ids just outside either end give null.
  EXPECT_EQ(RocksAnimationData::GetData(-1), nullptr);
  EXPECT_EQ(RocksAnimationData::GetData(4), nullptr);
}

}  // namespace
