// The script text format, and scripts played through Input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"

using namespace engine;

namespace {

TEST(InputScriptText, ParsesEveryCommand) {
  // A line is a time, a command and its operands; a plain number is seconds and an f in front
  // makes it a frame. Some lines also carry leading spaces, doubled spaces or a carriage return,
  // none of which may change what is read.
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "1.5 tap 640 400\n"
      "f12 press 10% 50%  finger 2\r\n"
      "  2 move 100 200 mouse\n"
      "2.25 release\n"
      "2.5 release 5 6 finger 1\n"
      "3.0 drag 100 100 600 100 0.5\n"
      "4 key Escape\n"
      "4.5 keydown back\n"
      "5 keyup left_shift\n"
      "6 resize 800 600\n";
  const auto s = InputScript::Parse(text);
  ASSERT_TRUE(s);
  const auto& a = s->Actions();
  ASSERT_EQ(a.size(), 10u);

  EXPECT_EQ(a[0].op, ScriptOp::Tap);
  EXPECT_FALSE(a[0].at.isFrame);
  EXPECT_DOUBLE_EQ(a[0].at.value, 1.5);
  EXPECT_EQ(a[0].from.x.value, 640.0f);
  EXPECT_EQ(a[0].finger, 0);
  EXPECT_EQ(a[0].line, 3);

  EXPECT_EQ(a[1].op, ScriptOp::Press);
  EXPECT_TRUE(a[1].at.isFrame);
  EXPECT_DOUBLE_EQ(a[1].at.value, 12);
  // A percentage is stored as a fraction with a flag, 10% as 0.1, and becomes pixels only when the
  // step plays and the screen size is known.
  EXPECT_TRUE(a[1].from.x.isFraction);
  EXPECT_FLOAT_EQ(a[1].from.x.value, 0.1f);
  EXPECT_FLOAT_EQ(a[1].from.y.value, 0.5f);
  EXPECT_EQ(a[1].finger, 2);

  EXPECT_EQ(a[2].op, ScriptOp::Move);
  // The mouse travels in the same field as the finger numbers, under a reserved value.
  EXPECT_EQ(a[2].finger, InputScript::MouseFinger);
  EXPECT_EQ(a[3].op, ScriptOp::Release);
  // A release may leave out its point, and hasPoint records that. The pointer then lifts where it
  // last was, so 0,0 must not be mistaken for a place.
  EXPECT_FALSE(a[3].hasPoint);
  EXPECT_TRUE(a[4].hasPoint);
  EXPECT_EQ(a[4].finger, 1);

  EXPECT_EQ(a[5].op, ScriptOp::Drag);
  EXPECT_EQ(a[5].to.x.value, 600.0f);
  EXPECT_DOUBLE_EQ(a[5].duration, 0.5);

  // Case does not matter in key names: Escape here and escape in other scripts give the same key.
  // An underscore stands for the space in a name such as left_shift, since spaces separate words.
  EXPECT_EQ(a[6].key, SDLK_ESCAPE);
  EXPECT_EQ(a[7].op, ScriptOp::KeyDown);
  EXPECT_EQ(a[7].key, SDLK_AC_BACK);
  EXPECT_EQ(a[8].key, SDLK_LSHIFT);
  EXPECT_EQ(a[9].width, 800);
  EXPECT_EQ(a[9].height, 600);
}

// What a step keeps, but its source line.
std::string Describe(const ScriptAction& a) {
  // The flags are printed along with the numbers, so a fraction of 0.1 reads "0.1%" and cannot
  // pass for a tenth of a pixel.
  auto point = [](const ScriptPoint& p) {
    std::ostringstream out;
    out << p.x.value << (p.x.isFraction ? "%" : "") << ' ' << p.y.value << (p.y.isFraction ? "%" : "") << " @"
        << p.object << (p.optional ? "?" : "");
    return out.str();
  };
  // Comparing steps as text lets a failure show both in full. A field added to ScriptAction has to
  // be added here too, or a difference in it would go unnoticed.
  std::ostringstream out;
  out << int(a.op) << " at " << (a.at.isFrame ? "f" : "") << a.at.value << " from " << point(a.from) << " to "
      << point(a.to) << " point " << a.hasPoint << " for " << a.duration << " finger " << a.finger << " key "
      << a.key << " size " << a.width << 'x' << a.height << " name " << a.name;
  return out.str();
}

TEST(InputScriptText, StepsBuiltInCodeAreTheStepsTheTextGives) {
  const char* text =
      "1.5 tap 640 400 finger 1\n"
      "f12 press 10% 50% mouse\n"
      "2 move 100 200 finger 2\n"
      "2.25 release\n"
      "2.5 release 5 6 finger 1\n"
      "3 drag 100 100 60% 10% 0.5 mouse\n"
      "4 key escape\n"
      "4.5 keydown back\n"
      "5 keyup a\n"
      "6 resize 800 600\n"
      "7 shot garage\n"
      "8 wait @Garage_Page/Play 5\n";
  // The calls follow the order of the text, one for each line, and lean on the same defaults: a
  // release without finger or point must match in both forms. The wait is given "Garage Page/Play"
  // with a real space, which the text has to write as an underscore.
  InputScript built;
  built.Tap(ScriptTime::Seconds(1.5), ScriptPoint::Pixels(640, 400), 1)
      .Press(ScriptTime::Frame(12), ScriptPoint::Fraction(0.1f, 0.5f), InputScript::MouseFinger)
      .Move(ScriptTime::Seconds(2), ScriptPoint::Pixels(100, 200), 2)
      .Release(ScriptTime::Seconds(2.25))
      .Release(ScriptTime::Seconds(2.5), ScriptPoint::Pixels(5, 6), 1)
      .Drag(ScriptTime::Seconds(3), ScriptPoint::Pixels(100, 100), ScriptPoint::Fraction(0.6f, 0.1f), 0.5,
            InputScript::MouseFinger)
      .Key(ScriptTime::Seconds(4), SDLK_ESCAPE)
      .KeyDown(ScriptTime::Seconds(4.5), SDLK_AC_BACK)
      .KeyUp(ScriptTime::Seconds(5), SDLK_a)
      .Resize(ScriptTime::Seconds(6), 800, 600)
      .Shot(ScriptTime::Seconds(7), "garage")
      .Wait(ScriptTime::Seconds(8), "Garage Page/Play", 5);
  const auto parsed = InputScript::Parse(text);
  ASSERT_TRUE(parsed);
  // The loop indexes both lists, so a difference in length has to stop the test first.
  ASSERT_EQ(parsed->Actions().size(), built.Actions().size());
  for (size_t i = 0; i < built.Actions().size(); ++i)
    EXPECT_EQ(Describe(built.Actions()[i]), Describe(parsed->Actions()[i])) << "line " << i + 1;
}

// A line the parser must refuse, with a part of the message it must give.
struct BadLine {
  const char* line;
  const char* says;
  // GoogleTest calls this to show the parameter, so a failing case prints its script line instead
  // of raw bytes.
  friend void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheSourceAndLine) {
  const std::string text = std::string("0 tap 1 1\n# fine so far\n") + GetParam().line + "\n1 tap 2 2\n";
  LogCapture capture;
  std::string error;
  EXPECT_FALSE(InputScript::Parse(text, "level.txt", &error));
  EXPECT_NE(error.find("InputScript: level.txt line 3: "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  // The caller's string and the log must carry the same message.
  EXPECT_TRUE(capture.Contains(error));
}

// The row with +f2 relies on the step placed ahead of it by the test, "0 tap 1 1": that one is
// timed in seconds, and frames cannot be added to seconds. The limit of 8192 holds for each side
// by itself, so 800x8193 is refused although its area is modest. Cases are named by index because
// the script lines hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Lines, InputScriptErrors,
                         ::testing::Values(BadLine{"1 tapp 3 4", "unknown command 'tapp'"},
                                           BadLine{"soon tap 3 4", "bad time 'soon'"},
                                           BadLine{"f1.5 tap 3 4", "bad time"},
                                           BadLine{"-1 tap 3 4", "bad time"},
                                           BadLine{"1", "missing command"},
                                           BadLine{"1 tap 3", "missing y"},
                                           BadLine{"1 tap x3 4", "bad x 'x3'"},
                                           BadLine{"1 tap 3 4%%", "bad y"},
                                           BadLine{"1 drag 1 2 3 4", "missing duration"},
                                           BadLine{"1 drag 1 2 3 4 -1", "negative duration"},
                                           BadLine{"1 key nosuchkey", "unknown key 'nosuchkey'"},
                                           BadLine{"1 key", "missing key name"},
                                           BadLine{"1 tap 3 4 finger", "missing finger number"},
                                           BadLine{"1 tap 3 4 finger 1.5", "bad finger number"},
                                           BadLine{"1 tap 3 4 5", "unexpected '5'"},
                                           BadLine{"1 key escape mouse", "unexpected 'mouse'"},
                                           BadLine{"1 resize 0 600", "bad window size"},
                                           // Frames that large take seconds and gigabytes.
                                           BadLine{"1 resize 100000 100000", "window size 100000x100000 is over 8192"},
                                           BadLine{"1 resize 800 8193", "over 8192"},
                                           BadLine{"1 tap @", "bad object path '@'"},
                                           BadLine{"1 tap @Page/", "bad object path"},
                                           BadLine{"+f2 tap 3 4", "counts frames after a step timed in seconds"},
                                           BadLine{"1 wait 3 4", "wait needs an object"},
                                           BadLine{"1 wait @Play -2", "negative seconds"},
                                           BadLine{"1 wait @Play mouse", "bad seconds 'mouse'"},
                                           BadLine{"1 shot", "missing picture name"},
                                           BadLine{"1 shot ../garage", "bad picture name '../garage'"},
                                           BadLine{"1 shot a/b", "bad picture name"}),
                         [](const auto& param_info) { return "line" + std::to_string(param_info.index); });

TEST(InputScriptText, LoadNamesAMissingFile) {
  LogCapture capture;
  std::string error;
  EXPECT_FALSE(InputScript::Load("no/such/script.txt", &error));
  EXPECT_NE(error.find("no/such/script.txt"), std::string::npos);

  const std::string path = ::testing::TempDir() + "input_script_test.txt";
  { std::ofstream(path) << "0.5 tap 1 1\n0.5 tap 1\n"; }
  // The temporary stream that wrote the file was closed at the end of its statement, so both lines
  // are on disk. Load has to give the file's path as the source name, and the second line fails
  // for want of a y.
  EXPECT_FALSE(InputScript::Load(path, &error));
  EXPECT_NE(error.find(path + " line 2"), std::string::npos) << error;
  std::remove(path.c_str());
}

class ScriptPlayback : public ::testing::Test {
 protected:
  // The screen size is static and outlives the fixture, so it is saved here and put back by the
  // destructor; later tests in the same process would otherwise run at 1000 x 500.
  ScriptPlayback() : _savedW(Screen::Width()), _savedH(Screen::Height()) { Screen::SetSize(1000, 500); }
  ~ScriptPlayback() override { Screen::SetSize(_savedW, _savedH); }
  int _savedW, _savedH;
  Scene scene;
  // Must stay below scene, because members are initialized in the order they are declared and this
  // one uses it.
  Input* input = scene.AddSystem<Input>(scene);
};

TEST_F(ScriptPlayback, StepsHappenAtTheirTimeAndTapsSpanTwoFrames) {
  // 0.1 s frames: frame n ends at n * 0.1 s of unscaled time.
  const auto s = InputScript::Parse("0.25 tap 10% 20%\nf5 key escape\n");
  ASSERT_TRUE(s);
  input->PlayScript(*s);
  scene.SetTimeScale(0.0f);  // script time is unscaled: a paused game still gets its taps
  std::vector<std::string> seen;
  // The tap at 0.25 s starts in frame 3, the first to end at or after that time (0.3 s), and lifts
  // in frame 4. The key step names frame 5 outright, so its time does not matter.
  for (int frame = 1; frame <= 6; ++frame) {
    scene.Tick(0.1f);
    for (const Touch& t : input->Touches()) {
      seen.push_back(std::to_string(frame) + (t.phase == TouchPhase::Began ? " began " : " ended ") +
                     std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)));
    }
    // The escape key counts as the back button, which is how the key step is seen here.
    if (input->BackWentDown()) seen.push_back(std::to_string(frame) + " back");
  }
  // Top-left percentages become bottom-left pixels: 10% of 1000, 500 - 20% of 500.
  EXPECT_EQ(seen, (std::vector<std::string>{"3 began 100,400", "4 ended 100,400", "5 back"}));
  EXPECT_FALSE(input->ScriptPlaying());
}

TEST_F(ScriptPlayback, DragMovesAlongTheLineOncePerFrame) {
  InputScript s;
  // The start is given as a frame, so the duration of 4 counts frames as well: the finger goes
  // down in frame 1 and lifts in frame 5, five samples in all. The loop runs one frame more to
  // show that nothing follows.
  s.Drag(ScriptTime::Frame(1), ScriptPoint::Pixels(100, 400), ScriptPoint::Pixels(500, 0), 4);
  input->PlayScript(s);
  std::vector<glm::vec2> positions;
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 6; ++i) {
    scene.Tick(1.0f / 60.0f);
    for (const Touch& t : input->Touches()) {
      positions.push_back(t.position);
      phases.push_back(t.phase);
    }
  }
  ASSERT_EQ(positions.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // Over 4 frames x covers 400 pixels, 100 a frame. The script measures y from the top and
    // touches measure it from the bottom, so 400 down to 0 becomes 500 - 400 = 100 up to 500, also
    // 100 a frame.
    EXPECT_NEAR(positions[i].x, 100.0f + 100.0f * i, 1e-3) << i;
    EXPECT_NEAR(positions[i].y, 100.0f + 100.0f * i, 1e-3) << i;
  }
  EXPECT_EQ(phases.front(), TouchPhase::Began);
  EXPECT_EQ(phases[2], TouchPhase::Moved);
  EXPECT_EQ(phases.back(), TouchPhase::Ended);
}

// The mouse's button events and a finger's touch events are built apart; both must play a script
// the same way.
TEST_F(ScriptPlayback, TheMousePlaysADragAndAReleaseAsAFingerDoes) {
  std::vector<std::string> played[2];
  for (const int finger : {0, InputScript::MouseFinger}) {
    // Each pointer gets a scene and an Input of its own, so both runs start from frame 1 and
    // nothing held in the first reaches the second.
    Scene own;
    Input* in = own.AddSystem<Input>(own);
    InputScript s;
    s.Drag(ScriptTime::Frame(1), ScriptPoint::Pixels(100, 400), ScriptPoint::Pixels(500, 0), 2, finger)
        .Press(ScriptTime::Frame(5), ScriptPoint::Pixels(300, 100), finger)
        .Move(ScriptTime::Frame(6), ScriptPoint::Pixels(320, 120), finger)
        .Release(ScriptTime::Frame(7), finger);
    in->PlayScript(s);
    for (int frame = 1; frame <= 8; ++frame) {
      // Pointers lists the mouse as well as fingers, so one loop can record both runs.
      own.Tick(1.0f / 60.0f);
      for (const Touch& t : in->Pointers())
        played[finger == 0 ? 0 : 1].push_back(std::to_string(frame) + " " + std::to_string(int(t.phase)) + " " +
                                              std::to_string(std::lround(t.position.x)) + "," +
                                              std::to_string(std::lround(t.position.y)));
    }
    EXPECT_FALSE(in->ScriptPlaying());
    if (finger == InputScript::MouseFinger) {
      // The last move was to 120 from the top, which is 500 - 120 = 380 from the bottom. The
      // release step gives no point and must keep that place.
      EXPECT_EQ(in->MousePosition(), glm::vec2(320.0f, 380.0f)) << "released where it last moved";
      EXPECT_FALSE(in->MouseButtonHeld(Input::Left));
    }
  }
  // Three entries come from the drag in frames 1 to 3 and three from the press, move and release
  // in frames 5 to 7. The count is checked because two empty lists would also be equal.
  EXPECT_EQ(played[0].size(), 6u);
  EXPECT_EQ(played[1], played[0]);
}

TEST_F(ScriptPlayback, ResizeStepChangesTheScreen) {
  input->PlayScript(InputScript().Resize(ScriptTime::Frame(2), 640, 960));
  scene.Tick(0.1f);
  // The step is due in frame 2, so the first tick must leave the size alone.
  EXPECT_EQ(Screen::Width(), 1000);
  scene.Tick(0.1f);
  EXPECT_EQ(Screen::WindowWidth(), 640);
  EXPECT_EQ(Screen::WindowHeight(), 960);
  // A portrait window holds the 4:3 picture.
  EXPECT_EQ(Screen::Width(), 640);
  // The picture fills the width of 640, and 4:3 then makes its height 640 * 3 / 4 = 480, half that
  // of the window.
  EXPECT_EQ(Screen::Height(), 480);
  // Orientation follows the window; the 640 x 480 picture alone would be landscape.
  EXPECT_EQ(input->Orientation(), ScreenOrientation::Portrait);
}

TEST_F(ScriptPlayback, ShotStepsAreHandedToTheHostOnTheirFrame) {
  // 0.15 s falls in frame 2, which ends at 0.2 s, and +0 gives the second shot the same time. Both
  // names therefore come out of one frame, in the order written.
  const auto s = InputScript::Parse("0.15 shot garage-1\n+0 shot garage.2\n");
  ASSERT_TRUE(s);
  input->PlayScript(*s);
  scene.Tick(0.1f);
  EXPECT_TRUE(input->TakeShotRequests().empty());
  scene.Tick(0.1f);
  EXPECT_EQ(input->TakeShotRequests(), (std::vector<std::string>{"garage-1", "garage.2"}));
  // Taking the requests also empties them, so a host that asks every frame gets each picture once.
  EXPECT_TRUE(input->TakeShotRequests().empty());
}

TEST(InputScriptText, RelativeTimesCountFromTheStepBefore) {
  // With no step before it, +0.5 counts from zero. After the step at 2, +0.25 gives 2.25 and +0
  // stays there; after f10, +f3 gives frame 13, and the sum is still marked as a frame.
  const auto s = InputScript::Parse("+0.5 tap 1 1\n2 tap 1 1\n+0.25 tap 1 1\n+0 key a\nf10 key a\n+f3 key a\n");
  ASSERT_TRUE(s);
  std::vector<double> at;
  for (const auto& a : s->Actions()) at.push_back(a.at.value);
  EXPECT_EQ(at, (std::vector<double>{0.5, 2.0, 2.25, 2.25, 10, 13}));
  EXPECT_TRUE(s->Actions()[5].at.isFrame);
}

// Steps aimed at objects: the point is where the camera shows the object when the step starts.
class ObjectTargets : public ScriptPlayback {
 protected:
  ObjectTargets() {
    scene.CreateObject("Camera")->AddComponent<Camera>();  // orthographic, 1 unit above centre
    ui = scene.CreateObject("UI");
    // The base constructor has already run, so the scale is read with the screen at 1000 x 500,
    // the size Px assumes.
    ui->SetLocalScale(glm::vec3(Screen::UiRootScale()));
    SceneObject* page = scene.CreateObject("Garage Page", ui);
    play = scene.CreateObject("Play Button", page);
    play->SetLocalPosition({270.0f, -135.0f, 0.0f});
    auto* box = play->AddComponent<TouchBox>();
    box->SetSize(glm::vec2(100.0f));
    box->SetCenter({54.0f, 0.0f, 0.0f});  // the box, not the pivot, is what a finger aims at
    tile = scene.CreateObject("Tile", page);
    tile->AddComponent<Widget>()->SetSize(100, 100);
    tile->SetLocalPosition({-540.0f, 0.0f, 0.0f});
    // A second object of the same name under another page, so that only the path tells the two
    // apart. It has neither a box nor a widget, so its own position is the point to aim at.
    SceneObject* other = scene.CreateObject("Play Button", scene.CreateObject("Main Menu", ui));
    other->SetLocalPosition({-400.0f, 0.0f, 0.0f});
  }
  // Engine screen pixels of a UI point: 1000 x 500 screen, 1080 UI units high.
  static glm::vec2 Px(float x, float y) { return {500.0f + x * 500.0f / 1080.0f, 250.0f + y * 500.0f / 1080.0f}; }

  // Plays the text for the given number of 0.1 s frames and returns the phase and place of each
  // touch, in order. A tap adds two entries, one for going down and one for lifting.
  std::vector<std::pair<TouchPhase, glm::vec2>> Run(const char* text, int frames) {
    const auto s = InputScript::Parse(text);
    EXPECT_TRUE(s);
    input->PlayScript(*s);
    std::vector<std::pair<TouchPhase, glm::vec2>> seen;
    for (int i = 0; i < frames; ++i) {
      scene.Tick(0.1f);
      for (const Touch& t : input->Touches()) seen.emplace_back(t.phase, t.position);
      // The dragged tile follows the finger, as a dragged object does.
      if (!input->Touches().empty() && input->Touches()[0].phase == TouchPhase::Moved)
        tile->SetLocalPosition(tile->LocalPosition() + glm::vec3(100.0f, 0.0f, 0.0f));
    }
    return seen;
  }

  SceneObject* ui;
  SceneObject* play;
  SceneObject* tile;
};

TEST_F(ObjectTargets, TapsAimAtTheObjectsBoxAndPathsPickTheirObject) {
  const auto seen = Run("0.1 tap @Garage_Page/Play_Button\n", 3);
  ASSERT_EQ(seen.size(), 2u);
  // The button stands at x 270 and its box is centred 54 further right, so the aim is 324. On
  // screen that is 500 + 324 * 500 / 1080 = 650 across and 250 - 62.5 = 187.5 up.
  const glm::vec2 expected = Px(324.0f, -135.0f);
  for (const auto& [phase, at] : seen) {
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
  }
}

TEST_F(ObjectTargets, EarlierPartsOfAPathNameAncestorsNotNecessarilyTheParent) {
  // UI is not the tile's parent, as Garage Page lies between them, yet the path must match.
  const auto seen = Run("0.1 tap @UI/Tile\n0.3 tap @Main_Menu/Play_Button\n0.5 tap @Tile/Garage_Page\n", 8);
  ASSERT_EQ(seen.size(), 4u);  // the last one names no object: the tile is not an ancestor of the page
  EXPECT_NEAR(seen[0].second.x, Px(-540.0f, 0.0f).x, 0.5f);
  // The first tap filled entries 0 and 1, so entry 2 is where the second one goes down.
  EXPECT_NEAR(seen[2].second.x, Px(-400.0f, 0.0f).x, 0.5f);
}

TEST_F(ObjectTargets, ADragKeepsTheEndsItHadWhenItStarted) {
  // Run moves the tile 100 units for each frame in which the finger moves, so the start object
  // does not stay where it was. The ends have to be those found when the drag began.
  const auto seen = Run("0.1 drag @Tile @Garage_Page/Play_Button 0.3\n", 8);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().first, TouchPhase::Began);
  EXPECT_NEAR(seen.front().second.x, Px(-540.0f, 0.0f).x, 0.5f);
  EXPECT_EQ(seen.back().first, TouchPhase::Ended);
  // Px treats x and y apart, so each can be checked with zero given for the other.
  EXPECT_NEAR(seen.back().second.x, Px(324.0f, 0.0f).x, 0.5f);
  EXPECT_NEAR(seen.back().second.y, Px(0.0f, -135.0f).y, 0.5f);
}

TEST_F(ObjectTargets, AnObjectNotOnScreenIsLoggedAndItsStepSkipped) {
  play->SetActive(false);
  // At -2000 units the tile is at about 500 - 926 = -426 pixels, left of the screen.
  tile->SetLocalPosition({-2000.0f, 0.0f, 0.0f});  // scrolled off to the left
  LogCapture log;
  // The three taps fail for different reasons: an inactive object, a name that does not exist and
  // an object out of view. The active Play Button under Main Menu must not be taken in place of
  // the first.
  EXPECT_TRUE(Run("0.1 tap @Garage_Page/Play_Button\n0.3 tap @Nothing\n0.4 tap @Tile\n", 8).empty());
  EXPECT_TRUE(log.Contains("InputScript: line 1: no active object 'Garage Page/Play Button' on screen; step skipped"));
  EXPECT_TRUE(log.Contains("line 2: no active object 'Nothing'"));
  EXPECT_TRUE(log.Contains("line 3: no active object 'Tile' on screen"));
  EXPECT_EQ(log.Errors().size(), 3u);
  // Skipped steps still count as done, so the script comes to its end.
  EXPECT_FALSE(input->ScriptPlaying());
  tile->SetLocalPosition({-540.0f, 0.0f, 0.0f});
  // The same tile can be tapped once it is back in view, because objects are looked up when a step
  // starts.
  const auto seen = Run("0 tap @Tile\n", 3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0].second.x, Px(-540.0f, 0.0f).x, 0.5f);
}

TEST_F(ObjectTargets, AnOptionalObjectMayBeMissingWithoutAnError) {
  play->SetActive(false);
  LogCapture log;
  // The ? marks an object that may be absent. Only the drag's start is missing, but the whole drag
  // is skipped, even though the tile at its other end is on screen. The log still tells of it,
  // only not as an error.
  const auto seen = Run("0.1 drag @?Garage_Page/Play_Button @Tile 0.1\n0.5 tap @?Tile\n", 8);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(log.Contains("line 1: 'Garage Page/Play Button' is not on screen; step skipped"));
  EXPECT_EQ(seen.size(), 2u);  // the tile's tap
}

TEST_F(ObjectTargets, AWaitHoldsTheStepsAfterItUntilItsObjectShowsAndShiftsTheirTimes) {
  play->SetActive(false);
  // +0.2 counts from the time written for the wait, 0.1 s, not from when the wait ends, which
  // makes the tap's written time 0.3 s. The 5 is the longest the wait may last, in seconds, and is
  // not reached here.
  const auto s = InputScript::Parse("0.1 wait @Garage_Page/Play_Button 5\n+0.2 tap @Garage_Page/Play_Button\n0.35 key a\n");
  ASSERT_TRUE(s);
  input->PlayScript(*s);
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 20; ++frame) {
    // Switched on before the tick, so frame 10 itself already finds the button.
    if (frame == 10) play->SetActive(true);  // shows at 1.0 s: the wait ends there, 0.9 s late
    scene.Tick(0.1f);
    for (const Touch& t : input->Touches())
      if (t.phase == TouchPhase::Began) seen.push_back("tap " + std::to_string(frame));
    if (input->KeyWentDown(SDLK_a)) seen.push_back("key " + std::to_string(frame));
  }
  // The tap was written for 0.3 s, the key for 0.35 s; both come 0.9 s later, in frames 12 and 13.
  EXPECT_EQ(seen, (std::vector<std::string>{"tap 12", "key 13"}));
  EXPECT_FALSE(input->ScriptPlaying());
}

TEST_F(ObjectTargets, AWaitThatGivesUpIsLoggedAndTheScriptGoesOn) {
  play->SetActive(false);
  LogCapture log;
  // The button never shows, so the wait ends by its limit of 0.5 s and the tap follows at once.
  // Ten frames make a full second, enough for both.
  const auto seen = Run("0 wait @Garage_Page/Play_Button 0.5\n+0 tap @Tile\n", 10);
  EXPECT_TRUE(log.Contains("InputScript: line 1: gave up waiting for 'Garage Page/Play Button' after 0.5"));
  // The tap's two touches show that giving up does not stop the script.
  ASSERT_EQ(seen.size(), 2u);
}

}  // namespace
