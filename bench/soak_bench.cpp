// Growth over a long session in one process: the real game, headless in the software renderer,
// chooses a toy and then goes round the game menu's six games again and again (each opened, looked
// at, left by a grown-up's hold on home) and back to the main menu and in again, for the given
// minutes of game time. Prints the resident memory and the frame cost (update + render, every
// frame drawn, median of the game menu's steady frames) at the start, after the first round (every
// page and sound met once) and at the end.
//
//   build/bench/soak_bench [--minutes 30] [--size 1280x800] [--resources DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <unistd.h>

#include "engine/host/app_host.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "bench_measure.h"
#include "game_root.h"

namespace {
using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::RssKb;
namespace fs = std::filesystem;

// Round N starts with a "wait @Game_Menu_Page/Blend": the game menu's frames after it are round N's.
std::string Script(double minutes, int* rounds) {
  std::ostringstream s;
  s << "0 wait @Main_Menu_Page/Play_Button\n+4.5 tap @Main_Menu_Page/Play_Button\n"
       "+0 wait @Select_Toy_Page/Card_2 40\n+3 tap @Select_Toy_Page/Card_2\n+0 wait @Select_Toy_Page/Play\n"
       "+0.5 tap @Select_Toy_Page/Play\n";
  const char* games[][2] = {{"Blend", "Learn_To_Blend_Page"}, {"Animals", "Try_Reading_Page"},
                            {"Cubes", "Make_Words_Page"},     {"Baseball", "Baseball_Page"},
                            {"Forest", "Magic_Forest_Page"},  {"Rockets", "Rocket_Page"}};
  // A round: about 6 x 10 s of games, then home and back in (about 15 s).
  const double roundSeconds = 6 * 10.5 + 16.0;
  *rounds = std::max(2, static_cast<int>(minutes * 60.0 / roundSeconds));
  for (int r = 0; r < *rounds; ++r) {
    s << "+0 wait @Game_Menu_Page/Blend 40\n+3 tap @Game_Menu_Page/Blend\n";
    for (int g = 0; g < 6; ++g) {
      if (g > 0) s << "+0 wait @Game_Menu_Page/" << games[g][0] << " 40\n+2 tap @Game_Menu_Page/" << games[g][0] << "\n";
      s << "+0 wait @" << games[g][1] << "/Home 40\n+4 press @" << games[g][1] << "/Home\n+2.5 release\n";
    }
    // Home (the game menu's home goes to the main menu), then in again through the garage.
    s << "+0 wait @Game_Menu_Page/Home 40\n+2 press @Game_Menu_Page/Home\n+2.5 release\n"
         "+0 wait @Main_Menu_Page/Play_Button 40\n+2 tap @Main_Menu_Page/Play_Button\n"
         "+0 wait @Garage_Page/Play_Button 40\n+4 tap @?Garage_Page/Play_Button\n";
  }
  return s.str();
}

class FrameClock : public engine::SceneSystem {
 public:
  explicit FrameClock(engine::RenderDevice& device) : _device(device) {}
  void MarkStart() { _start = Clock::now(); }
  void OnRender() override {
    SDL_RenderFlush(_device.Native());
    _end = Clock::now();
  }
  double FrameMs() const { return Ms(_end - _start); }

 private:
  engine::RenderDevice& _device;
  Clock::time_point _start, _end;
};

bool OnGameMenu(engine::Scene& scene) {
  bool found = false;
  scene.Root()->Visit([&](engine::SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    if (o.Name().ends_with("Page") && o.Name() != "Game Menu Page") found = false;
    if (o.Name() == "Game Menu Page") found = true;
    return true;
  });
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double minutes = 30.0;
  std::string size = "1280x800";
  std::string resources = GAME_RESOURCES_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--minutes") minutes = std::max(1.0, std::atof(argv[i + 1]));
    else if (a == "--size") size = argv[i + 1];
    else if (a == "--resources") resources = argv[i + 1];
  }
  const fs::path folder = fs::temp_directory_path() / ("soak_bench_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  int rounds = 0;
  std::ofstream(folder / "soak.txt") << Script(minutes, &rounds);
  std::string error;
  auto options = engine::ParseHostOptions(
      {"--headless", "--size", size, "--seed", "1", "--seconds", std::to_string(minutes * 60.0 + 120.0), "--script",
       (folder / "soak.txt").string(), "--quit-after-script", "2", "--data", (folder / "data").string(), "--resources",
       resources},
      &error);
  if (!options) {
    std::fprintf(stderr, "soak_bench: %s\n", error.c_str());
    return 2;
  }
  // Per visit of the game menu: its steady frames and the memory when it was left.
  struct Visit {
    std::vector<double> frames;
    long rssKb = 0;
  };
  std::vector<Visit> visits;
  bool was = false;
  double arrived = 0.0;
  FrameClock* clock = nullptr;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (!clock) return;
    const bool now = OnGameMenu(scene);
    if (now && !was) {
      visits.emplace_back();
      arrived = scene.Time().time;
    }
    if (now && scene.Time().time - arrived > 1.0) visits.back().frames.push_back(clock->FrameMs());
    if (now) visits.back().rssKb = RssKb();
    was = now;
    clock->MarkStart();
  });
  const int rc = host.Run([&](engine::Scene& scene, const engine::HostOptions& o) {
    if (!BuildGameScene(scene, o)) return false;
    auto* render = engine::RenderSystem::Of(&scene);
    if (!render) return false;
    render->SetDrawEveryFrame(true);
    clock = scene.AddSystem<FrameClock>(render->Device());
    return true;
  });
  fs::remove_all(folder);
  std::erase_if(visits, [](const Visit& v) { return v.frames.size() < 30; });
  if (visits.size() < 2) {
    std::fprintf(stderr, "soak_bench: the game menu was reached %zu times; the script lost its way\n", visits.size());
    return 1;
  }
  std::printf("%.0f minutes of game time at %s, %d rounds of the six games, software renderer, every frame drawn\n\n",
              minutes, size.c_str(), rounds);
  std::printf("| | game menu visits | frame (update + render, median) | RSS |\n|---|---|---|---|\n");
  std::printf("| start | 1st | %.2f ms | %ld MB |\n", Median(visits.front().frames), visits.front().rssKb / 1024);
  // Every page and sound has been met once by the end of the first round: growth after it is what
  // a long session adds.
  const size_t warm = std::min(visits.size() - 1, static_cast<size_t>(7));
  std::printf("| after one round | %zuth | %.2f ms | %ld MB |\n", warm + 1, Median(visits[warm].frames),
              visits[warm].rssKb / 1024);
  std::printf("| end | %zuth | %.2f ms | %ld MB |\n", visits.size(), Median(visits.back().frames),
              visits.back().rssKb / 1024);
  return rc;
}
