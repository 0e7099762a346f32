// The main menu through the real touch path: the play button's navigation and argument, the music
// switch and its stored setting, the external links behind the child lock, the row layout, the
// follow-up popup and the debug gesture.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "main_menu_fixture.h"
#include "rewards/garage_enter_args.h"

using namespace menutest;
using engine::InputScript;

namespace {

TEST_F(MainMenuTest, PlayOpensTheGarageWithGustoPresentingOnce) {
  Build();
  // Two taps: the second lands during the slide and must not push the garage twice.
  InputScript s;
  // The frame is read once, so both taps count from the same start: the second comes six frames
  // after the first.
  const uint64_t first = NextFrame();
  // Both positions are worked out before the script runs, so the second tap lands where the button
  // stood before the slide moved it.
  s.Tap(F(first), At(ScreenOf(play->Owner()))).Tap(F(first + 6), At(ScreenOf(play->Owner())));
  Play(s);
  RunFor(0.5);
  // An ASSERT, because the next line reads Pages[1].
  ASSERT_EQ(NavigationControllerBase::Pages.size(), 2u);
  EXPECT_EQ(NavigationControllerBase::Pages[1].Get(), garage);
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
  EXPECT_EQ(trace.Count("Garage.To"), 1u);
  EXPECT_TRUE(garage->Owner()->ActiveInHierarchy());
  EXPECT_FALSE(menu->Owner()->ActiveInHierarchy());
  // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
  // argument fails the next check before anything reads through args.
  const auto* args = std::any_cast<GarageEnterArgs>(&garage->LastArg);
  ASSERT_NE(args, nullptr) << "the garage gets a GarageEnterArgs";
  EXPECT_EQ(args->EnterMode, GarageEnterArgs::GarageEnterMode::GustoPresentMode);
}

// An empty argument and a plain int of 42 both fall back to WatchMode, while a real
// GarageEnterArgs comes through From with its fields intact, here ToyData "7".
TEST_F(MainMenuTest, ArgumentsOtherThanGarageArgsCountAsWatching) {
  EXPECT_EQ(GarageEnterArgs::From(PageArgs{}).EnterMode, GarageEnterArgs::GarageEnterMode::WatchMode);
  EXPECT_EQ(GarageEnterArgs::From(PageArgs{42}).EnterMode, GarageEnterArgs::GarageEnterMode::WatchMode);
  GarageEnterArgs present;
  present.EnterMode = GarageEnterArgs::GarageEnterMode::NewToyAppearingMode;
  present.ToyData = "7";
  EXPECT_EQ(GarageEnterArgs::From(PageArgs{present}).ToyData, "7");
}

TEST_F(MainMenuTest, WithoutAGaragePagePlayLogsAndStays) {
  Build();
  menu->GaragePage = nullptr;
  // The capture has to exist before the tap, as the message is logged while the tap is handled.
  engine::LogCapture logs;
  Tap(play->Owner());
  RunFor(0.5);
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 1u);
  EXPECT_TRUE(logs.Contains("MainMenuPage::GoToGarage: no garage page"));
}

// ---- music

struct StoredMusic {
  bool stored;  // the setting found at launch
  const char* sprite;
  bool playing;
};

class MusicAtLaunch : public MainMenuTest, public ::testing::WithParamInterface<StoredMusic> {};

TEST_P(MusicAtLaunch, ArrivalShowsTheSettingAndPlaysOnlyWhenOn) {
  // The setting has to be in the store before Build brings up the menu, because what is tested is
  // the state on arrival.
  OptionsProvider(*Application::PreferencesStore).SetEnableBackgroundMusic(GetParam().stored);
  Build();
  EXPECT_EQ(music->SpriteName(), GetParam().sprite);
  EXPECT_EQ(Player().IsBackgroundMusicPlaying(), GetParam().playing);
  // The volume is compared only when the music plays; with the setting off, the check above is the
  // whole expectation.
  if (GetParam().playing) {
    EXPECT_NEAR(Player().BackgroundMusicVolume(), MediaPlayer::MaxBackgroundVolume, 1e-4);
  }
}

// The two values of the setting cover both outcomes: true gives the sprite "music" and a playing
// track, false gives "music_no" and silence.
INSTANTIATE_TEST_SUITE_P(Settings, MusicAtLaunch,
                         ::testing::Values(StoredMusic{true, "music", true}, StoredMusic{false, "music_no", false}));

TEST_F(MainMenuTest, MusicSwitchTogglesPlaybackSpriteAndTheStoredSetting) {
  Build();
  ASSERT_TRUE(Player().IsBackgroundMusicPlaying());

  Tap(music->Owner());
  EXPECT_EQ(music->SpriteName(), "music_no");
  EXPECT_FALSE(Player().IsBackgroundMusicPlaying());
  // This reads the options the running game holds; the block below opens the store afresh, so a
  // switch that changed memory alone would fail there.
  EXPECT_FALSE(Application::AppOptions->EnableBackgroundMusic());
  {
    // What the next launch reads: the store on disk.
    auto store = prefs.Open();
    EXPECT_FALSE(OptionsProvider(*store).EnableBackgroundMusic());
  }

  Tap(music->Owner());
  EXPECT_EQ(music->SpriteName(), "music");
  EXPECT_TRUE(Player().IsBackgroundMusicPlaying());
  {
    // Opened again after the second tap, so that the value read is the one just written and not
    // the copy opened earlier.
    auto store = prefs.Open();
    EXPECT_TRUE(OptionsProvider(*store).EnableBackgroundMusic());
  }
}

TEST_F(MainMenuTest, ComingBackToTheMenuMakesTheMusicLoudAgain) {
  Build();
  Tap(play->Owner());
  RunFor(0.5);
  // The volume does not jump, so the run after this call gives it two seconds to reach the
  // minimum.
  Player().MakeBackgroundMusicQuiet();  // as the pages past the menu do
  RunFor(2.0);
  // Without this the last volume check could pass on music that had never become quiet.
  ASSERT_NEAR(Player().BackgroundMusicVolume(), MediaPlayer::MinBackgroundVolume, 1e-4);
  Nav().GoBack();
  RunFor(2.0);
  EXPECT_TRUE(menu->Owner()->ActiveInHierarchy());
  EXPECT_NEAR(Player().BackgroundMusicVolume(), MediaPlayer::MaxBackgroundVolume, 1e-4);
  // The count covers the whole test: the one start belongs to the first arrival, and leaving and
  // returning add none.
  EXPECT_EQ(rec->Count(engine::AudioRecord::Kind::MusicPlay), 1u) << "the track was playing: not restarted";
}

// ---- external links

struct LinkCase {
  const char* name;
  const char* button;  // "more" or "rate"
  // Seconds the finger stays down. The cases of 1.8 and 2.2 lie on either side of the time the
  // child lock asks for.
  double hold;
  // The calls expected at the native side, in order; empty means that nothing was opened.
  std::vector<std::string> calls;
};

class ExternalLink : public MainMenuTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ExternalLink, OnlyAFullHoldReachesTheStore) {
  // The button starts out as one that navigates to the garage, so the page count below also shows
  // that this behaviour is gone.
  Build({.moreGamesNavigatesToGarage = true});
  // The fixture keeps moreGames as a scene object but rate as a component, hence Owner() for the
  // second alone.
  const engine::SceneObject* button = std::string(GetParam().button) == "more" ? moreGames : rate->Owner();
  Hold(button, GetParam().hold);
  EXPECT_EQ(calls, GetParam().calls);
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 1u) << "the more-games button no longer navigates";
  // The pressed button is kept on the class, not on the instance, so one left behind after the
  // release would still be seen by other buttons.
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ExternalLink,
    ::testing::Values(LinkCase{"MoreGamesTap", "more", 0.1, {}}, LinkCase{"MoreGamesShortHold", "more", 1.8, {}},
                      LinkCase{"MoreGamesFullHold", "more", 2.2, {"ShowPublisherApps"}},
                      LinkCase{"RateTap", "rate", 0.1, {}}, LinkCase{"RateFullHold", "rate", 2.2, {"RateThisApp"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The navigating component has to be gone, not just joined by the lock: with both on the object,
// one press could open the store and change the page.
TEST_F(MainMenuTest, MoreGamesBecomesALockedLinkWithTheEntryPointsBanner) {
  Build({.moreGamesNavigatesToGarage = true});
  EXPECT_EQ(moreGames->GetComponent<UIButtonNavigateTo>(), nullptr);
  auto* lock = moreGames->GetComponent<UIButtonLockable>();
  // An ASSERT, since the two checks after it read through lock.
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->UseChildLock);
  EXPECT_EQ(lock->ChildLockTemplate, balloon);
}

TEST_F(MainMenuTest, RateButtonIsFreshAgainAfterOpeningTheStore) {
  Build();
  Hold(rate->Owner(), 2.2);
  ASSERT_EQ(calls, std::vector<std::string>{"RateThisApp"});
  // The banner and the scale are checked before the second hold: a banner still up or a button
  // still enlarged would mean that the first hold had not been wound up.
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr);
  EXPECT_EQ(rate->Owner()->LocalScale(), glm::vec3(1.0f));
  Hold(rate->Owner(), 2.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"RateThisApp", "RateThisApp"})) << "a second hold opens it again";
}

struct RowCase {
  bool withNextStep;
  // The expected local x of each button, from left to right, one for each button in the row.
  std::vector<float> xs;
};

class ExternalRow : public MainMenuTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ExternalRow, ButtonsShareTheRowInEqualSlots) {
  Build({.withNextStep = GetParam().withNextStep});
  std::vector<engine::SceneObject*> row;
  // The fixture leaves nextStep null when the menu is built without that button, and the row then
  // has two entries.
  if (nextStep) row.push_back(nextStep->Owner());
  row.push_back(moreGames);
  row.push_back(rate->Owner());
  // The loop indexes xs by the row's position, so the sizes must agree before it runs.
  ASSERT_EQ(row.size(), GetParam().xs.size());
  for (size_t i = 0; i < row.size(); ++i) {
    // The tolerance is needed because the expected numbers are rounded: 588.67 stands for
    // 588.666...
    EXPECT_NEAR(row[i]->LocalPosition().x, GetParam().xs[i], 0.01f) << row[i]->Name();
    EXPECT_FLOAT_EQ(row[i]->LocalPosition().y, -400.0f) << row[i]->Name();
    EXPECT_TRUE(row[i]->ActiveSelf()) << row[i]->Name();
  }
}

// The row is 1766 units wide and centred on zero. Three buttons get slots of 1766 / 3 = 588.67,
// with centres at -588.67, 0 and 588.67; two get slots of 883, with centres at -441.5 and 441.5.
INSTANTIATE_TEST_SUITE_P(Rows, ExternalRow,
                         ::testing::Values(RowCase{true, {-588.67f, 0.0f, 588.67f}}, RowCase{false, {-441.5f, 441.5f}}));

TEST_F(MainMenuTest, WithoutExternalLinksTheThreeButtonsAreHidden) {
  Build({.showExternalLinks = false});
  EXPECT_FALSE(nextStep->Owner()->ActiveSelf());
  EXPECT_FALSE(moreGames->ActiveSelf());
  EXPECT_FALSE(rate->Owner()->ActiveSelf());
  EXPECT_TRUE(play->Owner()->ActiveSelf());
  EXPECT_TRUE(music->Owner()->ActiveSelf());
}

// Links out only where they can work: a desktop build names no store, and kiosk mode has none.
struct LinksShownCase {
  const char* name;
  bool desktopBridge;     // the desktop's own bridge (else one that can reach a store)
  const char* buildName;  // the store build the desktop bridge links to
  const char* appId;      // this game's id in that store
  bool kiosk;
  bool shown;
};

class LinksShown : public MainMenuTest, public ::testing::WithParamInterface<LinksShownCase> {};

TEST_P(LinksShown, OnlyWhereAStoreCanBeOpened) {
  const LinksShownCase& c = GetParam();
  // The settings are one shared object reached by reference, so a copy is kept and put back at the
  // end. The body uses EXPECT and no ASSERT, so a failed check does not return before the restore.
  NativePluginSettings& settings = CurrentNativePluginSettings();
  const NativePluginSettings saved = settings;
  settings.BuildName = c.buildName;
  settings.AppStoreId = c.appId;
  std::vector<std::string> opened;
  // The desktop bridge gets an opener that notes the address and reports success, so no browser
  // starts. In the other cases the fixture's own bridge stays in place.
  if (c.desktopBridge) {
    NativePluginFactory::SetNativePlugin(std::make_unique<DefaultNativePlugin>([&](const std::string& url) {
      opened.push_back(url);
      return true;
    }));
  }
  // Like the settings and the bridge, this is set before Build, so that the menu decides on its
  // links with all three in place.
  Application::IsKioskMode = c.kiosk;
  Build();
  EXPECT_EQ(nextStep->Owner()->ActiveSelf(), c.shown);
  EXPECT_EQ(moreGames->ActiveSelf(), c.shown);
  EXPECT_EQ(rate->Owner()->ActiveSelf(), c.shown);
  EXPECT_TRUE(play->Owner()->ActiveSelf());
  // Only the desktop bridge fills `opened`, so the button is tried out in the one case that has
  // both that bridge and visible links, StoreWithWebPages.
  if (c.shown && c.desktopBridge) {
    engine::LogCapture captured;
    Hold(rate->Owner(), 2.2);
    EXPECT_EQ(opened.size(), 1u) << "a shown button works";
    // This fixture ships no sounds: the hold's tap is silent, which is not the fault looked for.
    std::vector<std::string> errors;
    for (const std::string& e : captured.Errors())
      if (e.find("AudioSystem::LoadClip") == std::string::npos) errors.push_back(e);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  settings = saved;
}

// StoreWithWebPages is the model: each other desktop case differs from it in one value, the build
// name, the app id or kiosk mode, and that alone hides the links. The phone bridge needs neither a
// build name nor a web page, but kiosk mode overrules it too.
INSTANTIATE_TEST_SUITE_P(Builds, LinksShown,
                         ::testing::Values(LinksShownCase{"DesktopBuild", true, "", "org.example.reading", false, false},
                                           LinksShownCase{"NoAppId", true, "googlePlayFull", "", false, false},
                                           LinksShownCase{"UnknownBuildName", true, "linuxFull", "org.example.reading", false, false},
                                           LinksShownCase{"StoreWithoutWebPages", true, "nookFull", "org.example.reading", false, false},
                                           LinksShownCase{"StoreWithWebPages", true, "googlePlayFull", "org.example.reading", false, true},
                                           LinksShownCase{"PhoneBridge", false, "", "org.example.reading", false, true},
                                           LinksShownCase{"KioskOnAPhone", false, "", "org.example.reading", true, false},
                                           LinksShownCase{"KioskWithAStore", true, "googlePlayFull", "org.example.reading", true, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- the follow-up popup

TEST_F(MainMenuTest, FollowUpPopupYesOpensTheAppAndCloses) {
  Build();
  Tap(nextStep->Owner());
  ASSERT_EQ(menu->PopUps.size(), 1u);
  // The list holds popups by a more general type; the cast gives null if another kind of popup was
  // opened, and the ASSERT stops the test there.
  auto* shown = dynamic_cast<SimpleImagePopUpBase*>(menu->PopUps[0].Get());
  ASSERT_NE(shown, nullptr);
  // A hold of 0.2 seconds is far below what the lock asks for, so it stands for a child's tap.
  Hold(shown->YesButton->Owner(), 0.2);
  EXPECT_TRUE(calls.empty()) << "the yes button is locked";
  Hold(shown->YesButton->Owner(), 2.2);
  EXPECT_EQ(calls, std::vector<std::string>{"ShowOtherApp(com.example.nextstep)"});
  // Pruning drops the popups that are gone and returns how many remain, so zero shows that the
  // popup closed by itself.
  EXPECT_EQ(menu->PrunePopUps(), 0u);
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 1u) << "closing the popup did not leave the menu";
  EXPECT_TRUE(menu->Owner()->ActiveInHierarchy());
}

TEST_F(MainMenuTest, FollowUpPopupCancelOnlyCloses) {
  Build();
  Tap(nextStep->Owner());
  ASSERT_EQ(menu->PopUps.size(), 1u);
  auto* shown = dynamic_cast<SimpleImagePopUpBase*>(menu->PopUps[0].Get());
  ASSERT_NE(shown, nullptr);
  // A plain tap is enough here: closing the popup leads nowhere outside the game, so cancel has no
  // lock.
  Tap(shown->CancelButton->Owner());
  RunFor(0.2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(menu->PrunePopUps(), 0u);
  EXPECT_TRUE(menu->Owner()->ActiveInHierarchy());
}

// ---- the debug gesture

TEST_F(MainMenuTest, DebugCornersAreTenthOfTheHeightSquares) {
  Build();
  // A tenth of the screen's 800 pixels of height. The far corners follow from it: 1280 - 80 = 1200
  // across and 800 - 80 = 720 up.
  ASSERT_EQ(menu->DebugAreaWidth(), 80);
  const std::vector<engine::PixelRect> expected = {{0, 0, 80, 80}, {0, 720, 80, 80}, {1200, 720, 80, 80}, {1200, 0, 80, 80}};
  ASSERT_EQ(menu->CornerCoordinates().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(menu->CornerCoordinates()[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(menu->CornerCoordinates()[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(menu->CornerCoordinates()[i].width, 80.0f) << i;
  }
}

struct GestureCase {
  const char* name;
  std::vector<glm::vec2> fingers;  // engine screen pixels, bottom-left origin
  bool debug;
};

class DebugGesture : public MainMenuTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(DebugGesture, FourFingersInCornersSwitchDebugModeOn) {
  // Allowed before Build, and on its own this must not switch debug mode on: the cases that expect
  // false run with it too.
  Application::IsDebugModeAllowed = true;
  Build();
  // All fingers go down in this one frame and come up thirty frames later, so the gesture holds
  // for many frames while its sound may be heard just once.
  const uint64_t press = NextFrame();
  InputScript s;
  // The index serves as the finger's id, and the release below has to use the same ids to lift the
  // same fingers.
  for (size_t i = 0; i < GetParam().fingers.size(); ++i)
    s.Press(F(press), At(GetParam().fingers[i]), static_cast<int>(i));
  for (size_t i = 0; i < GetParam().fingers.size(); ++i) s.Release(F(press + 30), static_cast<int>(i));
  Play(s);
  EXPECT_EQ(Application::IsDebugMode, GetParam().debug);
  EXPECT_EQ(rec->Count(engine::AudioRecord::Kind::Play, "correct2"), GetParam().debug ? 1u : 0u)
      << "the cheat sound plays once, however long the fingers stay";
}

// Exactly four fingers are needed, each inside some corner square, but not each in a different
// one: {70, 70} still lies within 80, so AllInOneCorner counts. In JustOutsideTheSquare x = 1190
// falls short of the right-hand squares, which start at 1200, and a fifth finger spoils the
// gesture even inside a corner.
INSTANTIATE_TEST_SUITE_P(
    Fingers, DebugGesture,
    ::testing::Values(
        GestureCase{"FourCorners", {{10, 10}, {10, 790}, {1270, 790}, {1270, 10}}, true},
        GestureCase{"AllInOneCorner", {{5, 5}, {20, 20}, {40, 40}, {70, 70}}, true},
        GestureCase{"ThreeFingers", {{10, 10}, {10, 790}, {1270, 790}}, false},
        GestureCase{"OneOutside", {{10, 10}, {10, 790}, {1270, 790}, {640, 400}}, false},
        GestureCase{"JustOutsideTheSquare", {{10, 10}, {10, 790}, {1270, 790}, {1190, 10}}, false},
        GestureCase{"FiveFingers", {{10, 10}, {10, 790}, {1270, 790}, {1270, 10}, {20, 20}}, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct MouseCase {
  const char* name;
  glm::vec2 at;
  bool allowed;
  bool debug;
};

class DebugByMouse : public MainMenuTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(DebugByMouse, OnlyTheBottomLeftCornerCounts) {
  Application::IsDebugModeAllowed = true;
  Build();
  // This switch belongs to the menu object, so it can be set only once Build has made it.
  menu->MouseOpensDebugMode = GetParam().allowed;
  InputScript s;
  // MouseFinger marks the press as coming from the mouse; one such press is enough, where touch
  // needs four fingers.
  s.Tap(F(NextFrame()), At(GetParam().at), InputScript::MouseFinger);
  Play(s);
  EXPECT_EQ(Application::IsDebugMode, GetParam().debug);
}

INSTANTIATE_TEST_SUITE_P(Presses, DebugByMouse,
                         ::testing::Values(MouseCase{"BottomLeft", {20, 20}, true, true},
                                           MouseCase{"TopRight", {1270, 790}, true, false},
                                           MouseCase{"Switched off", {20, 20}, false, false}),
                         [](const auto& param_info) {
                           // Test names may hold only letters, digits and underscores, so a copy
                           // of the name is changed: "Switched off" becomes "Switched_off".
                           std::string n = param_info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

// A child's click on the flower in the corner, or four fingers on the corners, on a game started
// without the developer's option.
TEST_F(MainMenuTest, WithoutTheDeveloperOptionNoGestureSwitchesDebugModeOn) {
  Build();
  ASSERT_FALSE(Application::IsDebugModeAllowed);
  InputScript s;
  s.Tap(F(NextFrame()), At({20, 20}), InputScript::MouseFinger);
  // The same four points as the FourCorners case, which succeeds once IsDebugModeAllowed is true;
  // here that flag is what holds the gesture back.
  const std::vector<glm::vec2> corners = {{10, 10}, {10, 790}, {1270, 790}, {1270, 10}};
  for (size_t i = 0; i < corners.size(); ++i) s.Press(F(NextFrame() + 10), At(corners[i]), static_cast<int>(i));
  for (size_t i = 0; i < corners.size(); ++i) s.Release(F(NextFrame() + 40), static_cast<int>(i));
  Play(s);
  EXPECT_FALSE(Application::IsDebugMode);
  EXPECT_EQ(rec->Count(engine::AudioRecord::Kind::Play, "correct2"), 0u);
}

TEST_F(MainMenuTest, DebugModeStaysOnAfterLeavingTheMenu) {
  Build();
  // Called directly instead of through the gesture, because this test is about what happens to the
  // mode afterwards. The flag lives on Application, so leaving the page and coming back must not
  // clear it.
  menu->EnableCheatButtons();
  Tap(play->Owner());
  RunFor(0.5);
  Nav().GoBack();
  RunFor(1.0);
  EXPECT_TRUE(Application::IsDebugMode);
}

}  // namespace
