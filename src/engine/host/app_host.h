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
class AudioBackend;

class AppHost {
 public:
  explicit AppHost(HostOptions options);
  ~AppHost();

  // Builds the scene with `build` (after every engine system exists) and runs the frame loop
  // until the game quits or the options' frame/time limit. Returns the process exit code.
  int Run(const std::function<bool(Scene&, const HostOptions&)>& build);

  // Called after every frame has been drawn (tests read the scene through it).
  void SetAfterFrame(std::function<void(Scene&)> hook) { _afterFrame = std::move(hook); }
  // Called right after each picture reaches the screen (the first one comes before the first frame).
  void SetAfterPresent(std::function<void(Scene&)> hook) { _afterPresent = std::move(hook); }

 private:
  bool InitSdl();
  void ShutdownSdl();
  std::shared_ptr<AudioBackend> ChooseAudioBackend() const;

  HostOptions _options;
  bool _sdlUp = false;
  std::function<void(Scene&)> _afterFrame;
  std::function<void(Scene&)> _afterPresent;
};

}  // namespace engine
