#pragma once
// The grown-ups' settings, behind the main menu's locked gear: the music and its volume, the
// volume of the voices and effects, full screen, the language of the grown-ups' texts, and a start
// from scratch (every counter, word, tutorial and toy; the settings stay). Every arrival shows the
// stored values. Sliders are heard while they move and stored when let go.
//
// The texts are fields, so the scene's localizers set them; after a language change the page runs
// every localizer of the scene again and shows the new texts.
#include <map>
#include <string>

#include "app/page_base.h"
#include "engine/handle.h"
#include "engine/serialize/type_registry.h"
#include "storage/settings_controls.h"
#include "storage/settings_helper.h"

class SettingsPage : public PageBase {
 public:
  const char* TypeName() const override { return "SettingsPage"; }

  static constexpr int PopUpDepth = 70;

  engine::Handle<SettingsHelper> Helper;

  std::string TitleText = "Settings";
  std::string MusicText = "Music";
  std::string MusicVolumeText = "Music volume";
  std::string SoundsVolumeText = "Voices and sounds";
  std::string FullScreenText = "Full screen";
  std::string LanguageText = "Language";
  std::string DeviceLanguageText = "As the device";
  std::string EnglishText = "English";
  std::string ItalianText = "Italiano";
  std::string StartAgainText = "Progress and toys";
  std::string StartAgainButtonText = "Start again";
  std::string ResetQuestion = "Start again from the beginning? Every toy and every game's progress will be lost.";
  std::string YesText = "Yes";
  std::string NoText = "No";

  void OnNavigatedTo(const PageArgs& arg) override;

  // After a language change: every localizer of the scene runs again, the controls show the
  // new texts.
  void Relocalize();
  // The start from scratch, as confirmed.
  void StartAgain();

  SettingsCheckbox* MusicControl() const { return _music.Get(); }
  SettingsSlider* MusicVolumeControl() const { return _musicVolume.Get(); }
  SettingsSlider* SoundsVolumeControl() const { return _soundsVolume.Get(); }
  SettingsCheckbox* FullScreenControl() const { return _fullScreen.Get(); }
  SettingsRadioButtonGroup* LanguageControl() const { return _language.Get(); }
  SettingsButtonSimple* StartAgainControl() const { return _startAgain.Get(); }

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  void Build();
  void ShowStoredValues();
  void ShowTexts();
  std::map<int64_t, std::string> LanguageLabels() const;
  void AskStartAgain();
  void SetMusic(bool on);
  void SetLanguage(int64_t choice);

  engine::Handle<SettingsTitle> _title;
  engine::Handle<SettingsCheckbox> _music;
  engine::Handle<SettingsSlider> _musicVolume;
  engine::Handle<SettingsSlider> _soundsVolume;
  engine::Handle<SettingsCheckbox> _fullScreen;
  engine::Handle<SettingsRadioButtonGroup> _language;
  engine::Handle<SettingsButtonSimple> _startAgain;
  bool _built = false;
};
