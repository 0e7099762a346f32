// The forest's tasks managers: what a round asks and says, and the exercise variants'
// configurations, good and bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/magic_forest/magic_forest_page.h"
#include "activities/magic_forest/magic_forest_tasks_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "forest_fixture.h"

namespace {

using forest_test::ForestScene;

TEST(MagicForestTasksManagers, AreRegisteredByName) {
  // Create looks managers up by name, so registration has to come first. The cast also checks that
  // each of the three can be used as a MagicForestTasksManager.
  RegisterMagicForestTasksManagers();
  for (const char* name : {MagicForestTasksManager::Name, OrbistoMagicForestTasksManager::Name,
                           OrbistoMagicForestWordsTasksManager::Name})
    EXPECT_NE(std::dynamic_pointer_cast<MagicForestTasksManager>(TasksManagerBase::Create(name)), nullptr) << name;
}

TEST(MagicForestTasksManager, ARoundIsAFamilyAndFourPotsMakeACycleThatIsNeverStored) {
  MagicForestTasksManager manager;
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(manager.RoundCount(), 4);
  // Saving 3 and reading back 0 shows that the saved count is dropped.
  manager.SavePassedLevelsCount(3);
  EXPECT_EQ(manager.GetPassedLevelsCount(), 0);
  engine::Random::Seed(2);
  // The intro names the family of the current question, so a question has to be drawn before the
  // sounds are asked for.
  manager.NextQuestion(true);
  const std::vector<std::string> intro = manager.GetWelcomeIntroSounds();
  EXPECT_EQ(intro, (std::vector<std::string>{"act5/act5_intro1", "act5/act5_intro2", "act5/act5_intro3a",
                                             "act5/act5_family_" + manager.GetQuestion(), "act5/act5_intro3b"}));
  EXPECT_TRUE(manager.IsPlayRockVoiceHint());
}

TEST(OrbistoMagicForestTasksManager, RefusesAMissingLetterOrTooFewWrongOnes) {
  struct Case {
    std::string correct;
    std::vector<std::string> incorrect;
    bool ok;
  };
  // The boundary is three wrong letters: two are refused, exactly three are enough, and five are
  // accepted as a pool to choose from. An empty right letter is refused even with enough wrong
  // ones.
  for (const Case& c : std::vector<Case>{{"", {"b", "c", "d"}, false},
                                         {"a", {"b", "c"}, false},
                                         {"a", {}, false},
                                         {"a", {"b", "c", "d"}, true},
                                         {"A", {"m", "t", "s", "p", "k"}, true}}) {
    // A fresh capture for each case keeps one refusal's error from being counted against the next
    // case.
    engine::LogCapture log;
    OrbistoMagicForestTasksManager manager;
    manager.CorrectLetter = c.correct;
    manager.IncorrectLetters = c.incorrect;
    EXPECT_EQ(manager.Init(), c.ok) << "'" << c.correct << "' with " << c.incorrect.size() << " wrong letters";
    // This checks both directions: a refusal must log an error, and an accepted configuration must
    // log none.
    EXPECT_EQ(log.Errors().empty(), c.ok) << "a refusal says why";
  }
}

TEST(OrbistoMagicForestTasksManager, EveryPotWantsTheLetterAmongThreeWrongOnes) {
  OrbistoMagicForestTasksManager manager;
  manager.CorrectLetter = "a";
  manager.IncorrectLetters = {"m", "t", "s", "p", "k"};
  ASSERT_TRUE(manager.Init());
  EXPECT_EQ(manager.RoundCount(), 4);
  EXPECT_FALSE(manager.IsPlayRockVoiceHint());
  EXPECT_EQ(manager.GetWelcomeIntroSounds(), std::vector<std::string>{"Orbisto/Reading_forest_letters"});
  engine::Random::Seed(9);
  std::set<int> places;
  for (int i = 0; i < 40; ++i) {
    const bool tutorial = i == 0;
    // Forty pots make ten rounds of four. Pots 0, 4, 8 and so on start a round with NextQuestion,
    // which also deals that pot's answers, and the three between them only draw new letters.
    if (i % 4 == 0)
      manager.NextQuestion(tutorial);
    else
      manager.NextLetterSet();
    const auto& answers = manager.Answers();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "a"), 1);
    EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), 4u);
    if (tutorial) {
      EXPECT_EQ(answers[0], "a") << "the tutorial hand picks the letter up from the first rock";
    }
    places.insert(static_cast<int>(std::find(answers.begin(), answers.end(), "a") - answers.begin()));
  }
  // Only pot 0 has its letter fixed on the first rock, so the other three places must come from
  // the later draws.
  EXPECT_EQ(places.size(), 4u);
  EXPECT_EQ(manager.GetCorrectAnswer(), "a");
  EXPECT_EQ(manager.GetQuestion(), "a");
}

TEST_F(ForestScene, TheLettersPotsShowTheOtherCaseAndFillWithBoth) {
  struct Case {
    std::string letter;
    std::string first, second;
  };
  // The gap stands where the configured letter belongs in the pair \"Bb\". For \"B\" the first
  // part is the gap and \"b\" is shown; for \"b\" the capital is shown and the second part is the
  // gap.
  for (const Case& c : std::vector<Case>{{"B", " _", "b"}, {"b", "B", "_"}}) {
    OrbistoMagicForestTasksManager manager;
    manager.CorrectLetter = c.letter;
    manager.IncorrectLetters = {"m", "t", "s"};
    Pot* pot = MakePot(PotType::Pink, {0, 0});
    // Neither Init nor NextQuestion has run here, so the pot's text has to come from the
    // configured letter alone.
    manager.InitPot(*pot);
    EXPECT_EQ(pot->FirstPartOfWord->Text(), c.first) << c.letter;
    EXPECT_EQ(pot->SecondPartOfWord->Text(), c.second) << c.letter;
    manager.UpdatePot(*pot);
    EXPECT_EQ(pot->Word(), "Bb");
  }
}

TEST_F(ForestScene, TheDefaultPotsShowTheEndingAndFillWithTheWord) {
  MagicForestTasksManager manager;
  ASSERT_TRUE(manager.Init());
  // Passing true puts the right beginning at index 0, which the rock check at the end of this test
  // relies on.
  manager.NextQuestion(true);
  Pot* pot = MakePot(PotType::Yellow, {0, 0});
  manager.InitPot(*pot);
  EXPECT_EQ(pot->FirstPartOfWord->Text(), " _");
  EXPECT_EQ(pot->SecondPartOfWord->Text(), manager.GetQuestion());
  manager.UpdatePot(*pot);
  // Filling the pot joins beginning and ending into the whole word, so a beginning \"c\" with the
  // ending \"at\" would read \"cat\".
  EXPECT_EQ(pot->Word(), manager.GetCorrectAnswer() + manager.GetQuestion());
  Rock* rock = MakeRock(1, {0, 200});
  // The second argument picks the answer by its index, here 0. The rock shows that letter and also
  // uses it as the name of its press sound.
  manager.InitRock(*rock, 0);
  EXPECT_EQ(rock->Letter(), manager.GetCorrectAnswer());
  EXPECT_EQ(rock->OnPressSoundName, manager.GetCorrectAnswer());
}

TEST(OrbistoMagicForestWordsTasksManager, DrillsTheOneFamilyItNamesAndRefusesOthers) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The first character is a separator, either a dash or an underscore, and the rest is the
  // ending: \"-at\" asks for \"at\". A lone \"-\" leaves no ending and is refused, as is an ending
  // that no family has.
  for (const Case& c : std::vector<Case>{{"-at", true}, {"_og", true}, {"", false}, {"-", false}, {"-xyz", false}}) {
    engine::LogCapture log;
    OrbistoMagicForestWordsTasksManager manager;
    manager.WordsFamilyName = c.name;
    EXPECT_EQ(manager.Init(), c.ok) << c.name;
    EXPECT_EQ(log.Errors().empty(), c.ok) << c.name;
    // A refused manager has no family to ask about, so its case ends here.
    if (!c.ok) continue;
    // Repeated questions must stay on the named family instead of moving through the whole list.
    for (int i = 0; i < 3; ++i) {
      manager.NextQuestion(false);
      EXPECT_EQ(manager.GetQuestion(), c.name.substr(1));
    }
    EXPECT_FALSE(manager.IsPlayRockVoiceHint());
  }
}

}  // namespace

namespace {

TEST(MagicForestPageVoices, EachNewRoundOfAVisitIsIntroducedByTheNextVariant) {
  // Rounds finished 1, 2, 3, 4 in a visit: variants 1, 2, 0, 1.
  const std::vector<std::vector<std::string>> expected{
      {"act5/act5_intro6", "act5/act5_intro3a", "act5/act5_family_og", "act5/act5_intro3b"},
      {"act5/act5_intro7", "act5/act5_family_og", "act5/act5_intro3b"},
      {"act5/act5_intro3a", "act5/act5_family_og", "act5/act5_intro3b"},
      {"act5/act5_intro6", "act5/act5_intro3a", "act5/act5_family_og", "act5/act5_intro3b"},
  };
  int index = 0;
  for (const auto& line : expected) {
    // The index is fed back in, so the calls give 1, 2, 3 and 4. The fourth line equals the first
    // because the variants repeat every three rounds.
    index = MagicForestPage::NextVoiceIndex(index);
    EXPECT_EQ(MagicForestPage::ShortIntroduction(index, "og"), line) << "after round " << index;
  }
  // The count may still reach 2147483646, one below the largest 32-bit int, and the next step
  // returns to 0.
  EXPECT_EQ(MagicForestPage::NextVoiceIndex(2147483645), 2147483646);
  EXPECT_EQ(MagicForestPage::NextVoiceIndex(2147483646), 0) << "the count wraps before it overflows";
  // The welcome has its own opening sound, then continues with the same family announcement, here
  // for \"ug\".
  EXPECT_EQ(MagicForestPage::ShortWelcome("ug"),
            (std::vector<std::string>{"act5/act5_intro5", "act5/act5_intro3a", "act5/act5_family_ug", "act5/act5_intro3b"}));
}

}  // namespace
