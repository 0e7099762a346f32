/*
 * Builds the settings controls once, on the first arrival that finds a Helper, and refills their
 * texts and values on each arrival. Changes flow the other way through the callbacks set in Build,
 * which write to the shared options, the media player, the render device or the localizer. The
 * player and the options can each be absent, so both are looked up and tested at the time of use.
 * A language change reruns the scene's localizers before the texts are copied to the controls
 * again. A restart is carried out only from the pop-up's OK button.
 */
#include "menus/settings_page.h"

#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "ui_kit/app_localizer.h"
#include "ui_kit/component_lockalizer.h"
#include "ui_kit/text_pop_up_base.h"

namespace {
using Choice = OptionsProvider::LanguageChoice;

// Null when the application holds no options, so callers test the result before using it.
OptionsProvider* Options() { return Application::AppOptions.get(); }
}  // namespace

// The order matters: the controls must exist before texts and values can be put into them. If
// Build finds no Helper, the two steps after it pass over the empty handles.
void SettingsPage::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  if (!_built) Build();
  ShowTexts();
  ShowStoredValues();
}

void SettingsPage::Build() {
  SettingsHelper* helper = Helper.Get();
  if (!helper) {
    engine::LogError("SettingsPage: no settings list");
    return;
  }
  // Set only once a Helper is found. A failed attempt is therefore repeated on the next arrival,
  // while a successful one is not, which would add a second set of rows and connect the button
  // twice.
  _built = true;
  _title = helper->AddControl<SettingsTitle>();
  _music = helper->AddControl<SettingsCheckbox>();
  _musicVolume = helper->AddControl<SettingsSlider>();
  _soundsVolume = helper->AddControl<SettingsSlider>();
  _fullScreen = helper->AddControl<SettingsCheckbox>();
  _language = helper->AddControl<SettingsRadioButtonGroup>();
  _startAgain = helper->AddControl<SettingsButtonSimple>();

  if (SettingsCheckbox* music = _music.Get()) music->OnChange = [this](const bool& on) { SetMusic(on); };
  if (SettingsSlider* volume = _musicVolume.Get()) {
    // Moving the slider touches only the player. The options are written in OnRelease, so one drag
    // gives many volume changes but a single stored value.
    volume->OnChange = [](const float& v) {
      if (auto& player = Application::MediaPlayer) player->SetBackgroundMusicScale(v);
    };
    volume->OnRelease = [](const float& v) {
      if (OptionsProvider* options = Options()) options->SetMusicVolume(v);
    };
  }
  if (SettingsSlider* volume = _soundsVolume.Get()) {
    volume->OnChange = [](const float& v) {
      if (auto& player = Application::MediaPlayer) player->SetSoundsVolume(v);
    };
    volume->OnRelease = [](const float& v) {
      if (OptionsProvider* options = Options()) options->SetSoundsVolume(v);
      // A sample of the new level, in Gusto's voice.
      if (auto& player = Application::MediaPlayer) player->PlaySound(std::string(SoundName::ComplementsPrefix) + "1");
    };
  }
  if (SettingsCheckbox* fullScreen = _fullScreen.Get()) {
    fullScreen->OnChange = [](const bool& on) {
      // The choice is stored even when there is no render device to switch.
      if (OptionsProvider* options = Options()) options->SetFullScreen(on);
      if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->SetFullscreen(on);
    };
  }
  if (SettingsRadioButtonGroup* language = _language.Get()) {
    language->EnumName = "LanguageChoice";
    language->DefaultValue = static_cast<int64_t>(Choice::Device);
    // The chosen number is the LanguageChoice value itself, the same number that LanguageLabels
    // uses as its key.
    language->OnChange = [this](const int64_t& choice) { SetLanguage(choice); };
  }
  if (SettingsButtonSimple* startAgain = _startAgain.Get()) {
    if (UIButtonSimple* button = startAgain->UiButtonSimple.Get())
      Connect(button->Click, [this](engine::Component*) { AskStartAgain(); });
  }
}

void SettingsPage::ShowStoredValues() {
  const OptionsProvider* options = Options();
  if (!options) {
    engine::LogError("SettingsPage: no options");
    return;
  }
  const auto& player = Application::MediaPlayer;
  // SetMusic changes the player's flag when there is a player and the option only when there is
  // none, so the value is read back in the same order of preference.
  if (SettingsCheckbox* music = _music.Get()) music->InitValue(player ? player->EnableBackgroundMusic() : options->EnableBackgroundMusic());
  if (SettingsSlider* volume = _musicVolume.Get()) volume->InitValue(options->MusicVolume());
  if (SettingsSlider* volume = _soundsVolume.Get()) volume->InitValue(options->SoundsVolume());
  if (SettingsCheckbox* fullScreen = _fullScreen.Get()) {
    const engine::RenderDevice* device = engine::RenderDevice::Main();
    // Started in full screen by the command line: the switch shows what the window is.
    fullScreen->InitValue(device && device->FullscreenLocked() ? true : options->FullScreen());
  }
  if (SettingsRadioButtonGroup* language = _language.Get()) language->InitValue(options->Language());
}

// Keys are the enum values, so the label shown for a choice does not depend on its place in the
// list. A new language needs an entry here as well as a text field that the localizers can set.
std::map<int64_t, std::string> SettingsPage::LanguageLabels() const {
  return {{static_cast<int64_t>(Choice::Device), DeviceLanguageText},
          {static_cast<int64_t>(Choice::English), EnglishText},
          {static_cast<int64_t>(Choice::Italiano), ItalianText}};
}

// Copies the current text fields into the controls. The controls do not follow the fields by
// themselves, so this must run again whenever a localizer may have changed them.
void SettingsPage::ShowTexts() {
  if (SettingsTitle* title = _title.Get()) title->SetLabel(TitleText);
  if (SettingsCheckbox* music = _music.Get()) music->SetLabel(MusicText);
  if (SettingsSlider* volume = _musicVolume.Get()) volume->SetLabel(MusicVolumeText);
  if (SettingsSlider* volume = _soundsVolume.Get()) volume->SetLabel(SoundsVolumeText);
  if (SettingsCheckbox* fullScreen = _fullScreen.Get()) fullScreen->SetLabel(FullScreenText);
  if (SettingsRadioButtonGroup* language = _language.Get()) language->SetTexts(LanguageText, LanguageLabels());
  if (SettingsButtonSimple* startAgain = _startAgain.Get()) {
    if (engine::SceneObject* row = startAgain->Owner()) {
      // The row's own text; the button carries the other.
      if (auto* label = row->GetComponentInChildren<engine::UiLabel>(true); label && label != startAgain->Label.Get())
        label->SetText(StartAgainText);
    }
    if (engine::UiLabel* label = startAgain->Label.Get()) label->SetText(StartAgainButtonText);
  }
}

// Brings the player in line with the checkbox, or only stores the choice when there is no player.
void SettingsPage::SetMusic(bool on) {
  auto& player = Application::MediaPlayer;
  if (!player) {
    if (OptionsProvider* options = Options()) options->SetEnableBackgroundMusic(on);
    return;
  }
  // The player offers a toggle, not a setter, so it is called only on a difference. With the music
  // already on and a request for on, an unconditional toggle would turn it off.
  if (player->EnableBackgroundMusic() != on) player->SwitchEnableBackgroundMusic();
  if (on) {
    player->PlayBackgroundMusicIfEnabled();
  } else {
    player->StopBackgroundMusic();
  }
}

void SettingsPage::SetLanguage(int64_t choice) {
  // Stored before the localizer is looked up, so the choice is kept even when the texts cannot
  // change now.
  if (OptionsProvider* options = Options()) options->SetLanguage(static_cast<int>(choice));
  EntryPointBase* entry = EntryPointBase::Current.Get();
  AppLocalizer* localizer = entry && entry->Owner() ? entry->Owner()->GetComponent<AppLocalizer>() : nullptr;
  if (!localizer) {
    engine::LogError("SettingsPage: no AppLocalizer on the entry point; the language stays");
    return;
  }
  // The language must be chosen before Relocalize, because the localizers run there are meant to
  // pick up the new one.
  ChooseLanguage(*localizer, static_cast<int>(choice));
  Relocalize();
}

void SettingsPage::Relocalize() {
  engine::Scene* scene = GetScene();
  if (!scene) return;
  // Inactive pages too: their texts must be right when they show.
  for (ComponentLockalizer* localizer : scene->Root()->GetComponentsInChildren<ComponentLockalizer>(true))
    if (localizer->Enabled()) localizer->Init();
  // Comes after the loop: the localizers fill this page's text fields, and only then can the
  // controls be given the new strings.
  ShowTexts();
}

// Only the OK button gets a handler here, so the other answer resets nothing. The same holds when
// the pop-up could not be made.
void SettingsPage::AskStartAgain() {
  TextPopUpBase* popUp = AskYesNo(PopUpDepth, ResetQuestion, YesText, NoText);
  if (!popUp) return;
  if (engine::SceneObject* ok = popUp->OkButton.Get())
    if (auto* simple = ok->GetComponent<UIButtonSimpleBase>())
      Connect(simple->Click, [this](engine::Component*) {
        StartAgain();
        if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
      });
}

// Does the reset without asking; the question belongs to AskStartAgain.
void SettingsPage::StartAgain() {
  OptionsProvider* options = Options();
  // Checked before anything is cleared, so missing options cannot leave the rewards wiped while
  // the progress stays.
  if (!options) {
    engine::LogError("SettingsPage: no options; nothing is reset");
    return;
  }
  options->ResetProgress();
  RewardsDataManager::Instance().ResetAllRewards();
  engine::Log("SettingsPage: started again");
  if (auto& player = Application::MediaPlayer) player->PlaySoundEffect(SoundName::GarageResetEffect);
}

// Registers the Helper and the texts only. The control handles and _built are left out because
// Build sets them at run time.
void SettingsPage::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsPage, PageBase>("SettingsPage")
      .Field("Helper", &SettingsPage::Helper)
      .Field("TitleText", &SettingsPage::TitleText)
      .Field("MusicText", &SettingsPage::MusicText)
      .Field("MusicVolumeText", &SettingsPage::MusicVolumeText)
      .Field("SoundsVolumeText", &SettingsPage::SoundsVolumeText)
      .Field("FullScreenText", &SettingsPage::FullScreenText)
      .Field("LanguageText", &SettingsPage::LanguageText)
      .Field("DeviceLanguageText", &SettingsPage::DeviceLanguageText)
      .Field("EnglishText", &SettingsPage::EnglishText)
      .Field("ItalianText", &SettingsPage::ItalianText)
      .Field("StartAgainText", &SettingsPage::StartAgainText)
      .Field("StartAgainButtonText", &SettingsPage::StartAgainButtonText)
      .Field("ResetQuestion", &SettingsPage::ResetQuestion)
      .Field("YesText", &SettingsPage::YesText)
      .Field("NoText", &SettingsPage::NoText);
}
