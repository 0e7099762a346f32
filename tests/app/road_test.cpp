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
// Scripts run in the order of their names, each a fresh start of the game on the data the ones
// before it stored, so a later script goes on from where an earlier one left the child; a script
// on a fresh install begins a group of its own, run as a test of its own. No script
// may log an error: a step aimed at an object that is not there, or a wait that gave up, is one.
// On every frame each page's listed pictures are checked: a page on screen shows them all, and a
// page that has been left holds none, in the cache or in its widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/application.h"
#include "app/entry_point_base.h"
#include "game_root.h"
#include "app/navigation_controller.h"
#include "engine/host/app_host.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_texture.h"
#include "platform/native_plugin.h"
#include "resources/resources_loader_settings_base.h"

namespace fs = std::filesystem;

namespace {

struct RoadScript {
  fs::path path;
  std::vector<std::string> pages;
  std::string endsOn;
  std::vector<std::pair<std::string, std::string>> options;
  std::string size = "384x216";
  bool freshInstall = false;
  bool debug = false;
  double seconds = 0.0;  // the script's last step at the latest (every wait waiting its longest)
};

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

RoadScript ReadRoadScript(const fs::path& path) {
  RoadScript r;
  r.path = path;
  std::ifstream in(path);
  std::string line;
  auto field = [&](const std::string& key, std::string& value) {
    const std::string prefix = "# " + key + ":";
    if (line.rfind(prefix, 0) != 0) return false;
    value = Trim(line.substr(prefix.size()));
    return true;
  };
  while (std::getline(in, line)) {
    std::string value;
    if (field("pages", value)) {
      std::stringstream list(value);
      std::string page;
      while (std::getline(list, page, ',')) r.pages.push_back(Trim(page));
    } else if (field("ends-on", value)) {
      r.endsOn = value;
    } else if (field("option", value)) {
      const size_t eq = value.find('=');
      r.options.emplace_back(Trim(value.substr(0, eq)), eq == std::string::npos ? "" : Trim(value.substr(eq + 1)));
    } else if (field("size", value)) {
      r.size = value;
    } else if (field("install", value)) {
      r.freshInstall = value == "fresh";
    } else if (field("debug", value)) {
      r.debug = value == "yes";
    } else if (!line.empty() && line[0] != '#') {
      // Relative times add up; absolute ones are the latest so far.
      std::stringstream words(line);
      std::string when;
      words >> when;
      const bool relative = !when.empty() && when[0] == '+';
      const double t = std::atof(relative ? when.c_str() + 1 : when.c_str());
      std::string command, arg1, arg2;
      words >> command >> arg1 >> arg2;
      r.seconds = relative ? r.seconds + t : std::max(r.seconds, t);
      if (command == "wait") r.seconds += arg2.empty() ? 30.0 : std::atof(arg2.c_str());
    }
  }
  return r;
}

// The scripts in name order, in groups that each start on a fresh install: the first script,
// and every one that asks for a fresh install, begins a group. Groups share nothing, so each is a
// test of its own (and they run side by side).
std::vector<std::vector<fs::path>> RoadGroups() {
  std::vector<std::vector<fs::path>> groups;
  const fs::path dir = fs::path(TEST_SOURCE_DIR) / "road";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return groups;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    if (groups.empty() || ReadRoadScript(f).freshInstall) groups.emplace_back();
    groups.back().push_back(f);
  }
  return groups;
}

std::string GroupName(const std::vector<fs::path>& group) {
  std::string name = group.front().stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct NoBrowser {
  NoBrowser() {
    NativePluginFactory::SetNativePlugin(std::make_unique<DefaultNativePlugin>([](const std::string&) { return true; }));
  }
  ~NoBrowser() { NativePluginFactory::SetNativePlugin(nullptr); }
};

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
    std::vector<std::string> visited;
    std::string onScreen;
    engine::LogCapture log;
    std::string error;
    // The whole script, then a few seconds for its last page to settle.
    std::vector<std::string> args{"--headless", "--size", road.size, "--seconds", std::to_string(road.seconds + 4.0),
                                  "--quit-after-script", "4", "--seed", "7", "--data", data.string(),
                                  "--resources", resources, "--script", road.path.string()};
    if (road.debug) args.push_back("--debug");
    auto options = engine::ParseHostOptions(args, &error);
    ASSERT_TRUE(options) << error;
    engine::AppHost host(*options);
    PagePictures pictures;
    host.SetAfterFrame([&](engine::Scene& scene) {
      pictures.Check(scene);
      auto* controller = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
      NavigationControl* page = controller ? controller->ActivPage() : nullptr;
      if (!page || !page->Owner() || (controller && controller->IsNavigationRunning())) return;
      onScreen = page->Owner()->Name();
      if (visited.empty() || visited.back() != onScreen) visited.push_back(onScreen);
    });
    EXPECT_EQ(host.Run(BuildGameScene), 0);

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
