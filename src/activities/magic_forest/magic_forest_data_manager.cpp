/*
 * Picks the word family of a round and deals one right and three wrong beginnings for each pot,
 * and builds the rocks' turning tables. A constructor collects pointers into the curriculum and
 * checks them; NextFamily then opens a round and NextLetterSet moves on within it, both ending in
 * LoadLetterSet, which fills what the getters return. Until NextFamily has run there is no current
 * family and NextLetterSet does nothing.
 */
#include "activities/magic_forest/magic_forest_data_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "ui_kit/list_extended_methods.h"

namespace {
constexpr int WrongLettersOnRocks = MagicForestDataManager::LettersCount - 1;
}

MagicForestDataManager::MagicForestDataManager() {
  for (WordFamily& family : ListWords::MagicForestTasks()) _wordFamilies.push_back(&family);
  Check();
}

MagicForestDataManager::MagicForestDataManager(const std::string& wordFamily) {
  auto& families = ListWords::MagicForestTasks();
  auto found = std::find_if(families.begin(), families.end(),
                            [&](const WordFamily& f) { return f.FamilySuffix == wordFamily; });
  if (found == families.end()) {
    engine::LogError("MagicForestDataManager: no word family \"" + wordFamily + "\"");
    // Leaving before Check keeps _valid false, so NextFamily will do nothing.
    return;
  }
  _wordFamilies.push_back(&*found);
  Check();
}

// One short family makes the whole manager unusable, but the loop goes on so that each short
// family is logged. LoadLetterSet indexes the lists without further checks and relies on this.
void MagicForestDataManager::Check() {
  _valid = !_wordFamilies.empty();
  for (const WordFamily* family : _wordFamilies) {
    if (family->CorrectLetters.size() < static_cast<size_t>(CorrectLettersCount) ||
        family->WrongLetters.size() < static_cast<size_t>(WrongLettersOnRocks)) {
      engine::LogError("MagicForestDataManager: the family \"" + family->FamilySuffix +
                       "\" has too few beginnings for a round");
      _valid = false;
    }
  }
}

WordFamily* MagicForestDataManager::Current() {
  if (_familyToSolveIndex < 0 || _familyToSolveIndex >= static_cast<int>(_wordFamilies.size())) return nullptr;
  return _wordFamilies[static_cast<size_t>(_familyToSolveIndex)];
}

void MagicForestDataManager::NextFamily(bool rightLetterFirst) {
  if (!_valid) return;
  _familyToSolveIndex += 1;
  // The index starts at -1, so the first call shuffles too. With three families it goes 0, 1, 2,
  // then 3 triggers a new shuffle and returns to 0; the last family of one pass may open the next.
  if (_familyToSolveIndex == 0 || _familyToSolveIndex >= static_cast<int>(_wordFamilies.size())) {
    ListExtendedMethods::Shuffle(_wordFamilies);
    _familyToSolveIndex = 0;
  }
  WordFamily* family = Current();
  ListExtendedMethods::Shuffle(family->CorrectLetters);
  ListExtendedMethods::Shuffle(family->WrongLetters);
  _correctLetterIndex = 0;
  LoadLetterSet(rightLetterFirst);
}

void MagicForestDataManager::NextLetterSet() {
  WordFamily* family = Current();
  if (!_valid || !family) return;
  // The right beginnings are not reshuffled here, so stepping 0, 1, 2, 3 uses four different
  // entries.
  _correctLetterIndex = (_correctLetterIndex + 1) % CorrectLettersCount;
  ListExtendedMethods::Shuffle(family->WrongLetters);
  LoadLetterSet(false);
}

void MagicForestDataManager::LoadLetterSet(bool rightLetterFirst) {
  WordFamily* family = Current();
  if (!family) return;
  _family = family->FamilySuffix;
  _correctLetter = family->CorrectLetters[static_cast<size_t>(_correctLetterIndex)];
  _letters[0] = _correctLetter;
  for (int i = 0; i < WrongLettersOnRocks; ++i)
    _letters[static_cast<size_t>(i + 1)] = family->WrongLetters[static_cast<size_t>(i)];
  if (!rightLetterFirst) ListExtendedMethods::Shuffle(_letters);
}

const std::vector<RocksAnimationData>& RocksAnimationData::Data() {
  // Built once on first use and never changed, so the pointers GetData returns stay valid.
  static const std::vector<RocksAnimationData> data = [] {
    constexpr std::array<int, FramesCount> angles{0, 45, 75, 90, 90, 90, 75, 45, 0};
    auto entry = [&](int first, std::array<float, FramesCount> positions) {
      RocksAnimationData d;
      d.LabelAngles = angles;
      d.LabelPositons = positions;
      // Frames first .. first+4 and back: the stone turns away and round again.
      constexpr std::array<int, FramesCount> steps{0, 1, 2, 3, 4, 3, 2, 1, 0};
      // For first = 11 the names are 11, 12, 13, 14, 15, 14, 13, 12, 11.
      for (int k = 0; k < FramesCount; ++k)
        d.Sprites[static_cast<size_t>(k)] = std::to_string(first + steps[static_cast<size_t>(k)]);
      return d;
    };
    return std::vector<RocksAnimationData>{
        entry(1, {-28, -35, -56, -56, -56, -56, -56, -35, -28}),
        entry(11, {0, -45, -54, -54, -54, -54, -54, -45, 0}),
        entry(21, {0, -35, -65, -65, -65, -65, -65, -35, 0}),
        entry(31, {0, -35, -53, -53, -53, -53, -53, -35, 0}),
    };
  }();
  return data;
}

const RocksAnimationData* RocksAnimationData::GetData(int id) {
  const auto& data = Data();
  if (id < 0 || id >= static_cast<int>(data.size())) return nullptr;
  return &data[static_cast<size_t>(id)];
}
