// Popups on a page: the drop-in and fall-out on the simulated clock, the button table, back steps
// and popups that go away with their page.
#include <gtest/gtest.h>

#include <cmath>

#include "../app/app_fixture.h"
#include "app/ui_button_simple.h"
#include "engine/log.h"
#include "engine/ui/anchor.h"
#include "engine/ui/stretch.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget_panel.h"
#include "ui_kit/image_pop_up.h"
#include "ui_kit/text_pop_up.h"

namespace {
using namespace apptest;

// Builds a button with a stretched child that carries its text, and hands the text back through
// label. The Stretch sits on the label's own object, which is where the layout test reads the
// label size from.
engine::SceneObject* Button(engine::SceneObject* parent, const char* name, engine::Handle<engine::UiLabel>& label) {
  engine::Scene* scene = parent->GetScene();
  engine::SceneObject* button = scene->CreateObject(name, parent);
  button->AddComponent<engine::Widget>();
  button->AddComponent<engine::Anchor>();
  button->AddComponent<engine::TouchBox>();
  button->AddComponent<UIButtonSimple>();
  engine::SceneObject* text = scene->CreateObject("Label", button);
  label = text->AddComponent<engine::UiLabel>();
  text->AddComponent<engine::Stretch>();
  return button;
}

// The text popup's parts, as the shipped template has them.
ObjectTemplateRef TextPopUpTemplate() {
  return FunctionTemplate::Make([](engine::SceneObject* parent) {
    engine::Scene* scene = parent->GetScene();
    engine::SceneObject* root = scene->CreateObject("popup", parent);
    // The object stays inactive while the fields are filled in and is switched on last, so
    // activation finds the popup completely wired.
    root->SetActive(false);
    root->AddComponent<engine::WidgetPanel>();
    auto* popUp = root->AddComponent<TextPopUp>();
    popUp->Background = scene->CreateObject("Background", root)->AddComponent<engine::Widget>();
    engine::SceneObject* layout = scene->CreateObject("Layout", root);
    popUp->PopUpLayout = layout;
    engine::SceneObject* frame = scene->CreateObject("Frame", layout);
    popUp->PopUpWidget = frame->AddComponent<engine::Widget>();
    frame->AddComponent<engine::Stretch>();
    popUp->OkButton = Button(layout, "OK", popUp->OkButtonLable);
    popUp->CancelButton = Button(layout, "Cancel", popUp->CancelButtonLable);
    popUp->LaterButton = Button(layout, "Later", popUp->LaterButtonLabel);
    // Button needs somewhere to put the label; for the cross the handle is simply dropped, as no
    // popup field takes it.
    engine::Handle<engine::UiLabel> crossLabel;
    popUp->CrossCancel = Button(layout, "Cross", crossLabel);
    root->SetActive(true);
    return root;
  });
}

class PopUpTest : public AppTest {
 protected:
  void SetUp() override {
    // The flag is static and outlives a popup, so it is set before each test and again in
    // TearDown. A test that turns it off therefore cannot affect the next one, even if an ASSERT
    // ends it early.
    PopUpBase::AnimateOpenClose = true;
    StartOnStartPage([](Application& a) { a.PopUpTemplate = TextPopUpTemplate(); });
  }
  void TearDown() override { PopUpBase::AnimateOpenClose = true; }

  // The cast is unchecked. It holds because SetUp installs a template whose root carries a
  // TextPopUp; another template would need another cast.
  TextPopUp* Open(const char* page = "Start") { return static_cast<TextPopUp*>(Page(page)->CreatePopUp()); }
  static float Y(TextPopUp* p) { return p->PopUpLayout->LocalPosition().y; }
  static float BackgroundAlpha(TextPopUp* p) { return p->Background->Alpha(); }
};

TEST_F(PopUpTest, DropsInFromAScreenAboveOvershootsAndSettlesIn600MsWhileTheBackgroundFades) {
  TextPopUp* popUp = Open();
  ASSERT_NE(popUp, nullptr);
  const float drop = engine::Screen::UiVirtualHeight;
  EXPECT_FLOAT_EQ(popUp->DropDistance(), drop);
  // Hidden above the screen for the creation frame, then the slide starts from there.
  EXPECT_FLOAT_EQ(Y(popUp), drop);
  Frame();
  // Timing starts after the creation frame, because the popup still waits at the full drop
  // distance during that frame.
  const double start = Now();
  float lowest = Y(popUp), brightest = 0.0f;
  // The small tolerance keeps rounding in the summed frame times from adding one more frame after
  // 0.6 s has been reached.
  while (Now() - start < 0.6 - 1e-9) {
    Frame();
    lowest = std::min(lowest, Y(popUp));
    brightest = std::max(brightest, BackgroundAlpha(popUp));
  }
  // The slide runs from the drop distance down to 0, so a negative y can only come from the
  // overshoot.
  EXPECT_LT(lowest, -1.0f) << "the back ease overshoots below the resting place";
  EXPECT_GT(brightest, 0.5f) << "the background passes its maximum on the same curve";
  EXPECT_FLOAT_EQ(Y(popUp), 0.0f);
  EXPECT_FLOAT_EQ(BackgroundAlpha(popUp), 0.5f);
}

TEST_F(PopUpTest, BackClosesOnlyTheTopPopUpWhichFallsOutAndIsDestroyedOnceAfter600Ms) {
  TextPopUp* lower = Open();
  TextPopUp* upper = Open();
  Run(1.0);
  // The popups are destroyed during the test, so their survival is asked of handles, which turn
  // false, and not of raw pointers, which would dangle.
  engine::Handle<TextPopUp> lowerH(lower), upperH(upper);
  int closed = 0;
  upper->ClosedEvent += [&] { ++closed; };

  PressBack();
  // The page's list shrinks as soon as back is pressed, although the object lives on until its
  // fall has ended.
  EXPECT_EQ(Page("Start")->PopUps.size(), 1u);
  EXPECT_FALSE(upper->OkButton->GetComponent<engine::TouchBox>()->Enabled()) << "no touches while closing";
  Frame();
  EXPECT_GT(Y(upper), 0.0f) << "a slight lift first";
  // Together with the frame above this stays just short of the 0.6 s fall, so the popup still
  // exists and is already below its resting place. The further 0.1 s takes it past the end.
  Run(0.55);
  ASSERT_TRUE(upperH);
  EXPECT_LT(Y(upper), 0.0f);
  Run(0.1);
  EXPECT_FALSE(upperH);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(lowerH);
  EXPECT_FLOAT_EQ(Y(lower), 0.0f);
  // The popup used up the back step, so the navigation did not leave the page.
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
}

TEST_F(PopUpTest, WithoutAnimationCloseCompletesAtOnce) {
  PopUpBase::AnimateOpenClose = false;
  TextPopUp* popUp = Open();
  Frame();
  EXPECT_FLOAT_EQ(Y(popUp), 0.0f) << "no slide";
  int calls = 0;
  // No frame runs between this call and the check, so the callback has to be run inside Close
  // itself.
  popUp->Close([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  popUp->Owner()->SetActive(false);
  EXPECT_EQ(calls, 1) << "switching it off afterwards does not run the callback again";
}

TEST_F(PopUpTest, APopUpSwitchedOffWhileClosingRunsItsCallbackOnce) {
  TextPopUp* popUp = Open();
  Run(1.0);
  int calls = 0;
  popUp->Close([&] { ++calls; });
  // 0.2 s lies well inside the 600 ms fall, so the close is still pending when the object is
  // switched off.
  Run(0.2);
  popUp->Owner()->SetActive(false);
  EXPECT_EQ(calls, 1);
  // Runs past the moment the fall would have ended, to show that the animation's own end does not
  // call back a second time.
  Run(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(PopUpTest, APopUpOpenWhenItsPageIsLeftGoesAndLeavesThePagesList) {
  Nav().NavitageTo(Page("A"));
  Run(1.0);
  engine::Handle<TextPopUp> popUp(Open("A"));
  Run(1.0);
  ASSERT_EQ(Page("A")->PopUps.size(), 1u);
  // Leaving A another way than a back step (a trimmed history, as activities do) switches it off.
  Nav().NavitageTo(Page("B"));
  Run(1.0);
  // An empty handle means the popup was destroyed, not merely hidden along with its page.
  EXPECT_FALSE(popUp);
  EXPECT_TRUE(Page("A")->PopUps.empty());
}

TEST_F(PopUpTest, AZeroScaleSlidesNowhereAndStaysFinite) {
  TextPopUp* popUp = Open();
  popUp->Owner()->SetLocalScale(glm::vec3(0.0f));
  Run(1.0);
  EXPECT_FLOAT_EQ(popUp->DropDistance(), 0.0f);
  // A division by the zero scale would give infinity or NaN, and that would spread into the
  // layout's position.
  EXPECT_TRUE(std::isfinite(Y(popUp)));
  EXPECT_FLOAT_EQ(Y(popUp), 0.0f);
}

constexpr float kY = TextPopUp::ButtonsOffsetY;

// One row of the expected button table. Offsets and sizes of a hidden button are left empty and
// are not compared.
struct ButtonsCase {
  int count;
  bool okLeft;
  bool laterShown, cancelShown;
  glm::vec2 okOffset, cancelOffset, laterOffset;
  glm::vec2 okSize, cancelSize, laterSize;  // zero: unchanged
};

class PopUpButtonsTest : public PopUpTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(PopUpButtonsTest, PlacesAndSizesTheButtons) {
  const ButtonsCase& c = GetParam();
  TextPopUp* popUp = Open();
  // A y offset the single-button layout must keep.
  popUp->OkButton->GetComponent<engine::Anchor>()->SetRelativeOffset({0.5f, 0.25f});
  // The anchor was moved to (0.5, 0.25) beforehand: one button must bring x to 0 and keep y at
  // 0.25, while two or three replace both values.
  popUp->SetButtonsCount(c.count, c.okLeft);
  auto offset = [](engine::SceneObject* b) { return b->GetComponent<engine::Anchor>()->RelativeOffset(); };
  auto size = [](engine::UiLabel* l) { return l->Owner()->GetComponent<engine::Stretch>()->RelativeSize(); };
  EXPECT_EQ(popUp->LaterButton->ActiveSelf(), c.laterShown);
  EXPECT_EQ(popUp->CancelButton->ActiveSelf(), c.cancelShown);
  EXPECT_EQ(offset(popUp->OkButton.Get()), c.okOffset);
  if (c.cancelShown) { EXPECT_EQ(offset(popUp->CancelButton.Get()), c.cancelOffset); }
  if (c.laterShown) { EXPECT_EQ(offset(popUp->LaterButton.Get()), c.laterOffset); }
  // The template never sets the labels' relative size, so a label left alone still has its initial
  // (1, 1).
  const glm::vec2 unchanged(1.0f);
  EXPECT_EQ(size(popUp->OkButtonLable.Get()), c.okSize == glm::vec2(0.0f) ? unchanged : c.okSize);
  if (c.cancelShown) { EXPECT_EQ(size(popUp->CancelButtonLable.Get()), c.cancelSize); }
  if (c.laterShown) { EXPECT_EQ(size(popUp->LaterButtonLabel.Get()), c.laterSize); }
}

// With two buttons the pair sits at x = -0.24 and 0.24, and okLeft swaps them: true expects OK at
// 0.24, the right side. With three, Later takes the middle and the outer two move to -0.32 and
// 0.32.
INSTANTIATE_TEST_SUITE_P(
    Counts, PopUpButtonsTest,
    ::testing::Values(
        ButtonsCase{1, false, false, false, {0.0f, 0.25f}, {}, {}, {}, {}, {}},
        ButtonsCase{2, false, false, true, {-0.24f, kY}, {0.24f, kY}, {}, {0.34f, 0.17f}, {0.34f, 0.17f}, {}},
        ButtonsCase{2, true, false, true, {0.24f, kY}, {-0.24f, kY}, {}, {0.34f, 0.17f}, {0.34f, 0.17f}, {}},
        ButtonsCase{3, false, true, true, {-0.32f, kY}, {0.32f, kY}, {0.0f, kY}, {0.24f, 0.18f}, {0.225f, 0.17f},
                    {0.225f, 0.17f}}),
    [](const auto& param_info) {
      // Gives 1OkLeft, 2OkLeft, 2OkRight and 3OkLeft. GoogleTest needs these names to be unique
      // and to hold only letters, digits and underscores, so a new row must differ in count or
      // okLeft.
      return std::to_string(param_info.param.count) + (param_info.param.okLeft ? "OkRight" : "OkLeft");
    });

TEST_F(PopUpTest, CountsOutsideTheTableChangeNothing) {
  TextPopUp* popUp = Open();
  // Starts from the two-button layout, so a count that wrongly took effect would move OK away from
  // -0.24 or hide Cancel.
  popUp->SetButtonsCount(2, false);
  for (int count : {0, -1, 4}) {
    popUp->SetButtonsCount(count, false);
    EXPECT_EQ(popUp->OkButton->GetComponent<engine::Anchor>()->RelativeOffset(), glm::vec2(-0.24f, kY)) << count;
    EXPECT_TRUE(popUp->CancelButton->ActiveSelf()) << count;
  }
}

TEST_F(PopUpTest, ImagePopUpWithoutButtonsOrPanelLogsAndShowsStill) {
  engine::LogCapture log;
  // This object gets no WidgetPanel, and the popup has to cope with that when it is switched on
  // below.
  engine::SceneObject* object = scene->CreateObject("image", Page("Start")->Owner());
  object->SetActive(false);
  auto* popUp = object->AddComponent<ImagePopUp>();
  engine::SceneObject* picture = scene->CreateObject("Picture", object);
  popUp->Message = picture->AddComponent<engine::UiTexture>();
  popUp->YesButton = scene->CreateObject("Yes", picture);
  popUp->YesButton.Get()->AddComponent<engine::Widget>();
  object->SetActive(true);
  EXPECT_TRUE(log.Contains("has no widget panel"));
  Frame();
  EXPECT_FLOAT_EQ(picture->LocalPosition().y, 0.0f) << "no slide without a panel";
  popUp->SetButtonsCount(0);
  EXPECT_FALSE(popUp->YesButton->ActiveSelf());
  int calls = 0;
  // Animation is still enabled by SetUp, yet without a panel there is nothing to animate, so the
  // close completes within the call.
  popUp->Close([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
