#pragma once
// Which word family a forest round drills, which beginning fills the pot being worked on, and the
// four letters the rocks show; and the frame tables of a rock turning over.
//
// The families are the curriculum's own list, shuffled in place: every family comes once in a
// random order before any repeats, and a new order is drawn for each pass. Within a round the four
// pots take the family's four right beginnings once each, in a random order; every pot gets three
// freshly drawn wrong ones beside it.
#include <array>
#include <string>
#include <vector>

#include "activities/common/list_words.h"

class MagicForestDataManager {
 public:
  static constexpr int CorrectLettersCount = 4;
  static constexpr int LettersCount = 4;

  // Every family of the curriculum.
  MagicForestDataManager();
  // Only the curriculum's first family with that ending; none (logged) for an unknown ending.
  explicit MagicForestDataManager(const std::string& wordFamily);

  // A usable family list: at least one family, each with four right beginnings and three wrong.
  bool IsValid() const { return _valid; }

  // A new round. With rightLetterFirst the right letter is on the first rock, where the tutorial
  // hand picks it up.
  void NextFamily(bool rightLetterFirst);
  // The next pot of the round.
  void NextLetterSet();

  const std::string& Family() const { return _family; }
  const std::string& CorrectLetter() const { return _correctLetter; }
  const std::array<std::string, LettersCount>& Letters() const { return _letters; }
  int FamiliesCount() const { return static_cast<int>(_wordFamilies.size()); }

 private:
  void Check();
  void LoadLetterSet(bool rightLetterFirst);
  WordFamily* Current();

  std::string _family;
  std::string _correctLetter;
  std::array<std::string, LettersCount> _letters;
  // The shared curriculum entries themselves (shuffling them shuffles the curriculum's lists).
  std::vector<WordFamily*> _wordFamilies;
  int _familyToSolveIndex = -1;
  int _correctLetterIndex = 0;
  bool _valid = false;
};

// The frames of a rock turning over: the stone picture, and the letter label turned about the
// vertical axis and shifted so that it stays on the visible face.
struct RocksAnimationData {
  static constexpr int FramesCount = 9;
  // After this frame (1-based) the label is edge-on: the letter changes unseen.
  static constexpr int MiddleFrame = 5;
  static constexpr int EntriesCount = 4;

  std::array<int, FramesCount> LabelAngles{};
  std::array<float, FramesCount> LabelPositons{};
  std::array<std::string, FramesCount> Sprites;

  static const std::vector<RocksAnimationData>& Data();
  // Entry id (0 to 3); null for any other id.
  static const RocksAnimationData* GetData(int id);
};
