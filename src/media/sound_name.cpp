/*
 * Holds the table behind the sound catalogue and derives from it the lists of complete names, so
 * that code needing whole names can walk them without knowing the constants. Entries gives each
 * single constant a Kind, and the two Fixed functions filter the table by it; the voice one also
 * adds the members of the header's lists, which the table does not hold. Format stands apart: it
 * completes a format constant and does not read the table. The table is the only state here, built
 * once and then constant, so the functions depend on no call order among themselves.
 */
#include "media/sound_name.h"

#include <algorithm>

// The rows are kept by hand. A constant added to the header without a row here still compiles, but
// it is absent from FixedVoiceNames and FixedEffectNames. The Kind must match the folder the value
// is relative to, not the constant's ending: BaseballKidsCheeringEffect is a Voice because its
// value already starts with "SoundEffects/".
const std::vector<SoundName::Entry>& SoundName::Entries() {
  // A function-local static is built on the first call, and concurrent first calls wait for that
  // one construction. The views in the rows point at string literals, which live as long as the
  // program.
  static const std::vector<Entry> entries{
      {"ClickEffect", SoundName::ClickEffect, SoundName::Kind::Effect},
      {"GarageResetEffect", SoundName::GarageResetEffect, SoundName::Kind::Effect},
      {"SharedWordsPrefix", SoundName::SharedWordsPrefix, SoundName::Kind::Part},
      {"SharedSoundsPrefix", SoundName::SharedSoundsPrefix, SoundName::Kind::Part},
      {"ComplementsPrefix", SoundName::ComplementsPrefix, SoundName::Kind::Part},
      {"IncorrectSoundPrefix", SoundName::IncorrectSoundPrefix, SoundName::Kind::Part},
      {"LearnToBlendTutorialCane", SoundName::LearnToBlendTutorialCane, SoundName::Kind::Voice},
      {"LearnToBlendTutorialSneakers", SoundName::LearnToBlendTutorialSneakers, SoundName::Kind::Voice},
      {"LearnToBlendTutorialSkate", SoundName::LearnToBlendTutorialSkate, SoundName::Kind::Voice},
      {"LearnToBlendLetsGo", SoundName::LearnToBlendLetsGo, SoundName::Kind::Voice},
      {"LearnToBlendGreat", SoundName::LearnToBlendGreat, SoundName::Kind::Voice},
      {"LearnToBlendTapOnGustoHint", SoundName::LearnToBlendTapOnGustoHint, SoundName::Kind::Voice},
      {"LearnToBlendPrefix", SoundName::LearnToBlendPrefix, SoundName::Kind::Part},
      {"LearnToBlendSkateSuffix", SoundName::LearnToBlendSkateSuffix, SoundName::Kind::Part},
      {"LearnToBlendPlaneEffect", SoundName::LearnToBlendPlaneEffect, SoundName::Kind::Effect},
      {"LearnToBlendPlaneAwayEffect", SoundName::LearnToBlendPlaneAwayEffect, SoundName::Kind::Effect},
      {"TryReadingWordHeadPrefix", SoundName::TryReadingWordHeadPrefix, SoundName::Kind::Part},
      {"TryReadingWordHelmetsPrefix", SoundName::TryReadingWordHelmetsPrefix, SoundName::Kind::Part},
      {"TryReadingFirstIntro", SoundName::TryReadingFirstIntro, SoundName::Kind::Voice},
      {"TryReadingHelmetsIntro", SoundName::TryReadingHelmetsIntro, SoundName::Kind::Voice},
      {"TryReadingHintTapHelmet", SoundName::TryReadingHintTapHelmet, SoundName::Kind::Voice},
      {"TryReadingHintTapLetters", SoundName::TryReadingHintTapLetters, SoundName::Kind::Voice},
      {"MakeWordsIntro", SoundName::MakeWordsIntro, SoundName::Kind::Voice},
      {"MakeWordsPaperEffect", SoundName::MakeWordsPaperEffect, SoundName::Kind::Effect},
      {"MakeWordsLookingForLetter", SoundName::MakeWordsLookingForLetter, SoundName::Kind::Voice},
      {"BaseballWrongBallEffect", SoundName::BaseballWrongBallEffect, SoundName::Kind::Effect},
      {"BaseballBatSwingEffect", SoundName::BaseballBatSwingEffect, SoundName::Kind::Effect},
      {"BaseballBatHitEffect", SoundName::BaseballBatHitEffect, SoundName::Kind::Effect},
      {"BaseballGustoWalksEffect", SoundName::BaseballGustoWalksEffect, SoundName::Kind::Effect},
      {"BaseballKidsCheeringEffect", SoundName::BaseballKidsCheeringEffect, SoundName::Kind::Voice},
      {"BaseballIntroFinishRound", SoundName::BaseballIntroFinishRound, SoundName::Kind::Voice},
      {"BaseballReminderVoiceToFind", SoundName::BaseballReminderVoiceToFind, SoundName::Kind::Voice},
      {"BaseballFirstIntro", SoundName::BaseballFirstIntro, SoundName::Kind::Voice},
      {"BaseballShootEffect", SoundName::BaseballShootEffect, SoundName::Kind::Effect},
      {"MagicForestIncorrectPrefix", SoundName::MagicForestIncorrectPrefix, SoundName::Kind::Part},
      {"MagicForestWordFamilyPrefix", SoundName::MagicForestWordFamilyPrefix, SoundName::Kind::Part},
      {"MagicForestIntro1", SoundName::MagicForestIntro1, SoundName::Kind::Voice},
      {"MagicForestIntro2", SoundName::MagicForestIntro2, SoundName::Kind::Voice},
      {"MagicForestIntro3A", SoundName::MagicForestIntro3A, SoundName::Kind::Voice},
      {"MagicForestIntro3B", SoundName::MagicForestIntro3B, SoundName::Kind::Voice},
      {"MagicForestIntro5", SoundName::MagicForestIntro5, SoundName::Kind::Voice},
      {"MagicForestIntro6", SoundName::MagicForestIntro6, SoundName::Kind::Voice},
      {"MagicForestIntro7", SoundName::MagicForestIntro7, SoundName::Kind::Voice},
      {"MagicForestIntroL", SoundName::MagicForestIntroL, SoundName::Kind::Part},
      {"MagicForestPourBowlsPrefix", SoundName::MagicForestPourBowlsPrefix, SoundName::Kind::Part},
      {"MagicForestStonesRotatingEffect", SoundName::MagicForestStonesRotatingEffect, SoundName::Kind::Voice},
      {"MagicForestCauldronMixingEffect", SoundName::MagicForestCauldronMixingEffect, SoundName::Kind::Effect},
      {"MagicForestTurtleWizardEffect", SoundName::MagicForestTurtleWizardEffect, SoundName::Kind::Effect},
      {"RocketIncorrect", SoundName::RocketIncorrect, SoundName::Kind::Voice},
      {"RocketIntro2", SoundName::RocketIntro2, SoundName::Kind::Voice},
      {"RocketIntro3", SoundName::RocketIntro3, SoundName::Kind::Voice},
      {"RocketReminder2", SoundName::RocketReminder2, SoundName::Kind::Voice},
      {"RocketCanAssemble", SoundName::RocketCanAssemble, SoundName::Kind::Voice},
      {"ComingSoon", SoundName::ComingSoon, SoundName::Kind::Voice},
      {"GameMenuArrival", SoundName::GameMenuArrival, SoundName::Kind::Voice},
      {"GarageRoomGarageHint", SoundName::GarageRoomGarageHint, SoundName::Kind::Voice},
      {"GarageRoomBackyardHint", SoundName::GarageRoomBackyardHint, SoundName::Kind::Voice},
      {"GarageAssembledAll", SoundName::GarageAssembledAll, SoundName::Kind::Voice},
      {"GarageIntro", SoundName::GarageIntro, SoundName::Kind::Voice},
      {"GarageIntroEmpty", SoundName::GarageIntroEmpty, SoundName::Kind::Voice},
      {"GarageGustoWavesEffect", SoundName::GarageGustoWavesEffect, SoundName::Kind::Effect},
      {"GarageGustoThumbsUp1Effect", SoundName::GarageGustoThumbsUp1Effect, SoundName::Kind::Effect},
      {"GarageGustoThumbsUp2Effect", SoundName::GarageGustoThumbsUp2Effect, SoundName::Kind::Effect},
      {"GarageToyAppearingEffect", SoundName::GarageToyAppearingEffect, SoundName::Kind::Effect},
      {"SelectToySelectAgain", SoundName::SelectToySelectAgain, SoundName::Kind::Voice},
      {"SelectToySelectFirstToy", SoundName::SelectToySelectFirstToy, SoundName::Kind::Voice},
      {"SelectToyIntroBeforeV1", SoundName::SelectToyIntroBeforeV1, SoundName::Kind::Voice},
      {"SelectToyIntroBeforePrefix", SoundName::SelectToyIntroBeforePrefix, SoundName::Kind::Part},
      {"WorkshopPartAlreadyExist", SoundName::WorkshopPartAlreadyExist, SoundName::Kind::Voice},
      {"WorkshopAfterPieceInstalledFormat", SoundName::WorkshopAfterPieceInstalledFormat, SoundName::Kind::Part},
      {"WorkshopBeforePieceInstallFormat", SoundName::WorkshopBeforePieceInstallFormat, SoundName::Kind::Part},
      {"Orbisto_BasballNumbersIntro", SoundName::Orbisto_BasballNumbersIntro, SoundName::Kind::Voice},
      {"Orbisto_LetterNameFormat", SoundName::Orbisto_LetterNameFormat, SoundName::Kind::Part},
      {"Orbisto_LetterSoundFormat", SoundName::Orbisto_LetterSoundFormat, SoundName::Kind::Part},
      {"Orbisto_NumbersSoundFormat", SoundName::Orbisto_NumbersSoundFormat, SoundName::Kind::Part},
      {"Orbisto_MagicForestIntro", SoundName::Orbisto_MagicForestIntro, SoundName::Kind::Voice},
      {"Orbisto_RocketsIntro", SoundName::Orbisto_RocketsIntro, SoundName::Kind::Voice}};
  // The caller gets a reference to the shared table, not a copy.
  return entries;
}

// The result is a new vector on each call, in a stable order: the single constants as the table
// lists them, then the list members not seen before. It reads the header's vectors, which are
// initialised dynamically, so call it once static initialisation is over and not from another
// global's constructor.
std::vector<std::string> SoundName::FixedVoiceNames() {
  std::vector<std::string> names;
  // The parameter is a view so that both the table's values and the lists' strings can be passed
  // without a temporary string.
  auto add = [&names](std::string_view name) {
    // The linear search keeps the first occurrence and its position, which a set would not; the
    // catalogue is small enough for that. A string is built only for a name that is really added.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  };
  // Parts are skipped because they are not loadable names until a caller completes them.
  for (const Entry& e : Entries())
    if (e.Use == Kind::Voice) add(e.Value);
  // Pointers keep the loop from copying the vectors. A new list in the header must be added here
  // too. Repeats do occur: "act4/act4_intro2" is already in from BaseballReminderVoiceToFind, so
  // the first list adds only "act4/act4_intro4", and likewise RocketIntroSoundLine adds only
  // "act6/act6_intro1".
  for (const auto* list : {&BaseballIntroVoicesToFindSequence, &RocketIntroSoundLine, &Orbisto_BasballIntro,
                           &Orbisto_BaseballNumbersIntroVoicesToFindSequence})
    for (const std::string& name : *list) add(name);
  return names;
}

// Unlike the voice list, this one does not look for repeats; the names are unique because the
// Effect rows have different values. Two Effect constants sharing a value would appear twice.
std::vector<std::string> SoundName::FixedEffectNames() {
  std::vector<std::string> names;
  for (const Entry& e : Entries())
    if (e.Use == Kind::Effect) names.emplace_back(e.Value);
  return names;
}

// Works on its own copy, so the constant is untouched. Format("Orbisto/Numbers/{0}", "7") gives
// "Orbisto/Numbers/7".
std::string SoundName::Format(std::string_view format, std::string_view value) {
  std::string result(format);
  // Only the first placeholder is looked for, and the inserted value is not scanned again, so a
  // value that itself contains "{0}" is kept as it is.
  const auto at = result.find("{0}");
  // The 3 is the length of "{0}". Without a placeholder the text comes back unchanged and the
  // value is dropped, so a prefix constant must be completed by appending, not through this
  // function.
  if (at != std::string::npos) result.replace(at, 3, value);
  return result;
}
