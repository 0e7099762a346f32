/*
 * Gives each option a typed getter and setter over the store that OptionsProviderBase works with.
 * The getters of plain values pass the default to use when nothing is stored, and the setters hand
 * their value on without checking or clamping it, so ranges are the business of the callers. A
 * getter and its setter must keep to the same key and type. This class adds no fields of its own.
 * ResetProgress works by deleting keys, which makes each progress default also the state after a
 * reset.
 */
#pragma once
// Every persistent option of the game, with its key and default. The keys are the stored names
// and must never change; the three rewards strings are absent until first written.
#include <optional>
#include <string>

#include "storage/options_provider_base.h"

// A new progress option needs a key, a getter and setter that share it, and an entry in the list
// inside ResetProgress. A new setting must stay out of that list.
class OptionsProvider : public OptionsProviderBase {
 public:
  // Not in the reset list, so the music switch outlives ResetProgress.
  static constexpr const char* EnableBackgroundMusicKey = "EnableBackgroundMusic";
  // The constant and the stored text differ here and in several lines below. Renaming a constant
  // is harmless, but changing the text would cut players off from what they have saved.
  static constexpr const char* TutorialIsFinishedKey = "TutorialIsFinishedName";
  // The stored text carries no activity prefix, unlike TryReading_CurrentWordIndex, so take care
  // not to reuse it for another word index.
  static constexpr const char* LearnToBlendCurrentWordIndexKey = "CurrentWordIndexName";
  static constexpr const char* LearnToBlendPassedLevelsCountToRewardKey = "LearnToBlend_PassedLevelsCountToReward";
  static constexpr const char* TryReadingPassedLevelsCountToRewardKey = "TryReading_PassedLevelsCountToReward";
  static constexpr const char* TryReadingCurrentWordIndexKey = "TryReading_CurrentWordIndex";
  static constexpr const char* MakeWordsCurrentRoundKey = "MakeWords_CurrentRound";
  static constexpr const char* MakeWordsPassedLevelsCountToRewardKey = "MakeWords_PassedLevelsCountToReward";
  static constexpr const char* BaseballPassedLevelsCountToRewardKey = "Baseball_PassedLevelsCountToReward";
  // Stored under an Act5_ name, as is the firework index below; searching the store for the
  // constant's own name finds nothing.
  static constexpr const char* MagicalForestHintHandPotFinishedKey = "Act5_Tutorial2Finished";
  static constexpr const char* FireworkIndexKey = "Act5_FireworkIndex";
  static constexpr const char* CurrentTimeToCrumbleKey = "CurrentTimeToCrumble";
  static constexpr const char* RocketHandHintLetterShowedFirstTimeKey = "Rocket_TutorialLetterFinished";
  static constexpr const char* RocketHandHintAssembleShowedKey = "Rocket_TutorialAssembleFinished";
  static constexpr const char* RocketIntroVoicePlayedKey = "Rocket_IntroVoicePlayed";
  static constexpr const char* RocketPassedLevelsCountToRewardKey = "Rocket_PassedLevelsCountToReward";
  static constexpr const char* WorkshopHandHintShowedKey = "Workshop_TutorialFinished";
  // The spelling is part of the stored name and has to stay as it is.
  static constexpr const char* RewardsWasResettedKey = "RewardsWasResetted";
  static constexpr const char* BlueprintsPlayIntroKey = "BlueprintsPlayIntro";
  static constexpr const char* RewardsAssembleInfoKey = "RewardsAssembleInfo";
  static constexpr const char* RewardsGarageListKey = "Garage";
  // The stored text ends in a capital "ID" while the constant ends in "Id"; the two are not
  // interchangeable as keys.
  static constexpr const char* RewardInWorkshopIdKey = "RewardInWorkshopID";
  // The grown-ups' settings.
  static constexpr const char* MusicVolumeKey = "MusicVolume";
  // Together with the music volume, full screen and language keys, this one is left out of
  // ResetProgress, so a reset keeps the grown-ups' choices.
  static constexpr const char* SoundsVolumeKey = "SoundsVolume";
  static constexpr const char* FullScreenKey = "FullScreen";
  static constexpr const char* LanguageKey = "Language";

  // The language the grown-ups' texts are shown in; stored as its number.
  enum class LanguageChoice { Device = 0, English = 1, Italiano = 2 };

  // The store must outlive the options.
  explicit OptionsProvider(engine::Preferences& preferences) : OptionsProviderBase(preferences) {}

  // On by default: a store without this key plays music until the switch is saved as false.
  bool EnableBackgroundMusic() const { return GetValueAs<bool>(EnableBackgroundMusicKey, true); }
  void SetEnableBackgroundMusic(bool value) { Save(EnableBackgroundMusicKey, value); }
  bool TutorialIsFinished() const { return GetValueAs<bool>(TutorialIsFinishedKey, false); }
  void SetTutorialIsFinished(bool value) { Save(TutorialIsFinishedKey, value); }
  // The index comes back just as stored, with no check against the length of a word list, so the
  // caller must bound it before using it.
  int LearnToBlend_CurrentWordIndex() const { return GetValueAs<int>(LearnToBlendCurrentWordIndexKey, 0); }
  void SetLearnToBlend_CurrentWordIndex(int value) { Save(LearnToBlendCurrentWordIndexKey, value); }
  // Each activity has its own counter under its own key, so levels passed in one do not count
  // towards the reward of another. The counter does not go back to 0 by itself; a caller has to
  // save that.
  int LearnToBlend_PassedLevelsCountToReward() const { return GetValueAs<int>(LearnToBlendPassedLevelsCountToRewardKey, 0); }
  void SetLearnToBlend_PassedLevelsCountToReward(int value) { Save(LearnToBlendPassedLevelsCountToRewardKey, value); }
  int TryReading_PassedLevelsCountToReward() const { return GetValueAs<int>(TryReadingPassedLevelsCountToRewardKey, 0); }
  void SetTryReading_PassedLevelsCountToReward(int value) { Save(TryReadingPassedLevelsCountToRewardKey, value); }
  int TryReading_CurrentWordIndex() const { return GetValueAs<int>(TryReadingCurrentWordIndexKey, 0); }
  void SetTryReading_CurrentWordIndex(int value) { Save(TryReadingCurrentWordIndexKey, value); }
  int MakeWords_CurrentRound() const { return GetValueAs<int>(MakeWordsCurrentRoundKey, 0); }
  void SetMakeWords_CurrentRound(int value) { Save(MakeWordsCurrentRoundKey, value); }
  int MakeWords_PassedLevelsCountToReward() const { return GetValueAs<int>(MakeWordsPassedLevelsCountToRewardKey, 0); }
  void SetMakeWords_PassedLevelsCountToReward(int value) { Save(MakeWordsPassedLevelsCountToRewardKey, value); }
  int Baseball_PassedLevelsCountToReward() const { return GetValueAs<int>(BaseballPassedLevelsCountToRewardKey, 0); }
  void SetBaseball_PassedLevelsCountToReward(int value) { Save(BaseballPassedLevelsCountToRewardKey, value); }
  bool MagicalForest_HintHandPotFinished() const { return GetValueAs<bool>(MagicalForestHintHandPotFinishedKey, false); }
  void SetMagicalForest_HintHandPotFinished(bool value) { Save(MagicalForestHintHandPotFinishedKey, value); }
  int FireworkIndex() const { return GetValueAs<int>(FireworkIndexKey, 0); }
  void SetFireworkIndex(int value) { Save(FireworkIndexKey, value); }
  // The one counter here that starts from something other than 0: both a fresh store and a reset
  // give 25.
  int CurrentTimeToCrumble() const { return GetValueAs<int>(CurrentTimeToCrumbleKey, 25); }
  void SetCurrentTimeToCrumble(int value) { Save(CurrentTimeToCrumbleKey, value); }
  bool RocketHandHintLetterShowedFirstTime() const { return GetValueAs<bool>(RocketHandHintLetterShowedFirstTimeKey, false); }
  void SetRocketHandHintLetterShowedFirstTime(bool value) { Save(RocketHandHintLetterShowedFirstTimeKey, value); }
  bool RocketHandHintAssembleShowed() const { return GetValueAs<bool>(RocketHandHintAssembleShowedKey, false); }
  void SetRocketHandHintAssembleShowed(bool value) { Save(RocketHandHintAssembleShowedKey, value); }
  bool RocketIntroVoicePlayed() const { return GetValueAs<bool>(RocketIntroVoicePlayedKey, false); }
  void SetRocketIntroVoicePlayed(bool value) { Save(RocketIntroVoicePlayedKey, value); }
  int Rocket_PassedLevelsCountToReward() const { return GetValueAs<int>(RocketPassedLevelsCountToRewardKey, 0); }
  void SetRocket_PassedLevelsCountToReward(int value) { Save(RocketPassedLevelsCountToRewardKey, value); }
  bool WorkshopHandHintShowed() const { return GetValueAs<bool>(WorkshopHandHintShowedKey, false); }
  void SetWorkshopHandHintShowed(bool value) { Save(WorkshopHandHintShowedKey, value); }
  // This flag is itself in the list that ResetProgress deletes, so after that call it reads false.
  // Code that wants it true must set it afterwards.
  bool RewardsWasResetted() const { return GetValueAs<bool>(RewardsWasResettedKey, false); }
  void SetRewardsWasResetted(bool value) { Save(RewardsWasResettedKey, value); }
  // True by default, unlike the other progress flags, so the intro is due on a fresh store and
  // again after a reset until false is saved.
  bool BlueprintsPlayIntro() const { return GetValueAs<bool>(BlueprintsPlayIntroKey, true); }
  void SetBlueprintsPlayIntro(bool value) { Save(BlueprintsPlayIntroKey, value); }
  // Defaults to 1.0. Neither this getter nor the setter limits the value.
  float MusicVolume() const { return GetValueAs<float>(MusicVolumeKey, 1.0f); }
  void SetMusicVolume(float value) { Save(MusicVolumeKey, value); }
  float SoundsVolume() const { return GetValueAs<float>(SoundsVolumeKey, 1.0f); }
  void SetSoundsVolume(float value) { Save(SoundsVolumeKey, value); }
  // Off until saved otherwise. This only remembers the choice; nothing here switches the display.
  bool FullScreen() const { return GetValueAs<bool>(FullScreenKey, false); }
  void SetFullScreen(bool value) { Save(FullScreenKey, value); }
  // The stored number as it is: it may name no choice (an older or edited store).
  int Language() const { return GetValueAs<int>(LanguageKey, static_cast<int>(LanguageChoice::Device)); }
  // Takes the number of a LanguageChoice, for example 2 for Italiano. Since the numbers are what
  // is stored, the enumerators must keep their values. Any int is accepted, so readers have to
  // cope with numbers outside 0 to 2.
  void SetLanguage(int value) { Save(LanguageKey, value); }

  // Back to a first launch's progress: every level counter, word index, tutorial flag and the
  // rewards strings are forgotten; the settings, the music switch and the launch count stay.
  void ResetProgress();

  // The rewards strings: setting nothing leaves the stored string as it is.
  std::optional<std::string> RewardsAssembleInfo() const { return GetOptionalString(RewardsAssembleInfoKey); }
  // An empty optional therefore cannot erase the string. To forget it, use ResetProgress, which
  // deletes the key.
  void SetRewardsAssembleInfo(const std::optional<std::string>& value) { SaveOptionalString(RewardsAssembleInfoKey, value); }
  // Nothing here means the list has not been written since the first launch or the last reset,
  // which a caller can tell apart from a stored value.
  std::optional<std::string> RewardsGarageList() const { return GetOptionalString(RewardsGarageListKey); }
  void SetRewardsGarageList(const std::optional<std::string>& value) { SaveOptionalString(RewardsGarageListKey, value); }
  std::optional<std::string> RewardInWorkshopId() const { return GetOptionalString(RewardInWorkshopIdKey); }
  // Passing nothing keeps the previous toy's id in the store, so it is no way to mark the workshop
  // as empty.
  void SetRewardInWorkshopId(const std::optional<std::string>& value) { SaveOptionalString(RewardInWorkshopIdKey, value); }
};
