#pragma once
// Which word the child looks for and which balls come before it: the words of the curriculum's
// baseball list are asked in a shuffled order, each once a pass, and before each right ball come
// zero to three balls with other words of the list (repeats possible).
#include <string>
#include <vector>

class BaseballDataManager {
 public:
  static constexpr int MinWrongWordsInLoop = 0;
  static constexpr int MaxWrongWordsInLoop = 3;

  // Plays a shuffled copy of the given words (by default the curriculum's list): the shared list
  // keeps its order, so a seeded run asks the same words whatever ran before it.
  explicit BaseballDataManager(std::vector<std::string> words);
  BaseballDataManager();

  const std::string& RightWord() const { return _rightWord; }
  const std::vector<std::string>& WrongWords() const { return _wrongWords; }
  int WrongWordsInLoopCount() const { return _wrongWordsInLoopCount; }
  int WordsCount() const { return _wordsCount; }

  // The next word to find; a new pass reshuffles, never starting with the word just asked.
  void GenerateWordTask();
  // The next ball's word: a wrong one while the loop has wrong balls left, then the right one
  // (which starts a new loop).
  std::string GetWord();
  void RestartRightAndWrongLoop();
  std::string GetRandomWrongWord() const;
  // A random integer from minValue to maxValue inclusive.
  static int GetWrongWordsCountInLoop(int minValue, int maxValue);

 private:
  std::vector<std::string> _allWords;
  std::string _rightWord;
  std::vector<std::string> _wrongWords;
  int _wordsCount = 0;
  // Before the first word of a pass; each pass asks every word once.
  int _rightWordIndex = -1;
  int _wrongWordInLoopIndex = 0;
  int _wrongWordsInLoopCount = 0;
};
