#pragma once
// The road scripts of tests/road/ and one script's run on the real game: shared by the road test
// and the crash test that kills the road at its saves. (The directives are described in
// road_test.cpp.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller.h"
#include "engine/host/app_host.h"
#include "engine/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene.h"
#include "game_root.h"
#include "platform/native_plugin.h"

namespace roadtest {

namespace fs = std::filesystem;

struct RoadScript {
  fs::path path;
  std::vector<std::string> pages;
  std::string endsOn;
  std::vector<std::pair<std::string, std::string>> options;
  std::string size = "384x216";
  bool freshInstall = false;
  bool debug = false;
  bool kiosk = false;
  double seconds = 0.0;  // the script's last step at the latest (every wait waiting its longest)
};

inline std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

inline RoadScript ReadRoadScript(const fs::path& path) {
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
    } else if (field("kiosk", value)) {
      r.kiosk = value == "yes";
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
inline std::vector<std::vector<fs::path>> RoadGroups() {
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

inline std::string GroupName(const std::vector<fs::path>& group) {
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


// One script played on the data folder: the pages it went through, the one on screen at the end,
// and the host's exit code. afterFrame, when given, runs after every frame.
struct RoadRun {
  std::vector<std::string> visited;
  std::string onScreen;
  int exitCode = -1;
  std::string error;  // the options did not parse
};

inline RoadRun PlayRoadScript(const RoadScript& road, const fs::path& data, const char* resources,
                              const std::function<void(engine::Scene&)>& afterFrame = {}) {
  RoadRun run;
  // The whole script, then a few seconds for its last page to settle.
  std::vector<std::string> args{"--headless", "--size", road.size, "--seconds", std::to_string(road.seconds + 4.0),
                                "--quit-after-script", "4", "--seed", "7", "--data", data.string(),
                                "--resources", resources, "--script", road.path.string()};
  if (road.debug) args.push_back("--debug");
  if (road.kiosk) args.push_back("--kiosk");
  auto options = engine::ParseHostOptions(args, &run.error);
  if (!options) return run;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    auto* controller = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    NavigationControl* page = controller ? controller->ActivPage() : nullptr;
    if (page && page->Owner() && !(controller && controller->IsNavigationRunning())) {
      run.onScreen = page->Owner()->Name();
      if (run.visited.empty() || run.visited.back() != run.onScreen) run.visited.push_back(run.onScreen);
    }
    if (afterFrame) afterFrame(scene);
  });
  run.exitCode = host.Run(BuildGameScene);
  return run;
}

}  // namespace roadtest
