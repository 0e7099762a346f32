// Start-up of the entry point: the order of its steps, the registry, the splash screen and the
// moment the app counts as started.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/news_notify.h"
#include "app/splash_screen_page.h"
#include "app_fixture.h"
#include "engine/log.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/widget_panel.h"
#include "resources/resources_loader_base.h"
#include "ui_kit/object_template.h"

using apptest::AppTest;
using apptest::Dt;
using Names = std::vector<std::string>;

namespace {

// Records the start-up steps that are not page events.
class RecordingLoader : public ResourcesLoaderBase {
 public:
  // Keeps a reference to the trace, not a copy, so the trace must outlive the loader.
  explicit RecordingLoader(apptest::Trace& trace) : _trace(trace) {}
  Asset Load(const std::string&, AssetKind) override { return {}; }
  void Unload(const Asset&) override {}
  std::vector<engine::Sprite> ExtractSprites(const std::string&, const engine::TexturePtr&) override { return {}; }
  // A null controller is recorded under a name of its own, so clearing the controller can't pass
  // for handing one over when the recorded names are compared.
  void SetNavigationController(NavigationControllerBase* controller) override {
    _trace.Add(controller ? "loader.SetNavigationController" : "loader.SetNavigationController(null)", 0);
  }

 private:
  apptest::Trace& _trace;
};

// The trace may be null, for tests that don't look at the order of steps. The lambda copies the
// pointer, so the trace must still exist whenever the template is instantiated.
ObjectTemplateRef SplashTemplate(apptest::Trace* trace) {
  return FunctionTemplate::Make([trace](engine::SceneObject* parent) {
    if (trace) trace->Add("splash", 0);
    engine::SceneObject* object = parent->GetScene()->CreateObject("splash", parent);
    // An offset on purpose: the fade test expects the splash at the origin, which it could not
    // prove if the template had put it there already.
    object->SetLocalPosition(glm::vec3(3.0f, 4.0f, 0.0f));
    object->AddComponent<engine::WidgetPanel>();
    object->AddComponent<SplashScreenPage>();
    return object;
  });
}

// Builds an inactive object named "loading template". The order test later finds it as "Loading
// Page", so the name it checks must come from the start-up and not from here.
ObjectTemplateRef StartUpLoadingTemplate(apptest::Trace* trace) {
  return FunctionTemplate::Make([trace](engine::SceneObject* parent) {
    if (trace) trace->Add("loading", 0);
    engine::SceneObject* object = parent->GetScene()->CreateObject("loading template", parent);
    object->SetActive(false);
    object->AddComponent<LoadingPageSplashScreen>();
    return object;
  });
}

class StartUpTest : public AppTest {};

// The factories and templates write to one trace as they are called, so the recorded order is the
// order of the steps. The list is compared in full three times: after Build, after the first frame
// and once the app has started. A step that is missing, extra or out of place fails the
// comparison.
TEST_F(StartUpTest, StepsRunInTheirOrder) {
  engine::LogCapture log;
  bool pagesHiddenAtMediaPlayer = false;
  int launchCountAtMediaPlayer = -1;
  EntryPointBase::ResourcesLoaderFactory = [&](EntryPointBase::ResourcesLoadType type) {
    trace.Add("loader", 0);
    EXPECT_EQ(type, EntryPointBase::ResourcesLoadType::Bytes);
    // The registry and the options come before the framework step.
    EXPECT_TRUE(EntryPointBase::Current);
    EXPECT_TRUE(EntryPointBase::Options);
    // Still 0 here, but 1 by the time the media player is made: the launch is counted between
    // these two steps.
    EXPECT_EQ(EntryPointBase::Options->LaunchCount(), 0);
    return std::make_shared<RecordingLoader>(trace);
  };
  Application::MediaPlayerFactory = [&](engine::SceneObject* host, const std::string& voices,
                                        const std::string& effects) -> std::shared_ptr<MediaPlayer> {
    trace.Add("media player", 0);
    EXPECT_EQ(host, app->Owner());
    EXPECT_EQ(voices, "Sounds/");
    EXPECT_EQ(effects, "Sounds/SoundEffects/");
    // Sampled inside the factory, because the start page is active again after the first frame and
    // a later look would miss that it was hidden.
    pagesHiddenAtMediaPlayer = !Active("Start") && !Active("A") && !Active("B") && !Active("C");
    launchCountAtMediaPlayer = Application::AppOptions->LaunchCount();
    // No player is returned, and the rest of the start-up is still expected to run.
    return nullptr;
  };
  Build([&](Application& a) {
    a.LoadType = EntryPointBase::ResourcesLoadType::Bytes;
    a.ShowSplashScreen = true;
    a.SplashScreenTemplate = SplashTemplate(&trace);
    a.LoadingSplashScreenTemplate = StartUpLoadingTemplate(&trace);
    a.AppStarted = [&] { trace.Add("AppStarted", Now()); };
  });
  EXPECT_TRUE(log.Contains("Application"));
  EXPECT_EQ(trace.Names(), (Names{"loader", "splash", "media player"}));
  EXPECT_TRUE(pagesHiddenAtMediaPlayer);
  EXPECT_EQ(launchCountAtMediaPlayer, 1);
  EXPECT_EQ(scene->TargetFrameRate(), 60);
  // Compares addresses, not values: the entry point, the application and the notifiers must share
  // one options object.
  EXPECT_EQ(EntryPointBase::Options.get(), Application::AppOptions.get());
  EXPECT_EQ(NotifyBase::Options.get(), Application::AppOptions.get());
  EXPECT_EQ(EntryPointBase::Current.Get(), app);
  ASSERT_TRUE(app->PromoNotifyManager && app->InitAppNotifyManager);
  ASSERT_EQ(app->PromoNotifyManager->Entries().size(), 1u);
  EXPECT_EQ(app->PromoNotifyManager->Entries()[0].priority, 20);
  EXPECT_TRUE(app->InitAppNotifyManager->Entries().empty());
  EXPECT_TRUE(app->PromoNotifyManager->IsInitialized());
  EXPECT_EQ(app->AllPages().size(), 4u);
  // Build alone makes no controller; the first frame does.
  EXPECT_FALSE(EntryPointBase::NavigationController);

  // Before the first frame: loading page, controller on the start page, loader handed over.
  Frame();
  EXPECT_EQ(trace.Names(), (Names{"loader", "splash", "media player", "loading", "Start.To",
                                  "loader.SetNavigationController"}));
  ASSERT_TRUE(EntryPointBase::NavigationController);
  EXPECT_TRUE(Active("Start"));
  EXPECT_FALSE(Active("A"));
  EXPECT_EQ(NavigationControllerBase::Pages.size(), 1u);
  ASSERT_TRUE(EntryPointBase::Loading);
  EXPECT_EQ(EntryPointBase::Loading->Name(), "Loading Page");
  EXPECT_EQ(EntryPointBase::Loading->Parent(), app->Owner());
  EXPECT_FALSE(EntryPointBase::Loading->ActiveSelf());

  // The splash starts fading at 3.5 s: the app counts as started then, not at the page-loaded
  // event (1 s).
  ASSERT_TRUE(RunUntil([&] { return trace.Count("AppStarted") > 0; }, 400));
  Names expected{"loader", "splash", "media player", "loading", "Start.To", "loader.SetNavigationController",
                 "Start.Loaded", "Start.ToCompleted", "AppStarted"};
  EXPECT_EQ(trace.Names(), expected);
  EXPECT_NEAR(trace.TimeOf("Start.ToCompleted"), 3.5, 0.05);
  // Exact equality is meant: both entries must carry the time of the same frame.
  EXPECT_EQ(trace.TimeOf("AppStarted"), trace.TimeOf("Start.ToCompleted"));
}

// The count has to survive Relaunch through the stored data. The second check comes straight after
// Build, so the count is raised there and doesn't wait for a frame.
TEST_F(StartUpTest, EveryLaunchIsCounted) {
  Build();
  Frame();
  EXPECT_EQ(Application::AppOptions->LaunchCount(), 1);
  Relaunch();
  Build();
  EXPECT_EQ(Application::AppOptions->LaunchCount(), 2);
}

// The largest value is stored before Build so that the start-up reads it. Adding one to it would
// overflow a signed int, which is undefined behaviour.
TEST_F(StartUpTest, ALaunchCountAtItsLargestStaysThere) {
  OptionsProvider(*Application::PreferencesStore).SetLaunchCount(std::numeric_limits<int>::max());
  Build();
  Frame();
  EXPECT_EQ(Application::AppOptions->LaunchCount(), std::numeric_limits<int>::max());
}

struct QualityCase {
  int width;
  int expectedQuality;
};

// AppTest already brings the gtest fixture base, so the parameter comes from WithParamInterface;
// TestWithParam would add that base a second time.
class QualityTest : public AppTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, SmallScreensLowerTheQualityByOneStep) {
  engine::Screen::SetSize(GetParam().width, 600);
  // The width and the starting level must be set before Build, which is where the level is
  // lowered.
  scene->SetQualityLevel(2);
  Build();
  EXPECT_EQ(scene->QualityLevel(), GetParam().expectedQuality);
}

// 800 and 801 pin the limit: a width of 800 still drops from 2 to 1, while 801 keeps 2.
INSTANTIATE_TEST_SUITE_P(Widths, QualityTest,
                         ::testing::Values(QualityCase{640, 1}, QualityCase{800, 1}, QualityCase{801, 2},
                                           QualityCase{1280, 2}));

TEST_F(StartUpTest, SplashFadesAt3Point5SecondsOver0Point3SecondsThenGoes) {
  std::vector<float> alphas;
  double startHide = -1, finishHide = -1;
  Build([&](Application& a) {
    a.ShowSplashScreen = true;
    a.SplashScreenTemplate = SplashTemplate(nullptr);
  });
  SplashScreenPageBase* splash = app->SplashScreen.Get();
  ASSERT_NE(splash, nullptr);
  engine::SceneObject* splashObject = splash->Owner();
  // Placed at the entry point's origin.
  EXPECT_EQ(splashObject->Parent(), app->Owner());
  EXPECT_EQ(splashObject->LocalPosition(), glm::vec3(0.0f));
  auto* panel = splashObject->GetComponent<engine::WidgetPanel>();
  // The splash object is destroyed after its fade, and the handle then tests false. The raw
  // splash, object and panel pointers must not be used after that wait.
  engine::Handle<engine::SceneObject> handle(splashObject);
  splash->StartHideEvent += [&] { startHide = Now(); };
  splash->FinishHideEvent += [&] { finishHide = Now(); };
  // The cast throws unless the event carries exactly a float.
  splash->AnimationTick += [&](const std::any& v) { alphas.push_back(std::any_cast<float>(v)); };

  // Stops just short of 3.5 s, when the hide must not have begun and the panel must still be
  // opaque.
  Run(3.4);
  EXPECT_LT(startHide, 0.0);
  EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 100));
  // The timer counts in fixed steps of 0.02 s and ticks strictly below zero.
  EXPECT_GE(startHide, 3.5);
  EXPECT_LE(startHide, 3.5 + 0.02 + Dt);
  EXPECT_GE(finishHide - startHide, 0.3);
  // The fade advances by whole frames, so it may overrun 0.3 s by a few of them, but it may not
  // end early.
  EXPECT_LE(finishHide - startHide, 0.3 + 3 * Dt);
  ASSERT_FALSE(alphas.empty());
  // The first tick comes one frame into the fade. With a frame of 1/60 s, that would be 1 - 0.0167
  // / 0.3, about 0.944.
  EXPECT_NEAR(alphas.front(), 1.0f - Dt / 0.3f, 1e-4f);
  // Compared exactly: the fade must land on 0 even when 0.3 s is not a whole number of frames.
  EXPECT_EQ(alphas.back(), 0.0f);
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
  EXPECT_EQ(trace.Count("Start.ToCompleted"), 1u);
}

TEST_F(StartUpTest, StartHideWithATimeSpanSetsTheTimeToShow) {
  Build([&](Application& a) {
    a.ShowSplashScreen = true;
    a.SplashScreenTemplate = FunctionTemplate::Make([](engine::SceneObject* parent) {
      engine::SceneObject* object = parent->GetScene()->CreateObject("splash", parent);
      object->AddComponent<SplashScreenPage>()->TimeToShowSeconds = 100.0f;  // replaced below
      return object;
    });
  });
  // The entry point's StartHide is already counting 100 s; a second splash shows the span form.
  engine::SceneObject* other = scene->CreateObject("other splash");
  // The base class on a bare object is enough here, since only the countdown is tested.
  auto* splash = other->AddComponent<SplashScreenPageBase>();
  double started = -1;
  splash->StartHideEvent += [&] { started = Now(); };
  splash->StartHide(TimeSpan::FromMilliseconds(500));
  EXPECT_FLOAT_EQ(splash->TimeToShowSeconds, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return started >= 0; }, 100));
  // The countdown begins before any frame has run, so the clock reading is also the time waited.
  // It may be late by one timer step and one frame.
  EXPECT_NEAR(started, 0.5, 0.02 + Dt);
}

TEST_F(StartUpTest, WithoutASplashTheAppStartsAtTheStartPagesPageLoadedAndOnlyOnce) {
  int appStarted = 0;
  // A counter and not a flag, so that a second start would show.
  Build([&](Application& a) { a.AppStarted = [&] { ++appStarted; }; });
  Frame();
  ASSERT_TRUE(RunUntil([&] { return appStarted > 0; }));
  EXPECT_NEAR(trace.TimeOf("Start.Loaded"), 1.0 + Dt, 2 * Dt);
  EXPECT_EQ(trace.Names(), (Names{"Start.To", "Start.Loaded", "Start.ToCompleted"}));
  EXPECT_TRUE(app->IsAppStarted());

  // A later arrival at the start page raises its page-loaded event again, but the app does not
  // start again.
  Nav().NavitageTo(Page("A"));
  Run(1.5);
  Nav().GoBack();
  Run(1.5);
  EXPECT_EQ(trace.Count("Start.Loaded"), 2u);
  EXPECT_EQ(appStarted, 1);
  EXPECT_EQ(trace.Count("Start.ToCompleted"), 2u);  // one from the app start, one from the slide
}

// Fetches are compared with a count taken beforehand, because the notifier is a shared instance.
// The inner scope ends the first log capture before the relaunch, so the second one holds messages
// of the second launch alone.
TEST_F(StartUpTest, NewsAreFetchedOnlyWhenANewsAddressIsSet) {
  {
    engine::LogCapture log;
    const int before = NewsNotify::Instance()->FetchCount();
    StartOnStartPage();
    EXPECT_EQ(NewsNotify::Instance()->FetchCount(), before);
    EXPECT_TRUE(log.Contains("no news address"));
  }
  Relaunch();
  engine::LogCapture log;
  const int before = NewsNotify::Instance()->FetchCount();
  StartOnStartPage([](Application& a) {
    a.NewsUrl = "https://news.example";
    a.BuildName = "build";
    a.ShortName = "app";
  });
  EXPECT_EQ(NewsNotify::Instance()->FetchCount(), before + 1);
  EXPECT_TRUE(log.Contains("https://news.example/build/app/notification.json"));
}

TEST_F(StartUpTest, ReturnFromStoreRunsOnceAtTheEndOfTheFrameOfRegainedFocus) {
  StartOnStartPage();
  int runs = 0;
  app->SetReturnFromStoreAction([&] { ++runs; });
  scene->SetApplicationFocus(false);
  Frame();
  EXPECT_EQ(runs, 0);
  scene->SetApplicationFocus(true);
  EXPECT_EQ(runs, 0);
  Frame();
  EXPECT_EQ(runs, 1);
  // Focus is reported again without having been lost, and more frames pass; the action must not
  // run a second time.
  scene->SetApplicationFocus(true);
  Frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(StartUpTest, BackgroundLoadImageNeverCallsBack) {
  StartOnStartPage();
  bool called = false;
  app->BackgroundLoadImage("https://img.example/a.png", [&] { called = true; });
  Frames(5);
  EXPECT_FALSE(called);
}

TEST_F(StartUpTest, ShowWorkshopPageGoesForwardWithTheActivity) {
  StartOnStartPage([&](Application& a) { a.RewardsWorkshopPage = Page("C"); });
  // The explicit std::string matters: a bare literal would be stored as a const char*, and the
  // any_cast to std::string below would throw.
  app->ShowWorkshopPage(std::any(std::string("rocket")));
  EXPECT_EQ(std::any_cast<std::string>(Page("C")->LastArg), "rocket");
  EXPECT_EQ(EntryPointBase::NavigateToLoadingType, EntryPointBase::LoadPage::Scrolling);
}

// ---- frame rate

TEST_F(StartUpTest, FrameRateIsShownEveryHalfSecondAndZeroDeltaFramesAreSkipped) {
  scene->AddSystem<engine::DebugGui>(*scene);
  Build([](Application& a) { a.ShowFrameRate = true; });
  // Frames that take no time (a paused clock) among 60 fps frames.
  for (int i = 0; i < 40; ++i) {
    Frame(1.0f / 60.0f);
    // The text is a mean of per-frame rates, so a zero delta taken into it would divide by zero,
    // and one counted as 0 fps would pull the 60 down to about 30.
    Frame(0.0f);
  }
  EXPECT_EQ(app->FrameRateText(), "FPS = 60.00");
  auto lines = engine::DebugGui::Current()->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "FPS = 60.00");
}

// Steps of 1/64 and 1/32 s are exact in binary, so 20/64 + 6/32 adds up to exactly 0.5 s and the
// window closes on the last frame. Had counting begun at the switch-on, just 0.1875 s would have
// passed and no text would be due. The result is the mean of the frames' rates, 1472 / 26 = 56.62,
// not 26 frames over 0.5 s, which would be 52.
TEST_F(StartUpTest, FrameRateCountsRunWhileHiddenSoSwitchingOnShowsTheCurrentWindow) {
  Build();
  Frames(20, 1.0f / 64.0f);  // 0.3125 s into the first window, shown nowhere
  EXPECT_EQ(app->FrameRateText(), "");
  app->ShowFrameRate = true;
  Frames(6, 1.0f / 32.0f);  // closes the window exactly
  // (20 × 64 + 6 × 32) / 26
  EXPECT_EQ(app->FrameRateText(), "FPS = 56.62");
}

}  // namespace
