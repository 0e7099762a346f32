// Touch routing through the whole path: script -> SDL events -> Input -> TouchDispatcher -> boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "touch_fixture.h"

using namespace engine;
using namespace engine::touch_testing;
using EventLog = std::vector<std::string>;

namespace {

using TouchRouting = TouchFixture;

// Plays scripted fingers and mouse moves against touch boxes and compares the calls the boxes
// receive with an expected log. A test builds boxes, fills an InputScript whose F(n) are absolute
// scene frames, plays it, and then reads the shared log and each box's recorder. The cases cover
// which box wins a press, how the pressed box keeps its finger, what makes a click or a drop, and
// what happens when a box vanishes midway. The last part repeats the picking for cubes seen
// through a perspective camera. A test that plays several scripts clears the log between them and
// starts each one after the current frame.
TEST_F(TouchRouting, PressedBoxKeepsTheFingerWhereverItGoes) {
  TouchBox* a = Box("A", nullptr, {-300, 0}, 200);
  TouchBox* b = Box("B", nullptr, {300, 0}, 200);
  const glm::vec2 pa = ScreenOf(a), pb = ScreenOf(b);
  InputScript s;
  // The halfway point lies 300 units from either centre while the boxes reach only 100, so the
  // finger is over neither box there and "A.out" is logged.
  s.Press(F(1), At(pa)).Move(F(2), At(pa + glm::vec2(10, 0))).Move(F(3), At((pa + pb) * 0.5f));
  s.Move(F(4), At(pb)).Release(F(5));
  Play(s);

  // A is dragged all the way (every move, also the small first one and those off the box);
  // B, under the finger at the end, is only dropped on.
  EXPECT_EQ(log, (EventLog{"A.down", "A.out", "A.up", "B.drop(A)"}));
  EXPECT_NEAR(Rec(a).dragSum.x, pb.x - pa.x, 1e-2);
  EXPECT_NEAR(Rec(a).dragSum.y, 0.0f, 1e-2);
  // One call for each of the three moves, whether on the box or off it.
  EXPECT_EQ(Rec(a).dragCount, 3);
  EXPECT_EQ(Rec(b).dragCount, 0);
  EXPECT_FALSE(a->IsPressed());
  // The current touch is set only while a touch is being dispatched, so it is null once playing is
  // over.
  EXPECT_EQ(TouchDispatcher::CurrentTouch(), nullptr);
}

TEST_F(TouchRouting, FingerComingBackOntoItsBoxIsReported) {
  TouchBox* a = Box("A", nullptr, {0, 0}, 200);
  const glm::vec2 p = ScreenOf(a);
  InputScript s;
  // The finger ends on the box it pressed, yet the log shows no drop: a box is not dropped on
  // itself.
  s.Press(F(1), At(p)).Move(F(2), At(p + glm::vec2(300, 0))).Move(F(3), At(p)).Release(F(4));
  Play(s);
  // Having left the drag threshold, coming back does not make a click.
  EXPECT_EQ(log, (EventLog{"A.down", "A.out", "A.over", "A.up"}));
}

// Where B's widget depth comes from: a widget on the box itself, widgets on objects below it, or
// no widget at all.
enum class WidgetKind { Own, Child, None };
// One pair of overlapping boxes and the name of the one that should get the tap. With
// WidgetKind::None the value of widgetB is not used.
struct DepthCase {
  const char* what;
  int panelA, widgetA;
  int panelB, widgetB;
  WidgetKind kindB;
  const char* top;
  // GoogleTest finds this by name and prints the description instead of the struct's raw bytes.
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.what; }
};

class TopmostWins : public TouchFixture, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(TopmostWins, ByPanelDepthThenWidgetDepthThenTreeOrder) {
  const DepthCase& c = GetParam();
  Box("A", Panel("pa", c.panelA), {0, 0}, 200, c.widgetA);
  // B is created after A and so comes later in the tree, which is what decides the case where all
  // depths are equal.
  TouchBox* b = Box("B", Panel("pb", c.panelB), {0, 0}, 200,
                    c.kindB == WidgetKind::Own ? std::optional<int>(c.widgetB) : std::nullopt);
  if (c.kindB == WidgetKind::Child) {
    SceneObject* child = scene.CreateObject("label", b->Owner());
    child->AddComponent<Widget>()->SetDepth(c.widgetB);
    // A second widget 50 lower, added last, shows that the highest one counts and not the latest.
    // With widgetB = 7 the box has 7 and -43 below it and must still beat A's 6.
    scene.CreateObject("lower", b->Owner())->AddComponent<Widget>()->SetDepth(c.widgetB - 50);
  }
  InputScript s;
  s.Tap(F(1), At(ScreenOf(b)));
  Play(s);
  const std::string top = c.top;
  EXPECT_EQ(log, (EventLog{top + ".down", top + ".up", top + ".click"})) << c.what;
}

// Panel depth is compared first, so 1 beats 0 even against a widget depth of 90. Without a widget
// B loses to A's -1000 although it comes later in the tree, but a higher panel still lifts it over
// 1000. The tests are named by index because the descriptions hold spaces and punctuation that
// test names may not have.
INSTANTIATE_TEST_SUITE_P(
    Depths, TopmostWins,
    ::testing::Values(DepthCase{"panel depth beats widget depth", 0, 90, 1, 0, WidgetKind::Own, "B"},
                      DepthCase{"lower panel loses", 3, 0, 2, 90, WidgetKind::Own, "A"},
                      DepthCase{"same panel depth: higher widget", 2, 5, 2, 4, WidgetKind::Own, "A"},
                      DepthCase{"same panel depth: higher widget (B)", 2, 4, 2, 5, WidgetKind::Own, "B"},
                      DepthCase{"negative depths", -2, -1, -2, -3, WidgetKind::Own, "A"},
                      DepthCase{"all equal: later in the tree is on top", 1, 1, 1, 1, WidgetKind::Own, "B"},
                      DepthCase{"highest widget below the box counts", 0, 6, 0, 7, WidgetKind::Child, "B"},
                      DepthCase{"widget below the box, lower than A", 0, 8, 0, 7, WidgetKind::Child, "A"},
                      DepthCase{"no widget lies under every widget of its panel", 0, -1000, 0, 0,
                                WidgetKind::None, "A"},
                      DepthCase{"no widget, higher panel", 0, 1000, 1, 0, WidgetKind::None, "B"}),
    [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST_F(TouchRouting, ClippedPartOfABoxIsNotThere) {
  SceneObject* clipped = Panel("clipped", 5);
  auto* panel = clipped->GetComponent<WidgetPanel>();
  panel->SetClipping(PanelClipping::Rect);
  // The region is centred on the panel and reaches 100 units each way, while the box inside it
  // reaches 200, so an outer band of the box is clipped off.
  panel->SetClipRegion({0, 0}, {200, 200});
  TouchBox* inner = Box("In", clipped, {0, 0}, 400);
  Box("Under", Panel("under", 0), {0, 0}, 1000);

  // The last two points are inside the box (150 and 180 are below 200) but outside the clip region
  // (above 100), so the tap must fall through to the box under it.
  struct {
    glm::vec2 ui;
    const char* who;
  } cases[] = {{{50, 0}, "In"}, {{-90, 90}, "In"}, {{150, 0}, "Under"}, {{0, -180}, "Under"}};
  for (const auto& c : cases) {
    log.clear();
    InputScript s;
    // Script frames are absolute, so each pass has to begin after the frames already played.
    s.Tap(F(scene.Time().frameCount + 1), At(ScreenOf(ui, c.ui)));
    Play(s);
    const std::string who = c.who;
    EXPECT_EQ(log, (EventLog{who + ".down", who + ".up", who + ".click"})) << c.ui.x << "," << c.ui.y;
  }
  // A clip region moved off the box hides all of it.
  panel->SetClipRegion({2000, 0}, {200, 200});
  log.clear();
  InputScript s;
  s.Tap(F(scene.Time().frameCount + 1), At(ScreenOf(inner)));
  Play(s);
  EXPECT_EQ(log, (EventLog{"Under.down", "Under.up", "Under.click"}));
}

// One press, one move and a release, with the answer to whether that still counts as a click.
struct ThresholdCase {
  const char* what;
  float boxThreshold;  // < 0: the dispatcher's
  bool mouse;
  glm::vec2 move;   // from the press point, in pixels
  bool back;        // then back to the press point before the release
  bool clicks;
  friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.what; }
};

class DragThreshold : public TouchFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThreshold, ClickOnlyWithinTheThreshold) {
  const ThresholdCase& c = GetParam();
  // Fingers and the mouse get different limits so that a case fails if the wrong one is applied.
  touch->SetDragThreshold(20.0f);
  touch->SetMouseDragThreshold(10.0f);
  TouchBox* a = Box("A", nullptr, {0, 0}, 400);
  // A negative value leaves the choice to the dispatcher: 20 px for a finger, 10 px for the mouse.
  a->SetDragThreshold(c.boxThreshold);
  const glm::vec2 p = glm::round(ScreenOf(a));  // the mouse moves in whole pixels
  const int finger = c.mouse ? InputScript::MouseFinger : 0;
  InputScript s;
  s.Press(F(1), At(p), finger).Move(F(2), At(p + c.move), finger);
  // Going back brings the distance to zero again but must not bring back the click, since passing
  // the threshold once is final for this press.
  if (c.back) s.Move(F(3), At(p), finger);
  s.Release(F(4), finger);
  Play(s);
  // Only the click is looked for, because the other entries may differ from case to case.
  const bool clicked = std::find(log.begin(), log.end(), "A.click") != log.end();
  EXPECT_EQ(clicked, c.clicks) << c.what;
  EXPECT_EQ(log.front(), "A.down");
}

// Distance is measured in a straight line: (6, 8) is exactly 10 px and still clicks, while (15,
// 15) is about 21.2 px and does not, though each axis alone is under 20. A box's own threshold of
// 5 replaces the dispatcher's, so 6 px is already too far for a finger.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, DragThreshold,
    ::testing::Values(ThresholdCase{"finger, threshold - 1", -1, false, {19, 0}, false, true},
                      ThresholdCase{"finger, threshold + 1", -1, false, {21, 0}, false, false},
                      ThresholdCase{"mouse, exactly the threshold", -1, true, {6, 8}, false, true},
                      ThresholdCase{"finger, diagonal past it", -1, false, {15, 15}, false, false},
                      ThresholdCase{"finger, out and back", -1, false, {21, 0}, true, false},
                      ThresholdCase{"box's own, threshold - 1", 5, false, {0, 4}, false, true},
                      ThresholdCase{"box's own, threshold + 1", 5, false, {0, 6}, false, false},
                      ThresholdCase{"mouse, threshold - 1", -1, true, {9, 0}, false, true},
                      ThresholdCase{"mouse, threshold + 1", -1, true, {11, 0}, false, false}),
    [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST_F(TouchRouting, DropGoesToTheTopmostBoxUnderTheReleasePoint) {
  TouchBox* low = Box("Low", Panel("p0", 0), {300, 0}, 300);
  TouchBox* high = Box("High", Panel("p1", 1), {300, 0}, 300);
  // Its panel depth of 9 puts the piece above both targets, so the drop can reach High only if the
  // dragged box itself is left out of the search.
  TouchBox* dragged = Box("Piece", Panel("p9", 9), {-300, 0}, 100);
  // The piece follows the finger, so at the release it is the topmost box under the point.
  Rec(dragged).onDrag = [](Recorder& r, glm::vec2 delta) {
    SceneObject* o = r.Owner();
    // The delta is in pixels and the position in world units, hence the factor. Because the piece
    // stays under the finger, no "Piece.out" is logged.
    o->SetPosition(o->Position() + glm::vec3(delta * Screen::WorldUnitsPerPixel(), 0.0f));
  };
  const glm::vec2 from = ScreenOf(dragged), to = ScreenOf(high);
  InputScript s;
  s.Drag(F(1), At(from), At(to), 5);
  Play(s);
  EXPECT_EQ(log, (EventLog{"Piece.down", "Piece.up", "High.drop(Piece)"}));
  // The deltas add up to the whole path, so the piece ends where the finger was released.
  EXPECT_NEAR(ScreenOf(dragged).x, to.x, 0.05);

  // A tap is no drag: nothing is dropped on the box under it.
  log.clear();
  InputScript tap;
  tap.Tap(F(scene.Time().frameCount + 1), At(ScreenOf(dragged)));
  Play(tap);
  EXPECT_EQ(log, (EventLog{"Piece.down", "Piece.up", "Piece.click"}));
  EXPECT_EQ(Rec(low).dragCount, 0);
}

TEST_F(TouchRouting, TwoFingersDriveTwoBoxesAtOnce) {
  TouchBox* a = Box("A", nullptr, {-300, 0}, 200);
  TouchBox* b = Box("B", nullptr, {300, 0}, 200);
  const glm::vec2 pa = ScreenOf(a), pb = ScreenOf(b);
  InputScript s;
  s.Press(F(1), At(pa), 0).Press(F(1), At(pb), 1);
  // A moves only sideways and B only upwards, so a delta sent to the wrong box would show in the
  // sums below.
  s.Move(F(2), At(pa + glm::vec2(30, 0)), 0).Move(F(2), At(pb + glm::vec2(0, 25)), 1);
  // A's total is now 60 px, past the 40 px threshold, while B stays at 25.
  s.Move(F(3), At(pa + glm::vec2(60, 0)), 0);
  s.Release(F(4), 1).Release(F(5), 0);
  Play(s);
  // B moved less than the threshold (40 px) and clicks; A moved past it.
  EXPECT_EQ(log, (EventLog{"A.down", "B.down", "B.up", "B.click", "A.up"}));
  EXPECT_NEAR(Rec(a).dragSum.x, 60, 1e-2);
  EXPECT_NEAR(Rec(a).dragSum.y, 0, 1e-2);
  EXPECT_NEAR(Rec(b).dragSum.x, 0, 1e-2);
  EXPECT_NEAR(Rec(b).dragSum.y, 25, 1e-2);
  // These have to be asserted first, since begin() of an empty set may not be dereferenced.
  ASSERT_EQ(Rec(a).fingers.size(), 1u);
  ASSERT_EQ(Rec(b).fingers.size(), 1u);
  EXPECT_NE(*Rec(a).fingers.begin(), *Rec(b).fingers.begin());
}

// The ways a box can go away while a finger holds it; the last one happens inside the box's own
// press callback.
enum class Removal { DisableBox, DeactivateObject, DestroyBox, DestroyObject, DestroyInOwnPress };
class RemovedWhilePressed : public TouchFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovedWhilePressed, IsLetGoAndTheFingerGoesNowhereElse) {
  // Lies under A at the press point and is larger, so it would take the finger if the touch were
  // routed anew once A is gone.
  Box("Below", Panel("low", 0), {0, 0}, 400);
  TouchBox* a = Box("A", Panel("high", 1), {0, 0}, 200);
  TouchBox* other = Box("Other", nullptr, {400, 0}, 100);  // another finger goes on as usual
  const Removal how = GetParam();
  if (how == Removal::DestroyInOwnPress) {
    Rec(a).onPress = [this](Recorder& r, bool pressed) {
      // Destroys the object while the dispatcher is still delivering the press to it.
      if (pressed) scene.Destroy(r.Owner());
    };
  }
  const glm::vec2 p = ScreenOf(a);
  InputScript s;
  s.Press(F(1), At(p)).Press(F(1), At(ScreenOf(other)), 1);
  s.Move(F(3), At(p + glm::vec2(5, 0))).Release(F(4)).Release(F(4), 1);
  // The script is only started here, and the frames are run by hand, so that the removal can fall
  // between the press in frame 1 and the move in frame 3.
  input->PlayScript(s);
  Frames(2);
  switch (how) {
    case Removal::DisableBox: a->SetEnabled(false); break;
    case Removal::DeactivateObject: a->Owner()->SetActive(false); break;
    case Removal::DestroyBox: scene.Destroy(a); break;
    case Removal::DestroyObject: scene.Destroy(a->Owner()); break;
    case Removal::DestroyInOwnPress: break;
  }
  Frames(1);  // the finger moves on
  // Only these two ways leave the box alive; after the others the pointer a must not be used.
  if (how == Removal::DisableBox || how == Removal::DeactivateObject) {
    // Enabled again while the finger is still down: the box is not pressed any more.
    a->SetEnabled(true);
    a->Owner()->SetActive(true);
    EXPECT_FALSE(a->IsPressed());
  }
  // Runs past the releases in frame 4, which could still reach A or Below if the finger had not
  // been let go.
  Frames(3);
  // A gets no further call after its press, not even "A.up", and Below is never told of the
  // finger.
  EXPECT_EQ(log, (EventLog{"A.down", "Other.down", "Other.up", "Other.click"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedWhilePressed,
                         ::testing::Values(Removal::DisableBox, Removal::DeactivateObject, Removal::DestroyBox,
                                           Removal::DestroyObject, Removal::DestroyInOwnPress));

TEST_F(TouchRouting, DisabledOrInactiveBoxesNeitherGetNorHide) {
  Box("Below", Panel("low", 0), {0, 0}, 400);
  TouchBox* off = Box("Off", Panel("high", 1), {0, 0}, 200);
  TouchBox* hidden = Box("Hidden", Panel("higher", 2), {0, 0}, 200);
  off->SetEnabled(false);
  // Deactivates the parent and not the box's own object, so the box is inactive only through its
  // ancestor.
  hidden->Owner()->Parent()->SetActive(false);
  InputScript s;
  s.Tap(F(1), At(ScreenOf(off)));
  Play(s);
  EXPECT_EQ(log, (EventLog{"Below.down", "Below.up", "Below.click"}));
}

TEST_F(TouchRouting, SwallowingBoxHidesTheBoxesBelowAndAPassThroughOneDoesNot) {
  for (bool swallow : {true, false}) {
    log.clear();
    // Each pass needs a fresh tree, or the boxes of the first pass would lie in the same places
    // and take part in the second.
    scene.Destroy(ui);
    ui = MakeUiRoot();
    TouchBox* top = Box("Top", Panel("hi", 1), {0, 0}, 200);
    Box("Mid", Panel("mid", 0), {0, 0}, 300);
    Box("Low", Panel("low", -1), {0, 0}, 400);
    top->SetSwallowTouches(swallow);
    InputScript s;
    s.Tap(F(scene.Time().frameCount + 1), At(ScreenOf(top)));
    Play(s);
    if (swallow) {
      EXPECT_EQ(log, (EventLog{"Top.down", "Top.up", "Top.click"}));
    } else {
      // The press goes through to the next box, which swallows and so stops it there.
      EXPECT_EQ(log, (EventLog{"Top.down", "Mid.down", "Top.up", "Top.click", "Mid.up", "Mid.click"}));
    }
  }
}

TEST_F(TouchRouting, MouseIsFingerMinusOneAndHovers) {
  TouchBox* a = Box("A", nullptr, {0, 0}, 200);
  const glm::vec2 p = glm::round(ScreenOf(a));
  // Starts at a value the count cannot have, so the check for 0 below also fails if the press
  // never arrives.
  int touchCountAtPress = -1;
  size_t pointersAtPress = 0;
  Rec(a).onPress = [&](Recorder&, bool pressed) {
    // The callback runs for the release too, and that must not overwrite what was noted at the
    // press.
    if (!pressed) return;
    touchCountAtPress = input->TouchCount();
    pointersAtPress = input->Pointers().size();
    EXPECT_EQ(TouchDispatcher::CurrentTouch()->fingerId, Input::MouseFingerId);
  };
  const int mouse = InputScript::MouseFinger;
  InputScript s;
  // The mouse starts 400 px to the side so that moving onto the box in frame 2 is what starts the
  // hover, before any button is down.
  s.Move(F(1), At(p + glm::vec2(400, 0)), mouse).Move(F(2), At(p), mouse).Tap(F(3), At(p), mouse);
  s.Move(F(5), At(p + glm::vec2(0, 300)), mouse);
  Play(s);
  EXPECT_EQ(log, (EventLog{"A.hover", "A.down", "A.up", "A.click", "A.unhover"}));
  EXPECT_EQ(Rec(a).fingers, (std::set<int>{Input::MouseFingerId}));
  EXPECT_EQ(touchCountAtPress, 0);  // the mouse is a pointer, not a touch
  EXPECT_EQ(pointersAtPress, 1u);

  // Leaving the window ends the hover.
  log.clear();
  InputScript back;
  back.Move(F(scene.Time().frameCount + 1), At(p), mouse);
  Play(back);
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  // No motion comes with this event, so the hover can end only through the leave event itself.
  input->HandleEvent(leave);
  Frames(1);
  EXPECT_EQ(log, (EventLog{"A.hover", "A.unhover"}));
}

TEST_F(TouchRouting, FlatBoxesFollowAMovedWorldCamera) {
  // The world camera moved one unit to the right: the screen centre looks at x = 1.
  struct MovedCamera : ScreenRayProvider {
    bool ScreenPointToRay(glm::vec2 px, Ray& ray) const override {
      ray = OrthographicScreenRay(px);
      // Shifts the usual flat ray by one world unit, so the centre pixel now looks at x = 1, where
      // the box Right stands.
      ray.origin.x += 1.0f;
      return true;
    }
  } camera;
  Box("Right", nullptr, {Screen::WorldToUi(1.0f), 0}, 100);
  Box("Centre", nullptr, {0, 0}, 100);
  touch->SetFlatCamera(&camera);
  InputScript s;
  s.Tap(F(1), At({W * 0.5f, H * 0.5f}));
  Play(s);
  EXPECT_EQ(log, (EventLog{"Right.down", "Right.up", "Right.click"}));
  // The dispatcher was given a pointer to a local object and outlives it, so the pointer has to be
  // cleared before the test returns.
  touch->SetFlatCamera(nullptr);
}

TEST_F(TouchRouting, DispatchHappensBeforeComponentsUpdate) {
  // Notes each frame in which the box is already pressed when components update.
  struct Watcher : Component {
    TouchBox* box = nullptr;
    std::vector<uint64_t> pressedFrames;
    void OnUpdate() override {
      Component::OnUpdate();
      if (box->IsPressed()) pressedFrames.push_back(Time().frameCount);
    }
  };
  TouchBox* a = Box("A", nullptr, {0, 0}, 200);
  auto* w = scene.CreateObject("watcher")->AddComponent<Watcher>();
  // Has to be set before the first frame, because OnUpdate uses box without a null check.
  w->box = a;
  uint64_t pressFrame = 0;
  Rec(a).onPress = [&](Recorder&, bool down) {
    if (down) pressFrame = Time().frameCount;
  };
  InputScript s;
  s.Press(F(3), At(ScreenOf(a))).Release(F(5));
  Play(s);
  EXPECT_EQ(pressFrame, 3u);
  // Frame 3 is included because the press was dispatched before that frame's update, and frame 5
  // is missing because the release was too.
  EXPECT_EQ(w->pressedFrames, (std::vector<uint64_t>{3, 4}));
}

// ---- boxes seen through a perspective camera

// A pinhole camera at `eye` looking along +z with a vertical field of view of 60 degrees.
class PinholeCamera : public ScreenRayProvider {
 public:
  glm::vec3 eye{0.0f, 0.0f, -5.0f};
  // Half of the 60 degree field of view; its tangent, about 0.577, is half the picture's height at
  // depth 1.
  float tanHalf = std::tan(glm::radians(30.0f));
  bool ScreenPointToRay(glm::vec2 px, Ray& ray) const override {
    // Maps pixels to -1 to 1 on both axes, so the middle of the screen becomes (0, 0) and looks
    // straight along +z.
    const glm::vec2 ndc = px / glm::vec2(Screen::Width(), Screen::Height()) * 2.0f - 1.0f;
    ray.origin = eye;
    // Not normalised: z is 1, so the ray parameter equals the depth in front of the eye.
    ray.direction = {ndc.x * tanHalf * Screen::Aspect(), ndc.y * tanHalf, 1.0f};
    ray.tMin = 0.0f;
    ray.tMax = 1e6f;
    return true;
  }
  // The inverse of ScreenPointToRay, giving the pixel whose ray passes through p. The point must
  // lie in front of the eye, since the offset is divided by its depth r.z.
  glm::vec2 Project(glm::vec3 p) const {
    const glm::vec3 r = p - eye;
    const glm::vec2 ndc{r.x / r.z / (tanHalf * Screen::Aspect()), r.y / r.z / tanHalf};
    return (ndc + 1.0f) * 0.5f * glm::vec2(Screen::Width(), Screen::Height());
  }
};

class PerspectiveBoxes : public TouchFixture {
 protected:
  static constexpr int CubeLayer = 5;
  PinholeCamera camera;

  TouchBox* Cube(const std::string& name, glm::vec3 pos, glm::vec3 eulerDegrees) {
    SceneObject* o = scene.CreateObject(name);
    o->SetLayer(CubeLayer);
    o->SetLocalPosition(pos);
    o->SetLocalEulerAngles(eulerDegrees);
    auto* box = o->AddComponent<TouchBox>();
    box->SetSpace(TouchSpace::Perspective);
    // Reaches 0.5 from the centre, so an unturned cube at the origin has its front face at z =
    // -0.5.
    box->SetSize(glm::vec3(1.0f));
    o->AddComponent<Recorder>(&log, name);
    return box;
  }
  // Returns the first call logged by a tap, or an empty string if no box was hit.
  std::string TapAt(glm::vec2 px) {
    log.clear();
    InputScript s;
    s.Tap(F(scene.Time().frameCount + 1), At(px));
    Play(s);
    return log.empty() ? "" : log.front();
  }
};

TEST_F(PerspectiveBoxes, RayMeetsTheTurnedBox) {
  touch->AddEventCamera(&camera, 1u << CubeLayer);
  // Turned by 45 degrees, the face covers the points where |x| + |y| is at most about 0.707. So
  // (0.45, 0.45) with 0.9 misses, while (0, 0.68) hits although it lies outside an unturned cube.
  Cube("Cube", {0, 0, 0}, {0, 0, 45});  // a diamond seen from the camera
  // On the front face of an unturned cube, but outside the diamond.
  EXPECT_EQ(TapAt(camera.Project({0.45f, 0.45f, -0.5f})), "");
  EXPECT_EQ(TapAt(camera.Project({0.2f, 0.1f, -0.5f})), "Cube.down");
  EXPECT_EQ(TapAt(camera.Project({0.0f, 0.68f, -0.5f})), "Cube.down");  // near the top corner

  // The camera sees only its layers; without a camera nothing sees the cube at all.
  touch->AddEventCamera(&camera, 1u << (CubeLayer + 1));
  // Adding the same camera again replaced its layer mask; had the old one stayed, this tap would
  // still hit.
  EXPECT_EQ(TapAt(camera.Project({0.2f, 0.1f, -0.5f})), "");
  touch->RemoveEventCamera(&camera);
  EXPECT_EQ(TapAt(camera.Project({0.2f, 0.1f, -0.5f})), "");
}

TEST_F(PerspectiveBoxes, NearerBoxWinsAndCameraPriorityOrdersAgainstTheFlatOnes) {
  // Both cubes lie on the camera's axis, so one ray meets both and only the distance can choose:
  // Near's front is 4.5 from the eye, Far's centre 8.
  Cube("Far", {0, 0, 3}, {0, 30, 0});
  Cube("Near", {0, 0, 0}, {0, 0, 0});
  Box("Flat", nullptr, {0, 0}, 300);  // under the screen centre too
  const glm::vec2 centre{W * 0.5f, H * 0.5f};

  touch->AddEventCamera(&camera, 1u << CubeLayer, 1);
  EXPECT_EQ(TapAt(centre), "Near.down");
  // The same camera with a new priority: above the flat boxes at 1, below them at -1, so the tap
  // on the same pixel changes hands.
  touch->AddEventCamera(&camera, 1u << CubeLayer, -1);  // drawn below the UI
  EXPECT_EQ(TapAt(centre), "Flat.down");
}

}  // namespace
