// The word choice: each pass asks every word once, in a new shuffle; before each right ball come
// zero to three wrong ones, never the right word.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "activities/baseball/baseball_data_manager.h"
#include "activities/common/list_words.h"
#include "engine/random.h"

namespace {

TEST(BaseballDataManager, EachPassAsksEveryCurriculumWordOnceAndANewPassNeverRepeatsTheLastWord) {
  // A fixed seed makes the shuffles, and so the outcome, the same in each run.
  engine::Random::Seed(7);
  const std::vector<std::string> curriculum = ListWords::BaseballTasks();
  ASSERT_EQ(curriculum.size(), 48u);
  const std::set<std::string> all(curriculum.begin(), curriculum.end());
  BaseballDataManager data;
  std::string last;
  for (int pass = 0; pass < 3; ++pass) {
    // A multiset keeps repeats, so its size shows a word asked twice, which the set comparison
    // alone would hide.
    std::multiset<std::string> asked;
    for (size_t i = 0; i < all.size(); ++i) {
      data.GenerateWordTask();
      // Only the seam between passes can bring the same word twice in a row, as a pass holds each
      // word once.
      if (i == 0 && pass > 0) {
        EXPECT_NE(data.RightWord(), last) << "the word that ended a pass starts the next";
      }
      asked.insert(data.RightWord());
      last = data.RightWord();
      // With 48 words, 47 are wrong ones.
      EXPECT_EQ(data.WrongWords().size(), all.size() - 1);
      EXPECT_EQ(std::count(data.WrongWords().begin(), data.WrongWords().end(), data.RightWord()), 0);
    }
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), all) << "pass " << pass;
    EXPECT_EQ(asked.size(), all.size()) << "pass " << pass << " asked a word twice";
  }
  EXPECT_EQ(ListWords::BaseballTasks(), curriculum) << "the curriculum keeps its order";
}

TEST(BaseballDataManager, ZeroToThreeWrongBallsComeBeforeEachRightOneAndEveryCountOccurs) {
  engine::Random::Seed(11);
  std::vector<std::string> words{"cat", "dog", "sun", "hat", "pig"};
  BaseballDataManager data(words);
  data.GenerateWordTask();
  std::map<int, int> runs;
  for (int right = 0; right < 400; ++right) {
    int wrong = 0;
    // Read before the first GetWord, so that it is the count for the wrong balls about to come.
    const int expected = data.WrongWordsInLoopCount();
    for (std::string w = data.GetWord(); w != data.RightWord(); w = data.GetWord()) {
      EXPECT_NE(std::find(words.begin(), words.end(), w), words.end());
      // Also ends the test if the right word does not come, instead of looping for ever.
      ASSERT_LE(++wrong, BaseballDataManager::MaxWrongWordsInLoop);
    }
    EXPECT_EQ(wrong, expected) << "the loop pitches as many wrong balls as it drew";
    ++runs[wrong];
  }
  // 400 rounds over four counts make about 100 each if evenly drawn; 50 leaves room for chance.
  for (int n = BaseballDataManager::MinWrongWordsInLoop; n <= BaseballDataManager::MaxWrongWordsInLoop; ++n)
    EXPECT_GT(runs[n], 50) << n << " wrong balls before a right one";
}

TEST(BaseballDataManager, OneWordAloneIsPitchedRightEveryTime) {
  std::vector<std::string> words{"cat"};
  BaseballDataManager data(words);
  data.GenerateWordTask();
  EXPECT_EQ(data.RightWord(), "cat");
  // With no wrong word to pitch, GetWord has to give the right one whatever count is drawn.
  EXPECT_TRUE(data.WrongWords().empty());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(data.GetWord(), "cat");
}

}  // namespace
