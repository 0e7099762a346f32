/*
 * Gives the rest of the program named constants for its sound paths, so that callers pass a
 * constant to the player instead of spelling a path. Single names are compile-time strings, and
 * fixed sequences of voices are vectors. Entries describes the single names as data, and the two
 * Fixed functions turn that data into lists of complete names. A caller with an unfinished name
 * appends to a prefix or passes a format through Format before playing it.
 */
#pragma once
// The catalogue of sound names. Voice names are relative to "Sounds/", effect names (the constants
// ending in Effect) to "Sounds/SoundEffects/"; the two effects that start with "SoundEffects/" play
// on the voice channel so that stopping all voices stops them too. Prefixes, suffixes and formats
// are completed by the caller ({0} is replaced by a word, letter, number or part id).
#include <string>
#include <string_view>
#include <vector>

// Every member is static, so no object of this type is needed. The single constants are constexpr
// pointers to literals and can be used even during static initialisation; the vectors further down
// cannot be relied on that early.
struct SoundName {
  static constexpr const char* ClickEffect = "click1";
  // A grown-up empties the garage.
  static constexpr const char* GarageResetEffect = "rewards/garage_reset";
  // Completed by appending: the word cat gives "shared/words/word_cat", which the voice player
  // loads as "Sounds/shared/words/word_cat".
  static constexpr const char* SharedWordsPrefix = "shared/words/word_";
  // The same stem as Orbisto_LetterSoundFormat, completed by appending instead of by Format. Both
  // give "shared/sounds/sound_a" for a, so they share one cached voice; change the two together.
  static constexpr const char* SharedSoundsPrefix = "shared/sounds/sound_";
  static constexpr const char* ComplementsPrefix = "Complements/correct";
  // Appending 4 gives the value of RocketIncorrect.
  static constexpr const char* IncorrectSoundPrefix = "Unsuccess/try_again_";
  static constexpr const char* LearnToBlendTutorialCane = "act1/Intro_first";
  static constexpr const char* LearnToBlendTutorialSneakers = "act1/Intro_sneakers";
  static constexpr const char* LearnToBlendTutorialSkate = "act1/Intro_skateboard";
  static constexpr const char* LearnToBlendLetsGo = "act1/Hint_LetsGo";
  static constexpr const char* LearnToBlendGreat = "act1/great";
  static constexpr const char* LearnToBlendTapOnGustoHint = "act1/hint_tapOnGusto";
  static constexpr const char* LearnToBlendPrefix = "act1/";
  // Starts with its own underscore, so it goes straight after the text before it.
  static constexpr const char* LearnToBlendSkateSuffix = "_scate_audio";
  static constexpr const char* LearnToBlendPlaneEffect = "act1/plane";
  // These values are load paths, so the spelling must stay equal to the clip's own; a change here
  // alone would ask for a different clip.
  static constexpr const char* LearnToBlendPlaneAwayEffect = "act1/palne_away";
  static constexpr const char* TryReadingWordHeadPrefix = "act2/word_head_";
  static constexpr const char* TryReadingWordHelmetsPrefix = "act2/word_helmet_";
  static constexpr const char* TryReadingFirstIntro = "act2/phrase_skate_1";
  static constexpr const char* TryReadingHelmetsIntro = "act2/phrase_skate_3";
  static constexpr const char* TryReadingHintTapHelmet = "act2/phrase_skate_4";
  static constexpr const char* TryReadingHintTapLetters = "act2/act2_hintTapLetters";
  static constexpr const char* MakeWordsIntro = "act3/makewords";
  // The space belongs to the name.
  static constexpr const char* MakeWordsPaperEffect = "act3/paper page";
  static constexpr const char* MakeWordsLookingForLetter = "act3/act3_looking";
  static constexpr const char* BaseballWrongBallEffect = "act4/wrong_ball";
  static constexpr const char* BaseballBatSwingEffect = "act4/baseball_bat_swing";
  static constexpr const char* BaseballBatHitEffect = "act4/baseball_bat_hit";
  static constexpr const char* BaseballGustoWalksEffect = "act4/baseball_turtle_walk";
  // As a voice this resolves under "Sounds/" to "Sounds/SoundEffects/act4/kids_cheering". Played
  // as an effect it would get the effects folder twice, so its row in Entries must stay a Voice.
  static constexpr const char* BaseballKidsCheeringEffect = "SoundEffects/act4/kids_cheering";
  static constexpr const char* BaseballIntroFinishRound = "act4/act4_intro_finish_round";
  // Also the first member of BaseballIntroVoicesToFindSequence. The voice cache is keyed by name,
  // so both uses share one source, and stopping the name stops it for both.
  static constexpr const char* BaseballReminderVoiceToFind = "act4/act4_intro2";
  static constexpr const char* BaseballFirstIntro = "act4/act4_intro1";
  static constexpr const char* BaseballShootEffect = "act4/baseball_shoot";
  static constexpr const char* MagicForestIncorrectPrefix = "act5/act5_intro_inc";
  static constexpr const char* MagicForestWordFamilyPrefix = "act5/act5_family_";
  static constexpr const char* MagicForestIntro1 = "act5/act5_intro1";
  static constexpr const char* MagicForestIntro2 = "act5/act5_intro2";
  static constexpr const char* MagicForestIntro3A = "act5/act5_intro3a";
  static constexpr const char* MagicForestIntro3B = "act5/act5_intro3b";
  static constexpr const char* MagicForestIntro5 = "act5/act5_intro5";
  static constexpr const char* MagicForestIntro6 = "act5/act5_intro6";
  static constexpr const char* MagicForestIntro7 = "act5/act5_intro7";
  static constexpr const char* MagicForestIntroL = "act5/act5_intro_L";  // followed by 1 or 2
  static constexpr const char* MagicForestPourBowlsPrefix = "act5/act5_A";
  // On the voice channel like BaseballKidsCheeringEffect, and for the same reason its value
  // carries the folder.
  static constexpr const char* MagicForestStonesRotatingEffect = "SoundEffects/act5/stones_with_letters_rotating";
  static constexpr const char* MagicForestCauldronMixingEffect = "act5/cauldron mixing";
  static constexpr const char* MagicForestTurtleWizardEffect = "act5/turtle_wizard_appears";
  static constexpr const char* RocketIncorrect = "Unsuccess/try_again_4";
  // Also the last member of RocketIntroSoundLine.
  static constexpr const char* RocketIntro2 = "act6/act6_intro2";
  static constexpr const char* RocketIntro3 = "act6/act6_intro3";
  static constexpr const char* RocketReminder2 = "act6/act6_reminder2";
  static constexpr const char* RocketCanAssemble = "act6/act6_intro4";
  static constexpr const char* ComingSoon = "menus/coming_soon";
  static constexpr const char* GameMenuArrival = "menus/game_menu_arrival";
  static constexpr const char* GarageRoomGarageHint = "rewards/Hint_roomGarage";
  static constexpr const char* GarageRoomBackyardHint = "rewards/Hint_roomBackyard";
  static constexpr const char* GarageAssembledAll = "rewards/Garage_AssembledAll";
  static constexpr const char* GarageIntro = "rewards/Intro_garage";
  // The greeting of a garage that holds no toy yet: it claims none.
  static constexpr const char* GarageIntroEmpty = "rewards/Intro_garage_empty";
  static constexpr const char* GarageGustoWavesEffect = "rewards/Garage_Gusto_Waves";
  static constexpr const char* GarageGustoThumbsUp1Effect = "rewards/Garage_thumbs_up1";
  static constexpr const char* GarageGustoThumbsUp2Effect = "rewards/Garage_thumbs_up2";
  static constexpr const char* GarageToyAppearingEffect = "rewards/Garage_Toy_appearing";
  static constexpr const char* SelectToySelectAgain = "rewards/SelectToysAgain";
  static constexpr const char* SelectToySelectFirstToy = "rewards/Intro_selectToys_before_t1";
  // Equal to SelectToyIntroBeforePrefix followed by 1. Having its own constant puts it in
  // FixedVoiceNames; other completions of the prefix are not listed there.
  static constexpr const char* SelectToyIntroBeforeV1 = "rewards/Intro_selectToys_before_v1";
  static constexpr const char* SelectToyIntroBeforePrefix = "rewards/Intro_selectToys_before_v";
  static constexpr const char* WorkshopPartAlreadyExist = "rewards/rewards_partAlreadyExist";
  // The placeholder stands in the middle, so this needs Format and not appending: part 3 gives
  // "rewards/Voice_rewards_newPiece_3_after".
  static constexpr const char* WorkshopAfterPieceInstalledFormat = "rewards/Voice_rewards_newPiece_{0}_after";
  static constexpr const char* WorkshopBeforePieceInstallFormat = "rewards/Voice_rewards_newPiece_{0}_before";
  static constexpr const char* Orbisto_BasballNumbersIntro = "Orbisto/Reading_basball_numbers_intro";
  static constexpr const char* Orbisto_LetterNameFormat = "Orbisto/LettersNames/{0}";
  static constexpr const char* Orbisto_LetterSoundFormat = "shared/sounds/sound_{0}";
  static constexpr const char* Orbisto_NumbersSoundFormat = "Orbisto/Numbers/{0}";
  static constexpr const char* Orbisto_MagicForestIntro = "Orbisto/Reading_forest_letters";
  static constexpr const char* Orbisto_RocketsIntro = "Orbisto/Reading_rockets_letters";

  // Built once, on first use of the catalogue.
  static inline const std::vector<std::string> BaseballIntroVoicesToFindSequence{"act4/act4_intro2", "act4/act4_intro4"};
  // The order matters: MediaPlayerBase::PlaySoundsLine takes a vector of this type and schedules
  // each voice after the end of the one before.
  static inline const std::vector<std::string> RocketIntroSoundLine{"act6/act6_intro1", "act6/act6_intro2"};
  // The lists have no row in Entries, since a row holds one value; their members reach
  // FixedVoiceNames only because that function names each list.
  static inline const std::vector<std::string> Orbisto_BasballIntro{
      "Orbisto/Reading_basball_letters_main", "Orbisto/Reading_basball_letters_1",
      "Orbisto/Reading_basball_letters_2", "Orbisto/Reading_basball_letters_3"};
  // The file names here say baseball while Orbisto_BasballNumbersIntro says basball. Both are load
  // paths, so making them alike would change which clip is asked for.
  static inline const std::vector<std::string> Orbisto_BaseballNumbersIntroVoicesToFindSequence{
      "Orbisto/Reading_baseball_numbers_1", "Orbisto/Reading_baseball_numbers_2",
      "Orbisto/Reading_baseball_numbers_3"};

  // How a constant is used: a whole voice name, a whole effect name, or a piece that callers complete.
  enum class Kind { Voice, Effect, Part };
  // Both texts are views that own nothing, so a row must be built from string literals or other
  // storage that outlives the table.
  struct Entry {
    // The constant's identifier as text, typed by hand in each row; renaming a constant means
    // changing this too.
    std::string_view Constant;
    std::string_view Value;
    // Decides which Fixed function returns the value; a Part is returned by neither.
    Kind Use;
  };

  // Every single-valued constant, in catalogue order.
  static const std::vector<Entry>& Entries();
  // Every complete voice name the catalogue holds (single constants and the members of its lists),
  // relative to "Sounds/", without repeats.
  static std::vector<std::string> FixedVoiceNames();
  // Every complete effect name, relative to "Sounds/SoundEffects/".
  static std::vector<std::string> FixedEffectNames();
  // Replaces "{0}" in a format constant.
  static std::string Format(std::string_view format, std::string_view value);
};
