// The game played by the scripts in tests/road/, as a child would play it, on the real game scene
// and content. The scripts are the same ones the executable plays (`readgame --script`), so a
// road that works here can be watched in a window or photographed page by page.
//
// A script says what it expects in comment lines of its own:
//   # pages: Main Menu Page, Garage Page, ...   the pages it must reach, in this order (others may
//                                               come between)
//   # ends-on: Game Menu Page                   the page on screen when the script has played
//   # option: RewardsWasResettedValue=True      a stored value after the run (repeatable)
//   # size: 1280x720                            the screen (default 384x216: the scripts aim at
//                                               objects, so any size of the shape will do)
//   # install: fresh                            start from an empty install, not from the data
//                                               the scripts before stored
//   # debug: yes                                start the game with the developer's option
//                                               (--debug), so that its gestures work
//   # kiosk: yes                                start the game in kiosk mode (--kiosk)
// Scripts run in the order of their names, each a fresh start of the game on the data the ones
// before it stored, so a later script goes on from where an earlier one left the child; a script
// on a fresh install begins a group of its own, run as a test of its own. No script
// may log an error: a step aimed at an object that is not there, or a wait that gave up, is one.
// On every frame each page's listed pictures are checked: a page on screen shows them all, and a
// page that has been left holds none, in the cache or in its widgets.
#include "road_scripts.h"

#include <map>
#include <set>
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_texture.h"
#include "resources/resources_loader_settings_base.h"

namespace fs = std::filesystem;
using namespace roadtest;

namespace {

// The pictures each page lists in its resource settings, checked frame by frame. A picture listed by
// a page on screen may stay cached for that page, so only pictures no active page lists count.
class PagePictures {
 public:
  void Check(engine::Scene& scene) {
    auto* render = engine::RenderSystem::Of(&scene);
    if (!render) return;
    std::vector<std::pair<engine::SceneObject*, ResourcesLoaderSettingsBase*>> pages;
    std::set<std::string> shown;
    scene.Root()->Visit([&](engine::SceneObject& o) {
      if (auto* settings = o.GetComponent<ResourcesLoaderSettingsBase>()) {
        pages.emplace_back(&o, settings);
        if (o.ActiveInHierarchy())
          for (const AssetToLoad& entry : settings->ImagesToLoad) shown.insert(entry.PathWithoutExtension());
      }
      return true;
    });
    for (auto [page, settings] : pages) {
      const bool onScreen = page->ActiveInHierarchy();
      if (onScreen) _arrived.insert(page->Name());
      for (const AssetToLoad& entry : settings->ImagesToLoad) {
        const std::string path = entry.PathWithoutExtension();
        for (const ObjectToAttach& target : entry.ObjectsToLoading) {
          auto* widget = dynamic_cast<engine::UiTexture*>(target.Component.Get());
          if (!widget) {
            Fault(page->Name() + ": a target of " + path + " is not a texture widget");
          } else if (onScreen && (!widget->GetTexture() || widget->GetTexture()->Name() != path)) {
            Fault(page->Name() + " is on screen without " + path);
          } else if (onScreen) {
            _pixels[path] = widget->GetTexture();
          } else if (!onScreen && widget->GetTexture()) {
            Fault(page->Name() + " was left and its widget still holds " + path);
          }
        }
        if (!onScreen && _arrived.contains(page->Name())) {
          _left.insert(page->Name());
          if (!shown.contains(path) && render->Device().Textures().Find(path))
            Fault(page->Name() + " was left and " + path + " is still cached");
          // Out of the cache is not enough: nothing may keep the pixels alive.
          if (!shown.contains(path) && !_pixels[path].expired())
            Fault(page->Name() + " was left and something still holds the pixels of " + path);
        }
      }
    }
  }
  const std::set<std::string>& Left() const { return _left; }
  const std::set<std::string>& Faults() const { return _faults; }

 private:
  void Fault(const std::string& what) { _faults.insert(what); }
  std::set<std::string> _arrived, _left, _faults;
  std::map<std::string, std::weak_ptr<engine::Texture>> _pixels;
};

class Road : public ::testing::TestWithParam<std::vector<fs::path>> {};

TEST_P(Road, EveryScriptReachesItsPagesInOrderAndLogsNoError) {
  const char* resources = std::getenv("GAME_RESOURCES_DIR");
  if (!resources || !fs::exists(fs::path(resources) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  std::vector<RoadScript> scripts;
  for (const fs::path& file : GetParam()) scripts.push_back(ReadRoadScript(file));
  const fs::path data =
      fs::temp_directory_path() / ("road_" + std::to_string(::getpid()) + "_" + GroupName(GetParam()));
  fs::remove_all(data);
  NoBrowser browser;

  for (const RoadScript& road : scripts) {
    SCOPED_TRACE(road.path.filename().string());
    engine::LogCapture log;
    PagePictures pictures;
    // However much one touch or one frame sets, the store is written at most once for it.
    int saves = 0, savesBefore = -1, mostInAFrame = 0;
    uint64_t busiestFrame = 0;
    engine::Preferences::SetSaveHook([&](int, bool made) {
      saves += made ? 1 : 0;
      return true;
    });
    const RoadRun run = PlayRoadScript(road, data, resources, [&](engine::Scene& scene) {
      pictures.Check(scene);
      // The start-up's own writes come before the first frame.
      if (savesBefore >= 0 && saves - savesBefore > mostInAFrame) {
        mostInAFrame = saves - savesBefore;
        busiestFrame = scene.Time().frameCount;
      }
      savesBefore = saves;
    });
    engine::Preferences::SetSaveHook(nullptr);
    EXPECT_LE(mostInAFrame, 1) << "frame " << busiestFrame << " wrote the store " << mostInAFrame << " times";
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string>& visited = run.visited;
    const std::string& onScreen = run.onScreen;

    std::string path;
    for (const auto& p : visited) path += (path.empty() ? "" : " > ") + p;
    size_t next = 0;
    for (const auto& p : visited)
      if (next < road.pages.size() && p == road.pages[next]) ++next;
    EXPECT_EQ(next, road.pages.size()) << "never reached '" << (next < road.pages.size() ? road.pages[next] : "")
                                       << "'; the road went " << path;
    if (!road.endsOn.empty()) { EXPECT_EQ(onScreen, road.endsOn) << "the road went " << path; }
    for (const auto& e : log.Errors()) ADD_FAILURE() << "logged: " << e;
    for (const auto& f : pictures.Faults()) ADD_FAILURE() << f;
    for (const auto& p : visited)
      if (p != visited.back()) {
        EXPECT_TRUE(pictures.Left().contains(p)) << p << " was left but its pictures were never checked";
      }

    const auto prefs =
        engine::Preferences::Open(data.string(), Application::OrganisationName, Application::ApplicationName);
    for (const auto& [key, value] : road.options) {
      std::string stored = "<none>";
      if (auto v = prefs.TryGetString(key)) stored = *v;
      else if (auto i = prefs.TryGetInt(key)) stored = std::to_string(*i);
      EXPECT_EQ(stored, value) << key;
    }
  }
  if (!HasFailure()) fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Road, ::testing::ValuesIn(RoadGroups()),
                         [](const auto& param) { return GroupName(param.param); });

}  // namespace
