#pragma once
// Every voice, effect and picture the game can ask for by name: the sound catalogue, the name
// families it builds over the curriculum, the names the shared pages and scenes use, and what
// each registered activity adds (ActivityRegistry). The content build makes exactly these, and
// the content tests check that each exists and is plausible.
#include <string>
#include <vector>

// What a voice says decides how long it may plausibly be.
enum class VoiceKind {
  Prompt,       // a sentence in the mascot's voice
  Word,         // one word, also an animal's name on its own
  LetterSound,  // the sound of a letter or a cluster (/k/ for c), not its name
  Rime,         // a word family's ending, spoken as a sound ("-ad")
  Blend,        // a word's sounds run together fast, then the word
  LetterName,   // the name of a letter ("bee" for b)
  Number,       // a number word
};

struct RequiredVoice {
  std::string Name;  // relative to "Sounds/", without extension
  VoiceKind Kind;
  std::string Subject;  // the word, letters, rime or number it speaks; empty for prompts
};

// A sprite the pages show by name, and the atlas ("Atlases/<Atlas>") that holds it.
struct RequiredSprite {
  std::string Atlas;
  std::string Name;
};

struct RequiredContent {
  // How many numbered variants the pages choose among.
  static constexpr int ComplementsCount = 18;       // "Complements/correct" 1..18
  static constexpr int IncorrectSoundsCount = 6;    // "Unsuccess/try_again_" 0..5
  static constexpr int SelectToyIntroCount = 3;     // "rewards/Intro_selectToys_before_v" 1..3
  static constexpr int ToyPartsCount = 6;           // one part per activity
  static constexpr int HighestNumber = 20;          // "Orbisto/Numbers/" 0..20
  static constexpr int ToyCount = 12;               // toys "1".."12", each with its own check mark

  // Effects the shared scenes give their components (toy, star, page and popup sounds).
  static const std::vector<std::string>& SceneEffectNames();

  // Voices relative to "Sounds/", in a stable order without repeats.
  static std::vector<RequiredVoice> Voices();
  // Effects relative to "Sounds/SoundEffects/", without repeats.
  static std::vector<std::string> Effects();
  // The background music, relative to the resources folder.
  static std::string MusicName();
  // Pictures of things, relative to the resources folder ("Images/Things/cat").
  static std::vector<std::string> ThingPictures();
  // The pictures the registered activities load by path, relative to the resources folder;
  // sorted, without repeats.
  static std::vector<std::string> ActivityPictures();
  // Letter tiles, normal and lit, relative to the resources folder.
  static std::vector<std::string> LetterTiles();
  // Sprites the buttons, child-lock balloon, progress row and menus switch between by name.
  static std::vector<RequiredSprite> Sprites();
  // Gusto's rig ("Rigs/Gusto.json") and his whole-body poses ("Images/Gusto/<pose>").
  static std::string GustoRig();
  static const std::vector<std::string>& GustoPoses();

  // Every word any activity shows or says, every onset the letter rocks, cubes and tiles sound,
  // and every word family ending; sorted, without repeats.
  static std::vector<std::string> AllWords();
  static std::vector<std::string> AllLetterSounds();
  static std::vector<std::string> AllRimes();
};
