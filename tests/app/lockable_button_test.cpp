// The child lock through the real touch path: scripted fingers -> dispatcher -> lockable buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "balloon_template.h"
#include "app/child_lock_defaults.h"
#include "app/ui_button_lockable.h"
#include "app/ui_child_lock_banner_balloon.h"
#include "button_fixture.h"
#include "engine/log.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_root.h"

using namespace engine;
using namespace engine::touch_testing;

namespace {

using apptest::BalloonJson;

// The balloon has the banner component and a child with a plain Widget, but no panel component, so
// Init finds no panel to show or fade.
constexpr const char* NoPanelJson = R"({"objects": [{
  "name": "Balloon",
  "components": [{"type": "UIChildLockBannerBalloon"}],
  "children": [{"name": "Art", "components": [{"type": "Widget"}]}]}]})";

class ChildLock : public gametest::GameTouchFixture {
 protected:
  // The default template is shared by the buttons of a test, so it is written and registered
  // before any button is made. A button that sets its own ChildLockTemplate, as the bare.json test
  // does, uses that one instead.
  void SetUp() override {
    balloon = templates.Write("balloon.json", BalloonJson);
    ChildLockDefaults::SetChildLockTemplate(balloon);
  }
  // The default is not a member of the fixture and would outlive it, so an empty reference is put
  // back for whatever test runs next.
  void TearDown() override { ChildLockDefaults::SetChildLockTemplate({}); }

  struct Button {
    UIButtonLockable* button;
    int clicks = 0;
  };
  // A locked button of 200 x 100 UI units at pos.
  UIButtonLockable* Make(const std::string& name, glm::vec2 pos, int* clicks, bool lock = true) {
    SceneObject* o = scene.CreateObject(name, ui);
    o->SetLocalPosition({pos, 0});
    o->AddComponent<Widget>()->SetSize(200, 100);
    o->AddComponent<TouchBox>()->SetSize(glm::vec2(200, 100));
    auto* b = o->AddComponent<UIButtonLockable>();
    b->UseChildLock = lock;
    // The handler keeps the caller's pointer, not a copy of the number, so the int must live as
    // long as the button can still click. The tests declare it as a local before calling Make.
    b->Click += [clicks](Component*) { ++*clicks; };
    return b;
  }
  // Presses now (next frame) and releases `seconds` later (never when negative); returns the
  // press frame.
  uint64_t Hold(const UIButtonLockable* b, double seconds, int finger = 0) {
    // The script names absolute frames and nothing is ticked here, so the press takes effect when
    // the caller goes on to run frames, usually with At. Times given to At are then counted from
    // this returned frame.
    const uint64_t press = NextFrame();
    InputScript s;
    s.Press(F(press), At(ScreenOf(b->Owner())), finger);
    // One second is counted as 60 frames and rounded to the nearest: 0.5 s releases 30 frames
    // after the press, 1.95 s after 117 and 2.1 s after 126.
    if (seconds >= 0) s.Release(F(press + static_cast<uint64_t>(std::lround(seconds * 60))), finger);
    input->PlayScript(s);
    return press;
  }
  // Ticks until `seconds` have passed since the press frame.
  void At(uint64_t pressFrame, double seconds) {
    // The target is an absolute frame, so successive calls with the same press frame continue from
    // each other: 0.95 s stops at press + 57 and 1.05 s at press + 63. A time already passed ticks
    // nothing. This overload would hide the one-argument At inherited from the touch fixture,
    // which the scripts need for finger positions, hence the using-declaration below.
    const uint64_t target = pressFrame + static_cast<uint64_t>(std::lround(seconds * 60));
    while (scene.Time().frameCount < target) scene.Tick(Dt);
  }
  using TouchFixture::At;
  static UIChildLockBannerBalloon* Balloon() {
    // The result is null both when there is no banner and when the current one is of another
    // class, so the tests check it before use.
    return dynamic_cast<UIChildLockBannerBalloon*>(UIButtonLockableBase::CurrentBanner());
  }

  TemplateRef balloon;
};

struct HoldCase {
  double seconds;
  int clicks;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class HoldLength : public ChildLock, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldLength, OnlyAFullHoldClicksAndOnlyOnce) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = Hold(b, GetParam().seconds);
  // The wait goes well past the release so that an early one can run its whole course: the banner
  // stays for 2 s and fades for 0.7 s, 2.7 s in all, which 3.5 s covers.
  At(press, GetParam().seconds + 3.5);
  EXPECT_EQ(clicks, GetParam().clicks) << "held " << GetParam().seconds << " s";
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr) << "every banner is gone in the end";
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f));
}

// The lengths close in on the two-second limit from both sides: 1.95 s is 117 frames and gives no
// click, 2.1 s is 126 and gives one. At 5 s the finger stays down long after the unlock, which
// must not click a second time.
INSTANTIATE_TEST_SUITE_P(Holds, HoldLength,
                         ::testing::Values(HoldCase{0.05, 0}, HoldCase{1.0, 0}, HoldCase{1.95, 0},
                                           HoldCase{2.1, 1}, HoldCase{5.0, 1}));

TEST_F(ChildLock, TheSceneWordsOfTheBalloonWinOverItsOwn) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  // A ChildLockWords component in the scene supplies the suffix sprites, and the balloon must take
  // them instead of the names in its template. It is added before the press because the balloon
  // first appears with the hold.
  auto* words = scene.CreateObject("Words")->AddComponent<ChildLockWords>();
  words->SingularSuffixSprite = "secondo";
  words->PluralSuffixSprite = "secondi";
  const uint64_t press = Hold(b, -1);
  // The two times fall on either side of the change from 2 to 1 at one second, so both the plural
  // and the singular word are seen.
  struct Step {
    double at;
    const char* suffix;
  } steps[] = {{0.05, "secondi"}, {1.05, "secondo"}};
  for (const Step& s : steps) {
    At(press, s.at);
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->Suffix->SpriteName(), s.suffix) << s.at;
  }
  words->Owner()->SetActive(false);
  EXPECT_EQ(ChildLockWords::Current(), nullptr) << "a disabled one is no source";
}

TEST_F(ChildLock, TheCountStartsFromTheHoldsWholeSeconds) {
  struct Case {
    int milliseconds;
    unsigned count;
  } cases[] = {{2000, 2}, {1000, 1}, {400, 1}, {2600, 3}, {3000, 3}, {0, 1}, {-5, 1}};
  // The count never drops below one, which is why 400, 0 and -5 all give 1. A part of a second is
  // not cut off, since 2600 gives 3, while an exact 2000 stays at 2.
  for (const Case& c : cases)
    EXPECT_EQ(UIChildLockBannerBalloonBase::CountFor(c.milliseconds), c.count) << c.milliseconds;
}

TEST_F(ChildLock, PlainTapOnAnUnlockedButtonClicks) {
  int clicks = 0;
  // The last argument switches the lock off, so a tap far shorter than two seconds must click by
  // itself and bring up no banner.
  UIButtonLockable* b = Make("Free", {0, 0}, &clicks, false);
  InputScript s;
  s.Tap(F(NextFrame()), At(ScreenOf(b->Owner())));
  Play(s);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr);
}

TEST_F(ChildLock, BalloonCountsTheSecondsOfTheHoldDown) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = Hold(b, -1);
  // A two-second hold says "2 seconds", then "1 second": never a number the hold does not last.
  struct Step {
    double at;
    unsigned seconds;
    const char* suffix;
  } steps[] = {{0.05, 2, "plural_suffix"}, {0.95, 2, "plural_suffix"}, {1.05, 1, "singular_suffix"},
               {1.95, 1, "singular_suffix"}};
  for (const Step& s : steps) {
    At(press, s.at);
    UIChildLockBannerBalloon* banner = Balloon();
    ASSERT_NE(banner, nullptr) << s.at;
    EXPECT_EQ(banner->CurrentSeconds(), s.seconds) << s.at;
    EXPECT_EQ(banner->Seconds->SpriteName(), std::to_string(s.seconds)) << s.at;
    EXPECT_EQ(banner->Suffix->SpriteName(), s.suffix) << s.at;
  }
  EXPECT_NEAR(b->Owner()->LocalScale().x, 1.15f, 1e-4) << "zoomed in while held";
  // The finger is still down here, since the hold was scripted without a release. The click
  // therefore comes from the two seconds running out and not from letting go.
  At(press, 2.1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr) << "the unlock removes the banner at once";
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f));
}

TEST_F(ChildLock, EarlyReleaseZoomsOutThenFadesAfterTwoSeconds) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = Hold(b, 0.5);
  // The release was at 0.5 s, so by 0.8 s the zoom has had 0.3 s to return to normal.
  At(press, 0.8);
  UIChildLockBannerBalloon* banner = Balloon();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->CurrentSeconds(), 2u) << "a release shows the whole hold again";
  EXPECT_NEAR(b->Owner()->LocalScale().x, 1.0f, 1e-4) << "zoomed back out";
  // The wait runs from the release, not the press: 0.5 + 2 = 2.5 s, so at 2.45 s the banner must
  // still be fully opaque.
  At(press, 2.45);
  EXPECT_FLOAT_EQ(banner->Panel()->Alpha(), 1.0f) << "stays for 2 s after the release";
  // The fade lasts from 2.5 s to 3.2 s, and 2.9 s is about 0.57 of the way through it. The loose
  // limits on alpha show that it is under way without fixing its curve.
  At(press, 2.9);
  ASSERT_EQ(Balloon(), banner);
  EXPECT_GT(banner->Panel()->Alpha(), 0.05f);
  EXPECT_LT(banner->Panel()->Alpha(), 0.95f);
  At(press, 3.35);
  EXPECT_EQ(Balloon(), nullptr) << "faded in 0.7 s and destroyed";
  EXPECT_EQ(clicks, 0);
}

TEST_F(ChildLock, PressDuringTheFadeRestartsTheSameBanner) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  uint64_t press = Hold(b, 0.3);
  // The release at 0.3 s puts the fade between 2.3 s and 3.0 s, so this lands near its middle.
  At(press, 2.6);  // fading
  UIChildLockBannerBalloon* banner = Balloon();
  ASSERT_NE(banner, nullptr);
  // A new press frame is taken, so the times below count from the second press. Its full two
  // seconds are needed, and nothing is carried over from the first 0.3 s.
  press = Hold(b, -1);
  At(press, 0.1);
  EXPECT_EQ(Balloon(), banner);
  EXPECT_FLOAT_EQ(banner->Panel()->Alpha(), 1.0f);
  At(press, 2.1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f)) << "the restart did not remember a zoomed scale";
}

TEST_F(ChildLock, DraggingOffTheButtonCancelsTheHold) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = NextFrame();
  const glm::vec2 p = ScreenOf(b->Owner());
  InputScript s;
  // The finger leaves the button after 30 frames, half a second in, and is lifted at frame 200,
  // about 3.3 s. The checks at 3.0 s thus run with it still down, so the move alone must have
  // ended the hold.
  s.Press(F(press), At(p)).Move(F(press + 30), At(p + glm::vec2(400, 0))).Release(F(press + 200));
  input->PlayScript(s);
  At(press, 3.0);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
}

TEST_F(ChildLock, OnlyOneButtonIsHeldAtATime) {
  int clicksA = 0, clicksB = 0;
  UIButtonLockable* a = Make("A", {-400, 0}, &clicksA);
  UIButtonLockable* b = Make("B", {400, 0}, &clicksB);
  const uint64_t press = NextFrame();
  InputScript s;
  // The second finger lands half a second after the first, and both lift at frame 200. B is
  // therefore pressed for 170 frames, about 2.8 s, which would unlock it if the hold on A did not
  // shut it out.
  s.Press(F(press), At(ScreenOf(a->Owner())), 0).Press(F(press + 30), At(ScreenOf(b->Owner())), 1);
  s.Release(F(press + 200), 0).Release(F(press + 200), 1);
  input->PlayScript(s);
  At(press, 1.0);
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), a->Owner());
  EXPECT_EQ(UIButtonLockableBase::OwnerOfBanner(), a->Owner());
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f)) << "the second button is not zoomed";
  At(press, 3.5);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
}

TEST_F(ChildLock, DisablingAnotherButtonLeavesTheHeldOneAlone) {
  int clicksA = 0, clicksB = 0;
  UIButtonLockable* a = Make("A", {-400, 0}, &clicksA);
  UIButtonLockable* b = Make("B", {400, 0}, &clicksB);
  const uint64_t press = Hold(a, 2.5);
  At(press, 0.5);
  // Both ways of switching a button off are tried, the component and its object. Neither may clear
  // the shared pressed button or banner, because those belong to A.
  b->SetEnabled(false);
  b->Owner()->SetActive(false);
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), a->Owner());
  EXPECT_NE(UIButtonLockableBase::CurrentBanner(), nullptr);
  At(press, 2.2);
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ChildLock, ButtonLeftWhileHeldIsReleasedAndItsBannerDestroyed) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = Hold(b, 3.0);
  At(press, 1.0);
  b->Owner()->SetActive(false);  // its page is left
  // This is checked before any further frame, so the release and the removal of the banner must
  // happen inside SetActive itself.
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr);
  // The scripted finger stays down until 3.0 s, two seconds after the button is back. That old
  // touch must not start a new hold.
  b->Owner()->SetActive(true);
  At(press, 3.5);
  EXPECT_EQ(clicks, 0) << "no click without a full hold";
}

TEST_F(ChildLock, LockSwitchedOnAfterTheFirstFrameStillGuards) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks, false);
  // The button runs two frames unlocked first, so a lock that read UseChildLock just once at the
  // start would miss the change below.
  Frames(2);
  b->UseChildLock = true;
  InputScript tap;
  tap.Tap(F(NextFrame()), At(ScreenOf(b->Owner())));
  Play(tap);
  EXPECT_EQ(clicks, 0);
  const uint64_t press = Hold(b, 2.3);
  At(press, 2.5);
  // The timer must exist even though the button started without a lock.
  EXPECT_NE(b->UnlockTimer(), nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ChildLock, WithoutBannerTheLockWorksWithNoBalloonAndNoZoom) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  b->ShowBanner = false;
  // The length is a little over two seconds, so the lock still has to time the hold without a
  // banner to show it.
  const uint64_t press = Hold(b, 2.3);
  At(press, 1.0);
  EXPECT_EQ(UIButtonLockableBase::CurrentBanner(), nullptr);
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f));
  At(press, 2.5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ChildLock, TemplateWithoutPanelShowsNothingAndTheLockStillWorks) {
  // Capturing starts before the press because the message is logged when the banner is set up,
  // during the first frames of the hold.
  LogCapture logs;
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  b->ChildLockTemplate = templates.Write("bare.json", NoPanelJson);
  const uint64_t press = Hold(b, 2.3);
  At(press, 1.0);
  EXPECT_TRUE(logs.Contains("UIChildLockBannerBalloon.Init: the banner has no widget panel"));
  // The base type is enough here. The banner without a panel still exists and stays the current
  // one, but its object is inactive and the button is not zoomed.
  UIChildLockBannerBase* banner = UIButtonLockableBase::CurrentBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->Owner()->ActiveInHierarchy()) << "nothing of it is drawn";
  EXPECT_EQ(b->Owner()->LocalScale(), glm::vec3(1.0f));
  At(press, 2.5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ChildLock, FocusLossReleasesTheHold) {
  int clicks = 0;
  UIButtonLockable* b = Make("Home", {0, 0}, &clicks);
  const uint64_t press = Hold(b, -1);
  At(press, 0.5);
  scene.SetApplicationFocus(false);
  EXPECT_EQ(UIButtonLockableBase::PressedButton(), nullptr);
  // The finger was never scripted to lift, so it is still down when focus returns. The 2.5 s that
  // follow would be a full hold if the old touch were picked up again.
  scene.SetApplicationFocus(true);
  At(press, 3.0);
  EXPECT_EQ(clicks, 0);
}

struct QuadrantCase {
  glm::vec2 pos;
  // Both are local Euler angles in degrees. The text hangs below the banner in the hierarchy, so
  // giving it the same half turn cancels the banner's: 180 about y twice is 360, and the words
  // read the right way.
  glm::vec3 banner, text;
  bool anchoredAtTop;  // else at the bottom edge
};

class BalloonQuadrant : public ChildLock, public ::testing::WithParamInterface<QuadrantCase> {};

TEST_P(BalloonQuadrant, PointsAwayFromTheCentreWithUprightText) {
  const QuadrantCase& c = GetParam();
  int clicks = 0;
  UIButtonLockable* b = Make("Button", c.pos, &clicks);
  b->ChildLockBannerShift = {0.25f, 0.0f};
  const uint64_t press = Hold(b, -1);
  At(press, 0.01);
  UIChildLockBannerBalloon* banner = Balloon();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->Owner()->Parent(), b->Owner());
  EXPECT_EQ(banner->Owner()->LocalEulerAngles(), c.banner);
  EXPECT_EQ(banner->Text->LocalEulerAngles(), c.text);
  // The background has no turn of its own, so it is flipped together with the banner while the
  // text alone is turned back.
  EXPECT_EQ(banner->Background->LocalEulerAngles(), glm::vec3(0.0f));
  // Measured at the button's own size: the zoom has begun.
  b->Owner()->SetLocalScale(glm::vec3(1.0f));
  // The layout is drawn again by hand because the one made during the hold used the zoomed size.
  banner->DrawBanner(b);
  const auto corners = b->Owner()->GetComponent<Widget>()->WorldCorners();
  const float width = corners[2].x - corners[0].x;
  const glm::vec3 at = banner->Owner()->Position();
  // The shift is a share of the button's width from its middle: 0.5 + 0.25 = 0.75 of the way from
  // the left edge, 150 of 200 units. It is not mirrored for buttons on the other side.
  EXPECT_NEAR(at.x, corners[0].x + width * 0.75f, 1e-5);
  EXPECT_NEAR(at.y, c.anchoredAtTop ? corners[1].y : corners[0].y, 1e-5);
  // One size relative to the screen's width: 1728 / 960 x 0.7 UI units per balloon unit.
  EXPECT_NEAR(banner->Owner()->LocalScale().x, Screen::UiWidth() / 960.0f * 0.7f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, BalloonQuadrant,
    ::testing::Values(QuadrantCase{{400, 250}, {0, 180, 0}, {0, 180, 0}, false},
                      QuadrantCase{{400, -250}, {0, 0, 180}, {0, 0, 180}, true},
                      QuadrantCase{{-400, 250}, {0, 0, 0}, {0, 0, 0}, false},
                      QuadrantCase{{-400, -250}, {180, 0, 0}, {180, 0, 0}, true},
                      QuadrantCase{{0, 0}, {0, 180, 0}, {0, 180, 0}, false}));

// Under a button with text above it (a popup's question): the tail's tip touches the button's
// bottom edge wherever the button is, and the balloon is the share of the screen's height asked
// for, not a share of its width.
struct BelowCase {
  glm::vec2 pos;
  glm::vec3 banner;  // opening towards the middle: as is on the left, turned over on the right
};

class BalloonBelow : public ChildLock, public ::testing::WithParamInterface<BelowCase> {};

TEST_P(BalloonBelow, HangsFromTheButtonsBottomEdgeAtAShareOfTheScreensHeight) {
  const BelowCase& c = GetParam();
  int clicks = 0;
  UIButtonLockable* b = Make("Yes", c.pos, &clicks);
  b->ChildLockBannerBelow = true;
  b->ChildLockBannerHeight = 0.25f;
  const uint64_t press = Hold(b, -1);
  At(press, 0.01);
  UIChildLockBannerBalloon* banner = Balloon();
  ASSERT_NE(banner, nullptr);
  b->Owner()->SetLocalScale(glm::vec3(1.0f));
  banner->DrawBanner(b);
  EXPECT_EQ(banner->Owner()->LocalEulerAngles(), c.banner);
  const auto button = b->Owner()->GetComponent<Widget>()->WorldCorners();
  const auto picture = banner->Background->GetComponent<Widget>()->WorldCorners();
  // The balloon may be turned over, so which corner is on top is not fixed. The highest and lowest
  // y are searched for among the corners instead.
  float top = -1e9f, bottom = 1e9f;
  for (const glm::vec3& p : picture) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  EXPECT_NEAR(top, button[0].y, 1e-5) << "the tip touches the button";
  EXPECT_NEAR(top - bottom, Screen::UiToWorld(0.25f * Screen::UiVirtualHeight), 1e-4);
}

// The vertical position must not matter in this mode: a button in the lower half gets the same
// angles as one in the upper half, unlike in the quadrant cases above.
INSTANTIATE_TEST_SUITE_P(Sides, BalloonBelow,
                         ::testing::Values(BelowCase{{-400, -250}, {0, 0, 0}}, BelowCase{{-400, 250}, {0, 0, 0}},
                                           BelowCase{{400, -250}, {0, 180, 0}}));

TEST_F(ChildLock, BannerMovesToTheNextButtonAndLeavesThePreviousAtItsSize) {
  int clicksA = 0, clicksB = 0;
  UIButtonLockable* a = Make("A", {-400, 0}, &clicksA);
  UIButtonLockable* b = Make("B", {400, 0}, &clicksB);
  uint64_t press = Hold(a, 0.5);
  // A was let go at 0.5 s, so its banner stays fully visible until 2.5 s and can be taken over by
  // the next press.
  At(press, 1.0);  // A's banner is waiting to fade
  UIChildLockBannerBalloon* banner = Balloon();
  ASSERT_NE(banner, nullptr);
  press = Hold(b, -1);
  At(press, 0.5);
  EXPECT_EQ(Balloon(), banner) << "the same template: reattached";
  EXPECT_EQ(banner->Owner()->Parent(), b->Owner());
  EXPECT_EQ(banner->CurrentButton(), b);
  // A must be back at its own size, although the banner left it without ever fading out.
  EXPECT_EQ(a->Owner()->LocalScale(), glm::vec3(1.0f));
  At(press, 2.2);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksA, 0);
}

}  // namespace
