// The garage page in an entry point built in code: the ways in and the page stack they leave, the
// new toy's presentation on the simulated clock, panning by swipe and by the rooms' edges, and the
// reset behind the child lock and its popup.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/balloon_template.h"
#include "../app/app_fixture.h"
#include "../app/button_fixture.h"
#include "app/application.h"
#include "app/child_lock_defaults.h"
#include "app/colorable_home_button.h"
#include "game_root.h"
#include "app/navigation_controller.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/log.h"
#include "engine/ui/anchor.h"
#include "engine/ui/stretch.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget_panel.h"
#include "media/media_player.h"
#include "menus/game_menu_page.h"
#include "rewards/garage_enter_args.h"
#include "rewards/garage_gusto.h"
#include "rewards/garage_toy.h"
#include "rewards/common/rewards_data_manager.h"
#include "rewards/rewards_garage_page.h"
#include "storage/options_provider.h"
#include "ui_kit/pointer_manipulation_reporter.h"
#include "ui_kit/pop_up_base.h"
#include "ui_kit/tap_hand_hint.h"
#include "ui_kit/text_pop_up.h"

namespace {

using engine::SceneObject;
using Mode = GarageEnterArgs::GarageEnterMode;
using Kind = engine::AudioRecord::Kind;

// Toys "a" and "b" stand in the garage, "c" in the backyard; one part each.
const char* const GarageCatalogue = R"([
  {"id": "a", "name": "A", "contourSize": [100, 100], "pieces": [{"id": "1", "image": "p", "depth": 0, "location": [0, 0]}]},
  {"id": "b", "name": "B", "contourSize": [100, 100], "pieces": [{"id": "1", "image": "p", "depth": 0, "location": [0, 0]}]},
  {"id": "c", "name": "C", "contourSize": [100, 100], "pieces": [{"id": "1", "image": "p", "depth": 0, "location": [0, 0]}]}
])";

// A small hand animation of three states. The events sit at the end of their clips, Appeared at
// 0.25 s and Finished at 0.5 s, and after hand_Taps the layer returns to idle by itself. No
// transition leads out of hand_Appears, so code has to play the next state.
const char* const GarageTapController = R"({
  "clips": {"idle": {"length": 0.5, "loop": true}, "appears": {"length": 0.25, "events": [{"t": 0.25, "name": "Appeared"}]},
            "taps": {"length": 0.5, "events": [{"t": 0.5, "name": "Finished"}]}},
  "layers": [{"default": "hand_Idle",
    "states": [{"name": "hand_Idle", "clip": "idle"}, {"name": "hand_Appears", "clip": "appears"},
               {"name": "hand_Taps", "clip": "taps"}],
    "transitions": [{"from": "hand_Taps", "to": "hand_Idle", "exitTime": 1}]}]
})";

// The three triggers exist so that code can set them, but no transition uses them: firing one
// leaves the animation as it is.
const char* const GustoController = R"({
  "clips": {"idle": {"length": 1, "loop": true}, "in": {"length": 0.5}},
  "parameters": [{"name": "Wave", "type": "trigger"}, {"name": "ThumbsUp", "type": "trigger"},
                 {"name": "2ThumbsUp", "type": "trigger"}],
  "layers": [{"default": "Idle", "states": [{"name": "Idle", "clip": "idle"}, {"name": "GustoIn", "clip": "in"}]}]
})";

using apptest::BalloonJson;

// OK carries a lockable button, as the game's template: a question can ask for a hold on it.
SceneObject* PopUpButton(SceneObject* parent, const char* name, engine::Handle<engine::UiLabel>& label,
                         bool lockable = false) {
  engine::Scene* scene = parent->GetScene();
  SceneObject* button = scene->CreateObject(name, parent);
  auto* picture = button->AddComponent<engine::UiSprite>();
  picture->SetSize(200, 100);
  // The lockable button gets the yes picture and the others the no picture; the reset test relies
  // on this to see that the page swaps them.
  picture->SetSpriteName(lockable ? "popup_button_yes" : "popup_button_no");
  button->AddComponent<engine::Anchor>();
  button->AddComponent<engine::TouchBox>()->SetFitWidget(true);
  if (lockable) button->AddComponent<UIButtonLockable>();
  else button->AddComponent<UIButtonSimple>();
  SceneObject* text = scene->CreateObject("Label", button);
  // The label goes back through the reference parameter, because the caller needs both the button
  // and its label.
  label = text->AddComponent<engine::UiLabel>();
  text->AddComponent<engine::Stretch>();
  return button;
}

// The pop-up is built inactive and switched on last, so its components become active with the
// fields already wired. The function makes a new pop-up under the given parent on each call.
ObjectTemplateRef TextPopUpTemplate() {
  return FunctionTemplate::Make([](SceneObject* parent) {
    engine::Scene* scene = parent->GetScene();
    SceneObject* root = scene->CreateObject("popup", parent);
    root->SetActive(false);
    root->AddComponent<engine::WidgetPanel>();
    auto* popUp = root->AddComponent<TextPopUp>();
    popUp->Background = scene->CreateObject("Background", root)->AddComponent<engine::Widget>();
    SceneObject* layout = scene->CreateObject("Layout", root);
    popUp->PopUpLayout = layout;
    SceneObject* frame = scene->CreateObject("Frame", layout);
    popUp->PopUpWidget = frame->AddComponent<engine::Widget>();
    frame->AddComponent<engine::Stretch>();
    popUp->Message = scene->CreateObject("Message", layout)->AddComponent<engine::UiLabel>();
    popUp->Title = scene->CreateObject("Title", layout)->AddComponent<engine::UiLabel>();
    popUp->OkButton = PopUpButton(layout, "OK", popUp->OkButtonLable, true);
    popUp->CancelButton = PopUpButton(layout, "Cancel", popUp->CancelButtonLable);
    popUp->LaterButton = PopUpButton(layout, "Later", popUp->LaterButtonLabel);
    engine::Handle<engine::UiLabel> crossLabel;
    popUp->CrossCancel = PopUpButton(layout, "Cross", crossLabel);
    root->SetActive(true);
    return root;
  });
}

// Stands in for the select-toy page: with a full garage it puts the game menu just below itself
// as it arrives, so that going back leads to the menu.
class SelectToyStandIn : public apptest::TracePage {
 public:
  // Null by default, which leaves the page a plain trace page; only the full-garage test sets it.
  PageBase* InsertMenuBelow = nullptr;
  void OnNavigatedTo(const PageArgs& arg) override {
    apptest::TracePage::OnNavigatedTo(arg);
    if (!InsertMenuBelow) return;
    auto& pages = NavigationControllerBase::Pages;
    int& current = NavigationControllerBase::CurrentPageIndex;
    // Inserting at the current index pushes this page up by one, so the index has to follow. With
    // Main, Garage, SelectToy and index 2 the list becomes Main, Garage, GameMenu, SelectToy, and
    // index 3 names this page again.
    pages.insert(pages.begin() + current, engine::Handle<IPageBaseLink>(static_cast<IPageBaseLink*>(InsertMenuBelow)));
    current += 1;
  }
};

// Main (the start page), the garage, a game menu, a select-toy page and a workshop stand-in; the
// recording audio backend knows the garage's voices.
class GarageTest : public gametest::GameTouchFixture {
 public:
  using gametest::GameTouchFixture::RunFor;

  // Clip lengths given to the recording backend in the constructor. The tests work out their waits
  // from the same constants, so a changed length moves both.
  static constexpr double IntroSeconds = 2.0;
  static constexpr double AssembledAllSeconds = 1.5;

  GarageTest() {
    apptest::ResetRegistry();
    RegisterGameTypes(engine::TypeRegistry::Instance());
    // Pop-ups open and close without animation here; the flag is static, so the destructor turns
    // it back on for later tests.
    PopUpBase::AnimateOpenClose = false;
    rec->AddClip("Sounds/rewards/Intro_garage", IntroSeconds);
    rec->AddClip("Sounds/rewards/Intro_garage_empty", IntroSeconds);
    rec->AddClip("Sounds/rewards/Garage_AssembledAll", AssembledAllSeconds);
    rec->AddClip("Sounds/rewards/Hint_roomBackyard", 1.0);
    rec->AddClip("Sounds/rewards/Hint_roomGarage", 1.0);
    for (const char* effect :
         {"Garage_Toy_appearing", "Garage_Gusto_Waves", "Garage_thumbs_up1", "Garage_thumbs_up2", "garage_reset"})
      rec->AddClip(std::string("Sounds/SoundEffects/rewards/") + effect, 0.5);
    rec->AddClip(MediaPlayer::BackroundMusicFullFileName, 30.0);
    scene.AddSystem<engine::AudioSystem>(scene, rec);
    Application::PreferencesStore = prefs.Open();
    // AppOptions is read when the factory is called, not now, so it may still be empty at this
    // point.
    Application::MediaPlayerFactory = [](SceneObject* host, const std::string& voices, const std::string& effects) {
      return std::make_shared<MediaPlayer>(host, Application::AppOptions.get(), voices, effects);
    };
    balloon = templates.Write("balloon.json", BalloonJson);
  }
  // Resets what outlives the scene: the registry, the child lock template and the pop-up animation
  // flag.
  ~GarageTest() override {
    apptest::ResetRegistry();
    ChildLockDefaults::SetChildLockTemplate({});
    PopUpBase::AnimateOpenClose = true;
  }

  template <class T = apptest::TracePage>
  T* TracePageNamed(const std::string& name) {
    SceneObject* o = scene.CreateObject(name, root);
    o->AddComponent<engine::WidgetPanel>();
    auto* page = o->AddComponent<T>();
    page->Name = name;
    page->Log = &trace;
    o->SetActive(false);
    return page;
  }
  // A size of 0 makes a bare object with no widget, as used for rooms and containers.
  SceneObject* Object(const std::string& name, SceneObject* parent, glm::vec2 pos, int size = 0) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition({pos, 0.0f});
    if (size > 0) o->AddComponent<engine::Widget>()->SetSize(size, size);
    return o;
  }
  SceneObject* ButtonObject(const std::string& name, SceneObject* parent, glm::vec2 pos) {
    SceneObject* o = Object(name, parent, pos, 150);
    o->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(150.0f));
    return o;
  }
  GarageToy* Spot(const std::string& id, SceneObject* room, glm::vec2 pos) {
    SceneObject* o = Object("Toy " + id, room, pos, 100);
    // Starts hidden, so a spot that is visible later was shown by the page.
    o->SetActive(false);
    auto* spot = o->AddComponent<GarageToy>();
    spot->Id = id;
    return spot;
  }

  // garageIds: the finished toys; current: the toy being built ("" for none).
  void Build(const std::vector<std::string>& garageIds, const std::string& current = "") {
    root = scene.CreateObject("App", ui);
    // The whole tree hangs under an inactive root until it is wired. Switching root on near the
    // end lets Application start with its pages, templates and start page in place.
    root->SetActive(false);
    main = TracePageNamed("Main");
    main->Owner()->SetActive(true);

    SceneObject* page = scene.CreateObject("Garage", root);
    page->SetActive(false);
    page->AddComponent<engine::WidgetPanel>();
    layout = Object("Layout", page, {0, 0});
    garageRoom = Object("Garage Room", layout, {0, 0});
    // The backyard lies BackyardX to the left of the garage, so moving the layout right by
    // BackyardX brings it to the centre. This is why LayoutX is 0 in the garage and BackyardX in
    // the backyard.
    backyardRoom = Object("Backyard Room", layout, {-RewardsGaragePage::BackyardX, 0});
    spots["a"] = Spot("a", garageRoom, {-200, 0});
    spots["b"] = Spot("b", garageRoom, {200, 0});
    spots["c"] = Spot("c", backyardRoom, {0, 0});
    SceneObject* gustoObject = Object("Gusto", page, {-500, -300}, 465);
    std::string error;
    auto* gustoAnimator = Object("Rig", gustoObject, {0, 0})->AddComponent<engine::Animator>();
    gustoAnimator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(GustoController), "g.json", "", &error));
    gusto = gustoObject->AddComponent<GarageGusto>();
    gusto->GustoAnimator = gustoAnimator;
    play = ButtonObject("Play", page, {600, -300});
    play->AddComponent<UIButtonSimple>();
    bounce = play->AddComponent<engine::Animator>();
    SceneObject* homeObject = ButtonObject("Home", page, {-700, 300});
    homeObject->AddComponent<engine::UiSprite>();
    home = homeObject->AddComponent<ColorableHomeButton>();
    SceneObject* resetObject = Object("Reset", page, {700, 300});
    resetObject->AddComponent<engine::UiTexture>()->SetSize(150, 150);
    resetObject->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(150.0f));
    reset = resetObject->AddComponent<UIButtonLockable>();
    // With the lock on, a tap is not enough and the button must be held; the reset test tries
    // both.
    reset->UseChildLock = true;
    toBackyard = ButtonObject("To Backyard", page, {-780, 0})->AddComponent<UIButtonSimple>();
    toGarage = ButtonObject("To Garage", page, {780, 0})->AddComponent<UIButtonSimple>();
    SceneObject* container = Object("Hand Container", page, {0, 0});
    SceneObject* hint = Object("Hint", container, {0, 0});
    hint->AddComponent<engine::Animator>()->SetController(
        engine::AnimatorController::FromJson(nlohmann::json::parse(GarageTapController), "hand.json", "", &error));
    hand = hint->AddComponent<TapHandHint>();
    auto* reporter = Object("Touches", page, {0, 0})->AddComponent<PointerManipulationReporter>();

    garage = page->AddComponent<RewardsGaragePage>();
    garage->HomeButton = home;
    for (const char* id : {"a", "b", "c"}) garage->Toys.emplace_back(spots[id]);
    garage->Gusto = gusto;
    garage->GoSelectToysButton = play;
    garage->GoSelectToysButtonAnimator = bounce;
    garage->ResetButton = reset;
    garage->GoToGaragePartButton = toGarage;
    garage->GoToBackyardPartButton = toBackyard;
    garage->Garage = garageRoom;
    garage->Backjard = backyardRoom;
    garage->TapHintHand = hand;
    garage->PageLayout = layout;
    garage->PointerManipulationReporter = reporter;

    SceneObject* menuObject = scene.CreateObject("GameMenu", root);
    menuObject->AddComponent<engine::WidgetPanel>();
    gameMenu = menuObject->AddComponent<GameMenuPage>();
    menuObject->SetActive(false);
    selectToy = TracePageNamed<SelectToyStandIn>("SelectToy");
    workshop = TracePageNamed("Workshop");
    garage->GameMenuPage = gameMenu;
    garage->SelectBlueprintsPage = selectToy;

    app = root->AddComponent<Application>();
    app->StartPage = main;
    app->NewsNotify = false;
    app->ChildLockTemplate = balloon;
    app->PopUpTemplate = TextPopUpTemplate();
    root->SetActive(true);
    scene.Tick(Dt);
    // One tick after activation the navigation controller must exist. A failing ASSERT leaves only
    // Build, not the test that called it.
    ASSERT_TRUE(EntryPointBase::NavigationController);
    // The catalogue comes from the string above, whatever path is asked for. It is bound before
    // the loop below, which picks toys by the ids listed there.
    RewardsDataManager::Bind(Application::AppOptions.get(),
                             [](const std::string&) -> std::optional<std::string> { return GarageCatalogue; });
    // Finished toys are made by the usual steps: choose the toy, attach its single part, move it
    // to the garage and clear the workshop. The toy being built is set after the loop, because the
    // loop uses the same current reward.
    for (const auto& id : garageIds) {
      Rewards().SetCurrentRewardId(id);
      Rewards().AttachNewPart("1");
      Rewards().AddCurrentToyToGarage();
      Rewards().RemoveRewardFromWorkshop();
    }
    if (!current.empty()) Rewards().SetCurrentRewardId(current);
    RunFor(1.2);
  }

  RewardsDataManager& Rewards() { return RewardsDataManager::Instance(); }
  NavigationController& Nav() { return *static_cast<NavigationController*>(EntryPointBase::NavigationController.get()); }

  // Forward from the page on screen; runs through the slide so that the arrival has completed.
  void Go(PageBase* page, const PageArgs& args = {}) {
    Nav().NavitageTo(page, args, EntryPointBase::LoadPage::Scrolling);
    RunFor(0.35);
  }
  // Enters with an explicit mode and toy. Calling Go(garage) without arguments is the other way
  // in, the plain look from the game menu that the tests call just looking.
  void EnterGarage(Mode mode, const std::string& toy = "") {
    GarageEnterArgs args;
    args.EnterMode = mode;
    args.ToyData = toy;
    Go(garage, PageArgs(args));
  }
  // Names the pages from the bottom of the stack up. The garage and the game menu are recognised
  // by pointer, trace pages by their Name, and a page that is none of these shows as a question
  // mark.
  std::vector<std::string> Stack() {
    std::vector<std::string> out;
    for (auto& link : NavigationControllerBase::Pages) {
      auto* page = NavigationControllerBase::AsPage(link.Get());
      if (page == garage) out.push_back("Garage");
      else if (page == gameMenu) out.push_back("GameMenu");
      else if (auto* other = dynamic_cast<apptest::TracePage*>(page)) out.push_back(other->Name);
      else out.push_back("?");
    }
    return out;
  }
  PageBase* Top() { return NavigationControllerBase::PageAt(NavigationControllerBase::CurrentPageIndex, "test"); }
  // The target position is worked out when the script is built, so the button has to be standing
  // still at that moment.
  void Tap(const SceneObject* button) {
    engine::InputScript s;
    s.Tap(F(NextFrame()), At(ScreenOf(button)));
    Play(s);
  }
  // A finger pressed at fromPx, moved to toPx over 18 frames, released there.
  void Swipe(glm::vec2 fromPx, glm::vec2 toPx) {
    // Eighteen equal steps, then the release two frames after the last move at the same point.
    engine::InputScript s;
    const uint64_t f = NextFrame();
    s.Press(F(f), At(fromPx));
    for (int i = 1; i <= 18; ++i) s.Move(F(f + i), At(fromPx + (toPx - fromPx) * (static_cast<float>(i) / 18.0f)));
    s.Release(F(f + 20), At(toPx));
    Play(s);
  }
  float LayoutX() const { return layout->LocalPosition().x; }
  // Reads the spot's own switch, so it can be true while the page as a whole is hidden.
  bool Shown(const std::string& id) { return spots.at(id)->Owner()->ActiveSelf(); }
  float Alpha(const std::string& id) { return spots.at(id)->Owner()->GetComponent<engine::Widget>()->Alpha(); }
  // Game time of the first play (or scheduled start) of a clip; -1 when none.
  double StartOf(const std::string& clip) {
    // Matches a part of the clip name, so Intro_garage also finds Intro_garage_empty. That is why
    // tests of the empty garage can ask for Intro_garage.
    for (const auto& r : rec->Records())
      if ((r.kind == Kind::Play || r.kind == Kind::Schedule) && r.clip.find(clip) != std::string::npos) return r.time;
    return -1.0;
  }
  size_t Plays(const std::string& clip) {
    size_t n = 0;
    // Same loose match as StartOf; records pile up over a test until ClearRecords.
    for (const auto& r : rec->Records())
      if ((r.kind == Kind::Play || r.kind == Kind::Schedule) && r.clip.find(clip) != std::string::npos) ++n;
    return n;
  }
  double Now() const { return scene.Time().time; }

  apptest::TempPreferences prefs;
  // Created by its initializer, before the constructor body adds clips to it and hands it to the
  // audio system.
  std::shared_ptr<engine::RecordingBackend> rec = std::make_shared<engine::RecordingBackend>();
  engine::TemplateRef balloon;
  apptest::Trace trace;
  // The raw pointers below name objects and components that live in the scene; a test that
  // destroys one must not use its pointer afterwards.
  SceneObject* root = nullptr;
  Application* app = nullptr;
  apptest::TracePage* main = nullptr;
  GameMenuPage* gameMenu = nullptr;
  SelectToyStandIn* selectToy = nullptr;
  apptest::TracePage* workshop = nullptr;
  RewardsGaragePage* garage = nullptr;
  SceneObject* layout = nullptr;
  SceneObject* garageRoom = nullptr;
  SceneObject* backyardRoom = nullptr;
  std::map<std::string, GarageToy*> spots;
  GarageGusto* gusto = nullptr;
  SceneObject* play = nullptr;
  engine::Animator* bounce = nullptr;
  ColorableHomeButton* home = nullptr;
  UIButtonLockable* reset = nullptr;
  UIButtonSimple* toBackyard = nullptr;
  UIButtonSimple* toGarage = nullptr;
  TapHandHint* hand = nullptr;
};

// ---- the ways in and the stack they leave

struct StackCase {
  const char* name;
  std::vector<std::string> garageIds;
  std::string current;
  // Reaches the garage (and whatever comes before it).
  std::function<void(GarageTest&)> enter;
  // What the child (or the page) does next; the run lasts long enough for any voice.
  std::function<void(GarageTest&)> then;
  std::vector<std::string> stack;
};

class GarageStack : public GarageTest, public ::testing::WithParamInterface<StackCase> {};

// The steps are data: enter gets the child to the garage and then plays what follows. An ASSERT
// that fails inside them ends only that step, so the stack is still compared.
TEST_P(GarageStack, EachWayInLeavesTheStackTrimmedToTheMainMenu) {
  const StackCase& c = GetParam();
  Build(c.garageIds, c.current);
  c.enter(*this);
  c.then(*this);
  EXPECT_EQ(Stack(), c.stack);
}

void FromMainMenu(GarageTest& t) { t.EnterGarage(Mode::GustoPresentMode); }
void WaitForPlayAndTapIt(GarageTest& t) {
  t.RunFor(RewardsGaragePage::MoveOnSeconds + GarageTest::IntroSeconds + 0.2);
  ASSERT_TRUE(t.play->ActiveSelf());
  t.Tap(t.play);
  t.RunFor(0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GarageStack,
    ::testing::Values(
        StackCase{"EmptyGarageMovesOnByItselfToSelectToy", {}, "", FromMainMenu,
                  [](GarageTest& test) {
                    // Nothing is tapped here: with no toys the page has to go on by itself after
                    // the delay and the voice.
                    test.RunFor(RewardsGaragePage::MoveOnSeconds + GarageTest::IntroSeconds + 0.5);
                  },
                  {"Main", "SelectToy"}},
        StackCase{"ToyBeingBuiltPlayLeadsToTheGameMenu", {"a"}, "b", FromMainMenu, WaitForPlayAndTapIt,
                  {"Main", "GameMenu"}},
        StackCase{"NoToyBeingBuiltPlayLeadsToSelectToy", {"a"}, "", FromMainMenu, WaitForPlayAndTapIt,
                  {"Main", "SelectToy"}},
        StackCase{"WatchFromTheGameMenuKeepsTheMenuBelow", {"a"}, "b",
                  [](GarageTest& test) {
                    // The garage reached from the game menu is only looked at, so after 3 s it is
                    // still on top.
                    test.Go(test.gameMenu);
                    test.Go(test.garage);
                  },
                  [](GarageTest& test) { test.RunFor(3.0); }, {"Main", "GameMenu", "Garage"}},
        StackCase{"WatchThenPlayDropsTheMenuAndTheGarage", {"a"}, "",
                  [](GarageTest& test) {
                    test.Go(test.gameMenu);
                    test.Go(test.garage);
                  },
                  [](GarageTest& test) {
                    // The play button is hidden when just looking; the child goes on from a later
                    // visit's button, which works on any visit.
                    test.play->SetActive(true);
                    test.Tap(test.play);
                    test.RunFor(0.5);
                  },
                  {"Main", "SelectToy"}},
        StackCase{"NewToyFromTheWorkshopThenPlay", {"a", "c"}, "",
                  [](GarageTest& test) {
                    test.Go(test.workshop);
                    test.EnterGarage(Mode::NewToyAppearingMode, "c");
                  },
                  [](GarageTest& test) {
                    // The wait covers the whole presentation of the new toy up to the end of the
                    // thumbs up, when the play button is offered.
                    test.RunFor(RewardsGaragePage::NewToySeconds + 0.3 + 0.8 + GarageGusto::ThumbsUpSeconds + 0.2);
                    ASSERT_TRUE(test.play->ActiveSelf());
                    test.Tap(test.play);
                    test.RunFor(0.5);
                  },
                  {"Main", "SelectToy"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The select-toy page of a full garage puts the game menu just below itself as it arrives; the
// garage's trim after its play button leaves that entry, so that going back leads to the menu.
// Choosing a toy then goes forward to the menu, which closes the loop: one menu on the stack.
TEST_F(GarageTest, FullGarageTrimKeepsTheInsertedMenuAndChoosingLeavesOneMenu) {
  Build({"a", "b", "c"});
  selectToy->InsertMenuBelow = gameMenu;
  EnterGarage(Mode::GustoPresentMode);
  // No IntroSeconds in this wait: with all three spots filled the voice is skipped, so the button
  // is there right after the delay.
  RunFor(RewardsGaragePage::MoveOnSeconds + 0.2);
  EXPECT_EQ(Plays("Intro_garage"), 0u) << "a full garage skips the intro voice";
  ASSERT_TRUE(play->ActiveSelf());
  Tap(play);
  RunFor(0.5);
  // The garage has dropped out, but the menu that the select-toy page put in on arrival survives
  // the trim.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "GameMenu", "SelectToy"}));

  // Choose and go, as the select-toy page does: forward to the menu, then drop its own entry
  // below the new top when it is still there.
  Nav().NavitageTo(gameMenu, {}, EntryPointBase::LoadPage::Scrolling);
  auto& pages = NavigationControllerBase::Pages;
  const int below = NavigationControllerBase::CurrentPageIndex - 1;
  // The bound keeps the start page at index 0 from being erased. If the stack is Main, GameMenu,
  // SelectToy, GameMenu with index 3, entry 2 is erased and the index drops to 2, so it still
  // names the top page.
  if (below >= 1 && NavigationControllerBase::AsPage(pages[static_cast<size_t>(below)].Get()) == selectToy) {
    pages.erase(pages.begin() + below);
    NavigationControllerBase::CurrentPageIndex -= 1;
  }
  RunFor(0.5);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "GameMenu"}));
}

// The second tap comes 6 frames after the first, while the page is still sliding. It must not
// navigate again or trim the stack a second time, which could add or remove an entry.
TEST_F(GarageTest, SecondTapOnPlayDuringTheSlideKeepsTheStack) {
  Build({"a"}, "b");
  EnterGarage(Mode::GustoPresentMode);
  RunFor(RewardsGaragePage::MoveOnSeconds + IntroSeconds + 0.2);
  ASSERT_TRUE(play->ActiveSelf());
  engine::InputScript s;
  const uint64_t f = NextFrame();
  s.Tap(F(f), At(ScreenOf(play))).Tap(F(f + 6), At(ScreenOf(play)));
  Play(s);
  RunFor(0.5);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "GameMenu"}));
}

// ---- the mascot's presentation

TEST_F(GarageTest, IntroVoiceOnceThenLaterVisitsMoveOnAfterTheDelay) {
  Build({});
  EnterGarage(Mode::GustoPresentMode);
  // Taken after Go has run through the slide, so the times below count from the completed arrival.
  const double arrived = Now();
  EXPECT_TRUE(gusto->Owner()->ActiveSelf());
  EXPECT_FALSE(home->Owner()->ActiveSelf());
  RunFor(RewardsGaragePage::MoveOnSeconds + IntroSeconds + 0.3);
  // The voice starts MoveOnSeconds after arrival, and the page goes on once the voice has ended,
  // so the first visit lasts about the sum of both.
  EXPECT_NEAR(StartOf("Intro_garage") - arrived, RewardsGaragePage::MoveOnSeconds, 0.05);
  ASSERT_EQ(Top(), selectToy) << "moved on by itself";

  Nav().GoToStartPage(EntryPointBase::LoadPage::Scrolling);
  RunFor(0.5);
  rec->ClearRecords();
  EnterGarage(Mode::GustoPresentMode);
  // Checks on both sides of the moment: 0.1 s before it the garage is still on top, 0.2 s after it
  // the page has moved on.
  RunFor(RewardsGaragePage::MoveOnSeconds - 0.1);
  EXPECT_EQ(Top(), garage);
  RunFor(0.3);
  EXPECT_EQ(Top(), selectToy) << "moves on 2.8 s after arrival";
  EXPECT_EQ(Plays("Intro_garage"), 0u);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "SelectToy"}));
}

// The greeting claims only the toys that are there: a fresh install's garage gets its own line.
struct GreetingCase {
  std::vector<std::string> garage;
  const char* said;
};

class GarageGreeting : public GarageTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(GarageGreeting, TheGreetingFitsWhatTheGarageHolds) {
  Build(GetParam().garage);
  EnterGarage(Mode::GustoPresentMode);
  RunFor(RewardsGaragePage::MoveOnSeconds + 0.1);
  // Collects whole clip names, because the search for Intro_garage finds both greetings. Comparing
  // the set with a single name fails when the wrong one was played, when both were or when none
  // was.
  std::set<std::string> greetings;
  for (const auto& r : rec->Records())
    if ((r.kind == Kind::Play || r.kind == Kind::Schedule) && r.clip.find("Intro_garage") != std::string::npos)
      greetings.insert(r.clip);
  EXPECT_EQ(greetings, std::set<std::string>{GetParam().said});
}

INSTANTIATE_TEST_SUITE_P(Garages, GarageGreeting,
                         ::testing::Values(GreetingCase{{}, "Intro_garage_empty"}, GreetingCase{{"a"}, "Intro_garage"},
                                           GreetingCase{{"c"}, "Intro_garage"},
                                           GreetingCase{{"a", "c"}, "Intro_garage"}));

TEST_F(GarageTest, LeavingDuringTheIntroVoiceTakesTheVisitsSequenceAlong) {
  Build({});
  EnterGarage(Mode::GustoPresentMode);
  // Stops halfway through the voice, when the visit still has its move to the next page ahead of
  // it.
  RunFor(RewardsGaragePage::MoveOnSeconds + IntroSeconds / 2);
  ASSERT_GT(Plays("Intro_garage"), 0u) << "the voice is on";
  Nav().GoBack();
  // Longer than the rest of the voice and the delay, so a sequence that had survived the leaving
  // would have shown itself.
  RunFor(IntroSeconds + RewardsGaragePage::MoveOnSeconds);
  EXPECT_EQ(Top(), main) << "the first visit does not move on after it was left";
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));

  // The voice was cut short, so the next visit says it again and moves on once it ends.
  rec->ClearRecords();
  EnterGarage(Mode::GustoPresentMode);
  const double arrived = Now();
  // This wait ends 0.1 s before the voice does. Had the voice that was cut short been counted as
  // heard, the page would have moved on already and the next check would fail.
  RunFor(RewardsGaragePage::MoveOnSeconds + IntroSeconds - 0.1);
  EXPECT_EQ(Top(), garage);
  RunFor(0.4);
  EXPECT_EQ(Top(), selectToy);
  EXPECT_NEAR(StartOf("Intro_garage") - arrived, RewardsGaragePage::MoveOnSeconds, 0.05);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "SelectToy"}));
}

// ---- the new toy

TEST_F(GarageTest, NewToyInTheBackyardOpensOnTheGaragePansAndFadesIn) {
  // Toy c stands in the backyard, while the page opens with the garage in view, so the current
  // room and the picture disagree until the pan is done.
  Build({"a", "c"});
  EnterGarage(Mode::NewToyAppearingMode, "c");
  const double completed = Now();
  EXPECT_EQ(garage->CurrentRoom(), Room::Backyard) << "the room command happens at once";
  EXPECT_FLOAT_EQ(LayoutX(), 0.0f) << "the picture still shows the garage";
  EXPECT_FALSE(Shown("c"));
  EXPECT_TRUE(Shown("a"));
  EXPECT_FALSE(gusto->Owner()->ActiveSelf());
  EXPECT_FALSE(home->Owner()->ActiveSelf());

  RunFor(RewardsGaragePage::NewToyPanDelaySeconds - 0.05);
  EXPECT_FLOAT_EQ(LayoutX(), 0.0f) << "the pan waits 0.5 s";
  // Now 0.45 s into the pan, so the layout is between the two rooms; the next 0.6 s take it to the
  // end.
  RunFor(0.5);
  EXPECT_GT(LayoutX(), 0.0f);
  EXPECT_LT(LayoutX(), RewardsGaragePage::BackyardX);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(LayoutX(), RewardsGaragePage::BackyardX);

  // Runs to a fixed moment counted from arrival, whatever the waits above added up to: 0.05 s
  // before the toy is due. The next 0.1 s cross that moment.
  RunFor(completed + RewardsGaragePage::NewToySeconds - 0.05 - Now());
  EXPECT_FALSE(Shown("c"));
  RunFor(0.1);
  EXPECT_TRUE(Shown("c"));
  EXPECT_NEAR(StartOf("Garage_Toy_appearing") - completed, RewardsGaragePage::NewToySeconds, 0.05);
  EXPECT_LT(Alpha("c"), 1.0f) << "fading in";
  // The toy has been fading for about 0.05 s, so another FadeSeconds takes it past the end.
  RunFor(GarageToy::FadeSeconds);
  EXPECT_FLOAT_EQ(Alpha("c"), 1.0f);
  EXPECT_FALSE(bounce->Enabled()) << "the play button waits still until the mascot is done";
  // Pulse, then one thumb for 2 s, then the play button.
  RunFor(2 * GarageToy::PulseSeconds + GarageGusto::ThumbsUpSeconds + 0.1);
  EXPECT_EQ(Plays("Garage_thumbs_up1"), 1u);
  EXPECT_TRUE(play->ActiveSelf());
  EXPECT_TRUE(bounce->Enabled());
  EXPECT_TRUE(reset->Owner()->ActiveSelf());
}

// All three toys are finished, so the voice line comes after the pulse and before the two thumbs,
// and the play button waits for both.
TEST_F(GarageTest, LastToyPraisedOnceThenTwoThumbs) {
  Build({"a", "b", "c"});
  EnterGarage(Mode::NewToyAppearingMode, "b");
  RunFor(RewardsGaragePage::NewToySeconds + GarageToy::FadeSeconds + 2 * GarageToy::PulseSeconds + 0.1);
  EXPECT_EQ(Plays("Garage_AssembledAll"), 1u);
  RunFor(AssembledAllSeconds + 0.1);
  EXPECT_EQ(Plays("Garage_thumbs_up2"), 1u);
  EXPECT_FALSE(bounce->Enabled());
  RunFor(GarageGusto::ThumbsUpSeconds);
  EXPECT_TRUE(bounce->Enabled());

  Nav().GoBack();
  RunFor(0.5);
  // The second visit is timed without the praise or the thumbs: the button must already bounce 0.2
  // s after the pulse.
  rec->ClearRecords();
  EnterGarage(Mode::NewToyAppearingMode, "b");
  RunFor(RewardsGaragePage::NewToySeconds + GarageToy::FadeSeconds + 2 * GarageToy::PulseSeconds + 0.2);
  EXPECT_EQ(Plays("Garage_AssembledAll"), 0u) << "said once per run";
  EXPECT_TRUE(bounce->Enabled()) << "straight to the play button";
}

TEST_F(GarageTest, LeavingDuringTheThumbsUpEndsThePresentation) {
  Build({"a", "c"});
  // Puts the workshop under the garage, so that GoBack lands there and not on the start page.
  Go(workshop);
  EnterGarage(Mode::NewToyAppearingMode, "c");
  RunFor(RewardsGaragePage::NewToySeconds + GarageToy::FadeSeconds + 2 * GarageToy::PulseSeconds + 0.3);
  ASSERT_EQ(Plays("Garage_thumbs_up1"), 1u);
  Nav().GoBack();
  // Waits past the end of the thumbs up and the delay of the room hint, the two later steps that
  // could still act on a page that was left.
  RunFor(GarageGusto::ThumbsUpSeconds + RewardsGaragePage::RoomHintDelaySeconds + 0.5);
  EXPECT_EQ(Top(), workshop);
  EXPECT_FALSE(bounce->Enabled()) << "no play button for a visit that is over";
  EXPECT_EQ(Plays("Hint_roomGarage"), 0u) << "nor its room hint";
}

struct NewToyFault {
  const char* name;
  std::string toyData;
  // Seconds after arrival when the child goes back; negative: stays.
  double leaveAfter;
};

class GarageNewToyFaults : public GarageTest, public ::testing::WithParamInterface<NewToyFault> {};

TEST_P(GarageNewToyFaults, NeverCrashNeverStuckAndTheToyShowsWhole) {
  const NewToyFault& c = GetParam();
  Build({"a", "c"});
  Go(workshop);
  EnterGarage(Mode::NewToyAppearingMode, c.toyData);
  // A negative leaveAfter means the child stays and the checks at the end apply; the other cases
  // go back in the middle and return from this block.
  if (c.leaveAfter >= 0) {
    RunFor(c.leaveAfter);
    Nav().GoBack();
    // Longer than the whole wait for the toy, so a presentation that was still running would have
    // played its sound by now.
    RunFor(RewardsGaragePage::NewToySeconds + 4.0);
    EXPECT_EQ(Top(), workshop);
    EXPECT_EQ(Plays("Garage_Toy_appearing"), 0u) << "the presentation left with the child";
    // The next look at the garage shows the toy that was never presented as any finished toy.
    Go(garage);
    EXPECT_TRUE(Shown("c"));
    EXPECT_FLOAT_EQ(Alpha("c"), 1.0f);
    return;
  }
  // The same length as for a good id, so an unknown or empty id must reach the play button no
  // later than a real presentation.
  RunFor(RewardsGaragePage::NewToySeconds + GarageToy::FadeSeconds + 2 * GarageToy::PulseSeconds +
         GarageGusto::ThumbsUpSeconds + 0.2);
  EXPECT_TRUE(play->ActiveSelf() && bounce->Enabled()) << "the way on is offered";
  EXPECT_TRUE(Shown("a"));
  EXPECT_TRUE(Shown("c"));
  EXPECT_FALSE(garage->IsRoomNavigationRun());
}

INSTANTIATE_TEST_SUITE_P(Faults, GarageNewToyFaults,
                         ::testing::Values(NewToyFault{"NoSpotForTheId", "zz", -1}, NewToyFault{"EmptyToyData", "", -1},
                                           NewToyFault{"ChildLeavesBeforeThePresentation", "c", 1.0},
                                           NewToyFault{"ChildLeavesDuringThePan", "c", 0.8}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- panning

struct PanCase {
  const char* name;
  // From and to in fractions of the screen (x right, y down); empty: tap the edge button.
  glm::vec2 from, to;
  bool useEdge;
  bool pans;
};

class GaragePan : public GarageTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(GaragePan, SwipesAndEdgeTapsPanOnlyWhenMeant) {
  const PanCase& c = GetParam();
  Build({"a", "c"});
  Go(gameMenu);
  Go(garage);  // just looking
  ASSERT_EQ(garage->CurrentRoom(), Room::Garage);
  // In the garage only the way to the backyard is offered; the button back appears after a pan.
  ASSERT_TRUE(toBackyard->Owner()->ActiveSelf());
  ASSERT_FALSE(toGarage->Owner()->ActiveSelf());
  if (c.useEdge) {
    Tap(toBackyard->Owner());
  } else {
    // Fractions become pixels here. The right swipe covers 0.4 of the width, 512 px. The short one
    // covers 64 px, under the 80 px limit. The steep one covers 128 px across but 480 px down, so
    // it is long enough but not a sideways swipe.
    const glm::vec2 size(W, H);
    Swipe(c.from * size, c.to * size);
  }
  RunFor(RewardsGaragePage::PanSeconds + 0.1);
  // The pan has to end on the room's position itself, not just close to it.
  EXPECT_FLOAT_EQ(LayoutX(), c.pans ? RewardsGaragePage::BackyardX : 0.0f);
  EXPECT_EQ(garage->CurrentRoom(), c.pans ? Room::Backyard : Room::Garage);
  EXPECT_EQ(toGarage->Owner()->ActiveSelf(), c.pans);
  if (!c.pans) return;
  // And back the other way.
  Swipe(glm::vec2(0.8f, 0.5f) * glm::vec2(W, H), glm::vec2(0.2f, 0.5f) * glm::vec2(W, H));
  RunFor(RewardsGaragePage::PanSeconds + 0.1);
  EXPECT_FLOAT_EQ(LayoutX(), 0.0f);
  EXPECT_EQ(garage->CurrentRoom(), Room::Garage);
}

// The screen is 1280 x 800: a tenth of its height is 80 px, 0.0625 of the width.
INSTANTIATE_TEST_SUITE_P(
    Gestures, GaragePan,
    ::testing::Values(PanCase{"RightSwipe", {0.3f, 0.5f}, {0.7f, 0.5f}, false, true},
                      PanCase{"LeftSwipeInTheGarageGoesNowhere", {0.7f, 0.5f}, {0.3f, 0.5f}, false, false},
                      PanCase{"ShorterThanATenthOfTheHeight", {0.5f, 0.5f}, {0.55f, 0.5f}, false, false},
                      PanCase{"MoreVerticalThanHorizontal", {0.5f, 0.2f}, {0.6f, 0.8f}, false, false},
                      PanCase{"EdgeTap", {}, {}, true, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GarageTest, WatchModeHintsTheBackyardOnceAndAPanStopsIt) {
  Build({"a", "c"});
  Go(gameMenu);
  Go(garage);
  EXPECT_FALSE(play->ActiveSelf());
  EXPECT_TRUE(home->Owner()->ActiveSelf());
  RunFor(RewardsGaragePage::RoomHintDelaySeconds + 0.1);
  EXPECT_EQ(Plays("Hint_roomBackyard"), 1u);
  EXPECT_TRUE(hand->IsAnimating());
  // Using the button answers the hint, so the hand must stop at once, without waiting for the pan
  // to end.
  Tap(toBackyard->Owner());
  EXPECT_FALSE(hand->IsAnimating());
  RunFor(2.0);
  Nav().GoBack();
  RunFor(0.5);
  // The records are not cleared here, so a count of 1 at the end means the second visit added
  // none.
  Go(garage);
  RunFor(RewardsGaragePage::RoomHintDelaySeconds + 0.5);
  EXPECT_EQ(Plays("Hint_roomBackyard"), 1u) << "once while the page exists";
}

// ---- reset

TEST_F(GarageTest, ResetNeedsTheHoldAndYesThenLeavesAFirstLaunchState) {
  Build({"a", "c"}, "b");
  Go(gameMenu);
  Go(garage);
  ASSERT_TRUE(reset->Owner()->ActiveSelf());
  // A tap is not enough.
  Tap(reset->Owner());
  RunFor(0.3);
  EXPECT_EQ(garage->PopUps.size(), 0u);
  // Held past the lock: the question.
  engine::InputScript hold;
  const uint64_t f = NextFrame();
  // Held for 140 frames, which is longer than the lock asks for, so the question appears.
  hold.Press(F(f), At(ScreenOf(reset->Owner()))).Release(F(f + 140));
  Play(hold, 400);
  RunFor(0.3);
  ASSERT_EQ(garage->PrunePopUps(), 1u);
  auto* popUp = dynamic_cast<TextPopUp*>(garage->PopUps.back().Get());
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(popUp->Message);
  EXPECT_EQ(popUp->Message->Text(), RewardsGaragePage::DefaultResetQuestion);

  // "No" only closes it.
  popUp->CancelButton->GetComponent<UIButtonSimpleBase>()->HandleUsersAction();
  RunFor(0.5);
  EXPECT_EQ(garage->PrunePopUps(), 0u);
  EXPECT_FALSE(Rewards().IsGarageEmpty());

  engine::InputScript again;
  const uint64_t g = NextFrame();
  again.Press(F(g), At(ScreenOf(reset->Owner()))).Release(F(g + 140));
  Play(again, 400);
  RunFor(0.3);
  ASSERT_EQ(garage->PrunePopUps(), 1u);
  popUp = dynamic_cast<TextPopUp*>(garage->PopUps.back().Get());
  ASSERT_NE(popUp, nullptr);
  // The answer that empties the garage is the red one, "No" the green one.
  EXPECT_EQ(popUp->OkButton->GetComponent<engine::UiSprite>()->SpriteName(), "popup_button_no");
  // The template gives OK the yes picture and Cancel the no picture. Finding them the other way
  // round shows that the page swapped them for this question.
  EXPECT_EQ(popUp->CancelButton->GetComponent<engine::UiSprite>()->SpriteName(), "popup_button_yes");
  // A child's tap on "Yes" changes nothing.
  Tap(popUp->OkButton.Get());
  RunFor(0.5);
  ASSERT_EQ(garage->PrunePopUps(), 1u);
  EXPECT_FALSE(Rewards().IsGarageEmpty());
  EXPECT_EQ(Plays("garage_reset"), 0u);
  // A grown-up's hold on it, with the balloon, does.
  engine::InputScript yes;
  const uint64_t y = NextFrame();
  yes.Press(F(y), At(ScreenOf(popUp->OkButton.Get()))).Release(F(y + 140));
  // The script is started and the frames are run by hand, so the test can look in the middle of
  // the hold. After 60 frames the finger is still down; 100 more pass the release at 140.
  input->PlayScript(yes);
  Frames(60);
  EXPECT_NE(UIButtonLockableBase::CurrentBanner(), nullptr) << "the balloon counts the hold down";
  EXPECT_FALSE(Rewards().IsGarageEmpty()) << "not before the hold is over";
  Frames(100);
  RunFor(0.6);

  EXPECT_EQ(garage->PrunePopUps(), 0u) << "Yes closes the popup";
  EXPECT_TRUE(Rewards().IsGarageEmpty());
  EXPECT_EQ(Plays("garage_reset"), 1u) << "the reset is heard";
  EXPECT_EQ(Rewards().CurrentReward(), nullptr);
  EXPECT_TRUE(Application::AppOptions->RewardsWasResetted());
  // An empty list is stored, not a missing value: with no value stored, value_or would return an
  // empty string and the check would fail.
  EXPECT_EQ(Application::AppOptions->RewardsGarageList().value_or(""), R"({"ids":[]})");
  // The dash would show if no value were stored; the empty string means that the workshop was
  // written as empty.
  EXPECT_EQ(Application::AppOptions->RewardInWorkshopId().value_or("-"), "");
  // The stack held Main, GameMenu and Garage before; the reset takes the game menu out.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "Garage"}));
  EXPECT_FALSE(Shown("a")) << "faded out and gone";
  EXPECT_FALSE(Shown("c"));
  // Grey and untouchable, but still there.
  EXPECT_TRUE(reset->Owner()->ActiveSelf());
  EXPECT_FALSE(reset->Owner()->GetComponent<engine::TouchBox>()->Enabled());
  EXPECT_EQ(reset->Owner()->GetComponent<engine::UiTexture>()->GetMaterial(), garage->GrayscaleMaterial);
  ASSERT_TRUE(play->ActiveSelf());
  // The toy that was being built is gone as well, so play leads to choosing a new one and not to
  // the game menu.
  EXPECT_EQ(garage->NextPage(), selectToy);
  Tap(play);
  RunFor(0.5);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "SelectToy"}));
}

// ---- the page's handlers go with it

TEST_F(GarageTest, DestroyedPageLeavesNoHandlerOnItsButtonsTouchesOrTimer) {
  Build({"a", "c"});
  Go(gameMenu);
  Go(garage);  // just looking: the room hint is timed
  // Fetched before the page is destroyed, because garage cannot be used afterwards.
  PointerManipulationReporter* touches = garage->PointerManipulationReporter.Get();
  ASSERT_NE(touches, nullptr);
  // Counts are compared before and after, not with zero, since other code may have handlers on the
  // same events.
  const size_t edge = toBackyard->Click.Count();
  const size_t resetHandlers = reset->Click.Count();
  const size_t touchHandlers = touches->Manipulated.Count();
  // Destroys the page component only. Its object, the buttons and the touch reporter stay alive,
  // which is what would let a leftover handler run on a deleted page.
  scene.Destroy(garage);
  EXPECT_EQ(toBackyard->Click.Count(), edge - 1);
  EXPECT_EQ(reset->Click.Count(), resetHandlers - 1);
  EXPECT_EQ(touches->Manipulated.Count(), touchHandlers - 1);
  // The hint timer lives on the page's object and still ticks; the page's handler does not run.
  RunFor(RewardsGaragePage::RoomHintDelaySeconds + 0.2);
  EXPECT_EQ(Plays("Hint_roomBackyard"), 0u);
  // The tap and the swipe both reach objects that are still there, so only the page's handlers
  // could move the layout.
  Tap(toBackyard->Owner());
  Swipe(glm::vec2(0.3f, 0.5f) * glm::vec2(W, H), glm::vec2(0.7f, 0.5f) * glm::vec2(W, H));
  RunFor(RewardsGaragePage::PanSeconds + 0.1);
  EXPECT_FLOAT_EQ(LayoutX(), 0.0f) << "no pan without the page";
}

TEST_F(GarageTest, ResetButtonHiddenOnAFreshEmptyGarageGreyAfterAReset) {
  Build({});
  // Entered from the game menu, so the empty garage stays on screen and does not go on by itself.
  Go(gameMenu);
  Go(garage);
  EXPECT_FALSE(reset->Owner()->ActiveSelf());
  // Set straight in the options, as after a reset, while the page is open. The button is looked at
  // again only after leaving and returning.
  Application::AppOptions->SetRewardsWasResetted(true);
  Nav().GoBack();
  RunFor(0.5);
  Go(garage);
  EXPECT_TRUE(reset->Owner()->ActiveSelf());
  EXPECT_FALSE(reset->Owner()->GetComponent<engine::TouchBox>()->Enabled());
}

}  // namespace
