#pragma once
// The curriculum: the fixed words and letter sets every activity drills. Activities walk these by
// index, so the order of every list is part of the game. Readers get the shared collections
// themselves; the baseball and magic-forest data shuffle theirs in place.
#include <array>
#include <string>
#include <vector>

#include "media/sound_name.h"

class SkateAnimal {
public:
  // Throws std::invalid_argument for an empty or blank name.
  explicit SkateAnimal(std::string name);

  const std::string& Name() const { return _name; }

  std::string GetHeadImageName() const;
  std::string GetHelmetCaptionImageName() const;
  std::string GetOnSkateImageName() const;
  std::string GetInHelmetImageName() const;
  std::string GetSoundName() const;
  std::string GetInHelmetSoundName() const;

private:
  std::string _name;
};

struct MakeWordCube {
  char Left = ' ';    // letter on the left face
  char Right = ' ';   // letter on the right face
  char Back = ' ';    // letter on the back face
  char Answer = ' ';  // the letter this cube gives the word; one of the three above
};

struct MakeWordTask {
  std::string Word;
  std::vector<MakeWordCube> Cubes;  // one per letter of Word, left to right
};

struct WordFamily {
  std::string FamilySuffix;                 // the rime every word of the family ends with
  std::vector<std::string> WrongLetters;    // onsets that make no word of the family here
  std::vector<std::string> CorrectLetters;  // onsets that do
};

class SuffixPrefixPair {
public:
  SuffixPrefixPair(std::string prefix, std::string suffix);

  const std::string& Prefix() const { return _prefix; }
  const std::string& Suffix() const { return _suffix; }

private:
  std::string _suffix;
  std::string _prefix;
};

class ListWords {
public:
  ListWords() = delete;

  static std::vector<std::string>& LearnToBlendWordList();
  static std::vector<SkateAnimal>& Animals();
  static std::vector<MakeWordTask>& MakeWordTasks();
  static std::array<WordFamily, 12>& MagicForestTasks();
  static std::vector<std::string>& BaseballTasks();
  static std::vector<std::vector<SuffixPrefixPair>>& RocketTaskList();

private:
  struct Collections;
  static Collections& Instance();
};
