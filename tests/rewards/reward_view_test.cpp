// The workshop toy view on the simulated clock, with the catalogue of the rewards fixture and no
// pictures: sizes come from the widgets set here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "app/application.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "rewards/drag_and_drop_object.h"
#include "rewards/reward.h"
#include "rewards_test_fixture.h"
#include "ui_kit/drag_hand_hint.h"

namespace {

// The page is built by hand and driven only by ticks. The ui root is scaled, so LocalPosition()
// under it is in UI units while Position() is in world units, and a test has to compare like with
// like. The scene is a member, so it is destroyed after TearDown has run.
struct RewardViewTest : RewardsTest {
  static constexpr float Dt = 1.0f / 60.0f;
  engine::Scene scene;
  // Captures from the construction of the fixture on, so the lines logged during SetUp count as
  // well.
  engine::LogCapture logs;
  Reward* view = nullptr;
  DragAndDropObject* target = nullptr;
  DragHandHint* hand = nullptr;
  engine::SceneObject* board = nullptr;

  void SetUp() override {
    RewardsTest::SetUp();
    Relaunch();
    // The fixture keeps ownership of the options. The deleter does nothing, because a normal one
    // would destroy them a second time.
    Application::AppOptions = std::shared_ptr<OptionsProvider>(options.get(), [](OptionsProvider*) {});
    engine::SceneObject* ui = scene.CreateObject("ui");
    ui->SetLocalScale(glm::vec3(engine::Screen::UiRootScale()));
    engine::SceneObject* page = scene.CreateObject("page", ui);
    board = scene.CreateObject("board", page);
    board->SetLocalPosition({100, -200, 0});
    view = page->AddComponent<Reward>();
    auto* outline = scene.CreateObject("outline", board)->AddComponent<engine::UiTexture>();
    outline->SetSize(800, 600);  // twice the car's contour
    view->Outline = outline;
    // Four slots for a car of three parts: the spare one lets a test see that an unused widget is
    // hidden. Parts and PlacesParts run in parallel, by the part's index in the toy and not by its
    // id.
    for (int i = 0; i < 4; ++i) {
      view->Parts.push_back(scene.CreateObject("part", board)->AddComponent<engine::UiTexture>());
      view->PlacesParts.push_back(scene.CreateObject("place", board));
    }
    engine::SceneObject* part = scene.CreateObject("new part", page);
    part->AddComponent<engine::UiTexture>()->SetSize(100, 100);
    part->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(100.0f));
    target = part->AddComponent<DragAndDropObject>();
    target->InitialPosition = {-500, -100};
    // It starts hidden, so a test that later finds it active knows that the view made the offer.
    part->SetActive(false);
    view->TargetPart = target;
    hand = scene.CreateObject("hand", page)->AddComponent<DragHandHint>();
    view->HintHand = hand;
    view->TargetPartAttached += [this](engine::Component* sender) {
      EXPECT_EQ(sender, view);
      ++attached;
    };
  }
  void TearDown() override {
    // These two are static and would outlive the test. The options pointer must go first, since it
    // does not keep alive what the base fixture owns.
    Application::AppOptions.reset();
    DragAndDropObject::ClearDraggingObject();
    RewardsTest::TearDown();
  }
  // Adding 0.5 rounds to the nearest whole tick: 0.9 s is 54 ticks, even if the float division
  // gives a value just under 54, which plain truncation would turn into 53.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / Dt + 0.5f); ++i) scene.Tick(Dt);
  }
  // Works on a copy, so the catalogue's own car is left out of it, and clears that copy first, so
  // that exactly the listed parts are installed.
  std::shared_ptr<RewardModel> Car(std::initializer_list<const char*> installed) {
    auto car = std::make_shared<RewardModel>(*rewards->RewardsToSelect()[0]);
    car->RemoveAllInstalledParts();
    for (const char* id : installed) car->InstallPartWithId(id);
    return car;
  }
  int attached = 0;
};

// Part "2" is both installed and on offer, and the offer wins: its widget stays hidden until the
// pieces are drawn with no part excepted. The outline is twice the contour, and x is counted from
// its middle: (10, 20) gives (10 * 2 - 400, 20 * 2) = (-380, 40).
TEST_F(RewardViewTest, PartsStandOnTheirPlacesOverTheOutline) {
  view->DrawReward(Car({"1", "2"}), true, "2");
  // Car: contour 400 x 300; parts at (10, 20), (200, 150), (200, 280), depths 1, 0, 2.
  const glm::vec3 places[] = {{-380, 40, 0}, {0, 300, 0}, {0, 560, 0}};
  const auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-3f; };
  // The place of part "3" is set too, though that part is not installed: an offer needs the place
  // before the part is there.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(view->PlacesParts[i]->LocalPosition(), places[i])) << i;
  EXPECT_TRUE(view->Parts[0]->Owner()->ActiveSelf());
  EXPECT_TRUE(near(view->Parts[0]->Owner()->LocalPosition(), places[0]));
  EXPECT_FALSE(view->Parts[1]->Owner()->ActiveSelf()) << "the offered part waits beside the toy";
  EXPECT_FALSE(view->Parts[2]->Owner()->ActiveSelf()) << "not installed";
  EXPECT_FALSE(view->Parts[3]->Owner()->ActiveSelf()) << "the toy has no fourth part";
  // The catalogue depth is added to a base of 10, so depths 1 and 2 give 11 and 12. The second is
  // set even though its widget is hidden.
  EXPECT_EQ(view->Parts[0]->Depth(), 11);
  EXPECT_EQ(view->Parts[2]->Depth(), 12);

  view->DrawPieces(std::nullopt);
  EXPECT_TRUE(view->Parts[1]->Owner()->ActiveSelf());
  EXPECT_TRUE(near(view->Parts[1]->Owner()->LocalPosition(), places[1]));
}

TEST_F(RewardViewTest, TheOfferComesAfterASecondGrowsAndPointsAtItsPlace) {
  view->DrawReward(Car({"1", "3"}), true, "3");
  // 54 ticks and then 12 more, 0.9 s and 1.1 s in all, bracket the wait of one second.
  Seconds(0.9f);
  EXPECT_FALSE(target->Owner()->ActiveSelf());
  Seconds(0.2f);
  ASSERT_TRUE(target->Owner()->ActiveSelf());
  EXPECT_EQ(target->Owner()->LocalPosition(), glm::vec3(-500, -100, 0));
  EXPECT_LT(target->Owner()->LocalScale().x, 0.7f);
  EXPECT_FALSE(target->Owner()->GetComponent<engine::TouchBox>()->Enabled()) << "untouchable while it grows";
  // Part "3" has index 2, hence PlacesParts[2]. The destination is a world position, so it is
  // compared with Position().
  const glm::vec2 place(view->PlacesParts[2]->Position());
  EXPECT_NEAR(glm::distance(target->DestinationPointPosition, place), 0.0f, 1e-5f);
  Seconds(1.1f);
  EXPECT_NEAR(target->Owner()->LocalScale().x, 1.0f, 1e-5f);
  EXPECT_TRUE(target->Owner()->GetComponent<engine::TouchBox>()->Enabled());
  // The board moves (a layout): the destination follows the place.
  board->SetLocalPosition({300, -200, 0});
  Seconds(0.1f);
  EXPECT_NEAR(glm::distance(target->DestinationPointPosition, glm::vec2(view->PlacesParts[2]->Position())), 0.0f,
              1e-5f);
  // Let go on its place (a finger's release there fits it), the view reports it once.
  target->Owner()->SetPosition({target->DestinationPointPosition, 0.0f});
  // The release comes with no press or drag before it; the position alone decides that the part
  // fits.
  static_cast<engine::TouchListener*>(target)->OnPress(false);
  // Several frames pass, so a report repeated frame by frame would push the count above one.
  Seconds(0.1f);
  EXPECT_EQ(attached, 1);
}

// Three seconds go well past the moment an offer would appear, and the single log line shows that
// the missing part is not reported again on later frames.
TEST_F(RewardViewTest, AnOfferOfAPartTheToyLacksShowsAndRaisesNothing) {
  view->DrawReward(Car({"1"}), true, "9");
  Seconds(3.0f);
  EXPECT_FALSE(target->Owner()->ActiveSelf());
  EXPECT_EQ(attached, 0);
  EXPECT_EQ(logs.Count("Reward: the toy has no part 9 to offer"), 1u);
}

// The hint delay runs from about the time the part has grown, near 2 s. For 4 s the hand is looked
// for at 5.8 s and 6.2 s, for 9 s at 10.8 s and 11.2 s. The stored flag set in the first round
// selects the longer delay in the next two.
TEST_F(RewardViewTest, TheHandComesAfterFourSecondsOnTheFirstVisitEverThenAfterNine) {
  struct Case {
    float delay;
  };
  for (const Case& c : {Case{4.0f}, Case{9.0f}, Case{9.0f}}) {
    view->DrawReward(Car({"1", "3"}), true, "3");
    Seconds(2.0f);  // offered and grown
    Seconds(c.delay - 0.2f);
    EXPECT_FALSE(hand->IsAnimating()) << c.delay;
    Seconds(0.4f);
    EXPECT_TRUE(hand->IsAnimating()) << c.delay;
    EXPECT_TRUE(options->WorkshopHandHintShowed());
    // The rounds share one view, so the hand and the offer are both put away before the next draw.
    view->StopHindHand();
    view->HideTargetPart();
    Seconds(0.5f);
  }
}

// The hand's fingers as the game's controller moves them: the press ends in "Taken" (the carry
// starts), the release is told by "Unpress".
const char* const DragHandController = R"({
  "parameters": [{"name": "Press", "type": "trigger"}, {"name": "Unpress", "type": "trigger"}],
  "clips": {"idle": {"length": 0.5, "loop": true}, "press": {"length": 0.5, "events": [{"t": 0.4, "name": "Taken"}]},
            "release": {"length": 0.6, "events": [{"t": 0.15, "name": "VisualUnpressed"}, {"t": 0.6, "name": "UnpressFinished"}]}},
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Pressed", "clip": "press"}, {"name": "Released", "clip": "release"}],
    "transitions": [{"from": "*", "to": "Pressed", "conditions": [{"trigger": "Press"}], "canTransitionToSelf": true},
                    {"from": "Pressed", "to": "Released", "conditions": [{"trigger": "Unpress"}]},
                    {"from": "Released", "to": "Idle", "exitTime": 1}]}]
})";

// The hand carries the part all the way: at the turn of its carry the part lies over its place,
// also when the board moved between the offer and the hint. Part "3" of the car sits far from
// where the new part waits, so a carry that stopped short ends well away from it.
TEST_F(RewardViewTest, TheHintCarriesThePartOntoItsPlace) {
  struct Case {
    const char* name;
    glm::vec3 boardBeforeTheHint;
  };
  // In UI units of the page, the place of part "3" is (0, 560) from the board: (100, 360) with the
  // board still and (-150, 310) with it moved. The part waits at (-500, -100), so the two ways
  // differ in length and direction.
  const Case cases[] = {{"board still", {100, -200, 0}}, {"board moved", {-150, -250, 0}}};
  // A child of the page and not of the board, like the new part, so moving the board shifts the
  // places but neither the hand nor the part.
  engine::SceneObject* handObject = scene.CreateObject("animated hand", board->Parent());
  std::string error;
  handObject->AddComponent<engine::Animator>()->SetController(
      engine::AnimatorController::FromJson(nlohmann::json::parse(DragHandController), "drag_hand.json", "", &error));
  ASSERT_TRUE(error.empty()) << error;
  view->HintHand = handObject->AddComponent<DragHandHint>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first round sets this flag. Without clearing it the second would wait the longer delay,
    // and the loop below would end before the carry.
    options->SetWorkshopHandHintShowed(false);
    view->DrawReward(Car({"1"}), true, "3");
    Seconds(2.0f);  // offered and grown
    board->SetLocalPosition(c.boardBeforeTheHint);
    Seconds(0.1f);
    const glm::vec2 start(target->Owner()->Position());
    const glm::vec2 place(view->PlacesParts[2]->Position());
    ASSERT_GT(glm::distance(start, place), 0.5f) << "the fixture shows a long way";
    // The farthest the hand takes the part from where it waited, frame by frame.
    glm::vec2 farthest = start;
    // Long enough for the wait, the carry to the place and one second more. The part's farthest
    // point from its start is taken as the turn, so no exact frame has to be known.
    for (int i = 0; i < static_cast<int>((Reward::FirstHintDelaySeconds + Reward::HintMoveSeconds + 1.0f) / Dt); ++i) {
      scene.Tick(Dt);
      const glm::vec2 p(target->Owner()->Position());
      if (glm::distance(p, start) > glm::distance(farthest, start)) farthest = p;
    }
    EXPECT_LT(glm::distance(farthest, place), 0.01f) << "the carry turned at (" << farthest.x << ", " << farthest.y
                                                     << "), the place is (" << place.x << ", " << place.y << ")";
    EXPECT_EQ(attached, 0) << "a hint fits nothing";
    view->StopHindHand();
    view->HideTargetPart();
    Seconds(0.5f);
  }
}

// The flag selects the nine-second delay, which would bring the hand at about 11 s. The drag comes
// at 2.5 s and the check at 12.5 s, after the hand would have shown.
TEST_F(RewardViewTest, ADragByTheChildCancelsTheWaitingHand) {
  options->SetWorkshopHandHintShowed(true);
  view->DrawReward(Car({"1", "3"}), true, "3");
  Seconds(2.5f);
  target->DragBegan.Raise(target);
  Seconds(10.0f);
  EXPECT_FALSE(hand->IsAnimating());
}

TEST_F(RewardViewTest, ARedrawWithoutAnOfferCancelsAPendingOne) {
  view->DrawReward(Car({"1", "3"}), true, "3");
  Seconds(0.5f);
  view->DrawReward(Car({"1", "3"}), false, "-1");
  Seconds(2.0f);
  EXPECT_FALSE(target->Owner()->ActiveSelf());
  EXPECT_FALSE(view->TargetPartId().has_value());
}

}  // namespace
