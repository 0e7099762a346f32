// The select-toy and workshop pages on a real entry point, navigation controller, rewards model and
// media player (recording audio backend), driven through the input path on the simulated clock:
// the page stack each leaves behind, the voices, the snap of the workshop's new part, and the
// faults of the stack trims (a second tap during the slide, the game menu twice, a workshop with
// nothing to show).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../app/app_fixture.h"
#include "../app/button_fixture.h"
#include "game_root.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "media/media_player.h"
#include "rewards/drag_and_drop_object.h"
#include "rewards/garage_enter_args.h"
#include "rewards/reward.h"
#include "rewards/common/rewards_data_manager.h"
#include "rewards/rewards_select_toy_page.h"
#include "rewards/rewards_workshop_page.h"
#include "rewards/select_toy_blueprint.h"
#include "rewards/common/workshop_enter_args.h"
#include "rewards_test_fixture.h"
#include "storage/options_provider.h"
#include "ui_kit/drag_hand_hint.h"

namespace {

using apptest::TracePage;
using engine::AudioRecord;
using engine::InputScript;
using engine::SceneObject;

// Every voice clip gets this length, so the tests can work out when a page should leave: start of
// the voice, plus this, plus the page's pause.
constexpr double VoiceSeconds = 2.0;

// The constructor fills the static hooks and audio clips, then Build wires and starts the app.
// Tests move between pages with GoTo and Back, which wait for the slide to end, and read the
// results from the page stack, the audio records and the rewards model. The navigation, options
// and rewards state is static, so the destructor has to detach it.
class RewardPagesTest : public gametest::GameTouchFixture {
 protected:
  RewardPagesTest() {
    apptest::ResetRegistry();
    RegisterGameTypes(engine::TypeRegistry::Instance());
    for (int n = 1; n <= 3; ++n) {
      AddVoice(RewardsWorkshopPage::BeforeVoice(n));
      AddVoice(RewardsWorkshopPage::AfterVoice(n));
      AddVoice("rewards/Intro_selectToys_before_v" + std::to_string(n));
    }
    for (const char* v : {"rewards/rewards_partAlreadyExist", "rewards/Intro_selectToys_before_t1",
                          "rewards/SelectToysAgain"})
      AddVoice(v);
    for (const char* e : {"rewards/new_piece_before", "rewards/new_piece_after"})
      rec->AddClip(std::string("Sounds/SoundEffects/") + e, 0.5);
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    scene.AddSystem<engine::AudioSystem>(scene, rec);
    Application::PreferencesStore = prefs.Open();
    // The options are read when the factory is called, not here, because the application does not
    // exist yet at this point.
    Application::MediaPlayerFactory = [](SceneObject* host, const std::string& voices, const std::string& effects) {
      return std::make_shared<MediaPlayer>(host, Application::AppOptions.get(), voices, effects);
    };
    Build();
  }
  ~RewardPagesTest() override {
    DragAndDropObject::ClearDraggingObject();
    // The model is a singleton bound to a raw options pointer. Binding it to null keeps it from
    // reaching into this test's application after that has gone.
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    apptest::ResetRegistry();
  }

  void AddVoice(const std::string& name) { rec->AddClip("Sounds/" + name, VoiceSeconds); }

  TracePage* AddTracePage(const std::string& name) {
    auto* page = scene.CreateObject(name, root)->AddComponent<TracePage>();
    page->Name = name;
    page->Log = &trace;
    return page;
  }
  SceneObject* Button(const std::string& name, SceneObject* parent, glm::vec2 at) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition({at, 0.0f});
    o->AddComponent<engine::Widget>()->SetSize(150, 150);
    o->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(150.0f));
    return o;
  }

  void Build() {
    root = scene.CreateObject("App", ui);
    // Everything is wired under an inactive root, so no page or button comes alive before its
    // fields are set. Activating the root at the end starts them together.
    root->SetActive(false);
    mainMenu = AddTracePage("Main");
    garage = AddTracePage("Garage");
    gameMenu = AddTracePage("Menu");
    activity = AddTracePage("Activity");

    SceneObject* selectObject = scene.CreateObject("Select", root);
    // The catalogue holds only the car and the train, so "ghost" is the card that names no toy.
    // The order fixes the indexes the tests use: 0 car, 1 train, 2 ghost.
    for (const char* id : {"car", "train", "ghost"}) {
      // The cards all lie on one spot. Tests click them through ClickCard, and one that taps on
      // the screen has to move them apart first.
      SceneObject* o = Button(std::string("card ") + id, selectObject, {0, 0});
      auto* card = o->AddComponent<SelectToyBlueprint>();
      card->RewardId = id;
      card->AssembledCheckmark = scene.CreateObject("assembled", o);
      card->SelectedCheckmark = scene.CreateObject("selected", o);
      cards.push_back(card);
    }
    play = Button("Play", selectObject, {0, -375})->AddComponent<UIButtonSimple>();
    reset = Button("Reset", selectObject, {500, 400})->AddComponent<UIButtonLockable>();
    home = Button("Home", selectObject, {-500, 400});
    select = selectObject->AddComponent<RewardsSelectToyPage>();
    for (auto* c : cards) select->Toys.emplace_back(c);
    select->PlayButton = play;
    select->ResetButton = reset;
    select->HomeButton = home;
    select->GameMenuPage = gameMenu;

    SceneObject* workshopObject = scene.CreateObject("Workshop", root);
    view = workshopObject->AddComponent<Reward>();
    board = scene.CreateObject("board", workshopObject);
    board->SetLocalPosition({200, -200, 0});
    auto* outline = scene.CreateObject("outline", board)->AddComponent<engine::UiTexture>();
    outline->SetSize(400, 300);
    view->Outline = outline;
    for (int i = 0; i < 3; ++i) {
      view->Parts.push_back(scene.CreateObject("part", board)->AddComponent<engine::UiTexture>());
      view->PlacesParts.push_back(scene.CreateObject("place", board));
    }
    SceneObject* part = scene.CreateObject("new part", workshopObject);
    part->AddComponent<engine::UiTexture>()->SetSize(100, 100);
    part->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(100.0f));
    target = part->AddComponent<DragAndDropObject>();
    target->InitialPosition = {-500, -100};
    // The new part starts hidden, so seeing it active later means that the page offered it.
    part->SetActive(false);
    view->TargetPart = target;
    view->HintHand = scene.CreateObject("hand", workshopObject)->AddComponent<DragHandHint>();
    workshop = workshopObject->AddComponent<RewardsWorkshopPage>();
    workshop->Reward = view;
    workshop->GaragePage = garage;

    app = root->AddComponent<Application>();
    app->StartPage = mainMenu;
    app->RewardsWorkshopPage = workshop;
    app->LoadTypeBase = EntryPointBase::LoadPage::Scrolling;
    app->NewsNotify = false;
    root->SetActive(true);
    scene.Tick(Dt);
    // Bound only after the root has been activated and ticked, because the options pointer belongs
    // to the running application. The loader ignores the requested name and returns the two-toy
    // catalogue.
    RewardsDataManager::Bind(Application::AppOptions.get(), [](const std::string&) -> std::optional<std::string> {
      return std::string(TwoToysCatalogue);
    });
    RunFor(1.2);
  }

  // The cast is unchecked and relies on the application having installed a NavigationController.
  NavigationController& Nav() { return *static_cast<NavigationController*>(EntryPointBase::NavigationController.get()); }
  RewardsDataManager& Rewards() { return RewardsDataManager::Instance(); }
  OptionsProvider& Options() { return *Application::AppOptions; }

  void Settle() {
    // The cap of 600 frames turns a slide that never ends into failed checks instead of a hung
    // test.
    for (int i = 0; i < 600 && Nav().IsNavigationRunning(); ++i) scene.Tick(Dt);
    RunFor(0.05);
  }
  void GoTo(PageBase* page, const PageArgs& args = {}) {
    Nav().NavitageTo(page, args);
    Settle();
  }
  void Back() {
    Nav().GoBack();
    Settle();
  }
  // Names of the pages from the bottom of the stack to the top; a link that no longer leads to a
  // page shows as "?".
  std::vector<std::string> Stack() {
    std::vector<std::string> out;
    for (auto& link : NavigationControllerBase::Pages) {
      PageBase* page = NavigationControllerBase::AsPage(link.Get());
      out.push_back(page ? page->Owner()->Name() : "?");
    }
    return out;
  }
  // Builds a toy from nothing to the garage. The order matters: attaching and adding to the garage
  // both work on the current toy, and the last call clears it.
  void FinishToy(const std::string& id) {
    Rewards().SetCurrentRewardId(id);
    for (const auto& part : Rewards().CurrentReward()->Parts()) Rewards().AttachNewPart(part.Id());
    Rewards().AddCurrentToyToGarage();
    Rewards().RemoveRewardFromWorkshop();
  }
  void ClickCard(SelectToyBlueprint* card) {
    auto* box = card->Owner()->GetComponent<engine::TouchBox>();
    box->Clicked.Raise(*box);
  }
  // When the voice started (or is planned to start); -1 when it never did.
  double VoiceTime(const std::string& sound) const {
    // Records hold the clip's name, not its path, so the path is reduced first. The first match
    // wins, so a test listening for a repeated voice has to clear the records beforehand.
    const std::string clip = engine::AudioClip::NameFromPath(sound);
    for (const auto& r : rec->Records())
      if ((r.kind == AudioRecord::Kind::Play || r.kind == AudioRecord::Kind::Schedule) && r.clip == clip) return r.time;
    return -1.0;
  }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !pred(); ++i) scene.Tick(Dt);
    // The condition is evaluated once more after the last tick, so success on the final allowed
    // frame still counts.
    return pred();
  }
  bool Played(const std::string& sound) const { return VoiceTime(sound) >= 0.0; }
  double Now() const { return scene.Time().time; }

  // The workshop opened from the game menu as an activity's hand-over does it.
  void OpenWorkshop(bool newPart, const std::string& partId) {
    GoTo(gameMenu);
    GoTo(activity);
    WorkshopEnterArgs args;
    args.Activity = activity;
    args.NeedToBeAttached = newPart;
    args.NewPartId = partId;
    // ShowWorkshopPage only starts the slide, and the trims below edit the stack while it runs. A
    // failed assert here ends this helper but not the calling test.
    ASSERT_TRUE(app->ShowWorkshopPage(args));
    // From Main, Menu, Activity, Workshop this removes Activity. The index then drops by one, from
    // 3 to 2, so that it still points at the workshop.
    NavigationControllerBase::Pages.erase(NavigationControllerBase::Pages.end() - 2);  // the base's trim
    NavigationControllerBase::CurrentPageIndex -= 1;
    const auto& toy = Rewards().RewardInWorkshop();
    if (toy && toy->Assembled()) {  // and its trim for a finished toy: the main menu below
      auto& pages = NavigationControllerBase::Pages;
      // Removes whatever lies between the bottom page and the workshop: Main, Menu, Workshop
      // becomes Main, Workshop. This is why a finished toy's visit ends without the menu on the
      // stack.
      pages.erase(pages.begin() + 1, pages.end() - 1);
      NavigationControllerBase::CurrentPageIndex = static_cast<int>(pages.size()) - 1;
    }
    Settle();
  }
  // Press on the new part, carry it to `short` world units left of its place, then let go.
  void DropShortOfPlace(float shortBy, bool release = true) {
    const glm::vec2 from = ScreenOf(target->Owner());
    // The shortfall is taken off in world units, before the conversion to pixels, because the snap
    // radii are measured in world units.
    const glm::vec2 dest = engine::Screen::WorldToScreen(target->DestinationPointPosition - glm::vec2(shortBy, 0.0f));
    InputScript s;
    const uint64_t f0 = NextFrame();
    s.Press(F(f0), At(from));
    for (int i = 1; i <= 10; ++i) s.Move(F(f0 + i), At(from + (dest - from) * (static_cast<float>(i) / 10.0f)));
    // Without a release the finger stays down and the part keeps the static drag claim, so the
    // caller has to lift it or clear the claim.
    if (release) s.Release(F(f0 + 11), At(dest));
    Play(s);
  }

  apptest::TempPreferences prefs;
  // Shared with the audio system, which writes the records that the tests read.
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  apptest::Trace trace;
  engine::LogCapture logs;
  SceneObject* root = nullptr;
  Application* app = nullptr;
  TracePage* mainMenu = nullptr;
  TracePage* garage = nullptr;
  TracePage* gameMenu = nullptr;
  TracePage* activity = nullptr;
  RewardsSelectToyPage* select = nullptr;
  std::vector<SelectToyBlueprint*> cards;
  UIButtonSimple* play = nullptr;
  UIButtonLockable* reset = nullptr;
  SceneObject* home = nullptr;
  RewardsWorkshopPage* workshop = nullptr;
  Reward* view = nullptr;
  SceneObject* board = nullptr;
  DragAndDropObject* target = nullptr;
};

// ---- the select-toy page

TEST_F(RewardPagesTest, ChooseAndGoTrimsTheStackToTheGameMenu) {
  // The cases cross a full or partly built garage with a single or double tap. All four have to
  // end on the same stack, whatever lay below the page on arrival.
  struct Case {
    const char* name;
    bool garageFull;
    bool secondTapDuringSlide;
    std::vector<std::string> onArrival;
  };
  const Case cases[] = {
      {"toys left to build", false, false, {"Main", "Garage", "Select"}},
      {"toys left, a second tap while the page slides away", false, true, {"Main", "Garage", "Select"}},
      {"every toy built: the game menu waits below", true, false, {"Main", "Garage", "Menu", "Select"}},
      {"every toy built, a second tap", true, true, {"Main", "Garage", "Menu", "Select"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one application, so each first returns to the start page and empties the
    // model.
    Nav().GoToStartPage();
    Settle();
    Rewards().ResetAllRewards();
    if (c.garageFull) {
      FinishToy("car");
      FinishToy("train");
    }
    GoTo(garage);
    GoTo(select);
    EXPECT_EQ(Stack(), c.onArrival);
    // The home and reset buttons belong to the full garage only. Choosing a card hides home again,
    // as checked below.
    EXPECT_EQ(home->ActiveSelf(), c.garageFull);
    EXPECT_EQ(reset->Owner()->ActiveSelf(), c.garageFull);
    EXPECT_FALSE(play->Owner()->ActiveSelf()) << "no play button before a card is chosen";

    ClickCard(cards[0]);
    ASSERT_TRUE(play->Owner()->ActiveSelf());
    EXPECT_FALSE(home->ActiveSelf());
    play->HandleUsersAction();
    // Makes sure the slide has begun, or the second tap would not fall inside it and the case
    // would prove nothing.
    ASSERT_TRUE(Nav().IsNavigationRunning());
    if (c.secondTapDuringSlide) play->HandleUsersAction();
    Settle();
    // With toys left, the menu takes the place of the select page. With a full garage it already
    // waits below, so only the select page goes. A second tap must neither add another menu nor
    // remove one page more.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage", "Menu"}));
    EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 2);
    ASSERT_TRUE(Rewards().CurrentReward());
    EXPECT_EQ(Rewards().CurrentReward()->Id(), "car");
    EXPECT_EQ(Rewards().CurrentReward()->InstalledPartsCount(), 0) << "even a finished toy starts again";
    EXPECT_EQ(Rewards().Garage().size(), c.garageFull ? 2u : 0u) << "the garage keeps it";

    Back();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage"}));
  }
}

TEST_F(RewardPagesTest, ResetInAFullGarageGivesAFirstLaunchAndGoingBackSkipsTheGameMenu) {
  FinishToy("car");
  FinishToy("train");
  GoTo(garage);
  GoTo(select);
  // Only the first two cards are checked: the third names no toy, so its mark is left alone.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(cards[i]->AssembledCheckmark->ActiveSelf());
  select->ResetRewards();
  EXPECT_TRUE(Options().RewardsWasResetted());
  EXPECT_TRUE(Rewards().IsGarageEmpty());
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(cards[i]->AssembledCheckmark->ActiveSelf()) << "looked up by id anew";
  EXPECT_FALSE(home->ActiveSelf());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage", "Select"})) << "no popup: the page stays";
  // Arriving with a full garage had put the menu below this page. The reset has to take it out
  // again, or going back would open it with no toy chosen.
  Back();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage"}));
}

TEST_F(RewardPagesTest, ACardNamingNoToyIsSkippedWithALogLine) {
  GoTo(garage);
  GoTo(select);
  // At least one, not exactly one, since the page may look its cards up more than once in a visit.
  EXPECT_GE(logs.Count("SelectToyBlueprint: no toy \"ghost\" in the catalogue; card card ghost skipped"), 1u);
  ClickCard(cards[2]);
  EXPECT_FALSE(play->Owner()->ActiveSelf());
  EXPECT_TRUE(select->SelectedRewardId().empty());
  ClickCard(cards[1]);
  EXPECT_EQ(select->SelectedRewardId(), "train");
  EXPECT_TRUE(cards[1]->SelectedCheckmark->ActiveSelf());
  EXPECT_FALSE(cards[0]->SelectedCheckmark->ActiveSelf());
}

// Through the touch path: a tapped card shows its frame and the play button; a later visit shows
// neither, and a tap on where play was chooses nothing.
TEST_F(RewardPagesTest, ALaterVisitForgetsTheChoiceAndItsFrame) {
  // Moves the two real cards to either side of the one left in the middle, so that each tap has a
  // single card under it.
  cards[0]->Owner()->SetLocalPosition({-400, 0, 0});
  cards[1]->Owner()->SetLocalPosition({400, 0, 0});
  auto tap = [&](const SceneObject* o) {
    InputScript s;
    s.Tap(F(NextFrame()), At(ScreenOf(o)));
    Play(s);
  };
  GoTo(garage);
  GoTo(select);
  tap(cards[1]->Owner());
  ASSERT_TRUE(cards[1]->SelectedCheckmark->ActiveSelf());
  ASSERT_TRUE(play->Owner()->ActiveSelf());
  Back();
  GoTo(select);
  for (SelectToyBlueprint* card : cards) EXPECT_FALSE(card->SelectedCheckmark->ActiveSelf()) << card->RewardId;
  EXPECT_FALSE(play->Owner()->ActiveSelf());
  EXPECT_TRUE(select->SelectedRewardId().empty());
  // The hidden button keeps its position, so this taps the very spot where it stood on the first
  // visit.
  tap(play->Owner());
  Settle();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage", "Select"}));
  EXPECT_FALSE(Rewards().CurrentReward()) << "no toy chosen";
  tap(cards[0]->Owner());
  EXPECT_TRUE(cards[0]->SelectedCheckmark->ActiveSelf());
  EXPECT_FALSE(cards[1]->SelectedCheckmark->ActiveSelf());
  EXPECT_TRUE(play->Owner()->ActiveSelf());
}

TEST_F(RewardPagesTest, IntroVoicesLongFirstThenAlternatingShortOnes) {
  struct Visit {
    const char* voice;
    double delay;
  };
  // The long intro is heard once. The short ones then take turns, so the fourth visit repeats the
  // second one's voice.
  const Visit visits[] = {{"rewards/Intro_selectToys_before_t1", 0.7},
                          {"rewards/Intro_selectToys_before_v2", 1.0},
                          {"rewards/Intro_selectToys_before_v3", 1.0},
                          {"rewards/Intro_selectToys_before_v2", 1.0}};
  GoTo(garage);
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.voice);
    // The same voice comes up on two visits, and VoiceTime would otherwise report the start from
    // the earlier one.
    rec->ClearRecords();
    Nav().NavitageTo(select, PageArgs{});
    // The delays count from the end of the slide. That moment is computed in advance, because
    // Settle runs a little past it.
    const double arrived = Now() + NavigationController::NavigationAnimationDuration.TotalSeconds();
    Settle();
    RunFor(1.5);
    EXPECT_NEAR(VoiceTime(v.voice) - arrived, v.delay, 0.05);
    Back();
  }
  // The used-up intro is kept in the options, not just in the page.
  EXPECT_FALSE(Options().BlueprintsPlayIntro());
  // With every toy built, the voice inviting the child to choose again replaces the alternating
  // ones.
  FinishToy("car");
  FinishToy("train");
  rec->ClearRecords();
  GoTo(select);
  RunFor(1.0);
  EXPECT_TRUE(Played("rewards/SelectToysAgain"));
}

TEST_F(RewardPagesTest, TappingACardSilencesTheRepeatedVoice) {
  GoTo(garage);
  GoTo(select);
  RunFor(7.5);
  EXPECT_TRUE(Played("rewards/Intro_selectToys_before_v1")) << "the first reminder after 7 s";
  ClickCard(cards[0]);
  // Cleared after the click, so that the reminder already heard does not count. The next 20 s
  // would have room for at least two more at a spacing of 7 s.
  rec->ClearRecords();
  RunFor(20.0);
  EXPECT_FALSE(Played("rewards/Intro_selectToys_before_v1"));
}

// ---- the workshop

TEST_F(RewardPagesTest, WorkshopHandsBackByWhatTheVisitBrought) {
  struct Case {
    const char* name;
    std::vector<std::string> installedBefore;  // on the car, before the activity's part
    bool newPart;
    std::vector<std::string> stackAfter;
    const char* afterVoice;  // empty: none
  };
  const Case cases[] = {
      {"a part, the toy not finished", {"1"}, true, {"Main", "Menu"}, "rewards/Voice_rewards_newPiece_2_after"},
      {"the last part: on to the garage", {"1", "3"}, true, {"Main", "Garage"}, "rewards/Voice_rewards_newPiece_3_after"},
      {"a reminder without a part", {"1", "2"}, false, {"Main", "Menu"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Nav().GoToStartPage();
    Settle();
    Rewards().ResetAllRewards();
    rec->ClearRecords();
    Rewards().SetCurrentRewardId("car");
    for (const auto& id : c.installedBefore) Rewards().AttachNewPart(id);
    // The workshop toy is set before the last part goes in, because finishing the toy clears the
    // current one while the workshop has to keep showing it.
    Rewards().SetRewardInWorkshop(Rewards().CurrentReward());
    const std::string newId = c.newPart ? "2" : "-1";
    if (c.newPart) Rewards().AttachNewPart("2");  // as the activity does before the hand-over
    const bool completes = Rewards().CurrentReward()->Assembled();
    // A finished toy goes to the garage before the page opens, so the workshop then works on a toy
    // that is no longer current.
    if (completes) {
      Rewards().AddCurrentToyToGarage();
      Rewards().RemoveRewardFromWorkshop();
    }
    OpenWorkshop(c.newPart, newId);
    const double arrived = Now();
    if (c.newPart) {
      RunFor(2.2);  // offered after 1 s, grown 1 s later
      ASSERT_TRUE(target->Owner()->ActiveSelf());
      EXPECT_TRUE(Played(RewardsWorkshopPage::BeforeVoice(static_cast<int>(c.installedBefore.size()) + 1)));
      // 0.2 lies outside the hover radius of 0.15 but inside the release radius of 0.25, so it is
      // the release that attaches the part.
      DropShortOfPlace(0.2f);
      EXPECT_TRUE(target->Attached());
      const double dropped = Now();
      RunFor(0.6);
      EXPECT_NEAR(VoiceTime(c.afterVoice) - dropped, 0.5, 0.05);
      // The voice starts 0.5 s after the drop and lasts 2 s. A finished toy then waits 0.25 s and
      // leaves at 2.75 s, an unfinished one waits 1 s and leaves at 3.5 s. With the 0.6 s already
      // run, this stops 0.1 s short of either.
      RunFor(VoiceSeconds + (completes ? 0.25 : 1.0) - 0.2);
      EXPECT_EQ(Stack().back(), "Workshop") << "not before the voice and the pause end";
      RunFor(0.4);
      Settle();
    } else {
      RunFor(1.1);
      EXPECT_NEAR(VoiceTime("rewards/rewards_partAlreadyExist") - arrived, 1.0, 0.05);
      EXPECT_FALSE(target->Owner()->ActiveSelf());
      // The voice starts at 1 s, lasts 2 s and is followed by a pause of 1 s, so the page leaves
      // at 4 s. This runs to 4.3 s.
      RunFor(VoiceSeconds + 1.0 + 0.2);
      Settle();
    }
    EXPECT_EQ(Stack(), c.stackAfter);
    if (completes) {
      // The garage learns from its arguments which toy to present as new. They are checked only
      // for the finished toy, the one case that ends there.
      const auto args = GarageEnterArgs::From(garage->LastArg);
      EXPECT_EQ(args.EnterMode, GarageEnterArgs::GarageEnterMode::NewToyAppearingMode);
      EXPECT_EQ(args.ToyData, "car");
    }
  }
}

TEST_F(RewardPagesTest, TheNewPartSnapsWithinTheHoverAndReleaseRadii) {
  struct Case {
    float shortBy;  // world units left between the part and its place
    bool release;
    bool attached;
  };
  const Case cases[] = {
      {0.10f, false, true},   // within 0.15: snaps while still held
      {0.20f, false, false},  // held between the radii: not yet
      {0.20f, true, true},    // released within 0.25
      {0.30f, true, false},   // released beyond it: glides back where it came from
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shortBy << (c.release ? " released" : " held"));
    Nav().GoToStartPage();
    Settle();
    // A case that held the part may have left the static claim behind, and that would block the
    // drag in this one.
    DragAndDropObject::ClearDraggingObject();
    Rewards().ResetAllRewards();
    Rewards().SetCurrentRewardId("car");
    Rewards().AttachNewPart("1");
    Rewards().SetRewardInWorkshop(Rewards().CurrentReward());
    OpenWorkshop(true, "1");
    RunFor(2.2);
    // Each case expects the same voice, so the one played by an earlier case must not be counted.
    rec->ClearRecords();
    DropShortOfPlace(c.shortBy, c.release);
    EXPECT_EQ(target->Attached(), c.attached);
    RunFor(0.6);
    EXPECT_EQ(Played(RewardsWorkshopPage::AfterVoice(1)), c.attached);
    if (c.release && !c.attached) {
      // The 0.6 s run above is longer than the half-second glide, so the part has to be fully home
      // by now.
      const glm::vec2 at(target->Owner()->LocalPosition());
      EXPECT_NEAR(glm::distance(at, target->InitialPosition), 0.0f, 1e-3f) << "it lies where it was let go";
    }
    // Lifts the held finger only after the checks: at 0.20 the release itself would attach the
    // part and spoil the result.
    if (!c.release) {
      InputScript s;
      s.Release(F(NextFrame()), At(ScreenOf(target->Owner())));
      Play(s);
    }
  }
}

TEST_F(RewardPagesTest, TheAttachStepInstallsAMissingPartOnTheWorkshopToy) {
  // The toy left CurrentReward (finished) but its last part is not stored as installed.
  Rewards().SetCurrentRewardId("train");
  Rewards().AttachNewPart("1");
  Rewards().SetRewardInWorkshop(Rewards().CurrentReward());
  // This clears the current toy only. RewardInWorkshop keeps the train, and that is the state the
  // attach step has to cope with.
  Rewards().RemoveRewardFromWorkshop();
  OpenWorkshop(true, "2");
  RunFor(2.2);
  DropShortOfPlace(0.0f);
  ASSERT_TRUE(target->Attached());
  EXPECT_TRUE(Rewards().RewardInWorkshop()->Assembled());
  // Attaching through the current toy would log this line and install nothing, so its absence
  // shows that the part went to the workshop toy.
  EXPECT_EQ(logs.Count("RewardsDataManager: AttachNewPart: Current reward is null"), 0u);
  EXPECT_NE(Options().RewardsAssembleInfo()->find(R"({"id":"train","assembleInfo":[{"id":"1","isInstalled":true},{"id":"2","isInstalled":true}]})"),
            std::string::npos)
      << "stored";
  // The page leaves 0.5 + 2 + 0.25 = 2.75 s after the drop, so 3 s is enough.
  RunFor(VoiceSeconds + 1.0);
  Settle();
  // The menu is still there because the toy was unfinished when the workshop opened, so
  // OpenWorkshop did not make its second trim.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Menu", "Garage"}));
}

TEST_F(RewardPagesTest, WithNoToyInTheWorkshopThePageGoesBackAfterASecond) {
  // A part is announced but there is no toy to fit it to, so the page has nothing to show and has
  // to leave by itself.
  Rewards().SetRewardInWorkshop(nullptr);
  OpenWorkshop(true, "1");
  const double arrived = Now();
  ASSERT_EQ(Stack().back(), "Workshop");
  RunFor(0.8);
  EXPECT_EQ(Stack().back(), "Workshop");
  ASSERT_TRUE(RunUntil([&] { return Stack().back() != "Workshop"; }));
  // The workshop stays on top of the stack until its slide out is over, so the wait measured is
  // the second plus the slide.
  EXPECT_NEAR(Now() - arrived, 1.0 + NavigationController::NavigationAnimationDuration.TotalSeconds(), 0.1);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Menu"}));
}

TEST_F(RewardPagesTest, LeavingBeforeAttachingKeepsThePartAndPlaysNoVoice) {
  Rewards().SetCurrentRewardId("car");
  Rewards().AttachNewPart("1");
  Rewards().SetRewardInWorkshop(Rewards().CurrentReward());
  OpenWorkshop(true, "1");
  // Leaves before the part is offered at 1 s, so the offer is still pending when the page closes.
  RunFor(0.5);
  Back();
  rec->ClearRecords();
  // Long enough for a step that had outlived the page to play its voice or change the stack again.
  RunFor(5.0);
  EXPECT_FALSE(Played(RewardsWorkshopPage::BeforeVoice(1)));
  // The part was stored before the workshop opened, so skipping the fitting costs the child
  // nothing.
  EXPECT_TRUE(Rewards().CurrentReward()->PartAlreadyInstalled("1"));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Menu"}));
}

}  // namespace
