// The magic forest in the game's own scene and content, on the simulated clock of a headless run
// from a fresh install: a script goes from the main menu to the forest, then a driver plays it
// with a finger, as a child would, finding the letters from what the page shows:
//  - a whole round: nothing moves during the long welcome; wrong letters on one pot play the
//    wrong-letter voices 1 to 5 and then 1 again, and the next pot starts at 1 again; four right
//    letters, four pours, the stir, the fireworks, and the workshop only after them;
//  - leaving during the stir and coming back: no fireworks and no second round over the new one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "activities/magic_forest/magic_forest_page.h"
#include "app/navigation_controller_base.h"
#include "engine/host/app_host.h"
#include "engine/host/host_options.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "game_root.h"
#include "rewards/common/rewards_data_manager.h"

namespace fs = std::filesystem;

namespace {

// An unset variable comes back as an empty string, so callers can test it with empty(); building a
// std::string from the null that getenv returns would be undefined behaviour.
std::string ForestEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Each tap follows a wait for the same object, so the path does not rest on fixed loading times.
// The last line only waits for the forest page; from there the per-frame driver in the tests takes
// over.
constexpr const char* ToTheForest = R"(0 wait @Main_Menu_Page/Play_Button
+4.5 tap @Main_Menu_Page/Play_Button
+0 wait @Select_Toy_Page/Card_2 40
+1 tap @Select_Toy_Page/Card_2
+0 wait @Select_Toy_Page/Play
+0.5 tap @Select_Toy_Page/Play
+0 wait @Game_Menu_Page/Forest 20
+2 tap @Game_Menu_Page/Forest
+0 wait @Magic_Forest_Page/Home 10
)";

// Plays the page with one finger: a drag from one object to another at a time.
class Finger {
 public:
  explicit Finger(engine::Scene& scene) : _scene(scene), _input(scene.GetSystem<engine::Input>()) {}
  // The drivers return early while this holds, so a new script is not started over a drag that is
  // still playing.
  bool Busy() const { return _input->ScriptPlaying(); }
  // Both positions are read once, when the drag is queued, so a target that moves meanwhile is not
  // followed. With the default 24 frames the press falls on frame f, the moves on f + 1 to f + 24
  // and the release on f + 25.
  void Drag(const engine::SceneObject* from, const engine::SceneObject* to, int frames = 24) {
    const glm::vec2 a = engine::Screen::WorldToScreen(glm::vec2(from->Position()));
    const glm::vec2 b = engine::Screen::WorldToScreen(glm::vec2(to->Position()));
    const float h = static_cast<float>(engine::Screen::Height());
    // WorldToScreen measures y from the bottom and the script from the top, so y is flipped: on
    // the 216 pixel high screen used here, y = 50 becomes 166.
    auto at = [h](glm::vec2 p) { return engine::ScriptPoint::Pixels(p.x, h - p.y); };
    // The drivers run after a frame is done, so the next frame is the earliest one in which the
    // press can still happen.
    const uint64_t f = _scene.Time().frameCount + 1;
    engine::InputScript s;
    s.Press(engine::ScriptTime::Frame(f), at(a));
    for (int i = 1; i <= frames; ++i)
      s.Move(engine::ScriptTime::Frame(f + i), at(a + (b - a) * (static_cast<float>(i) / frames)));
    // The last move (i == frames) lands exactly on the target, and the release waits one more
    // frame, so the finger is already over the target when it lets go.
    s.Release(engine::ScriptTime::Frame(f + frames + 1));
    _input->PlayScript(s);
  }
  void Tap(const engine::SceneObject* on) {
    const glm::vec2 a = engine::Screen::WorldToScreen(glm::vec2(on->Position()));
    const uint64_t f = _scene.Time().frameCount + 1;
    engine::InputScript s;
    s.Tap(engine::ScriptTime::Frame(f), engine::ScriptPoint::Pixels(a.x, static_cast<float>(engine::Screen::Height()) - a.y));
    _input->PlayScript(s);
  }
  // The key goes through a script like the touches do, so Busy() covers it too.
  void Key(int32_t key) {
    engine::InputScript s;
    s.Key(engine::ScriptTime::Frame(_scene.Time().frameCount + 1), key);
    _input->PlayScript(s);
  }

 private:
  engine::Scene& _scene;
  // Borrowed from the scene, not owned: a Finger must not outlive the scene it was made for.
  engine::Input* _input;
};

class ForestPageGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ForestEnv("GAME_RESOURCES_DIR").empty() || !fs::exists(fs::path(ForestEnv("GAME_RESOURCES_DIR")) / "Scenes"))
      GTEST_SKIP() << "no built content";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep the folders of tests running side by side apart, so
    // none of them reads another's saved progress.
    _data = fs::temp_directory_path() / (std::string("forest_page_game_") + info->name() + "_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise bring its store along,
    // and the run would not be a fresh install.
    fs::remove_all(_data);
    fs::create_directories(_data);
    _script = _data / "to_forest.txt";
    std::ofstream(_script) << ToTheForest;
  }
  void TearDown() override {
    // The binding is static and would outlast the host of this test. It is replaced by no store
    // and a lookup that finds nothing, so the next test does not start with it.
    RewardsDataManager::Bind(nullptr, [](const std::string&) { return std::nullopt; });
    // With an error code remove_all does not throw, so a failed clean-up does not fail the test.
    // This also runs after a skip, when _data is still an empty path.
    std::error_code ignored;
    fs::remove_all(_data, ignored);
  }

  // Runs the game for the given simulated seconds and calls drive after each frame in which a
  // forest page exists, shown or not. Returns the host's exit code, or -1 if the options could not
  // be parsed; the tests expect 0.
  int Run(double seconds, const std::function<void(engine::Scene&, MagicForestPage&, Finger&)>& drive) {
    // The fixed seed keeps the game's random choices the same from run to run, and the store lies
    // inside this test's own folder.
    std::vector<std::string> args{"--headless", "--size", "384x216", "--seed", "4", "--seconds", std::to_string(seconds),
                                  "--data", (_data / "store").string(), "--resources", ForestEnv("GAME_RESOURCES_DIR"),
                                  "--script", _script.string()};
    std::string error;
    auto options = engine::ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    engine::AppHost host(*options);
    // Made on first use, because the scene is known only inside the callback. Declared after the
    // host, it is destroyed before it, and so before the scene it refers to.
    std::unique_ptr<Finger> finger;
    host.SetAfterFrame([&](engine::Scene& scene) {
      // The argument true includes inactive objects, so the drivers also run while the page is
      // hidden; they check Shown() themselves where it matters.
      auto pages = scene.Root()->GetComponentsInChildren<MagicForestPage>(true);
      if (pages.empty()) return;
      if (!finger) finger = std::make_unique<Finger>(scene);
      drive(scene, *pages.front(), *finger);
    });
    return host.Run(BuildGameScene);
  }

  static bool Shown(const MagicForestPage& page) { return page.Owner()->ActiveInHierarchy(); }
  // A drag sent before all of this holds could be ignored, for example by a rock that is still
  // turning, and the driver would count a try that never reached the page.
  static bool Playable(const MagicForestPage& page) {
    return Shown(page) && !page.WelcomeRunning() && Rock::EnableTouches() && Pot::EnableTouches() &&
           page.RocksTurning() == 0;
  }
  // Gives the first rock whose letter is the answer (right) or is not (wrong), or null if there is
  // none. The callers use the result unchecked, so they may ask only once the rocks carry their
  // letters. Rocks with an empty letter are passed over, as they would otherwise count as wrong
  // ones.
  static Rock* RockWith(MagicForestPage& page, bool right) {
    const std::string answer = page.TasksManager->GetCorrectAnswer();
    for (const auto& rock : page.Rocks)
      if (!rock->Letter().empty() && (rock->Letter() == answer) == right) return rock.Get();
    return nullptr;
  }
  static bool WorkshopShown(engine::Scene& scene) {
    engine::SceneObject* workshop = scene.Root()->FindDeep("Workshop Page");
    return workshop && workshop->ActiveInHierarchy();
  }

  fs::path _data;
  fs::path _script;
};

// The driver is a state machine stepped once per frame: Welcome, one try in Wrong, HandBack until
// the hand returns, five more tries in Wrong, then Right, Fill, Pour and Wait. It only acts and
// records; the checks on the recorded values come after the run.
TEST_F(ForestPageGameTest, AWholeRoundFromTheWelcomeToTheWorkshop) {
  enum class Step { Welcome, Wrong, HandBack, Right, Fill, Pour, Wait } step = Step::Welcome;
  // In these records -1 means not seen yet; the driver uses it to store only the first occurrence,
  // and the checks below use it to tell that something never happened.
  double firstWrongAt = -1.0, handBackAt = -1.0;
  bool pendingWrong = false;
  bool triedDuringWelcome = false;
  int filledDuringWelcome = 0;
  std::vector<int> wrongNumbers;  // the next wrong voice, after each wrong letter
  int numberAtSecondPot = -1;
  int wrongTries = 0;
  double spinEnded = -1.0, fireworksSeen = -1.0, workshopAt = -1.0;
  bool wasSpinning = false;
  ASSERT_EQ(Run(200.0,
                [&](engine::Scene& scene, MagicForestPage& page, Finger& finger) {
                  const double now = scene.Time().time;
                  // Recorded before the early return below, because the forest page may already be
                  // hidden once the workshop is up.
                  if (WorkshopShown(scene) && workshopAt < 0) workshopAt = now;
                  if (!Shown(page) || finger.Busy()) return;
                  // The flag remembers that a stir was seen. Without it the cauldron standing
                  // still before the first stir would be taken for the end of one.
                  if (page.Cauldron->IsSpinning()) wasSpinning = true;
                  if (wasSpinning && !page.Cauldron->IsSpinning() && spinEnded < 0) spinEnded = now;
                  for (const auto& f : page.Cauldron->Fireworks)
                    if (f->IsEmitting() && fireworksSeen < 0) fireworksSeen = now;
                  switch (step) {
                    case Step::Welcome:
                      if (page.WelcomeRunning()) {
                        // One try only, well into the welcome. The letter is a right one, so a pot
                        // that stays empty shows that the welcome kept it off and not that the
                        // letter was wrong.
                        if (!triedDuringWelcome && now > 18.0) {
                          triedDuringWelcome = true;
                          finger.Drag(RockWith(page, true)->Owner(), page.Pots[1]->Owner());
                        }
                        filledDuringWelcome = std::max(filledDuringWelcome, page.FilledPotsCount());
                      } else if (Playable(page)) {
                        step = Step::Wrong;
                      }
                      return;
                    case Step::HandBack:
                      // The hand stopped when the child took a letter; it comes back 7 s after the touch.
                      if (page.HintHand->IsAnimating()) {
                        handBackAt = now;
                        step = Step::Wrong;
                      }
                      return;
                    case Step::Wrong: {
                      if (!Playable(page)) return;
                      // Read on the first playable frame after the drag, when the page has dealt
                      // with the letter. It stands before the checks on wrongTries, so the numbers
                      // after the first and the sixth try are recorded as well.
                      if (pendingWrong) wrongNumbers.push_back(MagicForestPage::IncorrectSoundNumber());
                      pendingWrong = false;
                      // Entered once, after the first wrong letter, to wait for the hand without
                      // touching anything. When HandBack returns here firstWrongAt is set, so the
                      // tries go on with the second one.
                      if (wrongTries == 1 && firstWrongAt < 0) {
                        firstWrongAt = now;
                        step = Step::HandBack;
                        return;
                      }
                      if (wrongTries == 6) {
                        step = Step::Right;
                        return;
                      }
                      ++wrongTries;
                      pendingWrong = true;
                      finger.Drag(RockWith(page, false)->Owner(), page.Pots[0]->Owner());
                      return;
                    }
                    case Step::Right:
                      if (!Playable(page)) return;
                      finger.Drag(RockWith(page, true)->Owner(), page.Pots[0]->Owner());
                      step = Step::Fill;
                      return;
                    case Step::Fill: {
                      // Pots are filled in order, so the count is also the index of the next one:
                      // with one pot filled the letter goes to Pots[1]. The count of 4 must be
                      // handled before the indexing. A drag that missed leaves the count as it was
                      // and is simply repeated.
                      const int filled = page.FilledPotsCount();
                      if (filled == 4) {
                        step = Step::Pour;
                        return;
                      }
                      if (!Playable(page)) return;
                      if (filled == 1 && numberAtSecondPot < 0) numberAtSecondPot = MagicForestPage::IncorrectSoundNumber();
                      finger.Drag(RockWith(page, true)->Owner(), page.Pots[static_cast<size_t>(filled)]->Owner());
                      return;
                    }
                    case Step::Pour: {
                      // Pouring asks only for the pots' own switch; Playable() would also demand
                      // that the rocks can be touched and have stopped turning.
                      if (!Pot::EnableTouches()) return;
                      // One pot is carried per pass, and the next pass looks again for the first
                      // one that is ready. When none is left the driver only watches, while the
                      // samples above the switch go on.
                      for (const auto& pot : page.Pots)
                        if (pot->CurrentState() == PotStates::ReadyToPouring) {
                          finger.Drag(pot->Owner(), page.Cauldron->Owner(), 30);
                          return;
                        }
                      step = Step::Wait;
                      return;
                    }
                    case Step::Wait:
                      return;
                  }
                }),
            0);
  // Without this, a welcome that ended before the try would let the next check pass with nothing
  // tried.
  EXPECT_TRUE(triedDuringWelcome);
  EXPECT_EQ(filledDuringWelcome, 0) << "a letter went on a pot during the long welcome";
  ASSERT_GT(handBackAt, 0.0) << "the rock hand never came back after a letter was dragged";
  // The slack is needed because firstWrongAt is the first playable frame after the drag and not
  // the moment of the touch itself.
  EXPECT_NEAR(handBackAt - firstWrongAt, MagicForestPage::RockHandAfterTouchSeconds, 0.6);
  // Each number is the voice that would come next: the six tries play 1, 2, 3, 4, 5 and 1, which
  // leaves 2, 3, 4, 5, 1 and 2.
  EXPECT_EQ(wrongNumbers, (std::vector<int>{2, 3, 4, 5, 1, 2})) << "the wrong-letter voices are not 1..5, then 1";
  EXPECT_EQ(numberAtSecondPot, 1) << "the next pot did not start again at the first wrong-letter voice";
  ASSERT_GT(spinEnded, 0.0) << "the cauldron never stirred";
  ASSERT_GT(fireworksSeen, 0.0) << "no fireworks";
  ASSERT_GT(workshopAt, 0.0) << "the round did not hand its part to the workshop";
  // The times are sampled once per frame and not while the finger is busy, so the comparisons
  // allow a tenth of a second.
  EXPECT_GE(fireworksSeen, spinEnded - 0.1);
  EXPECT_GE(workshopAt, spinEnded + MagicForestPage::NextRoundSeconds - 0.1) << "the workshop came before the fireworks ended";
}

// Fills and pours as the first test does, leaves with a key once the cauldron spins, taps its way
// back in from the game menu and then watches the new round until the run ends without touching
// it. Anything that starts by itself in that time must come from the stir left behind.
TEST_F(ForestPageGameTest, LeavingDuringTheStirLeavesNoFireworksAndNoSecondRoundBehind) {
  enum class Step { Fill, Pour, Leave, Back, Watch } step = Step::Fill;
  std::string familyOnReturn;
  double backAt = -1.0;
  bool fireworksAfterReturn = false, roundChangedAfterReturn = false, spinAfterReturn = false;
  // Starts at -1, so the final check for 0 also proves that the returned page was watched at all.
  int filledAfterReturn = -1;
  double lastTap = 0.0;
  ASSERT_EQ(Run(150.0,
                [&](engine::Scene& scene, MagicForestPage& page, Finger& finger) {
                  const double now = scene.Time().time;
                  // There is no check for a shown page here, unlike in the first test: the step
                  // Back has to work while the forest is hidden.
                  if (finger.Busy()) return;
                  switch (step) {
                    case Step::Fill:
                      if (page.FilledPotsCount() == 4) {
                        step = Step::Pour;
                        return;
                      }
                      if (!Playable(page)) return;
                      finger.Drag(RockWith(page, true)->Owner(),
                                  page.Pots[static_cast<size_t>(page.FilledPotsCount())]->Owner());
                      return;
                    case Step::Pour:
                      if (page.Cauldron->IsSpinning()) {
                        step = Step::Leave;
                        return;
                      }
                      if (!Pot::EnableTouches()) return;
                      for (const auto& pot : page.Pots)
                        if (pot->CurrentState() == PotStates::ReadyToPouring) {
                          finger.Drag(pot->Owner(), page.Cauldron->Owner(), 30);
                          return;
                        }
                      // With no pot ready the driver stays in this step, since the start of the
                      // stir, checked above, is what leads on.
                      return;
                    case Step::Leave:
                      finger.Key(27);  // escape: back to the game menu, half-way through the stir
                      step = Step::Back;
                      return;
                    case Step::Back:
                      // A shown page alone is not enough, as it may still be visible just after
                      // the key. No returned pots means that a fresh round has been set up.
                      if (Shown(page) && backAt < 0 && page.ReturnedPotsCount() == 0) {
                        backAt = now;
                        familyOnReturn = page.TasksManager->GetQuestion();
                        step = Step::Watch;
                        return;
                      }
                      if (!Shown(page)) {
                        engine::SceneObject* menu = scene.Root()->FindDeep("Game Menu Page");
                        engine::SceneObject* forest = menu ? menu->FindDeep("Forest") : nullptr;
                        // The pause of 3 s gives a tap time to open the page before another is
                        // sent. The first tap is not held back, since lastTap starts at 0 and the
                        // clock is long past 3 by then.
                        if (forest && menu && menu->ActiveInHierarchy() && now - lastTap > 3.0) {
                          lastTap = now;
                          finger.Tap(forest);
                        }
                      }
                      return;
                    case Step::Watch:
                      if (!Shown(page)) return;
                      for (const auto& f : page.Cauldron->Fireworks)
                        if (f->IsEmitting()) fireworksAfterReturn = true;
                      if (page.TasksManager->GetQuestion() != familyOnReturn) roundChangedAfterReturn = true;
                      if (page.Cauldron->IsSpinning()) spinAfterReturn = true;
                      // Overwritten on each watched frame, so the check below sees the count at
                      // the end of the watch.
                      filledAfterReturn = page.FilledPotsCount();
                      return;
                  }
                }),
            0);
  ASSERT_GT(backAt, 0.0) << "the forest was not opened again";
  EXPECT_FALSE(fireworksAfterReturn) << "the stir left behind started the fireworks";
  EXPECT_FALSE(roundChangedAfterReturn) << "the stir left behind started another round over this one";
  EXPECT_FALSE(spinAfterReturn);
  EXPECT_EQ(filledAfterReturn, 0);
}

}  // namespace
