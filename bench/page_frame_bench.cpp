// What a frame of the real game costs on each page: the first road (main menu, garage, select toy,
// game menu, the coming-soon page, rocket, workshop), played headless in the software renderer,
// every frame drawn. Prints per page the median and 90th percentile of the
// update (input to late update) and of the render (drawing and rasterising), the 99th percentile
// and the worst update and how many updates took over 1 ms, and the process's resident memory when
// the page was left. --spikes also lists every update over 1 ms with its steady-clock start and
// end in seconds, to cut a profile to them (`perf record -k mono`, then `perf script --time`).
//
// --road plays another road script instead (a copy of one with held taps, say).
//
//   build/bench/page_frame_bench [--size 1280x800] [--size 1920x1080] [--resources DIR] [--spikes]
//                                [--road FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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
using bench::Ms;
using bench::RssKb;
namespace fs = std::filesystem;

// The page on screen: the last active object whose name ends in "Page" or "PopUp" in the
// tree (a popup over its page wins).
std::string CurrentPage(engine::Scene& scene) {
  std::string page, popup;
  scene.Root()->Visit([&](engine::SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    const std::string& n = o.Name();
    if (n.ends_with("PopUp")) popup = n;
    else if (n.ends_with("Page")) page = n;
    return true;
  });
  return popup.empty() ? page : page + " + " + popup;
}

// Times the update and the render of every frame: added last, its late update ends the update and
// its render (after the render system's) ends the drawing, flushed so that the software
// rasteriser's work is inside it.
class FrameClock : public engine::SceneSystem {
 public:
  explicit FrameClock(engine::RenderDevice& device) : _device(device) {}
  void MarkStart() { _start = Clock::now(); }
  void OnLateUpdate() override { _updated = Clock::now(); }
  void OnRender() override {
    SDL_RenderFlush(_device.Native());
    _rendered = Clock::now();
  }
  double UpdateMs() const { return Ms(_updated - _start); }
  double StartSeconds() const { return std::chrono::duration<double>(_start.time_since_epoch()).count(); }
  double UpdatedSeconds() const { return std::chrono::duration<double>(_updated.time_since_epoch()).count(); }
  double RenderMs() const { return Ms(_rendered - _updated); }

 private:
  engine::RenderDevice& _device;
  Clock::time_point _start, _updated, _rendered;
};

struct PageFigures {
  std::vector<double> update, render;
  long rssKb = 0;
  int order = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string Script(const fs::path& file) {
  std::ifstream road(file);
  std::stringstream s;
  s << road.rdbuf();
  return s.str();
}

int RunAt(const std::string& size, const std::string& resources, const fs::path& folder, const fs::path& road,
          bool listSpikes) {
  const fs::path script = folder / "pages.txt";
  std::ofstream(script) << Script(road);
  std::string error;
  auto options = engine::ParseHostOptions({"--headless", "--size", size, "--seed", "1", "--seconds", "400", "--script",
                                           script.string(), "--quit-after-script", "1", "--data",
                                           (folder / ("data" + size)).string(), "--resources", resources},
                                          &error);
  if (!options) {
    std::fprintf(stderr, "page_frame_bench: %s\n", error.c_str());
    return 2;
  }
  std::map<std::string, PageFigures> pages;
  std::string page;
  double arrived = 0.0;
  FrameClock* clock = nullptr;
  engine::AppHost host(*options);
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (clock && scene.Time().frameCount > 1) {
      const std::string now = CurrentPage(scene);
      if (now != page) {
        if (!page.empty()) pages[page].rssKb = RssKb();
        page = now;
        arrived = scene.Time().time;
        if (!pages.contains(page)) pages[page].order = static_cast<int>(pages.size());
      }
      // A page's first second is its arrival (loading, transitions): its steady frames follow.
      if (!page.empty() && scene.Time().time - arrived > 1.0) {
        pages[page].update.push_back(clock->UpdateMs());
        pages[page].render.push_back(clock->RenderMs());
      }
      if (listSpikes && clock->UpdateMs() > 1.0)
        std::printf("spike %s frame %llu game %.3f s: update %.2f ms, steady %.6f-%.6f\n", page.c_str(),
                    static_cast<unsigned long long>(scene.Time().frameCount), scene.Time().time, clock->UpdateMs(),
                    clock->StartSeconds(), clock->UpdatedSeconds());
    }
    if (clock) clock->MarkStart();
  });
  const int rc = host.Run([&](engine::Scene& scene, const engine::HostOptions& o) {
    if (!BuildGameScene(scene, o)) return false;
    auto* render = engine::RenderSystem::Of(&scene);
    if (!render) return false;
    render->SetDrawEveryFrame(true);  // the cost of drawing, not of keeping a still picture
    clock = scene.AddSystem<FrameClock>(render->Device());
    return true;
  });
  if (!page.empty()) pages[page].rssKb = RssKb();
  std::vector<std::pair<std::string, PageFigures*>> ordered;
  for (auto& [name, f] : pages)
    if (!f.update.empty()) ordered.emplace_back(name, &f);
  std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.second->order < b.second->order; });
  std::printf("\n%s, software renderer, every frame drawn (ms per frame: median / 90th percentile)\n\n", size.c_str());
  std::printf(
      "| page | frames | update | render | update + render | update 99th | update worst | updates over 1 ms | RSS when left |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  for (auto& [name, f] : ordered) {
    std::vector<double> total;
    for (size_t i = 0; i < f->update.size(); ++i) total.push_back(f->update[i] + f->render[i]);
    const size_t over = static_cast<size_t>(std::count_if(f->update.begin(), f->update.end(), [](double u) { return u > 1.0; }));
    std::printf("| %s | %zu | %.2f / %.2f | %.2f / %.2f | %.2f / %.2f | %.2f | %.2f | %zu | %ld MB |\n", name.c_str(),
                f->update.size(), Percentile(f->update, 0.5), Percentile(f->update, 0.9), Percentile(f->render, 0.5),
                Percentile(f->render, 0.9), Percentile(total, 0.5), Percentile(total, 0.9), Percentile(f->update, 0.99),
                *std::max_element(f->update.begin(), f->update.end()), over, f->rssKb / 1024);
  }
  std::fflush(stdout);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<std::string> sizes;
  std::string resources = GAME_RESOURCES_DIR;
  bool listSpikes = false;
  fs::path road = fs::path(GAME_SOURCE_DIR) / "tests/road/1_first_part.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--spikes") listSpikes = true;
    else if (a == "--size" && i + 1 < argc) sizes.push_back(argv[++i]);
    else if (a == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (a == "--road" && i + 1 < argc) road = argv[++i];
  }
  if (sizes.empty()) sizes = {"1280x800", "1920x1080"};
  const fs::path folder = fs::temp_directory_path() / ("page_frame_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  int rc = 0;
  for (const std::string& size : sizes) rc |= RunAt(size, resources, folder, road, listSpikes);
  fs::remove_all(folder);
  return rc;
}
