/*
 * Erases the child's progress by deleting a fixed list of keys, after which the getters return
 * their defaults; a progress option missing from the list would survive the reset.
 */
#include "storage/options_provider.h"

void OptionsProvider::ResetProgress() {
  static constexpr const char* ProgressKeys[] = {
      TutorialIsFinishedKey,
      LearnToBlendCurrentWordIndexKey,
      LearnToBlendPassedLevelsCountToRewardKey,
      TryReadingPassedLevelsCountToRewardKey,
      TryReadingCurrentWordIndexKey,
      MakeWordsCurrentRoundKey,
      MakeWordsPassedLevelsCountToRewardKey,
      BaseballPassedLevelsCountToRewardKey,
      MagicalForestHintHandPotFinishedKey,
      FireworkIndexKey,
      CurrentTimeToCrumbleKey,
      RocketHandHintLetterShowedFirstTimeKey,
      RocketHandHintAssembleShowedKey,
      RocketIntroVoicePlayedKey,
      RocketPassedLevelsCountToRewardKey,
      WorkshopHandHintShowedKey,
      RewardsWasResettedKey,
      BlueprintsPlayIntroKey,
      RewardsAssembleInfoKey,
      RewardsGarageListKey,
      RewardInWorkshopIdKey,
  };
  engine::Preferences& prefs = Preferences();
  for (const char* key : ProgressKeys) {
    // Each option has two entries, its value and its type, and both go together so that neither is
    // left without the other.
    prefs.DeleteKey(PropKey(key));
    prefs.DeleteKey(TypeKey(key));
  }
  // Flushed once, after all the deletions.
  prefs.Flush();
}
