#pragma once
// A game scene built in code: an entry point with pages below it, input for the Escape key and a
// stand-in renderer that reports the loading page as drawn. Frames are stepped on the simulated
// clock; every registry static is reset around each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/loading_page_splash_screen.h"
#include "app/navigation_controller.h"
#include "app/notify_manager.h"
#include "app/page_base.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "storage/options_provider.h"

namespace apptest {

// 1/64 s: exact in binary, so game time adds up without rounding.
constexpr float Dt = 1.0f / 64.0f;

struct TraceEntry {
  std::string what;
  double time;
};

struct Trace {
  std::vector<TraceEntry> entries;
  void Add(std::string what, double time) { entries.push_back({std::move(what), time}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.what);
    return out;
  }
  // Time of the first entry with that name; -1 when there is none.
  double TimeOf(const std::string& what) const {
    for (auto& e : entries)
      if (e.what == what) return e.time;
    return -1.0;
  }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    for (auto& e : entries) n += e.what == what ? 1 : 0;
    return n;
  }
  void Clear() { entries.clear(); }
};

// Records its navigation events ("A.To", "A.Loaded", ...) with the game time. Its resource load
// takes LoadSeconds on a wall clock that only the load advances.
class TracePage : public PageBase {
 public:
  std::string Name;
  Trace* Log = nullptr;
  double LoadSeconds = 0.0;
  PageArgs LastArg;
  std::function<void()> OnFromCompletedHook;
  std::function<void()> OnToCompletedHook;

  static double& WallClock() {
    static double clock = 0.0;
    return clock;
  }

  void OnNavigatedTo(const PageArgs& arg) override {
    PageBase::OnNavigatedTo(arg);
    LastArg = arg;
    Record("To");
  }
  void OnNavigatedToCompleted() override {
    PageBase::OnNavigatedToCompleted();
    Record("ToCompleted");
    if (OnToCompletedHook) OnToCompletedHook();
  }
  void OnNavigatedFrom() override {
    PageBase::OnNavigatedFrom();
    Record("From");
  }
  void OnNavigatedFromCompleted() override {
    PageBase::OnNavigatedFromCompleted();
    Record("FromCompleted");
    if (OnFromCompletedHook) OnFromCompletedHook();
  }

 protected:
  void OnCreate() override {
    PageBase::OnCreate();
    OnPageLoaded += [this](engine::Component* sender) {
      EXPECT_EQ(sender, this);
      Record("Loaded");
    };
  }
  void LoadTexturesAndMaterials() override {
    PageBase::LoadTexturesAndMaterials();
    WallClock() += LoadSeconds;
  }
  double RealtimeSeconds() const override { return WallClock(); }

 private:
  void Record(const std::string& what) {
    if (Log) Log->Add(Name + "." + what, GetScene()->Time().time);
  }
};

// Stands in for the renderer's per-object "rendered" notification: every active loading page has
// been drawn once the frame is rendered.
class FakeRenderer : public engine::SceneSystem {
 public:
  explicit FakeRenderer(engine::Scene& scene) : _scene(scene) {}
  void OnRendered() override {
    for (auto* page : _scene.Root()->GetComponentsInChildren<LoadingPageSplashScreen>(false)) page->OnRenderedObject();
  }

 private:
  engine::Scene& _scene;
};

// Every shared service back to a fresh process's state.
inline void ResetRegistry() { FrameworkServices::Instance().Reset(); }

// A temporary preferences file per test.
class TempPreferences {
 public:
  TempPreferences() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    _folder = std::filesystem::temp_directory_path() / ("app-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
  }
  ~TempPreferences() { std::filesystem::remove_all(_folder); }
  std::shared_ptr<engine::Preferences> Open() const {
    return std::make_shared<engine::Preferences>((_folder / engine::Preferences::FileName).string());
  }

 private:
  std::filesystem::path _folder;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest() : _savedW(engine::Screen::Width()), _savedH(engine::Screen::Height()) {
    engine::Screen::SetSize(1280, 800);
    ResetRegistry();
    Application::PreferencesStore = prefs.Open();
    TracePage::WallClock() = 0.0;
  }
  ~AppTest() override {
    ResetRegistry();
    engine::Screen::SetSize(_savedW, _savedH);
  }

  // Builds the entry point with pages Start, A, B, C below it (Start is the start page), lets
  // configure set the entry point up, then activates the tree: the entry point's creation runs.
  void Build(const std::function<void(Application&)>& configure = {}) {
    root = scene->CreateObject("App");
    root->SetActive(false);
    for (const char* name : {"Start", "A", "B", "C"}) {
      engine::SceneObject* object = scene->CreateObject(name, root);
      auto* page = object->AddComponent<TracePage>();
      page->Name = name;
      page->Log = &trace;
      pages[name] = page;
    }
    app = root->AddComponent<Application>();
    app->StartPage = pages["Start"];
    if (configure) configure(*app);
    root->SetActive(true);
  }

  void Frame(float dt = Dt) { scene->Tick(dt); }
  void Frames(int n, float dt = Dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Steps frames until game time has advanced by at least seconds.
  void Run(double seconds, float dt = Dt) {
    const double end = Now() + seconds;
    while (Now() < end - 1e-9) Frame(dt);
  }
  // Steps frames until pred holds; false when it did not within maxFrames.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  double Now() const { return scene->Time().time; }

  NavigationController& Nav() { return *static_cast<NavigationController*>(EntryPointBase::NavigationController.get()); }
  TracePage* Page(const std::string& name) { return pages.at(name); }
  bool Active(const std::string& name) { return pages.at(name)->Owner()->ActiveInHierarchy(); }
  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    for (auto& link : NavigationControllerBase::Pages) {
      auto* page = dynamic_cast<TracePage*>(link.Get());
      out.push_back(page ? page->Name : "?");
    }
    return out;
  }

  // Builds, runs the first frame (controller made) and lets the start page load.
  void StartOnStartPage(const std::function<void(Application&)>& configure = {}) {
    Build(configure);
    Frame();
    ASSERT_TRUE(EntryPointBase::NavigationController);
    ASSERT_TRUE(RunUntil([&] { return trace.Count("Start.Loaded") > 0; }));
    Frame();
    trace.Clear();
  }

  // A new scene over the same stored preferences, as the next launch of the app.
  void Relaunch() {
    ResetRegistry();
    pages.clear();
    root = nullptr;
    app = nullptr;
    trace.Clear();
    scene = std::make_unique<engine::Scene>();
    input = scene->AddSystem<engine::Input>(*scene);
    renderer = scene->AddSystem<FakeRenderer>(*scene);
    Application::PreferencesStore = prefs.Open();
  }

  void PressBack() {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_ESCAPE;
    input->HandleEvent(down);
    Frame();
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    input->HandleEvent(up);
  }

  TempPreferences prefs;
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  engine::Input* input = scene->AddSystem<engine::Input>(*scene);
  FakeRenderer* renderer = scene->AddSystem<FakeRenderer>(*scene);
  engine::SceneObject* root = nullptr;
  Application* app = nullptr;
  std::map<std::string, TracePage*> pages;
  Trace trace;

 private:
  int _savedW, _savedH;
};

}  // namespace apptest
