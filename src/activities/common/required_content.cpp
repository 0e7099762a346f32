/*
 * Gathers the names of sounds, pictures and sprites from three sources: fixed names, the word
 * lists in ListWords, and the content each registered activity declares. AllWords, AllLetterSounds
 * and AllRimes reduce the word lists to sorted sets, and Voices turns those into file names with a
 * kind and a subject. The lists that read ActivityRegistry are built afresh on each call, so an
 * activity registered later appears only in the next call.
 */
#include "activities/common/required_content.h"

#include <algorithm>
#include <set>

#include "activities/common/activity_registry.h"
#include "activities/common/list_words.h"
#include "media/sound_name.h"

namespace {
// Marks the entries of the fixed voice names that are really effects. Voices skips them and
// Effects takes them with the prefix cut off, so "SoundEffects/x" is listed as "x".
constexpr std::string_view VoiceChannelEffects = "SoundEffects/";

// The set has already ordered the items and dropped repeats, so a plain copy is enough and the
// order of insertion does not show in the result.
std::vector<std::string> Sorted(std::set<std::string> items) { return {items.begin(), items.end()}; }

// Keeps voices in the order they were first added; the set only decides whether a name is new. The
// first add of a name fixes its kind and subject, and a later add of the same name is ignored, so
// the order of the calls in Voices matters.
class VoiceList {
public:
  void Add(std::string name, VoiceKind kind, std::string subject = {}) {
    // insert stores a copy, so name is still whole when it is moved into the list afterwards.
    if (_seen.insert(name).second) _voices.push_back({std::move(name), kind, std::move(subject)});
  }
  // Both ends are included: first 1 and last 3 give prefix1, prefix2 and prefix3. A last below
  // first adds nothing.
  void AddNumbered(std::string_view prefix, int first, int last, std::string_view suffix = {}) {
    for (int i = first; i <= last; ++i) Add(std::string(prefix) + std::to_string(i) + std::string(suffix), VoiceKind::Prompt);
  }
  // Moves the list out while _seen keeps its names, so a VoiceList is good for one Take.
  std::vector<RequiredVoice> Take() { return std::move(_voices); }

private:
  std::set<std::string> _seen;
  std::vector<RequiredVoice> _voices;
};
}  // namespace

const std::vector<std::string>& RequiredContent::SceneEffectNames() {
  static const std::vector<std::string> names{
      "rewards/new_piece_before", // the new toy part appears
      "rewards/new_piece_after",  // the part snaps onto the toy
      "common/star",              // a progress star lights
      "common/checkmark",         // an activity's checkmark in the game menu
      "common/swoosh",            // a page slides
      "common/pop",               // a popup opens
  };
  return names;
}

std::vector<RequiredVoice> RequiredContent::Voices() {
  VoiceList list;
  for (const std::string& name : SoundName::FixedVoiceNames())
    if (!name.starts_with(VoiceChannelEffects)) list.Add(name, VoiceKind::Prompt);

  list.AddNumbered(SoundName::ComplementsPrefix, 1, ComplementsCount);
  list.AddNumbered(SoundName::IncorrectSoundPrefix, 0, IncorrectSoundsCount - 1);
  list.AddNumbered(SoundName::SelectToyIntroBeforePrefix, 1, SelectToyIntroCount);
  for (int part = 1; part <= ToyPartsCount; ++part) {
    list.Add(SoundName::Format(SoundName::WorkshopBeforePieceInstallFormat, std::to_string(part)), VoiceKind::Prompt);
    list.Add(SoundName::Format(SoundName::WorkshopAfterPieceInstalledFormat, std::to_string(part)), VoiceKind::Prompt);
  }
  // Activities come before the word, sound and number families below: where both use the same
  // name, the activity's kind and subject stay.
  for (const ActivityRegistration& activity : ActivityRegistry::Instance().All())
    for (const RequiredVoice& voice : activity.Content.Voices) list.Add(voice.Name, voice.Kind, voice.Subject);

  for (const std::string& word : AllWords()) list.Add(SoundName::SharedWordsPrefix + word, VoiceKind::Word, word);
  for (const std::string& onset : AllLetterSounds())
    list.Add(SoundName::SharedSoundsPrefix + onset, VoiceKind::LetterSound, onset);
  for (const std::string& word : ListWords::LearnToBlendWordList())
    list.Add(SoundName::LearnToBlendPrefix + word + SoundName::LearnToBlendSkateSuffix, VoiceKind::Blend, word);
  for (const SkateAnimal& animal : ListWords::Animals()) {
    list.Add(animal.GetSoundName(), VoiceKind::Word, animal.Name());
    list.Add(animal.GetInHelmetSoundName(), VoiceKind::Prompt, animal.Name());
  }
  for (const std::string& rime : AllRimes())
    list.Add(SoundName::MagicForestWordFamilyPrefix + rime, VoiceKind::Rime, rime);
  // Steps through character codes, which relies on a to z being contiguous, as they are in ASCII.
  for (char letter = 'a'; letter <= 'z'; ++letter)
    list.Add(SoundName::Format(SoundName::Orbisto_LetterNameFormat, std::string(1, letter)), VoiceKind::LetterName,
             std::string(1, letter));
  for (int n = 0; n <= HighestNumber; ++n)
    list.Add(SoundName::Format(SoundName::Orbisto_NumbersSoundFormat, std::to_string(n)), VoiceKind::Number,
             std::to_string(n));
  return list.Take();
}

std::vector<std::string> RequiredContent::Effects() {
  std::vector<std::string> effects = SoundName::FixedEffectNames();
  for (const std::string& name : SoundName::FixedVoiceNames())
    if (name.starts_with(VoiceChannelEffects)) effects.push_back(name.substr(VoiceChannelEffects.size()));
  for (const std::string& name : SceneEffectNames()) effects.push_back(name);
  for (const ActivityRegistration& activity : ActivityRegistry::Instance().All())
    for (const std::string& name : activity.Content.Effects) effects.push_back(name);
  std::vector<std::string> unique;
  // Keeps the first of each name in its original order, which a std::set would lose. An entry is
  // moved only after the search has found it to be new.
  for (std::string& e : effects)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
  return unique;
}

std::string RequiredContent::MusicName() { return "Sounds/common/Background_Music"; }

// Covers fewer words than AllWords: only the blend and make-word lists get a picture here. The set
// merges a word found in both lists into one path.
std::vector<std::string> RequiredContent::ThingPictures() {
  // Both iterators have to come from the same container, so this relies on LearnToBlendWordList
  // returning a reference to one lasting list. AllWords relies on the same, and for BaseballTasks
  // too.
  std::set<std::string> words(ListWords::LearnToBlendWordList().begin(), ListWords::LearnToBlendWordList().end());
  for (const MakeWordTask& task : ListWords::MakeWordTasks()) words.insert(task.Word);
  std::vector<std::string> paths;
  for (const std::string& word : words) paths.push_back("Images/Things/" + word);
  return paths;
}

std::vector<std::string> RequiredContent::ActivityPictures() {
  std::set<std::string> paths;
  for (const ActivityRegistration& activity : ActivityRegistry::Instance().All())
    paths.insert(activity.Content.Pictures.begin(), activity.Content.Pictures.end());
  return Sorted(std::move(paths));
}

std::vector<std::string> RequiredContent::LetterTiles() {
  std::vector<std::string> paths;
  // Written in place: GCC 12 misreads a chain of + on a string temporary as out of bounds.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string path = "Images/Letters/letter_?_al";
    path[path.find('?')] = letter;
    paths.push_back(path);
    // insert changes path itself, so the normal name has to be pushed first. Position size - 3 is
    // just before "_al": "letter_a_al" becomes "letter_a_hl_al". The result holds 52 paths, each
    // normal tile followed by its lit one.
    paths.push_back(path.insert(path.size() - 3, "_hl"));
  }
  return paths;
}

// Unlike Voices and Effects, this list is not freed of repeats: a sprite declared by two
// activities appears twice.
std::vector<RequiredSprite> RequiredContent::Sprites() {
  std::vector<RequiredSprite> sprites;
  for (const char* name : {"button_home", "button_home_gray", "1", "2", "3", "singular_suffix", "plural_suffix",
                           "unmarkedStar", "unmarkedStar_last", "markedStar", "markedStar_last"})
    sprites.push_back({"ui", name});
  for (const char* name : {"music", "music_no"}) sprites.push_back({"menus", name});
  for (int toy = 1; toy <= ToyCount; ++toy) sprites.push_back({"menus", "checkmark" + std::to_string(toy)});
  for (const ActivityRegistration& activity : ActivityRegistry::Instance().All())
    sprites.insert(sprites.end(), activity.Content.Sprites.begin(), activity.Content.Sprites.end());
  return sprites;
}

std::string RequiredContent::GustoRig() { return "Rigs/Gusto.json"; }

const std::vector<std::string>& RequiredContent::GustoPoses() {
  static const std::vector<std::string> poses{"gusto_standing", "gusto_waving", "gusto_thumbs_up",
                                              "gusto_two_thumbs_up", "gusto_pointing"};
  return poses;
}

std::vector<std::string> RequiredContent::AllWords() {
  std::set<std::string> words(ListWords::LearnToBlendWordList().begin(), ListWords::LearnToBlendWordList().end());
  for (const MakeWordTask& task : ListWords::MakeWordTasks()) words.insert(task.Word);
  words.insert(ListWords::BaseballTasks().begin(), ListWords::BaseballTasks().end());
  // Only the correct letters form words: onset "c" with suffix "at" adds "cat". Wrong letters are
  // left out here but still count in AllLetterSounds.
  for (const WordFamily& family : ListWords::MagicForestTasks())
    for (const std::string& onset : family.CorrectLetters) words.insert(onset + family.FamilySuffix);
  for (const auto& round : ListWords::RocketTaskList())
    for (const SuffixPrefixPair& pair : round) words.insert(pair.Prefix() + pair.Suffix());
  return Sorted(std::move(words));
}

// Starts from the whole alphabet, so single letters are present even if no task uses them; the
// tasks then add their clusters. Sorting is by character, which puts "ch" between "c" and "d".
std::vector<std::string> RequiredContent::AllLetterSounds() {
  std::set<std::string> onsets;
  for (char letter = 'a'; letter <= 'z'; ++letter) onsets.insert(std::string(1, letter));
  for (const WordFamily& family : ListWords::MagicForestTasks()) {
    onsets.insert(family.CorrectLetters.begin(), family.CorrectLetters.end());
    onsets.insert(family.WrongLetters.begin(), family.WrongLetters.end());
  }
  for (const auto& round : ListWords::RocketTaskList())
    for (const SuffixPrefixPair& pair : round) onsets.insert(pair.Prefix());
  return Sorted(std::move(onsets));
}

// Reads only the word families of MagicForestTasks. The suffixes of the rocket pairs go into whole
// words in AllWords but get no entry of their own here.
std::vector<std::string> RequiredContent::AllRimes() {
  std::set<std::string> rimes;
  for (const WordFamily& family : ListWords::MagicForestTasks()) rimes.insert(family.FamilySuffix);
  return Sorted(std::move(rimes));
}
