// Dragging through the real touch path: scripted fingers on a 1280 x 800 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/input/touch_fixture.h"
#include "activities/common/activity_common_types.h"
#include "activities/common/draggable_class.h"
#include "activities/common/draggable_object.h"
#include "engine/log.h"
#include "engine/serialize/type_registry.h"

namespace {

using engine::InputScript;
using engine::ScriptPoint;

// Follows the shared pattern: claims the class's drag and moves itself inside the screen while
// it holds the claim; gives the claim up on release.
template <class Self>
class PatternDraggable : public DraggableClass<Self> {
 public:
  // Releases at which ReleaseDrag reported that this object held the claim. An object that was
  // pressed but did not get the claim stays at 0.
  int releasesWithClaim = 0;

 protected:
  void OnPress(bool pressed) override {
    // Tested before the base class is called, so a class that is switched off raises no TouchBegan
    // or TouchEnded either.
    if (!Self::TouchesEnabled()) return;
    DraggableClass<Self>::OnPress(pressed);
    // ReleaseDrag is tried on each release, and its result tells whether there was a claim to give
    // up.
    if (!pressed && this->ReleaseDrag()) ++releasesWithClaim;
  }
  void OnDrag(glm::vec2 delta) override {
    if (!Self::TouchesEnabled()) return;
    // The base class goes first because it adds up the movement and raises DragBegan; the claim is
    // then tried on each drag event. Without the claim the object stays where it is, even with a
    // finger moving on it.
    DraggableClass<Self>::OnDrag(delta);
    if (this->TryClaimDrag()) this->Owner()->SetPosition(this->CorrectedPositionWithBorderControl(delta));
  }
};
// Two classes with the same behaviour. Each is its own template argument, so each has its own
// claim and its own touch switch.
class Letter : public PatternDraggable<Letter> {};
class Pot : public PatternDraggable<Pot> {};

class DraggableFixture : public engine::touch_testing::TouchFixture {
 protected:
  DraggableFixture() {
    // The switch belongs to the class and outlives a test. One test below leaves Letter switched
    // off, so each fixture turns both on again.
    Letter::SetTouchesEnabled(true);
    Pot::SetTouchesEnabled(true);
  }
  ~DraggableFixture() override {
    // The claim is static too; a test that ends with a finger still down must not leave it to the
    // next one, whose scene is another.
    Letter::ClearDraggingObject();
    Pot::ClearDraggingObject();
  }
  // Engine messages are captured here, while `log` holds the touch events that Make writes, such
  // as "l.began".
  engine::LogCapture logs;

  // A draggable of `size` UI units centred at pos (UI units), its events written to the log.
  template <class T = Letter>
  T* Make(const std::string& name, glm::vec2 pos, int size = 100) {
    engine::SceneObject* o = scene.CreateObject(name, ui);
    o->SetLocalPosition({pos, 0.0f});
    o->AddComponent<engine::Widget>()->SetSize(size, size);
    // Touch area and widget get the same size, so a point inside the picture is also a hit.
    o->AddComponent<engine::TouchBox>()->SetSize(glm::vec2(static_cast<float>(size)));
    T* d = o->AddComponent<T>();
    // The name is captured by value: the parameter is a reference and may be gone when the event
    // fires.
    d->TouchBegan += [this, name](engine::Component*) { log.push_back(name + ".began"); };
    d->TouchEnded += [this, name](engine::Component*) { log.push_back(name + ".ended"); };
    d->DragBegan += [this, name](engine::Component*) { log.push_back(name + ".drag"); };
    return d;
  }
  // Scripts are timed from the first frame that has not run yet, so an event placed here is not
  // already in the past.
  uint64_t NextFrame() const { return scene.Time().frameCount + 1; }
  glm::vec2 Px(const DraggableObject* d) const { return ScreenOf(d->Owner()); }
  // Script point offset from an engine screen point by (dx, dy) engine pixels (y up).
  static ScriptPoint Off(glm::vec2 p, float dx, float dy = 0) { return At(p + glm::vec2(dx, dy)); }
};

// ---- threshold

TEST(DraggableThreshold, FollowsTheScreenHeightAtCreation) {
  // The screen size is global, so the old one is kept and put back for later tests.
  const int savedW = engine::Screen::Width(), savedH = engine::Screen::Height();
  struct Case {
    int height;
    float threshold;
  };
  // The threshold grows in proportion to the height, with 40 px at 960: 1920 gives 80, 480 gives
  // 20 and 800 gives 33.3.
  for (const Case& c : {Case{960, 40.0f}, Case{1920, 80.0f}, Case{480, 20.0f}, Case{800, 800.0f * 40.0f / 960.0f}}) {
    // The size must be set before the component is created, since that is when the threshold is
    // worked out.
    engine::Screen::SetSize(2 * c.height, c.height);
    engine::Scene scene;
    auto* d = scene.CreateObject("d")->AddComponent<DraggableObject>();
    EXPECT_FLOAT_EQ(d->PixelToDetectDrag, c.threshold) << c.height;
    engine::Screen::SetSize(savedW, savedH);  // a later resize does not change it
    EXPECT_FLOAT_EQ(d->PixelToDetectDrag, c.threshold) << c.height;
  }
}

TEST_F(DraggableFixture, SmallMovesAddUpToOneDragBeganPerPress) {
  // 800 px high: the threshold is 33.3 px. Moves of 10 px: the fourth crosses it.
  struct Case {
    int moves;
    bool dragBegan;
  };
  // Three moves add up to 30 px and stay below 33.3; four make 40 and cross it. Twelve moves go
  // far past it and must still give a single DragBegan.
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{12, true}}) {
    log.clear();
    Letter* d = Make("l", {0, 0});
    // Read once before the script is built, because the object moves while it plays and the points
    // are offsets from the first press.
    const glm::vec2 at = Px(d);
    InputScript s;
    s.Press(F(NextFrame()), At(at));
    for (int i = 1; i <= c.moves; ++i) s.Move(F(NextFrame() + i), Off(at, 0, 10.0f * i));  // up, inside the screen
    s.Release(F(NextFrame() + c.moves + 1));
    Play(s);
    std::vector<std::string> expected{"l.began"};
    if (c.dragBegan) expected.push_back("l.drag");
    expected.push_back("l.ended");
    EXPECT_EQ(log, expected) << c.moves << " moves";
    // The next case puts its letter in the same place, so this one has to go first.
    scene.Destroy(d->Owner());
  }
}

TEST_F(DraggableFixture, EachPressDetectsItsOwnDrag) {
  Letter* d = Make("l", {0, 0});
  const glm::vec2 at = Px(d);
  InputScript s;
  // Both drags are 60 px long, above the 33.3 px threshold on their own. The second shows that the
  // sum and the detected state start afresh with a new press.
  s.Drag(F(NextFrame()), At(at), Off(at, 0, 60), 5);
  s.Drag(F(NextFrame() + 10), Off(at, 0, 60), Off(at, 0, 120), 5);  // it moved with the finger
  Play(s);
  EXPECT_EQ(log, (std::vector<std::string>{"l.began", "l.drag", "l.ended", "l.began", "l.drag", "l.ended"}));
  EXPECT_EQ(logs.Count("DraggableObject: Detected drag"), 2u);
}

// ---- border control

TEST_F(DraggableFixture, BorderRectangleFollowsTheWidgetInWorldUnits) {
  Letter* d = Make("l", {0, 0}, 200);
  // The rectangle is x, y, width and height as fractions of the widget, and the offsets may be
  // negative. For a widget of world width w, an x of 0.25 becomes 0.25 * w.
  d->BorderControlRelativeRectangle = {0.25f, -0.5f, 0.5f, 1.0f};
  Frames(1);  // before the first frame
  const float w = engine::Screen::UiToWorld(200);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.x, 0.25f * w, 1e-5f);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.y, -0.5f * w, 1e-5f);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.z, 0.5f * w, 1e-5f);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.w, w, 1e-5f);

  // A resize shows only when asked for, or every frame when so set.
  d->Owner()->GetComponent<engine::Widget>()->SetSize(400, 400);
  // The widget is now twice as large, but the rectangle was worked out on the first frame and
  // keeps its old size.
  Frames(1);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.w, w, 1e-5f);
  d->UpdateBorderRectangleEveryFrame = true;
  Frames(1);
  EXPECT_NEAR(d->BorderControlAbsoluteRectangle.w, 2 * w, 1e-5f);
}

TEST_F(DraggableFixture, CorrectedPositionKeepsTheRectangleOnScreen) {
  // World x runs from -aspect to aspect and y from -1 to 1, so at 1280 x 800 the side edges are at
  // -1.6 and 1.6 and one pixel is 2 / 800 = 0.0025 units. A delta of -2000 px is then -5 units,
  // well past the left edge.
  const float aspect = engine::Screen::Aspect();
  const float half = engine::Screen::UiToWorld(100) / 2;  // half the widget, world units
  const float px = engine::Screen::WorldUnitsPerPixel();
  struct Case {
    const char* name;
    glm::vec4 relative;
    glm::vec2 start;  // world
    glm::vec2 delta;  // screen px
    glm::vec2 expected;
  };
  // With "half width may leave" the rectangle reaches half / 2 from the centre, so the centre
  // stops at -aspect + half / 2. The "offset rectangle" is moved right by half a widget, which
  // puts its left edge on the widget's centre, and the centre may go as far as -aspect.
  const Case cases[] = {
      {"inside", {0, 0, 1, 1}, {0, 0}, {40, -20}, {40 * px, -20 * px}},
      {"left", {0, 0, 1, 1}, {0, 0}, {-2000, 0}, {-aspect + half, 0}},
      {"right", {0, 0, 1, 1}, {0, 0}, {2000, 0}, {aspect - half, 0}},
      {"bottom", {0, 0, 1, 1}, {0, 0}, {0, -900}, {0, -1 + half}},
      {"top", {0, 0, 1, 1}, {0, 0}, {0, 900}, {0, 1 - half}},
      {"corner: both corrections", {0, 0, 1, 1}, {0, 0}, {-2000, 900}, {-aspect + half, 1 - half}},
      {"half width may leave", {0, 0, 0.5f, 1}, {0, 0}, {-2000, 0}, {-aspect + half / 2, 0}},
      {"offset rectangle", {0.5f, 0, 1, 1}, {0, 0}, {-2000, 0}, {-aspect + half - 0.5f * 2 * half, 0}},
      {"already outside comes back", {0, 0, 1, 1}, {-5, 0}, {0, 0}, {-aspect + half, 0}},
  };
  for (const Case& c : cases) {
    Letter* d = Make("l", {0, 0});
    d->BorderControlRelativeRectangle = c.relative;
    // No frame runs in this test, so the rectangle has to be worked out by hand after the relative
    // one is set.
    d->UpdateBorderRectangle();
    // The depth of 0.25 has to come back unchanged; the correction concerns x and y alone.
    d->Owner()->SetPosition({c.start, 0.25f});
    const glm::vec3 p = d->CorrectedPositionWithBorderControl(c.delta, d->Owner());
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(p.z, 0.25f) << c.name;
    scene.Destroy(d->Owner());
  }
}

TEST_F(DraggableFixture, DraggedPastTheEdgeStopsWithItsEdgeOnTheScreenEdge) {
  Letter* d = Make("l", {0, 0});
  // The border rectangle is set on the first frame, so one has to pass before the drag depends on
  // it.
  Frames(1);
  const glm::vec2 at = Px(d);
  InputScript s;
  // The finger ends on the left screen edge. Following it freely, the centre would land there with
  // half the widget outside; instead the widget's left corner stops at -aspect.
  s.Drag(F(NextFrame()), At(at), ScriptPoint::Pixels(0, H / 2.0f), 20);
  Play(s);
  const auto corners = d->Owner()->GetComponent<engine::Widget>()->WorldCorners();
  EXPECT_NEAR(corners[0].x, -engine::Screen::Aspect(), 1e-4f);
}

// ---- one dragged object per class

TEST_F(DraggableFixture, ASecondFingerCannotDragASecondObjectOfTheSameClass) {
  Letter* a = Make("a", {-300, 0});
  Letter* b = Make("b", {300, 0});
  Pot* pot = Make<Pot>("pot", {0, -250});
  Frames(1);
  const glm::vec2 pa = Px(a), pb = Px(b), pp = Px(pot);
  InputScript s;
  // One fixed start frame for all three fingers, so the order of their events can be read from the
  // offsets. Each move is 50 px and crosses the threshold.
  const uint64_t f = NextFrame();
  s.Press(F(f), At(pa), 0).Move(F(f + 1), Off(pa, 0, 50), 0);                  // a claims Letter
  s.Press(F(f + 2), At(pb), 1).Move(F(f + 3), Off(pb, 0, 50), 1);              // b may not move
  s.Press(F(f + 2), At(pp), 2).Move(F(f + 3), Off(pp, 0, 50), 2);              // another class may
  s.Release(F(f + 4), 1);                                                      // b's finger lets go
  s.Move(F(f + 5), Off(pa, 0, 100), 0);                                        // a still moves
  input->PlayScript(s);
  // Plays frames f to f + 4: b's finger has been lifted, and a's second move at f + 5 is still to
  // come.
  Frames(5);
  EXPECT_EQ(Letter::DraggingObject(), a);
  EXPECT_EQ(Pot::DraggingObject(), pot);
  EXPECT_NEAR(Px(b).y, pb.y, 1e-3f);
  EXPECT_NEAR(Px(pot).y, pp.y + 50, 1e-3f);
  // Now a's second move has been played. It succeeds only if the release of b's finger left a's
  // claim in place.
  Frames(2);
  EXPECT_EQ(Letter::DraggingObject(), a) << "a second finger's release cleared the first finger's claim";
  EXPECT_NEAR(Px(a).y, pa.y + 100, 1e-3f);
  EXPECT_EQ(b->releasesWithClaim, 0);

  s = InputScript();
  // Finger 0 is the one that holds the Letter claim, so this release ends it, and a counts exactly
  // one release.
  s.Release(F(NextFrame()), 0).Release(F(NextFrame()), 2);
  Play(s);
  EXPECT_EQ(Letter::DraggingObject(), nullptr);
  EXPECT_EQ(a->releasesWithClaim, 1);
}

TEST_F(DraggableFixture, ASecondFingerOnTheDraggedObjectNeitherMovesNorReleasesIt) {
  // At 300 units the object is large enough for both fingers to land on it.
  Letter* a = Make("a", {0, 0}, 300);
  Frames(1);
  const glm::vec2 pa = Px(a);
  InputScript s;
  const uint64_t f = NextFrame();
  s.Press(F(f), At(pa), 0).Move(F(f + 1), Off(pa, 0, 40), 0);
  // The second finger also moves 60 px sideways, a direction the first one does not use, so any x
  // movement must have come from it.
  s.Press(F(f + 2), Off(pa, 0, 80), 1).Move(F(f + 3), Off(pa, 60, 80), 1).Release(F(f + 4), 1);
  input->PlayScript(s);
  Frames(6);
  EXPECT_EQ(Letter::DraggingObject(), a);
  EXPECT_NEAR(Px(a).x, pa.x, 1e-3f) << "moved by the second finger";
  EXPECT_EQ(a->releasesWithClaim, 0);
}

TEST_F(DraggableFixture, AnObjectDisabledOrDestroyedMidDragGivesTheClassBack) {
  enum class Loss { DisableComponent, DeactivateObject, DestroyObject };
  // All three ways must free the class at once; otherwise no other letter could be dragged for as
  // long as the lost object held the claim.
  for (Loss loss : {Loss::DisableComponent, Loss::DeactivateObject, Loss::DestroyObject}) {
    Letter* a = Make("a", {-300, 0});
    Letter* b = Make("b", {300, 0});
    Frames(1);
    const glm::vec2 pa = Px(a), pb = Px(b);
    InputScript s;
    s.Press(F(NextFrame()), At(pa), 0).Move(F(NextFrame() + 1), Off(pa, 0, 50), 0);
    input->PlayScript(s);
    Frames(3);
    // Without this the check for an empty claim below would pass even if the drag had not begun.
    ASSERT_EQ(Letter::DraggingObject(), a);
    if (loss == Loss::DisableComponent) a->SetEnabled(false);
    if (loss == Loss::DeactivateObject) a->Owner()->SetActive(false);
    if (loss == Loss::DestroyObject) scene.Destroy(a->Owner());
    // Checked before another frame runs, so the claim has to go within the call itself.
    EXPECT_EQ(Letter::DraggingObject(), nullptr) << static_cast<int>(loss);

    s = InputScript();
    // Finger 0 is still down from the lost drag, so b is dragged by another finger while the first
    // one is held.
    s.Press(F(NextFrame()), At(pb), 1).Move(F(NextFrame() + 1), Off(pb, 0, 50), 1);
    s.Release(F(NextFrame() + 2), 0).Release(F(NextFrame() + 2), 1);
    Play(s);
    EXPECT_NEAR(Px(b).y, pb.y + 50, 1e-3f) << static_cast<int>(loss);
    // In the third case the object is gone already and `a` must not be used again.
    if (loss != Loss::DestroyObject) scene.Destroy(a->Owner());
    scene.Destroy(b->Owner());
    Frames(1);
  }
}

TEST_F(DraggableFixture, SwitchingTheClassOffClearsTheClaimAndSilencesIt) {
  Letter* a = Make("a", {0, 0});
  Frames(1);
  const glm::vec2 pa = Px(a);
  InputScript s;
  s.Press(F(NextFrame()), At(pa)).Move(F(NextFrame() + 1), Off(pa, 0, 50));
  input->PlayScript(s);
  Frames(3);
  ASSERT_EQ(Letter::DraggingObject(), a);
  // Switched off in the middle of a drag, with the finger still down.
  Letter::SetTouchesEnabled(false);
  EXPECT_EQ(Letter::DraggingObject(), nullptr);
  log.clear();
  s = InputScript();
  // Two kinds of input must stay silent: the rest of the touch that was under way, and a new tap
  // after it. The object stays at the 50 px it had reached before the switch.
  s.Move(F(NextFrame()), Off(pa, 0, 100)).Release(F(NextFrame() + 1));
  s.Tap(F(NextFrame() + 3), At(pa));
  Play(s);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(Px(a).y, pa.y + 50, 1e-3f);
}

// ---- scene configuration

TEST(DraggableRegistration, FieldsAreSetFromTheScene) {
  auto& registry = engine::TypeRegistry::Instance();
  // The registry is shared by the whole process, and another test may have registered these types
  // already.
  if (!registry.Find("DraggableObject")) RegisterActivityCommonTypes(registry);
  const engine::TypeInfo* type = registry.Find("DraggableObject");
  ASSERT_NE(type, nullptr);
  engine::Scene scene;
  engine::SceneObject* o = scene.CreateObject("d");
  auto* d = static_cast<DraggableObject*>(type->AddTo(*o));
  std::string error;
  // Sets the fields by name through the registry, the way a scene does, so a misspelt or
  // unregistered field name fails here.
  ASSERT_TRUE(type->SetFields(*d,
                              {{"BorderControlRelativeRectangle", {0.1, 0.2, 0.5, 0.75}},
                               {"UpdateBorderRectangleEveryFrame", true}},
                              &error))
      << error;
  EXPECT_EQ(d->BorderControlRelativeRectangle, glm::vec4(0.1f, 0.2f, 0.5f, 0.75f));
  EXPECT_TRUE(d->UpdateBorderRectangleEveryFrame);
  EXPECT_TRUE(registry.Check().empty());
}

}  // namespace
