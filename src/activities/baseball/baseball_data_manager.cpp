/*
 * Deals out the words of the exercise from a privately shuffled list. GenerateWordTask has to come
 * first, as it picks the right word and collects the others; each GetWord call then gives one
 * ball's word and counts through the current loop.
 */
#include "activities/baseball/baseball_data_manager.h"

#include <algorithm>
#include <utility>

#include "activities/common/list_words.h"
#include "engine/random.h"
#include "ui_kit/list_extended_methods.h"

BaseballDataManager::BaseballDataManager() : BaseballDataManager(ListWords::BaseballTasks()) {}

BaseballDataManager::BaseballDataManager(std::vector<std::string> words) : _allWords(std::move(words)) {
  ListExtendedMethods::Shuffle(_allWords);
  _wordsCount = static_cast<int>(_allWords.size());
  RestartRightAndWrongLoop();
}

void BaseballDataManager::GenerateWordTask() {
  if (_wordsCount == 0) return;
  _rightWordIndex += 1;
  // With three words the index runs 0, 1, 2; the next step gives 3, which wraps to 0 and
  // reshuffles.
  if (_rightWordIndex >= _wordsCount) {
    _rightWordIndex = 0;
    ListExtendedMethods::Shuffle(_allWords);
    // A new pass must not ask again the word the last one ended with.
    if (_wordsCount > 1 && _allWords[0] == _rightWord)
      std::swap(_allWords[0], _allWords[static_cast<size_t>(engine::Random::Range(1, _wordsCount))]);
  }
  _rightWord = _allWords[static_cast<size_t>(_rightWordIndex)];
  _wrongWords.clear();
  for (const std::string& word : _allWords)
    if (word != _rightWord) _wrongWords.push_back(word);
  RestartRightAndWrongLoop();
}

void BaseballDataManager::RestartRightAndWrongLoop() {
  _wrongWordInLoopIndex = 0;
  _wrongWordsInLoopCount = GetWrongWordsCountInLoop(MinWrongWordsInLoop, MaxWrongWordsInLoop);
}

std::string BaseballDataManager::GetWord() {
  _wrongWordInLoopIndex += 1;
  // With a count of 2, calls one and two give wrong words and the third gives the right one. A
  // one-word list has no wrong words, so it gives the right word at once.
  if (_wrongWordInLoopIndex <= _wrongWordsInLoopCount && !_wrongWords.empty()) return GetRandomWrongWord();
  RestartRightAndWrongLoop();
  return _rightWord;
}

std::string BaseballDataManager::GetRandomWrongWord() const {
  return ListExtendedMethods::GetRandomItem(_wrongWords).value_or(_rightWord);
}

int BaseballDataManager::GetWrongWordsCountInLoop(int minValue, int maxValue) {
  // The upper bound is exclusive, hence the added one: 0 to 3 becomes Range(0, 4).
  return engine::Random::Range(minValue, maxValue + 1);
}
