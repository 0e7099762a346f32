#include "engine/host/app_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/particles/particle_simulation.h"
#include "engine/prefs/data_folder_lock.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/random.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {

AppHost::AppHost(HostOptions options) : _options(std::move(options)) {}

AppHost::~AppHost() { ShutdownSdl(); }

std::shared_ptr<AudioBackend> AppHost::ChooseAudioBackend() const {
  // The dummy driver plays to nowhere at the wall clock's pace, so a voice would end at a game
  // time that depends on how fast the machine steps frames. Headless, sounds keep their lengths
  // on game time instead; a driver chosen on purpose (disk, to listen to a run) stays real.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (_options.headless && (!driver || std::string(driver) == "dummy")) return std::make_shared<RecordingBackend>();
  return CreateAudioBackend();
}

bool AppHost::InitSdl() {
  if (_options.headless) {
    // A headless run draws in software and must never reach for a display or a sound card.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // In kiosk mode the window's close button is not a way out: closing it asks nothing of SDL.
  // A signal (SIGTERM from the session) still quits.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, _options.kiosk ? "0" : "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    LogError(std::string("AppHost: SDL could not start: ") + SDL_GetError());
    return false;
  }
  if (TTF_Init() != 0) LogError(std::string("AppHost: text rendering unavailable: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  Mix_Init(MIX_INIT_OGG);
  _sdlUp = true;
  return true;
}

void AppHost::ShutdownSdl() {
  if (!_sdlUp) return;
  _sdlUp = false;
  Mix_Quit();
  IMG_Quit();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

int AppHost::Run(const std::function<bool(Scene&, const HostOptions&)>& build) {
  SetLogVerbose(_options.verbose);
  // Before anything reads the store: a second copy on one data folder would write over the
  // first's progress.
  std::optional<DataFolderLock> lock;
  if (!_options.dataDir.empty()) {
    lock.emplace(_options.dataDir);
    if (lock->HeldElsewhere()) {
      LogError(LogCategory::System, "AppHost: " + lock->Error() + "; this copy stops");
      return DataFolderLock::AlreadyRunningExitCode;
    }
    if (!lock->Held()) LogWarning(LogCategory::System, "AppHost: " + lock->Error() + "; playing on without the lock");
  }
  if (!InitSdl()) return 1;
  if (_options.seed) Random::Seed(*_options.seed);
  Trace::SetEnabled(_options.trace);
  // Which content a run uses is the first question when an installed or copied game misbehaves.
  Trace::Line("resources " + _options.resourcesDir);

  std::unique_ptr<RenderDevice> device;
  if (_options.headless) {
    device = RenderDevice::CreateHeadless(_options.width, _options.height);
  } else {
    WindowOptions w;
    w.title = _options.title;
    w.width = _options.width;
    w.height = _options.height;
    w.fullscreen = _options.fullscreen;
    device = RenderDevice::CreateWindowed(w);
    if (device && !_options.iconPath.empty()) {
      // The title bar's and the task switcher's picture; without it the system shows a generic one.
      if (SDL_Surface* icon = IMG_Load(_options.iconPath.c_str())) {
        SDL_SetWindowIcon(device->Window(), icon);
        SDL_FreeSurface(icon);
      } else {
        LogWarning(std::string("AppHost: no window icon: ") + IMG_GetError());
      }
    }
  }
  if (!device) return 1;
  if (_options.fullscreen) device->LockFullscreen();
  device->SetResourcesRoot(_options.resourcesDir);

  int exitCode = 0;
  {
    Scene scene;
    auto* input = scene.AddSystem<Input>(scene);
    input->SetKiosk(_options.kiosk);
    scene.AddSystem<TouchDispatcher>(scene);
    scene.AddSystem<DebugGui>(scene);
    auto* audio = scene.AddSystem<AudioSystem>(scene, ChooseAudioBackend());
    audio->SetRootDirectory(_options.resourcesDir);
    if (_options.trace) {
      audio->SetTraceHook([](const std::string& clip, double) { Trace::Line("sound " + clip); });
    }
    PhysicsWorld2D::Of(scene);
    ParticleSimulation::Of(scene);
    auto* render = scene.AddSystem<RenderSystem>(*device);
    render->SetAutoPresent(false);

    if (!build(scene, _options)) {
      LogError("AppHost: the game scene could not be built");
      return 1;
    }
    auto present = [&] {
      device->Present();
      if (_afterPresent) _afterPresent(scene);
    };
    // The built scene is shown once before its first frame runs: what the components do as they
    // start (the start page decoding its pictures) happens with the splash already on screen.
    render->Render(scene);
    if (render->DrewLastFrame()) present();

    if (!_options.scriptPath.empty()) {
      // Only a file: a folder, a pipe or a device (/dev/zero) would never end or say nothing.
      constexpr std::uintmax_t MaxScriptBytes = 4 * 1024 * 1024;
      std::error_code ec;
      const auto status = std::filesystem::status(_options.scriptPath, ec);
      if (ec || !std::filesystem::is_regular_file(status)) {
        LogError("AppHost: --script '" + _options.scriptPath + "' is not a file" + (ec ? " (" + ec.message() + ")" : ""));
        return 2;
      }
      if (std::filesystem::file_size(_options.scriptPath, ec) > MaxScriptBytes || ec) {
        LogError("AppHost: --script '" + _options.scriptPath + "' is larger than a script can be");
        return 2;
      }
      std::string error;
      auto script = InputScript::Load(_options.scriptPath, &error);
      if (!script) {
        LogError("AppHost: " + error);
        return 2;
      }
      input->PlayScript(*script);
    }

    if (!_options.shotsDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(_options.shotsDir, ec);
    }
    auto shots = _options.screenshots;
    std::sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.time < b.time; });
    size_t nextShot = 0;
    const double fixedFrame = 1.0 / 60.0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frames = 0;
    bool focused = true;
    double scriptEnded = -1.0;

    // Seconds of game time the scene is still owed after a sleep, stepped as ordinary frames.
    double owed = 0.0;
    auto handle = [&](const SDL_Event& e) {
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) device->HandleResize();
        // The window system may have lost the picture: the next frame draws even if unchanged.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          render->Invalidate();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
          focused = true;
          scene.SetApplicationFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
          focused = false;
          scene.SetApplicationFocus(false);
        }
      }
      input->HandleEvent(e);
    };
    auto save = [&](const std::string& path) {
      if (device->SaveScreenshot(path)) {
        Log("AppHost: screenshot " + path);
      } else {
        LogError("AppHost: could not save screenshot " + path);
        exitCode = 1;
      }
    };

    for (;;) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      double dt = fixedFrame;
      if (!_options.headless) {
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, 0.1);  // a stall is not a leap
        last = now;
        if (owed > 0.0) {
          // After a sleep: the clock catches up in steps no longer than a stall's.
          dt = std::min(owed, 0.1);
          owed -= dt;
        }
      }
      scene.Tick(static_cast<float>(dt));
      ++frames;
      const bool needShot = (nextShot < shots.size() && scene.Time().time + 1e-9 >= shots[nextShot].time) ||
                            input->HasShotRequests();
      if (needShot && !render->DrewLastFrame() && !device->IsHeadless()) {
        // A window's back buffer is gone after a present: draw the kept frame again to read it.
        render->Invalidate();
        render->Render(scene);
      }
      while (nextShot < shots.size() && scene.Time().time + 1e-9 >= shots[nextShot].time) {
        save(shots[nextShot].path);
        ++nextShot;
      }
      for (const std::string& name : input->TakeShotRequests()) {
        if (_options.shotsDir.empty()) continue;
        save(_options.shotsDir + "/" + name + (name.ends_with(".png") ? "" : ".png"));
      }
      if (_afterFrame) _afterFrame(scene);
      // Only a drawn frame is presented: a still scene leaves the last picture on screen.
      if (render->DrewLastFrame()) present();
      if (scene.QuitRequested()) break;
      if (_options.frames && frames >= *_options.frames) break;
      if (_options.seconds && scene.Time().unscaledTime + 1e-9 >= *_options.seconds) break;
      if (_options.quitAfterScript && !_options.scriptPath.empty() && !input->ScriptPlaying()) {
        if (scriptEnded < 0) scriptEnded = scene.Time().unscaledTime;
        if (scene.Time().unscaledTime + 1e-9 >= scriptEnded + *_options.quitAfterScript) break;
      }
      if (_options.headless) continue;  // game time steps at the fixed rate, however still
      const double target = 1.0 / std::max(scene.TargetFrameRate(), 1);
      double due = owed > 0.0 ? 0.0 : scene.NextFrameDue();
      // The run's own deadlines are due too: a still page must not sleep past its end or a shot.
      const double now = scene.Time().unscaledTime;
      if (_options.seconds) due = std::min(due, std::max(*_options.seconds - now, 0.0));
      if (scriptEnded >= 0.0 && _options.quitAfterScript)
        due = std::min(due, std::max(scriptEnded + *_options.quitAfterScript - now, 0.0));
      if (nextShot < shots.size() && scene.Time().timeScale > 0.0f)
        due = std::min(due, std::max(shots[nextShot].time - scene.Time().time, 0.0) / scene.Time().timeScale);
      if (due > target) {
        // Still: sleep until input or the moment something is due; nothing is drawn meanwhile.
        constexpr double LongestSleep = 3600.0;
        const double wait = std::min(due, LongestSleep);
        const uint64_t before = SDL_GetPerformanceCounter();
        const bool woken = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000.0))) != 0;
        if (woken) handle(e);
        const double slept = static_cast<double>(SDL_GetPerformanceCounter() - before) / freq;
        // Time the scene waits for passes; an idle stretch with nothing due is not replayed.
        owed = std::isfinite(due) ? std::min(slept, due) : 0.0;
        last = SDL_GetPerformanceCounter();
        continue;
      }
      if (owed > 0.0) continue;  // catching up: no pause between the steps
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
      if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
    for (; nextShot < shots.size(); ++nextShot)
      LogWarning("AppHost: the run ended at " + std::to_string(scene.Time().time) + " s, before the screenshot at " +
                 std::to_string(shots[nextShot].time) + " s (" + shots[nextShot].path + ")");
  }
  device.reset();
  return exitCode;
}

}  // namespace engine
