// The settings page in the real game: every arrival shows what is stored (also what changed
// elsewhere, and an old store's unknown language), a language chosen on the page or the device's
// language reaches the texts at once, and a start from scratch keeps the settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/ui_child_lock_banner_balloon.h"
#include "engine/host/app_host.h"
#include "engine/host/locale.h"
#include "engine/scene.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "game_root.h"
#include "media/media_player.h"
#include "menus/settings_page.h"
#include "rewards/rewards_garage_page.h"
#include "rewards/rewards_select_toy_page.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;

namespace {

// The page's place in the built scene; Page() looks it up in every frame.
constexpr const char* PagePath = "UI Root/Application/Settings Page";

// Each test works on a data folder of its own: Store may write options into it first, Play then
// runs the whole game on it, and a test may open the same store afterwards to see what was kept.
// The game is gone once Play returns, so whatever a test wants from the scene has to be copied out
// by its callback.
class SettingsPageGame : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = std::getenv("GAME_RESOURCES_DIR");
    // The null test comes first because a path cannot be built from a null pointer. A skip also
    // returns from SetUp, so the folder and the language are not set then.
    if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
      GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep runs side by side out of each other's store; the
    // removal below clears what an earlier run with the same id may have left.
    data = fs::temp_directory_path() / ("settings_page_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(data);
    // Fixes the device's language, so the results do not depend on the machine. Tests that need
    // Italian override it again before they play.
    engine::SetPreferredLanguagesOverride(std::vector<std::string>{"en"});
  }
  void TearDown() override {
    // The override outlives the test object, so it is lifted here for whatever runs next in this
    // process.
    engine::SetPreferredLanguagesOverride(std::nullopt);
    // After a failure the folder stays, with the store and the script that led to it.
    if (!HasFailure()) fs::remove_all(data);
  }

  // Options as an earlier run left them.
  void Store(const std::function<void(OptionsProvider&)>& write) {
    // The same folder and the same names as the game uses, so the game finds these values at its
    // start. The store is a local and closes on return, before Play opens it again.
    auto prefs = engine::Preferences::Open(data.string(), Application::OrganisationName, Application::ApplicationName);
    OptionsProvider options(prefs);
    write(options);
  }

  // Plays the script on the game; `look` runs after every frame with the scene.
  void Play(const std::string& script, double seconds, const std::function<void(engine::Scene&)>& look) {
    // SetUp removed the folder, so it does not exist yet when the test has not called Store.
    fs::create_directories(data);
    const fs::path file = data / "script.txt";
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before the host reads it.
    std::ofstream(file) << script;
    std::string error;
    auto options = engine::ParseHostOptions({"--headless", "--size", "1280x800", "--seconds", std::to_string(seconds), "--data",
                                             data.string(), "--resources", resources, "--script", file.string()},
                                            &error);
    // This ends Play alone; the test that called it goes on to its own checks.
    ASSERT_TRUE(options) << error;
    engine::AppHost host(*options);
    host.SetAfterFrame(look);
    EXPECT_EQ(host.Run(BuildGameScene), 0);
  }
  static SettingsPage* Page(engine::Scene& scene) {
    engine::SceneObject* o = scene.Find(PagePath);
    // Null both when the object is not in the scene and when it lacks the component, so callers
    // have one case to test for.
    return o ? o->GetComponent<SettingsPage>() : nullptr;
  }
  static std::string LabelOf(engine::Component* control) {
    auto* label = control ? control->Owner()->GetComponentInChildren<engine::UiLabel>(true) : nullptr;
    // The marker keeps a missing control or label apart from a label whose text is still empty.
    return label ? label->Text() : "<none>";
  }

  // The opening of the settings, then the steps.
  static std::string AfterOpening(const std::vector<std::string>& steps) {
    std::string script = OpenSettings;
    // The script has one step to a line, so each step gets its own line end.
    for (const std::string& step : steps) script.append(step).append("\n");
    return script;
  }
  // Opens the settings with a hold of the gear.
  static constexpr const char* OpenSettings = "0 wait @Main_Menu_Page/Settings_Button\n"
                                              "+4.5 press @Main_Menu_Page/Settings_Button\n"
                                              "+2.3 release\n"
                                              "+0 wait @Settings_Page/1.Checkbox 5\n";
  const char* resources = nullptr;
  fs::path data;
};

TEST_F(SettingsPageGame, EveryArrivalShowsTheStoredValues) {
  Store([](OptionsProvider& o) {
    o.SetEnableBackgroundMusic(false);
    o.SetMusicVolume(0.3f);
    o.SetSoundsVolume(0.5f);
    o.SetFullScreen(true);
    o.SetLanguage(9);  // no choice: an older or edited store
  });
  // The starting values differ from what the first arrival expects, so a field that was never read
  // fails its check.
  struct Seen {
    bool music = true;
    float musicVolume = -1, soundsVolume = -1, scale = -1, sounds = -1;
    bool fullScreen = false;
    bool deviceChosen = false;
    int64_t language = -1;
  } first, second;
  int arrivals = 0;
  bool wasOn = false;
  // Back to the menu, where the note switches the music on, then the settings again.
  const std::string script =
      AfterOpening({"+1 key escape", "+0 wait @Main_Menu_Page/Music_Button", "+1.5 tap @Main_Menu_Page/Music_Button",
                    "+1 press @Main_Menu_Page/Settings_Button", "+2.3 release", "+0 wait @Settings_Page/1.Checkbox 5"});
  Play(script, 22.0, [&](engine::Scene& scene) {
    SettingsPage* page = Page(scene);
    // The controls may not exist yet on a page that is already active, so the page counts as shown
    // only once they do.
    const bool on = page && page->Owner()->ActiveInHierarchy() && page->MusicControl();
    // Counts the change from hidden to shown, not the frames: a page shown for many frames is one
    // arrival.
    if (on && !wasOn) ++arrivals;
    wasOn = on;
    if (!on) return;
    // Written again in each frame, so each record ends up with the last frame of its arrival.
    Seen& s = arrivals == 1 ? first : second;
    s.music = page->MusicControl()->Value();
    s.musicVolume = page->MusicVolumeControl()->Value();
    s.soundsVolume = page->SoundsVolumeControl()->Value();
    s.fullScreen = page->FullScreenControl()->Value();
    s.language = page->LanguageControl()->Value();
    if (auto* device = page->LanguageControl()->ToggleOf(0)) s.deviceChosen = device->Value();
    // Taken from the player, not from the sliders: this shows that the stored levels are in force
    // and not merely displayed.
    s.scale = Application::MediaPlayer->BackgroundMusicScale();
    s.sounds = Application::MediaPlayer->SoundsVolume();
  });
  // second.music starts out true, the very value expected below, so this count is what proves that
  // a second arrival was read.
  ASSERT_EQ(arrivals, 2);
  EXPECT_FALSE(first.music);
  EXPECT_FLOAT_EQ(first.musicVolume, 0.3f);
  EXPECT_FLOAT_EQ(first.soundsVolume, 0.5f);
  EXPECT_FLOAT_EQ(first.scale, 0.3f) << "applied at start";
  EXPECT_FLOAT_EQ(first.sounds, 0.5f) << "applied at start";
  EXPECT_TRUE(first.fullScreen) << "headless: stored and shown";
  EXPECT_EQ(first.language, 0) << "an unknown language shows the device's";
  EXPECT_TRUE(first.deviceChosen);
  EXPECT_TRUE(second.music) << "switched on by the note in between";
}

TEST_F(SettingsPageGame, TheDevicesLanguageIsShownFromTheFirstFrame) {
  engine::SetPreferredLanguagesOverride(std::vector<std::string>{"it"});
  std::string firstSuffix, title, music;
  Play(OpenSettings, 12.0, [&](engine::Scene& scene) {
    if (firstSuffix.empty()) {
      if (ChildLockWords* words = ChildLockWords::Current()) firstSuffix = words->PluralSuffixSprite;
      else firstSuffix = "<no words>";
    }
    if (SettingsPage* page = Page(scene); page && page->MusicControl()) {
      title = page->TitleText;
      music = LabelOf(page->MusicControl());
    }
  });
  EXPECT_EQ(firstSuffix, "secondi");
  EXPECT_EQ(title, "Impostazioni");
  EXPECT_EQ(music, "Musica");
}

// The reset questions of the garage and the select-toy page are the grown-ups' too.
TEST_F(SettingsPageGame, TheResetQuestionsReadInTheGrownUpsLanguage) {
  engine::SetPreferredLanguagesOverride(std::vector<std::string>{"it"});
  std::string garage, garageYes, selectToy, selectToyYes;
  // Tapping play leads through the garage to the select-toy page, so one run passes both pages
  // whose questions are read.
  Play("0 wait @Main_Menu_Page/Play_Button\n+4.5 tap @Main_Menu_Page/Play_Button\n+0 wait @Select_Toy_Page/Card_2 40\n",
       24.0, [&](engine::Scene& scene) {
         engine::SceneObject* g = scene.Find("UI Root/Application/Garage Page");
         // Read only while the page is active, so the strings keep the text as it stood when the
         // page was on screen.
         if (auto* page = g && g->ActiveInHierarchy() ? g->GetComponent<RewardsGaragePage>() : nullptr) {
           garage = page->ResetQuestion;
           garageYes = page->YesText;
         }
         engine::SceneObject* t = scene.Find("UI Root/Application/Select Toy Page");
         if (auto* page = t && t->ActiveInHierarchy() ? t->GetComponent<RewardsSelectToyPage>() : nullptr) {
           selectToy = page->ResetMessage;
           selectToyYes = page->YesText;
         }
       });
  EXPECT_EQ(garage, "Vuoi davvero ricominciare da capo con i premi?");
  // The escape spells the accented i of the Italian word for yes.
  EXPECT_EQ(garageYes, "S\u00ec");
  EXPECT_EQ(selectToy, "Vuoi davvero ricominciare da capo con i premi?");
  EXPECT_EQ(selectToyYes, "S\u00ec");
}

TEST_F(SettingsPageGame, ALanguageChosenOnThePageIsShownAtOnceAndStored) {
  engine::SetPreferredLanguagesOverride(std::vector<std::string>{"it"});
  // English on an Italian device, then Italian again, then English.
  const std::string script =
      AfterOpening({"+1 drag 50% 80% 50% 15% 0.6", "+1 tap @Settings_Page/2._2._English",
                    "+1 tap @Settings_Page/3._3._Italiano", "+1 tap @Settings_Page/2._2._English"});
  std::vector<std::string> texts;
  Play(script, 16.0, [&](engine::Scene& scene) {
    SettingsPage* page = Page(scene);
    if (!page || !page->MusicControl()) return;
    const std::string now = LabelOf(page->MusicControl());
    // (Empty until the control's first frame.)
    if (!now.empty() && (texts.empty() || texts.back() != now)) texts.push_back(now);
  });
  // The device's Italian comes first, followed by one entry for each of the three taps. A passing
  // change to another text in between would add an entry and fail.
  EXPECT_EQ(texts, (std::vector<std::string>{"Musica", "Music", "Musica", "Music"}));
  auto prefs = engine::Preferences::Open(data.string(), Application::OrganisationName, Application::ApplicationName);
  // The last tap chose English, stored as 1; 0 is the choice that follows the device.
  EXPECT_EQ(OptionsProvider(prefs).Language(), 1);
}

TEST_F(SettingsPageGame, StartingAgainForgetsTheProgressAndKeepsTheSettings) {
  Store([](OptionsProvider& o) {
    o.SetEnableBackgroundMusic(false);
    o.SetSoundsVolume(0.6f);
    o.SetLearnToBlend_PassedLevelsCountToReward(3);
    o.SetRocketIntroVoicePlayed(true);
    o.SetRewardsGarageList(std::string(R"({"ids":[1,2]})"));
  });
  // A child's tap on "Yes" does nothing; a grown-up's hold starts again.
  const std::string script =
      AfterOpening({"+1 drag 50% 80% 50% 15% 0.6", "+1 tap @Settings_Page/6.Button/Press", "+0 wait @Text_PopUp/OK_Button",
                    "+1 tap @Text_PopUp/OK_Button", "+1 press @Text_PopUp/OK_Button", "+2.2 release"});
  int countAfterTap = -1;
  Play(script, 22.0, [&](engine::Scene& scene) {
    // Taken once, in the first frame that has the popup and so before either press on its button:
    // a 3 shows that opening the question has not reset anything.
    if (Application::AppOptions && countAfterTap < 0 && scene.Find("UI Root/Application/Settings Page/Text PopUp"))
      countAfterTap = Application::AppOptions->LearnToBlend_PassedLevelsCountToReward();
  });
  // Opened after the game has ended, so the checks below see what reached the disk.
  auto prefs = engine::Preferences::Open(data.string(), Application::OrganisationName, Application::ApplicationName);
  OptionsProvider o(prefs);
  EXPECT_EQ(countAfterTap, 3) << "the popup asks first";
  EXPECT_EQ(o.LearnToBlend_PassedLevelsCountToReward(), 0);
  EXPECT_FALSE(o.RocketIntroVoicePlayed());
  // The list may be absent, which also counts as forgotten. The check asks just that the old list
  // is gone and leaves open what the fresh start stores in its place.
  EXPECT_NE(o.RewardsGarageList().value_or(""), R"({"ids":[1,2]})");
  EXPECT_FALSE(o.EnableBackgroundMusic());
  EXPECT_FLOAT_EQ(o.SoundsVolume(), 0.6f);
}

}  // namespace
