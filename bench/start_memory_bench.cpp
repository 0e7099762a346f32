// What the game holds in memory on the main menu once the splash is gone: the resident set split
// by mapping (heap, other anonymous memory, the executable, shared libraries, the window system's
// buffers), the malloc arena's live and free bytes, and the pictures the texture cache keeps.
// Headless by default (the software renderer); with --window in a real window (run it under
// xvfb-run; SDL_RENDER_DRIVER=software or opengl chooses the renderer there).
//
//   build/bench/start_memory_bench [--size WxH] [--seconds S] [--window] [--resources DIR]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/host/app_host.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "bench_measure.h"
#include "game_root.h"

namespace {
namespace fs = std::filesystem;

// Resident KiB by kind of mapping, from /proc/self/smaps.
std::map<std::string, long> ResidentByMapping() {
  std::map<std::string, long> kinds;
  std::ifstream smaps("/proc/self/smaps");
  std::string line, kind = "anonymous";
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    const bool header = std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17 &&
                        line.find(':') > line.find(' ');
    if (header) {
      std::istringstream in(line);
      std::string range, perms, offset, dev, inode, name;
      in >> range >> perms >> offset >> dev >> inode;
      std::getline(in, name);
      name.erase(0, name.find_first_not_of(' '));
      if (name == "[heap]") kind = "heap (brk)";
      else if (name.empty()) kind = "anonymous (mmap)";
      else if (name.find("/readgame") != std::string::npos || name.find("_bench") != std::string::npos) kind = "executable";
      else if (name.find(".so") != std::string::npos) kind = "shared libraries";
      else if (name[0] == '[') kind = "stack and kernel";
      else kind = "other files (shared memory, GPU buffers)";
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) kinds[kind] += std::atol(line.c_str() + 4);
  }
  return kinds;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  std::string size = "1280x800";
  std::string seconds = "6";
  std::string resources = GAME_RESOURCES_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") window = true;
    else if (i + 1 < argc && a == "--size") size = argv[++i];
    else if (i + 1 < argc && a == "--seconds") seconds = argv[++i];
    else if (i + 1 < argc && a == "--resources") resources = argv[++i];
  }
  if (!window) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  const fs::path data = fs::temp_directory_path() / ("start_memory_bench_" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::vector<std::string> args{"--size", size, "--data", data.string(), "--resources", resources};
  if (!window) args.insert(args.end(), {"--headless", "--seconds", seconds});
  std::string error;
  auto options = engine::ParseHostOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "start_memory_bench: %s\n", error.c_str());
    return 2;
  }
  const double end = std::atof(seconds.c_str());
  std::map<std::string, long> kinds;
  long rss = 0;
  size_t pictures = 0, pictureBytes = 0;
  std::vector<std::string> pictureLines;
  struct mallinfo2 arena {};
  std::string renderer = "none";
  engine::AppHost host(*options);
  bool quitTimer = false;
  host.SetAfterFrame([&](engine::Scene& scene) {
    if (window && !quitTimer) {
      // A still window sleeps and its clock stands still: the end comes by the wall clock.
      quitTimer = true;
      SDL_AddTimer(static_cast<Uint32>(end * 1000.0), [](Uint32, void*) -> Uint32 {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
      }, nullptr);
    }
    if (!window && scene.Time().unscaledTime + 1.0 / 30.0 < end) return;  // the last frame or two
    kinds = ResidentByMapping();
    rss = bench::RssKb();
    arena = mallinfo2();
    if (auto* render = engine::RenderSystem::Of(&scene)) {
      pictures = render->Device().Textures().Count();
      pictureBytes = render->Device().Textures().PixelBytes();
      pictureLines.clear();
      render->Device().Textures().ForEach([&](const std::string& path, const engine::Texture& t) {
        char line[256];
        std::snprintf(line, sizeof line, "| %s | %dx%d | %.1f |", path.c_str(), t.PixelWidth(), t.PixelHeight(),
                      4.0 * t.PixelWidth() * t.PixelHeight() / 1048576.0);
        pictureLines.push_back(line);
      });
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(render->Device().Native(), &info) == 0) renderer = info.name;
    }
  });
  const int code = host.Run(BuildGameScene);
  fs::remove_all(data);
  if (code != 0) return code;
  std::printf("main menu at %s s, %s, %s renderer: RSS %.1f MB\n\n", seconds.c_str(), window ? "in a window" : "headless",
              renderer.c_str(), static_cast<double>(rss) / 1024.0);
  std::printf("| resident in | MB |\n|---|---|\n");
  for (const auto& [kind, kb] : kinds) std::printf("| %s | %.1f |\n", kind.c_str(), static_cast<double>(kb) / 1024.0);
  std::printf("\nmalloc: %.1f MB in use, %.1f MB free in the arena, %.1f MB in its own mappings\n",
              static_cast<double>(arena.uordblks) / 1048576.0, static_cast<double>(arena.fordblks) / 1048576.0,
              static_cast<double>(arena.hblkhd) / 1048576.0);
  std::printf("pictures cached: %zu, %.1f MB of pixels\n\n| picture | kept at | MB |\n|---|---|---|\n", pictures,
              static_cast<double>(pictureBytes) / 1048576.0);
  std::sort(pictureLines.begin(), pictureLines.end());
  for (const std::string& line : pictureLines) std::printf("%s\n", line.c_str());
  return 0;
}
