#pragma once
// The desktop host: opens the window (or a headless frame), creates the scene with the engine's
// systems, feeds it SDL events and frame times, and carries out the automation options.
#include <functional>
#include <memory>
#include <string>

#include "engine/host/host_options.h"

namespace engine {

class Scene;
class RenderDevice;

class AppHost {
 public:
  explicit AppHost(HostOptions options);
  ~AppHost();

  // Builds the scene with `build` (after every engine system exists) and runs the frame loop
  // until the game quits or the options' frame/time limit. Returns the process exit code.
  int Run(const std::function<bool(Scene&, const HostOptions&)>& build);

  // The resources folder in use (options, GAME_RESOURCES_DIR, or the build's default).
  const std::string& ResourcesDir() const { return _resourcesDir; }

 private:
  bool InitSdl();
  void ShutdownSdl();

  HostOptions _options;
  std::string _resourcesDir;
  bool _sdlUp = false;
};

// The resources folder to use when no option names one.
std::string DefaultResourcesDir(const std::string& compiledDefault);

}  // namespace engine
