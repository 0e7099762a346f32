// Page navigation on a scene built in code: event orders and timings of both transitions, the
// page stack, popups and the Escape key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui_button_go_back.h"
#include "app_fixture.h"
#include "engine/log.h"
#include "timing/storyboard.h"
#include "ui_kit/object_template.h"

using apptest::AppTest;
using apptest::Dt;
using LoadPage = EntryPointBase::LoadPage;
using Names = std::vector<std::string>;

namespace {

// The length in seconds that a slide is expected to take.
constexpr double Slide = 0.3;

// A loading page template: stored inactive, as the scene keeps it.
ObjectTemplateRef LoadingTemplate(bool storedActive = false) {
  return FunctionTemplate::Make([storedActive](engine::SceneObject* parent) {
    engine::SceneObject* object = parent->GetScene()->CreateObject("loading template", parent);
    // The active state is set before the component is added, so a template stored inactive gets
    // its splash screen on an object that is already switched off.
    object->SetActive(storedActive);
    object->AddComponent<LoadingPageSplashScreen>();
    return object;
  });
}

// A popup whose close animation ends only when told to.
class SlowPopUp : public PopUpBase {
 public:
  int closeCalls = 0;
  // The callback handed to Close, which is empty until Close has been called. Running it plays the
  // part of the animation ending, so a test decides when the popup goes.
  std::function<void()> pending;
  void Close(std::function<void()> onComplete) override {
    ++closeCalls;
    pending = std::move(onComplete);
  }

 protected:
  // There is no object to animate, since Close is overridden and plays nothing.
  engine::SceneObject* ObjectForOpenCloseAnimation() const override { return nullptr; }
};

ObjectTemplateRef PopUpTemplate() {
  return FunctionTemplate::Make([](engine::SceneObject* parent) {
    engine::SceneObject* object = parent->GetScene()->CreateObject("popup", parent);
    // The position is away from zero on purpose, so that a test can tell whether a new popup is
    // moved to its page's origin.
    object->SetLocalPosition(glm::vec3(5.0f, 6.0f, 0.0f));
    object->AddComponent<SlowPopUp>();
    return object;
  });
}

class NavigationTest : public AppTest {};

// ---- slide

struct SlideCase {
  const char* name;
  // When true, the test first goes forward to A and then measures the way back to Start.
  bool back;
};

class SlideTest : public AppTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, EventsInOrderAndPagesSlideByTheScreenWidth) {
  StartOnStartPage();
  const float w = engine::Screen::UiWidth();
  std::string from = "Start", to = "A";
  // The sign of the travel: +1 when the new page comes in from the right, -1 when it comes from
  // the left. The same checks then serve both directions.
  float d = 1.0f;
  if (GetParam().back) {
    Nav().NavitageTo(Page("A"));
    // This is longer than the slide and the one second to the page-loaded event together, so A's
    // events are all recorded before the trace is cleared.
    Run(1.5);
    trace.Clear();
    from = "A";
    to = "Start";
    d = -1.0f;
    Nav().GoBack();
  } else {
    Nav().NavitageTo(Page("A"));
  }
  const double t0 = Now();
  // No frame has run since the request, so the two opening events must be raised inside the call,
  // the page left first.
  EXPECT_EQ(trace.Names(), (Names{from + ".From", to + ".To"}));
  EXPECT_TRUE(Nav().IsNavigationRunning());
  EXPECT_TRUE(Active(to));
  // The arriving page starts one full screen width away, at +w going forward and at -w going back.
  EXPECT_FLOAT_EQ(Page(to)->Owner()->LocalPosition().x, w * d);

  // Half-way: both pages have moved by the same amount, in the direction of travel.
  Run(0.15);
  // The distance covered so far, positive in both directions: going forward the old page is at -v,
  // going back at +v, and the sign of d evens this out.
  const float v = -Page(from)->Owner()->LocalPosition().x * d;
  // Half the time need not mean half the way if the movement is eased, so the window is wide. The
  // next check is the strict one: the pages must stay exactly one screen width apart.
  EXPECT_GT(v, 0.3f * w);
  EXPECT_LT(v, 0.7f * w);
  EXPECT_FLOAT_EQ(Page(to)->Owner()->LocalPosition().x, (w - v) * d);

  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  const double end = Now();
  EXPECT_GE(end - t0, Slide);
  EXPECT_LE(end - t0, Slide + 3 * Dt);  // the last value, then Completed the frame after
  Names expected{from + ".From", to + ".To", from + ".FromCompleted", to + ".ToCompleted"};
  EXPECT_EQ(trace.Names(), expected);
  // The closing events come in the very frame in which the navigation stops running.
  EXPECT_EQ(trace.TimeOf(from + ".FromCompleted"), end);
  EXPECT_EQ(Page(to)->Owner()->LocalPosition(), glm::vec3(0.0f));
  // The page left is moved back to the origin as well, although it is now hidden, so it does not
  // keep its place off the screen.
  EXPECT_EQ(Page(from)->Owner()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(Active(from));
  EXPECT_TRUE(Active(to));

  // The page-loaded event keeps its own time: the default wait of 1 s after arrival.
  ASSERT_TRUE(RunUntil([&] { return trace.Count(to + ".Loaded") > 0; }));
  // The second is measured from the start of the navigation and not from the end of the slide, so
  // the event comes about 0.7 s after ToCompleted.
  EXPECT_NEAR(trace.TimeOf(to + ".Loaded") - t0, 1.0, 2 * Dt);
  EXPECT_EQ(StackNames(), (GetParam().back ? Names{"Start"} : Names{"Start", "A"}));
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, GetParam().back ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, SlideTest,
                         ::testing::Values(SlideCase{"Forward", false}, SlideCase{"Back", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(NavigationTest, PageArgumentsReachTheArrivingPage) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"), PageArgs(std::string("to A")));
  // The value has to be taken out as exactly the type put in, otherwise any_cast throws. That is
  // why the text is wrapped in std::string when sent. No frame is needed, as the argument arrives
  // during the call.
  EXPECT_EQ(std::any_cast<std::string>(Page("A")->LastArg), "to A");
  // Half a second lets the 0.3 s slide finish. A request made earlier would be dropped, so the
  // tests wait like this between steps.
  Run(0.5);
  Nav().GoBack(PageArgs(42));
  EXPECT_EQ(std::any_cast<int>(Page("Start")->LastArg), 42);
  Run(0.5);
  Nav().NavitageTo(Page("B"));
  EXPECT_FALSE(Page("B")->LastArg.has_value());
}

// ---- loading page

TEST_F(NavigationTest, LoadingPageSwitchesOnceDrawnAndEndsWithThePageLoaded) {
  // The lambda changes the Application's settings before the start, which is when the loading page
  // is made from its template.
  StartOnStartPage([](Application& a) { a.LoadingSplashScreenTemplate = LoadingTemplate(); });
  engine::SceneObject* loading = EntryPointBase::Loading.Get();
  ASSERT_NE(loading, nullptr);
  // The instance gets a name of its own, not the one its template gave it, and waits switched off
  // until it is needed.
  EXPECT_EQ(loading->Name(), "Loading Page");
  EXPECT_FALSE(loading->ActiveSelf());

  Nav().NavitageTo(Page("A"), LoadPage::LoadingPage);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_TRUE(trace.Names().empty());  // nothing switches before the loading page is drawn
  Frame();                             // drawn at the end of this frame
  EXPECT_TRUE(trace.Names().empty());
  Frame();  // the first update after the draw switches, all in one frame
  const double switched = Now();
  EXPECT_EQ(trace.Names(), (Names{"Start.From", "A.To", "Start.FromCompleted"}));
  // All three events carry the time of a single frame: there is no slide, so the old page is
  // finished as soon as the new one is in.
  for (auto& e : trace.entries) EXPECT_EQ(e.time, switched) << e.what;
  EXPECT_FALSE(Active("Start"));
  EXPECT_TRUE(Active("A"));
  EXPECT_TRUE(loading->ActiveSelf());
  // The switch does not end the navigation. The loading page covers the new page until that one
  // reports that it is loaded.
  EXPECT_TRUE(Nav().IsNavigationRunning());

  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  // Loaded comes before ToCompleted here, the reverse of a slide, because the arrival counts as
  // complete once the page has loaded.
  EXPECT_EQ(trace.Names(), (Names{"Start.From", "A.To", "Start.FromCompleted", "A.Loaded", "A.ToCompleted"}));
  // The second runs from the switch and not from the request, so the frames spent on drawing the
  // loading page are not part of it.
  EXPECT_NEAR(trace.TimeOf("A.ToCompleted") - switched, 1.0, 2 * Dt);
  EXPECT_FALSE(loading->ActiveSelf());

  // A second one runs the same way: the detection is armed again.
  trace.Clear();
  Nav().GoBack(PageArgs(), LoadPage::LoadingPage);
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  EXPECT_EQ(trace.Names(), (Names{"A.From", "Start.To", "A.FromCompleted", "Start.Loaded", "Start.ToCompleted"}));
  EXPECT_EQ(StackNames(), (Names{"Start"}));
}

// ---- dropped requests

struct DropCase {
  const char* name;
  LoadPage type;
};

class DroppedRequestTest : public AppTest, public ::testing::WithParamInterface<DropCase> {};

// A request during a transition is neither carried out nor kept for later. All three kinds are
// tried in the middle of one, and then the first is repeated after the end.
TEST_P(DroppedRequestTest, RequestsDuringATransitionAreDroppedAndAcceptedAfterIt) {
  StartOnStartPage([](Application& a) { a.LoadingSplashScreenTemplate = LoadingTemplate(); });
  Nav().NavitageTo(Page("A"), GetParam().type);
  // With the loading page the switch comes in the second frame, so three frames put the requests
  // after it but before the end. A slide is still moving at that point.
  Frames(3);
  ASSERT_TRUE(Nav().IsNavigationRunning());
  Nav().NavitageTo(Page("B"), GetParam().type);
  Nav().GoBack();
  Nav().GoToStartPage();
  EXPECT_EQ(StackNames(), (Names{"Start", "A"}));
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
  EXPECT_FALSE(Active("B"));

  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  // The transition has ended and B was still never entered, so the request was dropped and not
  // merely delayed.
  EXPECT_EQ(trace.Count("B.To"), 0u);
  Nav().NavitageTo(Page("B"), GetParam().type);
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "B"}));
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  EXPECT_TRUE(Active("B"));
  EXPECT_FALSE(Active("A"));
}

INSTANTIATE_TEST_SUITE_P(Transitions, DroppedRequestTest,
                         ::testing::Values(DropCase{"Slide", LoadPage::Scrolling},
                                           DropCase{"LoadingPage", LoadPage::LoadingPage}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- the stack

TEST_F(NavigationTest, ForwardAfterABackStepAppendsOnceThePageLeftIsRemoved) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  Nav().NavitageTo(Page("B"));
  Run(0.5);
  Nav().GoBack();
  // Until the slide has switched pages, the page left keeps its entry.
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "B"}));
  Run(0.5);
  EXPECT_EQ(StackNames(), (Names{"Start", "A"}));
  Nav().NavitageTo(Page("C"));
  Run(0.5);
  // C takes the place that B had. Had the back step left B's entry in the stack, this would be
  // Start, A, B, C with index 3.
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "C"}));
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 2);
}

TEST_F(NavigationTest, APageTwiceInTheStackLosesOnlyItsUpperEntry) {
  StartOnStartPage();
  for (const char* name : {"A", "B", "A"}) {
    Nav().NavitageTo(Page(name));
    Run(0.5);
  }
  // The page objects are not copied, so both entries named A are the same page.
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "B", "A"}));
  EXPECT_EQ(Nav().ActivPage(), Page("A"));
  Nav().GoBack();
  Run(0.5);
  // The back step takes away the top entry and not each entry equal to the page left. Removing by
  // page would leave Start, B.
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "B"}));
  EXPECT_EQ(Nav().ActivPage(), Page("B"));
  // A is still in the stack below B, but being there does not keep it active.
  EXPECT_FALSE(Active("A"));
  Nav().GoBack();
  Run(0.5);
  EXPECT_EQ(StackNames(), (Names{"Start", "A"}));
  EXPECT_TRUE(Active("A"));
}

TEST_F(NavigationTest, GoToStartPageClosesThePopUpsOfTheTopAtOnceAndResetsTheStack) {
  StartOnStartPage([](Application& a) { a.PopUpTemplate = PopUpTemplate(); });
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  Nav().NavitageTo(Page("B"));
  Run(0.5);
  SlowPopUp* first = Page("B")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  SlowPopUp* second = Page("B")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  ASSERT_TRUE(first && second);
  // The handles turn false once their popups are destroyed, which the raw pointers cannot show.
  // They are taken while both popups are alive.
  engine::Handle<SlowPopUp> h1(first), h2(second);
  trace.Clear();
  Nav().GoToStartPage();
  // Removed without their closing animation.
  EXPECT_FALSE(h1);
  EXPECT_FALSE(h2);
  EXPECT_TRUE(Page("B")->PopUps.empty());
  // The stack is cut down at once, before the slide has finished. A plain GoBack keeps the entry
  // of the page left until the pages have switched.
  EXPECT_EQ(StackNames(), (Names{"Start"}));
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  // The way leads straight from B to Start. A lies between them in the stack but gets no events.
  EXPECT_EQ(trace.Names(), (Names{"B.From", "Start.To", "B.FromCompleted", "Start.ToCompleted"}));
  EXPECT_EQ(StackNames(), (Names{"Start"}));
  EXPECT_TRUE(Active("Start"));
  EXPECT_FALSE(Active("B"));
}

TEST_F(NavigationTest, GoToStartPageOnTheStartPageOnlyClosesItsPopUps) {
  StartOnStartPage([](Application& a) { a.PopUpTemplate = PopUpTemplate(); });
  engine::Handle<SlowPopUp> popUp(Page("Start")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate));
  ASSERT_TRUE(popUp);
  Nav().GoToStartPage();
  EXPECT_FALSE(popUp);
  // There is no other page to go to, so no transition may start. One from the page to itself would
  // raise events and move it.
  EXPECT_FALSE(Nav().IsNavigationRunning());
  Run(0.5);
  EXPECT_TRUE(trace.Names().empty());
  EXPECT_TRUE(Active("Start"));
  EXPECT_EQ(Page("Start")->Owner()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(StackNames(), (Names{"Start"}));
}

// ---- popups and quitting

TEST_F(NavigationTest, BackClosesOnlyTheTopPopUpAndThePageStays) {
  StartOnStartPage([](Application& a) { a.PopUpTemplate = PopUpTemplate(); });
  Nav().NavitageTo(Page("A"));
  // A's page-loaded event has to be over before the trace is cleared, as the trace must stay empty
  // while popups are closed.
  Run(1.5);
  SlowPopUp* lower = Page("A")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  SlowPopUp* upper = Page("A")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  ASSERT_TRUE(lower && upper);
  // Placed at the page's origin, as children of the page.
  EXPECT_EQ(upper->Owner()->Parent(), Page("A")->Owner());
  EXPECT_EQ(upper->Owner()->LocalPosition(), glm::vec3(0.0f));
  engine::Handle<engine::SceneObject> upperObject(upper->Owner()), lowerObject(lower->Owner());
  trace.Clear();

  Nav().GoBack();
  EXPECT_EQ(upper->closeCalls, 1);
  EXPECT_EQ(lower->closeCalls, 0);
  // The popup leaves the page's list when its closing starts, not when it ends, so the next back
  // step already goes to the one below.
  EXPECT_EQ(Page("A")->PopUps.size(), 1u);
  // The popup goes when its close has ended, not before.
  EXPECT_TRUE(upperObject);
  // This destroys the popup, so the raw pointer must not be used after it and the checks go
  // through the handles.
  upper->pending();
  EXPECT_FALSE(upperObject);
  EXPECT_TRUE(lowerObject);
  EXPECT_FALSE(Nav().IsNavigationRunning());
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 1);
  Run(0.5);
  EXPECT_TRUE(trace.Names().empty());

  Nav().GoBack();
  EXPECT_EQ(lower->closeCalls, 1);
  lower->pending();
  EXPECT_TRUE(Page("A")->PopUps.empty());
  Nav().GoBack();
  Run(0.5);
  EXPECT_EQ(trace.Names(), (Names{"A.From", "Start.To", "A.FromCompleted", "Start.ToCompleted"}));
}

TEST_F(NavigationTest, BackOnTheStartPageClosesItsPopUpThenQuits) {
  StartOnStartPage([](Application& a) { a.PopUpTemplate = PopUpTemplate(); });
  SlowPopUp* popUp = Page("Start")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  ASSERT_NE(popUp, nullptr);
  // An open popup counts as something to go back from, even on the start page, where the stack
  // holds a single entry.
  EXPECT_TRUE(Nav().CanGoBack());
  engine::LogCapture log;
  Nav().GoBack();
  EXPECT_EQ(popUp->closeCalls, 1);
  EXPECT_FALSE(log.Contains("quit"));
  // The first back step is used up by the popup, so it must not quit as well.
  EXPECT_FALSE(scene->QuitRequested());
  popUp->pending();
  EXPECT_FALSE(Nav().CanGoBack());
  Nav().GoBack();
  EXPECT_TRUE(log.Contains("quit"));
  EXPECT_TRUE(scene->QuitRequested());
  // Quitting is a request noted on the scene, and the start page stays active after it.
  EXPECT_TRUE(Active("Start"));
}

TEST_F(NavigationTest, APopUpDestroyedByItsOwnerNoLongerCountsForBack) {
  StartOnStartPage([](Application& a) { a.PopUpTemplate = PopUpTemplate(); });
  SlowPopUp* popUp = Page("Start")->InstantiatePopUp<SlowPopUp>(app->PopUpTemplate);
  ASSERT_NE(popUp, nullptr);
  // The object is destroyed directly, without Close, so the page is not told through the usual
  // way. Back must still not count it, even before another frame has run.
  scene->Destroy(popUp->Owner());
  EXPECT_FALSE(Nav().CanGoBack());
  engine::LogCapture log;
  Nav().GoBack();
  EXPECT_TRUE(log.Contains("quit"));
}

// ---- Escape

TEST_F(NavigationTest, EscapeGoesBackThenQuitsAtTheBottom) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  trace.Clear();
  engine::LogCapture log;
  PressBack();
  EXPECT_TRUE(Nav().IsNavigationRunning());
  // Held down, it does not repeat: one back step only.
  Run(0.5);
  EXPECT_EQ(trace.Names(), (Names{"A.From", "Start.To", "A.FromCompleted", "Start.ToCompleted"}));
  EXPECT_FALSE(log.Contains("quit"));
  // This second press comes after the slide is over, with Start alone in the stack, so there is
  // nothing left to go back to and it quits.
  PressBack();
  EXPECT_TRUE(log.Contains("quit"));
  EXPECT_TRUE(scene->QuitRequested());
}

TEST_F(NavigationTest, EscapeDoesNothingWhileBackNavigationByEscapeIsOff) {
  StartOnStartPage([](Application& a) { a.BackNavigationByEscape = false; });
  Nav().NavitageTo(Page("A"));
  // The wait goes past A's page-loaded event, so anything found in the trace afterwards would come
  // from the key.
  Run(1.5);
  trace.Clear();
  PressBack();
  Run(0.5);
  EXPECT_TRUE(trace.Names().empty());
  EXPECT_EQ(Nav().ActivPage(), Page("A"));
}

TEST_F(NavigationTest, EscapeAtTheBottomWithPromotionsHandsOverAndGivesTheBackKeyBack) {
  StartOnStartPage([](Application& a) { a.ShowPromotion = true; });
  engine::LogCapture log;
  PressBack();
  // No promotion to show: the hand-over is a plain back step, which quits; once the promotion
  // is over the back key works again rather than staying dead.
  EXPECT_TRUE(log.Contains("quit"));
  // This is the setting that makes Escape dead in the test above, so it has to be true again after
  // the hand-over.
  EXPECT_TRUE(app->BackNavigationByEscape);
}

struct EscapeCase {
  const char* name;
  EntryPointBase::GoBackType goBackType;
  bool withButton;
  bool buttonActive;
  // When true, the button leaves the choice to the default transition and its own LoadTypy is
  // ignored.
  bool buttonLoadTypyDefault;
  // True when the back step should go through the loading page, false when it should slide.
  bool expectLoadingPage;
};

class EscapeTypeTest : public AppTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTypeTest, EscapeChoosesTheBackTransitionByGoBackLoadType) {
  const EscapeCase& c = GetParam();
  StartOnStartPage([&](Application& a) {
    a.GoBackLoadType = c.goBackType;
    a.LoadingSplashScreenTemplate = LoadingTemplate();
  });
  if (c.withButton) {
    // A disabled button first: the Escape key takes the first one that is active.
    engine::SceneObject* off = scene->CreateObject("off button", Page("A")->Owner());
    auto* disabled = off->AddComponent<UIButtonGoBack>();
    // The disabled button asks for the loading page too. If it were wrongly taken, the case with
    // the inactive button would show the loading page instead of sliding.
    disabled->LoadTypyDefault = false;
    disabled->LoadTypy = LoadPage::LoadingPage;
    disabled->SetEnabled(false);
    engine::SceneObject* holder = scene->CreateObject("back button", Page("A")->Owner());
    auto* button = holder->AddComponent<UIButtonGoBack>();
    button->LoadTypyDefault = c.buttonLoadTypyDefault;
    button->LoadTypy = LoadPage::LoadingPage;
    // This switches off the object and not the component, so together the two buttons cover both
    // ways of being inactive.
    holder->SetActive(c.buttonActive);
  }
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  PressBack();
  ASSERT_TRUE(Nav().IsNavigationRunning());
  // The loading page is switched on in the same step that starts its transition, so its state
  // right after the key tells which one was chosen.
  EXPECT_EQ(EntryPointBase::Loading->ActiveSelf(), c.expectLoadingPage);
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }));
  EXPECT_EQ(Nav().ActivPage(), Page("Start"));
}

using GB = EntryPointBase::GoBackType;
// The loading page is expected in one case: the type that asks the page's buttons, with an active
// button that uses its own type. If the button is missing, inactive or set to the default, the
// back step falls back to the slide, and the other two types do not look at the button's choice.
INSTANTIATE_TEST_SUITE_P(
    Types, EscapeTypeTest,
    ::testing::Values(EscapeCase{"Default", GB::DefaultType, true, true, false, false},
                      EscapeCase{"NavigateTo", GB::NavigateToType, true, true, false, false},
                      EscapeCase{"ButtonOwnType", GB::ChildrenButtonBackType, true, true, false, true},
                      EscapeCase{"ButtonDefaultType", GB::ChildrenButtonBackType, true, true, true, false},
                      EscapeCase{"InactiveButton", GB::ChildrenButtonBackType, true, false, false, false},
                      EscapeCase{"NoButton", GB::ChildrenButtonBackType, false, false, false, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
