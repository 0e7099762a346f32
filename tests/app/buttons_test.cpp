/*
 * Plays scripted touches on navigation, home and image buttons and checks what reaches a recording
 * INavigationActions or the button's sprite. The fixture installs the recorder as the current
 * navigation for the length of each test. A button from Make sits under the UI root with its own
 * touch area, and Tap aims at that object's screen position from the next frame on. The recorder
 * turns each call into a short text such as "home loading", so a test compares the whole list at
 * once, order and duplicates included.
 */
#include <cctype>
// Simple, navigation, home and image buttons through scripted taps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/colorable_home_button.h"
#include "app/navigation_actions.h"
#include "app/ui_button_navigation_base.h"
#include "app/ui_image_button_simple.h"
#include "button_fixture.h"
#include "engine/log.h"
#include "engine/ui/touch_box.h"

using namespace engine;

namespace {

class RecordingNavigation : public INavigationActions {
 public:
  std::vector<std::string> calls;
  // What LoadTypeBase answers. It differs from the Scrolling that the parameterised cases give the
  // button itself, so the recorded text shows which of the two was used.
  LoadPage base = LoadPage::LoadingPage;
  SceneObject* pageObject = nullptr;
  Component* page = nullptr;

  void GoBack(LoadPage t) override { calls.push_back("back " + Name(t)); }
  void GoToStartPage(LoadPage t) override { calls.push_back("home " + Name(t)); }
  // The pointer is compared by identity: a button that resolves some other component records "to ?
  // " and fails the comparison instead of passing by luck.
  void NavigateTo(Component* p, LoadPage t) override { calls.push_back(std::string(p == page ? "to page " : "to ? ") + Name(t)); }
  LoadPage LoadTypeBase() const override { return base; }
  // Any other object gives null, which is how a test gets a target without a page.
  Component* FindPage(SceneObject* target) const override { return target == pageObject ? page : nullptr; }
  static std::string Name(LoadPage t) { return t == LoadPage::Scrolling ? "scrolling" : "loading"; }
};

class Buttons : public gametest::GameTouchFixture {
 protected:
  Buttons() { INavigationActions::SetCurrent(&nav); }
  // The registered pointer refers to a member of this fixture. It is cleared here, before nav is
  // destroyed and before the base fixture tears down its own members.
  ~Buttons() override { INavigationActions::SetCurrent(nullptr); }

  template <class T>
  T* Make(const std::string& name) {
    SceneObject* o = scene.CreateObject(name, ui);
    o->AddComponent<Widget>()->SetSize(200, 100);
    o->AddComponent<TouchBox>()->SetSize(glm::vec2(200, 100));
    return o->AddComponent<T>();
  }
  void Tap(Component* c) {
    engine::InputScript s;
    // Scheduled one past the current frame count, so that the tap still lies ahead when the script
    // starts and a second Tap in the same test works too.
    s.Tap(F(NextFrame()), At(ScreenOf(c->Owner())));
    Play(s);
  }

  RecordingNavigation nav;
};

// One row: the kind of button, whether it uses the default load type, its own load type and the
// single call expected.
struct NavCase {
  const char* button;
  bool useDefault;
  LoadPage own;
  const char* call;
};

class NavigationButtons : public Buttons, public ::testing::WithParamInterface<NavCase> {};

// The button's own type is Scrolling in every row. With useDefault true "back" must record "back
// loading", taken from nav.base; with false it must record "back scrolling".
TEST_P(NavigationButtons, ClickNavigatesWithTheChosenLoadType) {
  const NavCase& c = GetParam();
  nav.pageObject = scene.CreateObject("TargetPage");
  nav.page = nav.pageObject->AddComponent<Widget>();  // stands for the page component
  UIButtonNavigationBase* b = nullptr;
  const std::string kind = c.button;
  if (kind == "back") b = Make<UIButtonGoBack>("Back");
  if (kind == "home") b = Make<UIButtonGoHome>("Home");
  if (kind == "to") {
    auto* to = Make<UIButtonNavigateTo>("To");
    to->TargetPanel = nav.pageObject;
    b = to;
  }
  ASSERT_NE(b, nullptr);
  b->LoadTypyDefault = c.useDefault;
  b->LoadTypy = c.own;
  Tap(b);
  EXPECT_EQ(nav.calls, std::vector<std::string>{c.call});
}

INSTANTIATE_TEST_SUITE_P(Kinds, NavigationButtons,
                         ::testing::Values(NavCase{"back", true, LoadPage::Scrolling, "back loading"},
                                           NavCase{"back", false, LoadPage::Scrolling, "back scrolling"},
                                           NavCase{"home", true, LoadPage::Scrolling, "home loading"},
                                           NavCase{"home", false, LoadPage::Scrolling, "home scrolling"},
                                           NavCase{"to", true, LoadPage::Scrolling, "to page loading"},
                                           NavCase{"to", false, LoadPage::Scrolling, "to page scrolling"}),
                         [](const ::testing::TestParamInfo<NavCase>& param_info) {
                           // Test names may hold only letters, digits and underscores, so "to page
                           // loading" becomes "to_page_loading". The calls differ from row to row,
                           // which keeps the names unique.
                           std::string name = param_info.param.call;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(Buttons, NavigateToWithoutAPageLogsAndDoesNothing) {
  LogCapture logs;
  auto* to = Make<UIButtonNavigateTo>("To");
  to->TargetPanel = scene.CreateObject("NotAPage");
  Tap(to);
  EXPECT_TRUE(nav.calls.empty());
  EXPECT_TRUE(logs.Contains("UIButtonNavigateTo: no page found under the target"));
}

TEST_F(Buttons, LockedHomeButtonNeedsTheHold) {
  auto* home = Make<UIButtonGoHome>("Home");
  home->UseChildLock = true;
  home->ShowBanner = false;
  Tap(home);
  EXPECT_TRUE(nav.calls.empty());
  engine::InputScript hold;
  const uint64_t press = NextFrame();
  // Held for 130 frames, where the tap before it was too short to navigate. The list compared
  // below holds one entry, so the hold must fire exactly once.
  hold.Press(F(press), At(ScreenOf(home->Owner()))).Release(F(press + 130));
  Play(hold);
  EXPECT_EQ(nav.calls, std::vector<std::string>{"home loading"});
}

TEST_F(Buttons, GreyHomeButtonIgnoresTapsUntilColouredAgain) {
  auto* home = Make<ColorableHomeButton>("Home");
  auto* sprite = home->Owner()->AddComponent<UiSprite>();
  int clicks = 0;
  home->Click += [&](Component*) { ++clicks; };
  Frames(1);
  home->MakeNavigationButtonGray();
  EXPECT_EQ(sprite->SpriteName(), "button_home_gray");
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.8f);
  Tap(home);
  EXPECT_EQ(clicks, 0);
  home->MakeNavigationButtonColorful();
  EXPECT_EQ(sprite->SpriteName(), "button_home");
  EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
  // The counter runs across both taps: 1 here also shows that the tap made while grey was dropped
  // and not delivered late.
  Tap(home);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ImageButtonShowsThePressedSpriteOnlyWhileHeld) {
  auto* button = Make<UIImageButtonSimple>("Image");
  auto* sprite = button->Owner()->AddComponent<UiSprite>();
  button->NormalSpriteName = "up";
  button->PressedSpriteName = "down";
  // The sprite names were set after the component was made, so the button gets a frame before its
  // released picture is expected.
  Frames(1);
  EXPECT_EQ(sprite->SpriteName(), "up");
  const uint64_t press = NextFrame();
  engine::InputScript s;
  s.Press(F(press), At(ScreenOf(button->Owner()))).Release(F(press + 10));
  input->PlayScript(s);
  // With N frames run so far, the press is at N+1 and the release at N+11. Five frames stop at
  // N+5, inside the hold; ten more stop at N+15, after it.
  Frames(5);
  EXPECT_EQ(sprite->SpriteName(), "down");
  Frames(10);
  EXPECT_EQ(sprite->SpriteName(), "up");
  // Disabled while pressed: back to the released picture.
  button->OnPress(true);
  button->SetEnabled(false);
  EXPECT_EQ(sprite->SpriteName(), "up");
}

}  // namespace
