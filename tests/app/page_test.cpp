// A page's own timing (the page-loaded wait), the loading page's first-render detection, and the
// faults mended in start-up and navigation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/log.h"
#include "engine/ui/widget_panel.h"
#include "resources/resources_loader_settings_base.h"
#include "ui_kit/object_template.h"

using apptest::AppTest;
using apptest::Dt;
using apptest::TracePage;
using LoadPage = EntryPointBase::LoadPage;
using Names = std::vector<std::string>;

namespace {

// ---- WaitTimeLoadScreen

struct WaitCase {
  const char* name;
  // A negative value counts as 1 second, so -3 with a load of 0.25 s leaves a wait of 0.75 s.
  float waitTimeLoadScreen;
  double loadSeconds;
  double expectedWait;  // game seconds from arrival to the frame of the event
};

class WaitTimeTest : public AppTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait is measured in game time from the call of OnNavigatedTo to the trace entry P.Loaded,
// and the event must fall in the one frame in which the remaining wait runs out.
TEST_P(WaitTimeTest, PageLoadedComesAfterTheWaitLessTheLoadAtTheEndOfThatFrame) {
  const WaitCase& c = GetParam();
  engine::SceneObject* object = scene->CreateObject("page");
  auto* page = object->AddComponent<TracePage>();
  page->Name = "P";
  page->Log = &trace;
  page->WaitTimeLoadScreen = c.waitTimeLoadScreen;
  page->LoadSeconds = c.loadSeconds;
  bool inEndOfFrame = false;
  // The phase can only be asked for while the event is being raised, so the handler keeps the
  // answer for the check after the run.
  page->OnPageLoaded += [&](engine::Component*) { inEndOfFrame = scene->Routines().InEndOfFramePhase(); };
  Frame();
  const double arrival = Now();
  page->OnNavigatedTo(PageArgs());
  // The negative value is replaced in the field itself, not just left out of the sum, so a later
  // arrival would start from 1 as well.
  if (c.waitTimeLoadScreen < 0) { EXPECT_EQ(page->WaitTimeLoadScreen, 1.0f); }
  // Arrival alone does not make the page active; IsActiv turns true only by the time the loaded
  // event has come.
  EXPECT_FALSE(page->IsActiv);
  // This has to be an ASSERT, since the next line reads the time of an event that must exist.
  ASSERT_TRUE(RunUntil([&] { return trace.Count("P.Loaded") > 0; }, 400));
  const double waited = trace.TimeOf("P.Loaded") - arrival;
  // The first frame whose game time reaches the wait.
  EXPECT_GE(waited, c.expectedWait - 1e-9);
  // With a wait of 1.0 and a load of 0.4 the event must come at 0.6 s or later, but less than one
  // frame after that.
  EXPECT_LT(waited, c.expectedWait + Dt);
  EXPECT_TRUE(inEndOfFrame);
  EXPECT_TRUE(page->IsActiv);
  // Two seconds outlast the longest wait in the table, so an event raised twice would be counted
  // here.
  Run(2.0);
  EXPECT_EQ(trace.Count("P.Loaded"), 1u);
  page->OnNavigatedFrom();
  EXPECT_FALSE(page->IsActiv);
}

// The expected wait is the setting less the load, but never under one frame: 1.0 - 0.4 gives 0.6,
// while 1.0 - 1.5 would be negative and gives Dt.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTimeTest,
    ::testing::Values(WaitCase{"DefaultWaitNoLoad", 1.0f, 0.0, 1.0},
                      WaitCase{"LoadIsSubtracted", 1.0f, 0.4, 0.6},
                      // A load longer than the wait leaves no wait: the event ends the next frame.
                      WaitCase{"LoadLongerThanWait", 1.0f, 1.5, Dt},
                      WaitCase{"LoadEqualToWait", 0.5f, 0.5, Dt}, WaitCase{"ZeroWait", 0.0f, 0.0, Dt},
                      WaitCase{"NegativeWaitCountsAsOne", -3.0f, 0.25, 0.75}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The second arrival comes at 0.5 s, halfway through the first wait. If the first wait lived on,
// the event would come 0.5 s after the second arrival instead of 1.0 s.
TEST_F(AppTest, AnArrivalBeforeTheLastWaitEndedReplacesIt) {
  engine::SceneObject* object = scene->CreateObject("page");
  auto* page = object->AddComponent<TracePage>();
  page->Name = "P";
  page->Log = &trace;
  Frame();
  page->OnNavigatedTo(PageArgs());
  Run(0.5);
  const double second = Now();
  page->OnNavigatedTo(PageArgs());
  ASSERT_TRUE(RunUntil([&] { return trace.Count("P.Loaded") > 0; }));
  EXPECT_NEAR(trace.TimeOf("P.Loaded") - second, 1.0, Dt);
  // Another second leaves room for a leftover event of the replaced wait, which would bring the
  // count to 2.
  Run(1.0);
  EXPECT_EQ(trace.Count("P.Loaded"), 1u);
}

// ---- resources at the four events

class CountingSettings : public ResourcesLoaderSettingsBase {
 public:
  // The counters go up whoever makes the call, so the test clears them before it adds the page.
  int loads = 0, unloads = 0;
  void LoadAssets() override { ++loads; }
  void UnloadAssets() override { ++unloads; }
};

struct ResourceCase {
  const char* name;
  bool loadOnEnable, unloadOnDisable, unloadOnNavigateFromCompleted;
  int loadsAtTo;
  int unloadsAtFrom;
  // Counts only the unloads added by this last event; the test adds unloadsAtFrom to it before
  // comparing.
  int unloadsAtFromCompleted;
};

class ResourceTest : public AppTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(ResourceTest, ThePageLoadsAndUnloadsOnlyWhatItsSettingsLeaveToIt) {
  const ResourceCase& c = GetParam();
  engine::SceneObject* object = scene->CreateObject("page");
  auto* settings = object->AddComponent<CountingSettings>();
  settings->LoadOnEnable = c.loadOnEnable;
  settings->UnloadOnDisable = c.unloadOnDisable;
  settings->UnloadOnNavigateFromCompleted = c.unloadOnNavigateFromCompleted;
  settings->loads = settings->unloads = 0;  // count only what the page asks from here on
  auto* page = object->AddComponent<TracePage>();
  // The page has to find the settings on its own object; if it held none or others, the counts
  // below would say nothing about it.
  ASSERT_EQ(page->ResourcesLoaderSettings(), settings);
  page->OnNavigatedTo(PageArgs());
  EXPECT_EQ(settings->loads, c.loadsAtTo);
  page->OnNavigatedFrom();
  EXPECT_EQ(settings->unloads, c.unloadsAtFrom);
  page->OnNavigatedFromCompleted();
  EXPECT_EQ(settings->unloads, c.unloadsAtFrom + c.unloadsAtFromCompleted);
}

// The page loads only when LoadOnEnable is off, and unloads only when UnloadOnDisable is off.
// UnloadOnNavigateFromCompleted then merely moves that unload to the later event, so in the last
// row, where the settings unload for themselves, it changes nothing.
INSTANTIATE_TEST_SUITE_P(Flags, ResourceTest,
                         ::testing::Values(ResourceCase{"SettingsDoItAll", true, true, false, 0, 0, 0},
                                           ResourceCase{"PageLoads", false, true, false, 1, 0, 0},
                                           ResourceCase{"PageUnloadsAtFrom", true, false, false, 0, 1, 0},
                                           ResourceCase{"PageUnloadsAtFromCompleted", true, false, true, 0, 0, 1},
                                           ResourceCase{"LateFlagButSettingsUnload", true, true, true, 0, 0, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- loading page detection

TEST_F(AppTest, FirstRenderRunsTheCallbackOnceInTheUpdateAfterTheDraw) {
  engine::SceneObject* object = scene->CreateObject("loading");
  object->SetActive(false);
  auto* loading = object->AddComponent<LoadingPageSplashScreen>();
  int calls = 0;
  object->SetActive(true);
  loading->SetOnRenderFirstly([&] { ++calls; });
  Frame();  // first update (render count 0), then drawn
  EXPECT_EQ(calls, 0);
  // The draw at the end of the frame before is noticed only by this update, which is why the
  // callback comes one frame late.
  Frame();
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(loading->OnRenderFirstly());  // stays assigned
  // Enabled again: armed again.
  object->SetActive(false);
  Frame();
  object->SetActive(true);
  // Two frames are enough for the draw and the update that notices it; the third would show a
  // second call, making the total 3 instead of 2.
  Frames(3);
  EXPECT_EQ(calls, 2);
}

TEST_F(AppTest, NotDrawnMeansNoCallback) {
  engine::SceneObject* object = scene->CreateObject("loading");
  auto* loading = object->AddComponent<LoadingPageSplashScreen>();
  int calls = 0;
  loading->SetOnRenderFirstly([&] { ++calls; });
  scene->RemoveExternalSystem(renderer);  // the renderer stand-in is owned; detach it from the frame
  Frames(5);
  EXPECT_EQ(calls, 0);
  // Reporting a draw by hand shows that the callback hangs on this notice alone and not on the
  // number of updates gone by.
  loading->OnRenderedObject();
  Frame();
  EXPECT_EQ(calls, 1);
}

// ---- mended faults

TEST_F(AppTest, ALoadingPageStoredActiveIsHiddenAndItsFirstNavigationCompletes) {
  StartOnStartPage([](Application& a) {
    a.LoadingSplashScreenTemplate = FunctionTemplate::Make([](engine::SceneObject* parent) {
      engine::SceneObject* object = parent->GetScene()->CreateObject("loading template", parent);
      object->AddComponent<LoadingPageSplashScreen>();  // left active by mistake
      return object;
    });
  });
  // The template is left active, yet the loading page must be inactive once start-up is over,
  // before any navigation asks for it.
  EXPECT_FALSE(EntryPointBase::Loading->ActiveSelf());
  Nav().NavitageTo(Page("A"), LoadPage::LoadingPage);
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }, 300));
  EXPECT_EQ(Nav().ActivPage(), Page("A"));
}

TEST_F(AppTest, SettingACallbackArmsALoadingPageThatAlreadyFired) {
  engine::SceneObject* object = scene->CreateObject("loading");
  auto* loading = object->AddComponent<LoadingPageSplashScreen>();
  Frames(3);  // active from the start: it fired with nothing waiting
  EXPECT_FALSE(loading->IsArmed());
  int calls = 0;
  // The object stays active throughout, so it is the assignment that arms the page here, not a new
  // enabling.
  loading->SetOnRenderFirstly([&] { ++calls; });
  EXPECT_TRUE(loading->IsArmed());
  Frames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(AppTest, ALoadingPageRequestWithoutALoadingPageLogsAndSlides) {
  StartOnStartPage();
  engine::LogCapture log;
  Nav().NavitageTo(Page("A"), LoadPage::LoadingPage);
  EXPECT_TRUE(log.Contains("without a loading page"));
  // No frame has run since the call, so both events are raised inside NavitageTo itself; the two
  // Completed events need the slide to end.
  EXPECT_EQ(trace.Names(), (Names{"Start.From", "A.To"}));
  ASSERT_TRUE(RunUntil([&] { return !Nav().IsNavigationRunning(); }, 40));
  EXPECT_EQ(trace.Names(), (Names{"Start.From", "A.To", "Start.FromCompleted", "A.ToCompleted"}));
}

TEST_F(AppTest, ABackStepStartedWhileTheLastOneEndsActsOnItsOwnPages) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  Nav().NavitageTo(Page("B"));
  Run(0.5);
  // Leaving B goes straight on back to the start page.
  Page("B")->OnFromCompletedHook = [&] {
    Page("B")->OnFromCompletedHook = nullptr;
    Nav().GoBack();
  };
  // The two forward steps have filled the trace, and the list below is to hold only the events of
  // the way back.
  trace.Clear();
  Nav().GoBack();
  ASSERT_TRUE(RunUntil([&] { return trace.Count("Start.ToCompleted") > 0; }, 100));
  // The hook runs inside B.FromCompleted, so the second step's A.From and Start.To come before the
  // first step's A.ToCompleted. Both steps overlap here, and the end of the first must not be
  // taken for the end of the second.
  Names expected{"B.From", "A.To", "B.FromCompleted", "A.From", "Start.To", "A.ToCompleted",
                 "A.FromCompleted", "Start.ToCompleted"};
  EXPECT_EQ(trace.Names(), expected);
  EXPECT_EQ(StackNames(), (Names{"Start"}));
  EXPECT_TRUE(Active("Start"));
  EXPECT_FALSE(Active("A"));
  EXPECT_FALSE(Active("B"));
  // A slide moves the pages, so the start page must also have come to rest at the origin and not
  // just be active.
  EXPECT_EQ(Page("Start")->Owner()->LocalPosition(), glm::vec3(0.0f));
}

// The step to B begins within A's own arrival event, while the step from the start page is still
// finishing. What is left of that first step must not hide B or disturb the stack.
TEST_F(AppTest, AForwardStepStartedOnArrivalKeepsTheNewPageOnScreen) {
  StartOnStartPage();
  // A moves on to B as soon as it is in place.
  Page("A")->OnToCompletedHook = [&] {
    Page("A")->OnToCompletedHook = nullptr;
    Nav().NavitageTo(Page("B"));
  };
  Nav().NavitageTo(Page("A"));
  ASSERT_TRUE(RunUntil([&] { return trace.Count("B.ToCompleted") > 0; }, 100));
  EXPECT_EQ(StackNames(), (Names{"Start", "A", "B"}));
  EXPECT_FALSE(Active("Start"));
  EXPECT_FALSE(Active("A"));
  EXPECT_TRUE(Active("B"));
  EXPECT_EQ(Page("B")->Owner()->LocalPosition(), glm::vec3(0.0f));
}

// A is the page being left in the first step and the page arrived at in the second. Clearing away
// the left page must therefore not hide A or take it off the stack again.
TEST_F(AppTest, ReturningToThePageJustLeftKeepsItOnScreenAndInTheStack) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"));
  Run(0.5);
  // Back from A, and the start page sends the child straight back to A on arrival.
  Page("Start")->OnToCompletedHook = [&] {
    Page("Start")->OnToCompletedHook = nullptr;
    Nav().NavitageTo(Page("A"));
  };
  trace.Clear();
  Nav().GoBack();
  ASSERT_TRUE(RunUntil([&] { return trace.Count("A.ToCompleted") > 0; }, 100));
  EXPECT_EQ(StackNames(), (Names{"Start", "A"}));
  EXPECT_TRUE(Active("A"));
  EXPECT_FALSE(Active("Start"));
}

struct BadIndexCase {
  const char* name;
  int index;
  // With no pages at all even index 0 is out of range, which the third case checks.
  bool emptyStack;
};

class BadIndexTest : public AppTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(BadIndexTest, IndexesOutsideTheStackAreLoggedAndIgnored) {
  StartOnStartPage();
  if (GetParam().emptyStack) NavigationControllerBase::Pages.clear();
  // The index is written straight into the shared state, past the navigation methods. The stack
  // holds just the start page here, so 0 would be the only valid index.
  NavigationControllerBase::CurrentPageIndex = GetParam().index;
  engine::LogCapture log;
  EXPECT_EQ(Nav().ActivPage(), nullptr);
  Nav().NavitageTo(Page("A"));
  Nav().GoBack();
  Nav().RunStartPage();
  // The frames give a navigation started by mistake time to show itself in the trace or as still
  // running.
  Frames(30);
  EXPECT_TRUE(log.Contains("outside"));
  // Going back with a bad index must be ignored, not end in a quit.
  EXPECT_FALSE(log.Contains("quit"));
  EXPECT_FALSE(Nav().IsNavigationRunning());
  EXPECT_TRUE(trace.Names().empty());
  if (GetParam().emptyStack) {
    // An emptied stack has a message of its own here, apart from the one about an index outside
    // the stack.
    Nav().GoToStartPage();
    EXPECT_TRUE(log.Contains("empty"));
  }
}

INSTANTIATE_TEST_SUITE_P(Indexes, BadIndexTest,
                         ::testing::Values(BadIndexCase{"AboveTheTop", 5, false}, BadIndexCase{"Negative", -1, false},
                                           BadIndexCase{"EmptiedStack", 0, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AppTest, NavigatingToThePageOnScreenIsRefused) {
  StartOnStartPage();
  engine::LogCapture log;
  Nav().NavitageTo(Page("Start"));
  EXPECT_TRUE(log.Contains("already on that page"));
  // Had the request been taken, the stack would hold the start page twice.
  EXPECT_EQ(StackNames(), (Names{"Start"}));
  EXPECT_FALSE(Nav().IsNavigationRunning());
}

TEST_F(AppTest, PageClipsItsPanelToTheScreen) {
  engine::SceneObject* object = scene->CreateObject("page");
  auto* panel = object->AddComponent<engine::WidgetPanel>();
  object->AddComponent<TracePage>();
  // No frame is run before these checks, so the clipping must be set while the page component is
  // being added, on a panel that is already on the object.
  EXPECT_EQ(panel->Clipping(), engine::PanelClipping::Alpha);
  EXPECT_EQ(panel->ClipCenter(), glm::vec2(0.0f));
  EXPECT_EQ(panel->ClipSize(), glm::vec2(engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight));
}

}  // namespace
