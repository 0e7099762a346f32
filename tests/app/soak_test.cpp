// Random input played on the real game for simulated minutes: taps, holds, drags, several fingers,
// the debug corners and Escape, over the whole screen and, half of the time, on the touch boxes
// that are on screen. The game must not crash, a page transition must never hang, a page must
// always be on screen, and from wherever the input left it, Escape presses must lead back to the
// main menu and quit the game there.
//
// Runs are sessions: each starts the game afresh (keeping its stored data) and ends when the game
// quits, which it does on Escape at the main menu. Every session's input is written out in the
// script format, so a failing one can be replayed with the executable's --script and --seed.
//
// SOAK_SEED picks the seed (default fixed, so a failure repeats), SOAK_SECONDS the simulated
// time of random input over all sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/application.h"
#include "game_root.h"
#include "app/navigation_controller.h"
#include "engine/host/app_host.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "menus/main_menu_page.h"
#include "platform/native_plugin.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr double DefaultSoakSeconds = 200.0;  // the sanitizer build runs many times slower
#else
constexpr double DefaultSoakSeconds = 400.0;
#endif
constexpr uint32_t DefaultSeed = 20240611;
// A slide takes well under a second; a transition still running after this has hung.
constexpr double StuckNavigationSeconds = 5.0;
constexpr double ChunkSeconds = 2.0;
constexpr double SoakFrame = 1.0 / 60.0;

std::string SoakResourcesDir() {
  const char* dir = std::getenv("GAME_RESOURCES_DIR");
  return dir ? dir : "";
}

double SoakSeconds() {
  const char* s = std::getenv("SOAK_SECONDS");
  return s ? std::max(1.0, std::atof(s)) : DefaultSoakSeconds;
}

uint32_t SoakSeed() {
  const char* s = std::getenv("SOAK_SEED");
  if (!s) return DefaultSeed;
  if (std::string(s) == "random") return std::random_device{}();
  return static_cast<uint32_t>(std::strtoul(s, nullptr, 10));
}

// A touch box's rectangle in script pixels (top-left origin), clipped to the screen.
struct Target {
  float x0, y0, x1, y1;
};

std::vector<Target> TouchTargets(engine::Scene& scene) {
  std::vector<Target> out;
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  for (engine::TouchBox* box : scene.Root()->GetComponentsInChildren<engine::TouchBox>()) {
    if (!box->IsActiveAndEnabled()) continue;
    const glm::vec3 c = box->EffectiveCenter(), half = box->EffectiveSize() * 0.5f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const glm::vec3 world = box->Owner()->TransformPoint(c + glm::vec3(sx * half.x, sy * half.y, 0.0f));
        const glm::vec2 px = engine::Screen::WorldToScreen(glm::vec2(world));
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
      }
    lo = glm::max(lo, glm::vec2(0.0f));
    hi = glm::min(hi, glm::vec2(w - 1.0f, h - 1.0f));
    if (hi.x <= lo.x || hi.y <= lo.y) continue;
    out.push_back({lo.x, h - hi.y, hi.x, h - lo.y});
  }
  return out;
}

// What one session saw and did.
struct Session {
  std::vector<std::string> failures;
  std::set<std::string> pagesSeen, popUpsSeen;
  std::map<std::string, int> actions;
  std::ostringstream script;  // every step, in the script format
  bool quitAtMainMenu = false;
  int backPressesToQuit = 0;
  double simulated = 0.0;
};

class SoakDriver {
 public:
  SoakDriver(std::mt19937& rng, double randomSeconds, Session& session)
      : _rng(rng), _randomSeconds(randomSeconds), _s(session) {}

  void AfterFrame(engine::Scene& scene) {
    const double t = scene.Time().unscaledTime;
    _s.simulated = t;
    if (!_s.failures.empty()) {
      scene.RequestQuit();
      return;
    }
    auto* controller = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
    if (!controller) return Fail(scene, "no navigation controller");
    CheckNavigation(scene, *controller, t);
    if (!_s.failures.empty()) return;

    if (scene.QuitRequested()) {
      // Quitting is right only at the bottom of the stack.
      auto* page = NavigationControllerBase::PageAt(NavigationControllerBase::CurrentPageIndex, "soak");
      if (NavigationControllerBase::CurrentPageIndex != 0 || !dynamic_cast<MainMenuPage*>(page))
        return Fail(scene, "the game quit on " + PageName(page) + " at stack index " +
                               std::to_string(NavigationControllerBase::CurrentPageIndex));
      _s.quitAtMainMenu = true;
      return;
    }

    engine::Input* input = scene.GetSystem<engine::Input>();
    if (input->ScriptPlaying()) return;
    if (t < _randomSeconds) {
      PlayChunk(scene, *input, t);
      return;
    }
    // The way home: Escape once the last transition has ended, until the game quits.
    if (controller->IsNavigationRunning() || t < _nextBack) return;
    if (++_s.backPressesToQuit > MaxBackPresses())
      return Fail(scene, "Escape pressed " + std::to_string(MaxBackPresses()) +
                             " times without reaching the main menu; on " + PageName(controller->ActivPage()));
    std::ostringstream back;
    back.precision(10);
    back << t + SoakFrame << " key escape\n";
    Play(*input, back.str());
    _nextBack = t + 1.0;
  }

 private:
  static std::string PageName(const NavigationControl* page) {
    return page && page->Owner() ? page->Owner()->Name() : std::string("no page");
  }
  static int MaxBackPresses() {
    // Every stack entry, plus popups and a press eaten by a transition or the splash screen.
    return static_cast<int>(NavigationControllerBase::Pages.size()) + 8;
  }

  void Fail(engine::Scene& scene, const std::string& what) {
    std::ostringstream line;
    line << "at " << scene.Time().unscaledTime << " s: " << what;
    _s.failures.push_back(line.str());
    scene.RequestQuit();
  }

  void CheckNavigation(engine::Scene& scene, NavigationController& controller, double t) {
    if (controller.IsNavigationRunning()) {
      if (_navigationSince < 0) _navigationSince = t;
      if (t - _navigationSince > StuckNavigationSeconds)
        return Fail(scene, "a page transition has run since " + std::to_string(_navigationSince) + " s, towards " +
                               PageName(NavigationController::_nextPage.Get()));
      return;
    }
    _navigationSince = -1;
    const int index = NavigationControllerBase::CurrentPageIndex;
    const int count = static_cast<int>(NavigationControllerBase::Pages.size());
    if (index < 0 || index >= count)
      return Fail(scene, "page index " + std::to_string(index) + " outside the " + std::to_string(count) + " pages");
    for (int i = 0; i < count; ++i)
      if (!NavigationControllerBase::Pages[static_cast<size_t>(i)])
        return Fail(scene, "stack entry " + std::to_string(i) + " is a destroyed page");
    NavigationControl* page = controller.ActivPage();
    if (!page || !page->Owner() || !page->Owner()->ActiveInHierarchy())
      return Fail(scene, "no page on screen (the active one is " + PageName(page) + ")");
    _s.pagesSeen.insert(page->Owner()->Name());
    for (auto& popUp : page->PopUps)
      if (popUp && popUp->Owner()) _s.popUpsSeen.insert(page->Owner()->Name() + " > " + popUp->Owner()->Name());
  }

  // Script steps for the next couple of seconds, one gesture after another.
  void PlayChunk(engine::Scene& scene, engine::Input& input, double now) {
    const std::vector<Target> targets = TouchTargets(scene);
    const bool atBottom = NavigationControllerBase::CurrentPageIndex == 0;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto uniform = [&](double a, double b) { return a + (b - a) * unit(_rng); };
    auto point = [&]() {
      if (!targets.empty() && unit(_rng) < 0.5) {
        const Target& b = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(_rng)];
        return glm::vec2(uniform(b.x0, b.x1), uniform(b.y0, b.y1));
      }
      return glm::vec2(uniform(0, w - 1), uniform(0, h - 1));
    };
    auto who = [](int finger) { return finger < 0 ? std::string(" mouse") : " finger " + std::to_string(finger); };

    // Written as script text and played from it, so the session's record replays exactly.
    std::ostringstream out;
    out.precision(10);
    double t = now + SoakFrame;
    while (t < now + ChunkSeconds) {
      const int finger = unit(_rng) < 0.2 ? engine::InputScript::MouseFinger : 0;
      const double r = unit(_rng);
      // Escape at the main menu ends the session: rarer there, so sessions get deep.
      const double escape = atBottom ? 0.01 : 0.08;
      if (r < escape) {
        out << t << " key escape\n";
        ++_s.actions["escape"];
        t += SoakFrame * 2;
      } else if (r < 0.45) {
        // A burst of taps, as a child drums on the screen.
        for (int n = std::uniform_int_distribution<int>(1, 5)(_rng); n > 0; --n) {
          const glm::vec2 p = point();
          out << t << " tap " << p.x << ' ' << p.y << who(finger) << '\n';
          ++_s.actions["tap"];
          t += SoakFrame * std::uniform_int_distribution<int>(2, 6)(_rng);
        }
      } else if (r < 0.62) {
        // Some holds are long enough for the child lock.
        const glm::vec2 p = point();
        const double hold = unit(_rng) < 0.2 ? uniform(1.8, 3.0) : uniform(0.1, 0.5);
        out << t << " press " << p.x << ' ' << p.y << who(finger) << '\n'
            << t + hold << " release" << who(finger) << '\n';
        ++_s.actions["hold"];
        t += hold + SoakFrame;
      } else if (r < 0.86) {
        // To anywhere, or a short way, as when a finger slips off a button.
        const glm::vec2 a = point();
        const glm::vec2 b = unit(_rng) < 0.5 ? point() : a + glm::vec2(uniform(-0.1, 0.1) * w, uniform(-0.1, 0.1) * h);
        const double d = uniform(0.05, 0.6);
        out << t << " drag " << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y << ' ' << d << who(finger) << '\n';
        ++_s.actions["drag"];
        t += d + SoakFrame;
      } else if (r < 0.96) {
        // Several fingers at once, going down and up at their own times.
        const int fingers = std::uniform_int_distribution<int>(2, 4)(_rng);
        double end = t;
        for (int f = 0; f < fingers; ++f) {
          const glm::vec2 p = point();
          const double down = t + f * uniform(0.0, 0.1), up = down + uniform(0.05, 1.0);
          out << down << " press " << p.x << ' ' << p.y << who(f) << '\n' << up << " release" << who(f) << '\n';
          end = std::max(end, up);
        }
        ++_s.actions["fingers"];
        t = end + SoakFrame;
      } else {
        // The hidden debug gesture: four fingers on the corners, or the mouse in the bottom-left one.
        const double hold = uniform(0.2, 0.8);
        if (unit(_rng) < 0.5) {
          const glm::vec2 p(uniform(0, 0.05 * w), uniform(0.95 * h, h - 1));
          out << t << " press " << p.x << ' ' << p.y << " mouse\n" << t + hold << " release mouse\n";
        } else {
          const glm::vec2 corners[] = {{2, h - 2}, {2, 2}, {w - 2, 2}, {w - 2, h - 2}};
          for (int f = 0; f < 4; ++f) {
            out << t << " press " << corners[f].x << ' ' << corners[f].y << who(f) << '\n'
                << t + hold << " release" << who(f) << '\n';
          }
        }
        ++_s.actions["corners"];
        t += hold + SoakFrame;
      }
      t += unit(_rng) < 0.5 ? SoakFrame : uniform(0.02, 0.15);  // sometimes a flurry
    }
    Play(input, out.str());
  }

  void Play(engine::Input& input, const std::string& text) {
    _s.script << text;
    std::string error;
    auto script = engine::InputScript::Parse(text, "soak", &error);
    ASSERT_TRUE(script) << error;
    input.PlayScript(*script);
  }

  std::mt19937& _rng;
  double _randomSeconds;
  Session& _s;
  double _navigationSince = -1;
  double _nextBack = 0;
};

// Opens nothing: the external links of the menus must not reach a browser from a test.
struct NoBrowser {
  std::shared_ptr<int> opened = std::make_shared<int>(0);
  NoBrowser() {
    auto count = opened;
    NativePluginFactory::SetNativePlugin(std::make_unique<DefaultNativePlugin>([count](const std::string&) {
      ++*count;
      return true;
    }));
  }
  ~NoBrowser() { NativePluginFactory::SetNativePlugin(nullptr); }
};

TEST(Soak, RandomInputNeverCrashesOrStrandsAPageAndEscapeAlwaysLeadsHome) {
  if (SoakResourcesDir().empty() || !fs::exists(fs::path(SoakResourcesDir()) / "Scenes/game.json"))
    GTEST_SKIP() << "the built content (GAME_RESOURCES_DIR) is needed";
  const uint32_t seed = SoakSeed();
  const double budget = SoakSeconds();
  std::cout << "soak: seed " << seed << " (SOAK_SEED), " << budget << " s of random input (SOAK_SECONDS)\n";
  const fs::path dir = fs::temp_directory_path() / ("soak_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  NoBrowser browser;
  std::mt19937 rng(seed);

  double spent = 0.0;
  int sessions = 0;
  std::set<std::string> pagesSeen, popUpsSeen;
  std::map<std::string, int> actions;
  bool failed = false;
  while (spent < budget && !failed) {
    // Sessions long enough to wander, short enough that the way home is tried many times.
    const double randomSeconds = std::min(budget - spent, std::uniform_real_distribution<double>(20.0, 90.0)(rng));
    const unsigned long long gameSeed = rng();
    Session session;
    SoakDriver driver(rng, randomSeconds, session);
    std::string error;
    // Small screens of the common shapes: drawing dominates the run's time and grows with the
    // pixels, while the layout only follows the shape.
    static constexpr const char* Sizes[] = {"320x180", "320x240", "384x240", "390x180"};
    const std::string size = Sizes[std::uniform_int_distribution<size_t>(0, std::size(Sizes) - 1)(rng)];
    auto options = engine::ParseHostOptions(
        {"--headless", "--size", size, "--seconds", std::to_string(randomSeconds + 60.0), "--seed",
         std::to_string(gameSeed), "--data", (dir / "data").string(), "--resources", SoakResourcesDir()},
        &error);
    ASSERT_TRUE(options) << error;
    engine::AppHost host(*options);
    host.SetAfterFrame([&](engine::Scene& scene) { driver.AfterFrame(scene); });
    const int exitCode = host.Run(BuildGameScene);
    ++sessions;
    spent += std::clamp(session.simulated, 1.0, randomSeconds);
    pagesSeen.insert(session.pagesSeen.begin(), session.pagesSeen.end());
    popUpsSeen.insert(session.popUpsSeen.begin(), session.popUpsSeen.end());
    for (auto& [name, n] : session.actions) actions[name] += n;
    actions["escape on the way home"] += session.backPressesToQuit;

    if (!session.failures.empty() || !session.quitAtMainMenu || exitCode != 0) {
      failed = true;
      const fs::path replay = dir / ("session" + std::to_string(sessions) + ".txt");
      std::ofstream(replay) << session.script.str();
      std::ostringstream what;
      for (auto& f : session.failures) what << "\n  " << f;
      if (session.failures.empty() && !session.quitAtMainMenu)
        what << "\n  the session ended without the game quitting";
      ADD_FAILURE() << "soak seed " << seed << ", session " << sessions << ", exit code " << exitCode << ":"
                    << what.str() << "\n  replay: readgame --headless --seed " << gameSeed << " --size " << size
                    << " --script " << replay.string()
                    << (sessions > 1 ? " (on the data the sessions before it stored)" : "");
    }
  }

  std::cout << "soak: " << sessions << " sessions, " << spent << " s of random input;";
  for (auto& [name, n] : actions) std::cout << ' ' << name << ' ' << n;
  std::cout << "; links opened " << *browser.opened << "\nsoak: pages seen:";
  for (auto& p : pagesSeen) std::cout << " '" << p << "'";
  std::cout << "; popups seen:";
  for (auto& p : popUpsSeen) std::cout << " '" << p << "'";
  std::cout << '\n';
  // Input that never left the first page would prove nothing.
  EXPECT_GE(pagesSeen.size(), 2u);
  if (!failed) fs::remove_all(dir);
}

}  // namespace
