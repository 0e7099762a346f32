// How soon the real game shows its first picture: from the start of the host to the first present
// (the splash), headless in the software renderer, split into building the scene (reading the
// scenes) and drawing it. Also how many pictures and sheets were loaded by then, the resident
// memory, and when the first frame has run (the start page started and its pictures loaded, all
// behind the splash). Runs the start several times in one process and prints the medians.
//
//   build/bench/first_picture_bench [--runs N] [--size WxH] [--resources DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/host/app_host.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "bench_measure.h"
#include "game_root.h"

namespace {
using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::RssKb;
namespace fs = std::filesystem;

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  int runs = 5;
  std::string size = "1280x800";
  std::string resources = GAME_RESOURCES_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--size") size = argv[i + 1];
    else if (a == "--resources") resources = argv[i + 1];
  }
  const fs::path data = fs::temp_directory_path() / ("first_picture_bench_" + std::to_string(::getpid()));
  std::vector<double> build, first, total, started, decoded, rss;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(data);
    std::string error;
    auto options = engine::ParseHostOptions(
        {"--headless", "--size", size, "--frames", "1", "--data", data.string(), "--resources", resources}, &error);
    if (!options) {
      std::fprintf(stderr, "first_picture_bench: %s\n", error.c_str());
      return 2;
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point built{}, shown{}, ran{};
    size_t pictures = 0;
    engine::AppHost host(*options);
    host.SetAfterPresent([&](engine::Scene& scene) {
      if (shown != Clock::time_point{}) return;
      shown = Clock::now();
      if (auto* render = engine::RenderSystem::Of(&scene)) pictures = render->Device().Textures().Misses();
      rss.push_back(static_cast<double>(RssKb()) / 1024.0);
    });
    host.SetAfterFrame([&](engine::Scene&) {
      if (ran == Clock::time_point{}) ran = Clock::now();
    });
    host.Run([&](engine::Scene& scene, const engine::HostOptions& o) {
      const bool ok = BuildGameScene(scene, o);
      built = Clock::now();
      return ok;
    });
    build.push_back(Ms(built - start));
    first.push_back(Ms(shown - built));
    total.push_back(Ms(shown - start));
    started.push_back(Ms(ran - start));
    decoded.push_back(static_cast<double>(pictures));
  }
  fs::remove_all(data);
  std::printf("first picture at %s, software renderer, median of %d starts\n\n", size.c_str(), runs);
  std::printf("| building the scene | drawing it | first picture | pictures and sheets loaded | RSS then | first frame run |\n");
  std::printf("|---|---|---|---|---|---|\n");
  std::printf("| %.0f ms | %.0f ms | %.0f ms | %.0f | %.0f MB | %.0f ms |\n", Median(build), Median(first), Median(total),
              Median(decoded), Median(rss), Median(started));
  return 0;
}
