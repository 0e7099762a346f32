// A still scene draws nothing and asks for no frame; a tap, an animation, a routine's wait coming
// due, a particle burst or a resize each bring frames back, and the picture after them is right.
// Animations ask for the frames that change their picture: the keys of a stepped clip, a slow
// loop's frame rate, none for a loop at rest until a touch wakes it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/input/input.h"
#include "engine/routine.h"
#include "engine/ui/ui_texture.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// Turns its widget red when a touch begins, as a pressed button would.
class PressTint : public Component {
 public:
  const char* TypeName() const override { return "PressTint"; }
  void OnUpdate() override {
    for (const Touch& t : Input::Current()->Pointers())
      if (t.phase == TouchPhase::Began) Owner()->GetComponent<UiTexture>()->SetColor({1, 0, 0, 1});
  }
};

// Waits, then turns its widget green.
class LateTint : public Component {
 public:
  const char* TypeName() const override { return "LateTint"; }
  double seconds = 2.0;
  void OnStart() override { StartRoutine(Run()); }
  Routine Run() {
    // The wait is made from seconds when the routine gets here, so a test sets the field before it
    // runs any frame.
    co_await WaitSeconds(seconds);
    Owner()->GetComponent<UiTexture>()->SetColor({0, 1, 0, 1});
  }
};

// A fixture with one blue box in the middle of the screen and live input. Its helpers tell apart
// two things: whether a tick was drawn (FramesDrawn) and when the scene wants its next tick
// (NextFrameDue).
class StillFrame : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    render->SetRecording(false);  // recording draws every frame
    input = scene->AddSystem<Input>(*scene);
    box = UiObject("Box");
    auto* t = box->AddComponent<UiTexture>();
    t->SetTexture(device->WhiteTexture());
    // 100 UI units are about 18 pixels on a screen 200 high (100 * 200 / 1080), enough to cover
    // the middle pixel the tests read.
    t->SetSize(100, 100);
    t->SetColor({0, 0, 1, 1});
  }
  // Ticks n frames; returns how many of them were drawn.
  int Draws(int n) {
    // FramesDrawn counts from the start of the test, so only the difference belongs to these n
    // ticks. Each tick is 1/60 s of scene time.
    const uint64_t before = render->FramesDrawn();
    for (int i = 0; i < n; ++i) Frame();
    return static_cast<int>(render->FramesDrawn() - before);
  }
  // Lets the first pictures pass, then requires half a second without a draw and no frame asked
  // for. It uses up 33 ticks, 0.55 s of scene time, which tests that count frames must add in.
  void Settle() {
    Draws(3);
    ASSERT_EQ(Draws(30), 0) << "a still scene keeps its picture";
    ASSERT_EQ(scene->NextFrameDue(), kNoFrameDue) << "only input can change a still scene";
  }
  // Passes a left-button event at the middle of the window straight to the input system, without
  // SDL's queue. The type decides between press and release; a press keeps the pointer held until
  // a release is sent.
  void Click(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = _width / 2;
    e.button.y = _height / 2;
    input->HandleEvent(e);
  }

  Animator* Animate(const std::string& json) {
    auto* anim = box->AddComponent<Animator>();
    std::string error;
    anim->SetController(AnimatorController::FromJson(nlohmann::json::parse(json), "test.json", "", &error));
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // Text that is not JSON throws in parse before this; the error string is for faults in the
    // controller itself.
    EXPECT_TRUE(error.empty()) << error;
    return anim;
  }
  // Over n frames: how many were drawn, and after how many a frame was due at once.
  std::pair<int, int> DrawnAndBusy(int n) {
    int drawn = 0, busy = 0;
    for (int i = 0; i < n; ++i) {
      drawn += Draws(1);
      // Read after the tick: zero or less means the scene wants another frame immediately, a
      // positive value that it can sleep that long.
      if (scene->NextFrameDue() <= 0.0) ++busy;
    }
    return {drawn, busy};
  }

  Input* input = nullptr;
  SceneObject* box = nullptr;
};

TEST_F(StillFrame, AStillSceneDrawsOnceThenKeepsItsPicture) {
  EXPECT_EQ(Draws(1), 1);
  Settle();
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 0, 255, 255})) << "the kept picture is the scene";
  // 1 first frame + 3 + 30 from Settle = 34. Reading the pixel above adds none.
  EXPECT_EQ(render->FramesRendered(), 34u) << "kept frames still count as rendered";
}

TEST_F(StillFrame, ATapBringsFramesBackAndTheChangeIsDrawn) {
  box->AddComponent<PressTint>();
  Settle();
  Click(SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(scene->NextFrameDue(), 0.0) << "an event waits for the next frame";
  EXPECT_GE(Draws(2), 1);
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {255, 0, 0, 255}));
  EXPECT_EQ(scene->NextFrameDue(), 0.0) << "the button is held";
  Click(SDL_MOUSEBUTTONUP);
  // The release may still need a frame or two, so these draws are not counted; after them the
  // scene must be still again.
  Draws(3);
  EXPECT_EQ(Draws(10), 0);
  EXPECT_EQ(scene->NextFrameDue(), kNoFrameDue);
}

TEST_F(StillFrame, AnAnimationDrawsEveryFrameUntilItEnds) {
  auto* anim = box->AddComponent<Animator>();
  std::string error;
  anim->SetController(AnimatorController::FromJson(nlohmann::json::parse(R"({"clips": {"move": {"length": 0.5,
      "tracks": [{"property": "position.x", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 50}]}]}},
      "layers": [{"states": [{"name": "Idle"}, {"name": "Move", "clip": "move"}]}]})"),
                                                   "test.json", "", &error));
  ASSERT_TRUE(error.empty()) << error;
  // The first state, Idle, is the one entered at the start and has no clip, so the scene can
  // settle with the animator in place.
  Settle();
  anim->Play("Move");
  EXPECT_EQ(scene->NextFrameDue(), 0.0) << "a clip that starts needs frames";
  // 30 ticks of 1/60 s are exactly the clip's 0.5 s.
  EXPECT_EQ(Draws(30), 30) << "half a second of movement, drawn frame by frame";
  // Summed float steps may fall just short of 0.5 s, so one more draw is allowed for reaching the
  // last key.
  EXPECT_LE(Draws(3), 1);
  EXPECT_EQ(Draws(30), 0) << "the clip has ended";
  EXPECT_EQ(scene->NextFrameDue(), kNoFrameDue);
  EXPECT_NEAR(box->LocalPosition().x, 50.0f, 1e-4f);
}

TEST_F(StillFrame, ALoopThatChangesNothingRestsAndOneThatMovesDoesNot) {
  struct Case {
    const char* keys;
    bool busy;
  };
  // Both clips loop for ever; they differ only in their keys. The first holds 5 throughout and so
  // never alters the picture, the second moves from 0 to 5.
  for (const Case& c : {Case{R"([{"t": 0, "v": 5}, {"t": 0.5, "v": 5}])", false},
                        Case{R"([{"t": 0, "v": 0}, {"t": 0.5, "v": 5}])", true}}) {
    auto* anim = box->AddComponent<Animator>();
    std::string error;
    anim->SetController(AnimatorController::FromJson(
        nlohmann::json::parse(std::string(R"({"clips": {"idle": {"length": 0.5, "loop": true,
            "tracks": [{"property": "position.x", "keys": )") + c.keys + R"(}]}},
            "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})"),
        "test.json", "", &error));
    ASSERT_TRUE(error.empty()) << error;
    Draws(3);
    EXPECT_EQ(scene->NextFrameDue() == 0.0, c.busy) << c.keys;
    EXPECT_EQ(Draws(30) > 0, c.busy) << c.keys;
    // The cases share one box, so this animator is removed and a frame run before the next case
    // adds its own.
    scene->Destroy(anim);
    Draws(1);
  }
}

TEST_F(StillFrame, ARoutinesWaitIsDueAtItsTimeAndDrawsItsChange) {
  box->AddComponent<LateTint>()->seconds = 2.0;
  Draws(3);
  const double due = scene->NextFrameDue();
  // Three ticks have used at most 0.05 s of the 2 s wait, leaving about 1.95 s.
  EXPECT_GT(due, 1.9);
  EXPECT_LE(due, 2.0);
  // Tick 103 is at about 1.72 s, still before the wait ends; the 30 ticks after it reach 2.22 s
  // and pass it.
  EXPECT_EQ(Draws(100), 0) << "nothing changes while it waits";
  EXPECT_GE(Draws(30), 1) << "the wait came due";
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 255, 0, 255}));
  Draws(2);
  EXPECT_EQ(scene->NextFrameDue(), kNoFrameDue);
}

TEST_F(StillFrame, ARequestedFrameIsDueAndAnInvalidatedFrameDraws) {
  Settle();
  scene->RequestFrameIn(0.5);
  EXPECT_NEAR(scene->NextFrameDue(), 0.5, 1e-9);
  // 40 ticks are 0.67 s, past the requested 0.5 s.
  Draws(40);
  EXPECT_EQ(scene->NextFrameDue(), kNoFrameDue) << "a request is spent once its time has come";
  scene->RequestFrame();
  EXPECT_EQ(scene->NextFrameDue(), 0.0);
  // Nothing in the scene has changed since it settled, so it is the invalidation that makes the
  // next tick draw.
  render->Invalidate();  // the window was resized or uncovered
  EXPECT_EQ(Draws(1), 1);
  EXPECT_EQ(Draws(5), 0);
}

TEST_F(StillFrame, ANewTextureOfTheSameSizeIsAChange) {
  Settle();
  SurfacePtr red(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
  box->GetComponent<UiTexture>()->SetTexture(Texture::FromSurface(*device, red.get(), "red"));
  // The box starts with a blue tint, under which a red texture would show black; white lets its
  // own colour through.
  box->GetComponent<UiTexture>()->SetColor({1, 1, 1, 1});
  EXPECT_EQ(Draws(1), 1);
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {255, 0, 0, 255}));
}

TEST_F(StillFrame, ASteppedLoopAsksOnlyForTheFramesOfItsKeys) {
  // A flipbook of three colours, 0.4 s each.
  Animate(R"({"clips": {"flip": {"length": 1.2, "loop": true, "tracks": [{"property": "color", "interp": "step",
      "keys": [{"t": 0, "v": [1, 0, 0, 1]}, {"t": 0.4, "v": [0, 1, 0, 1]}, {"t": 0.8, "v": [0, 0, 1, 1]}]}]}},
      "layers": [{"states": [{"name": "Flip", "clip": "flip"}]}]})");
  Draws(3);
  const double due = scene->NextFrameDue();
  // Three ticks in, at 0.05 s, the key at 0.4 s is 0.35 s away.
  EXPECT_GT(due, 0.3);
  EXPECT_LT(due, 0.4) << "the next key is due, not the next frame";
  // From 0.05 s to 2.05 s: the keys at 0.4, 0.8, 1.2 (the next pass), 1.6 and 2.0.
  const auto [drawn, busy] = DrawnAndBusy(120);
  EXPECT_EQ(drawn, 5);
  EXPECT_LE(busy, 5) << "one frame after each change at most";
  // At 2.05 s the second pass is 2.05 - 1.2 = 0.85 s in, past the blue key at 0.8 s.
  EXPECT_TRUE(Near(Pixel(_width / 2, _height / 2), {0, 0, 255, 255})) << "the key of 0.8 s in the second pass";
}

TEST_F(StillFrame, ASlowLoopAtAFrameRateDrawsAtThatRateAndKeepsItsTime) {
  Animator* anim = Animate(R"({"clips": {"sway": {"length": 2, "loop": true, "tracks": [{"property": "position.x",
      "interp": "linear", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 60}, {"t": 2, "v": 0}]}]}},
      "layers": [{"states": [{"name": "Sway", "clip": "sway", "frameRate": 20}]}]})");
  Draws(1);
  const auto [drawn, busy] = DrawnAndBusy(60);
  // 20 pictures a second are 0.05 s apart, which is every third tick: 60 / 3 = 20.
  EXPECT_NEAR(drawn, 20, 1) << "a second of sway at 20 pictures a second";
  EXPECT_LE(busy, 21);
  // 61 ticks of a 2 s clip are 0.508 of a pass. The tolerance covers one picture's interval, 0.05
  // / 2 = 0.025, as the time may stand at the last one drawn.
  EXPECT_NEAR(anim->NormalizedTime(), 61.0f / 60.0f / 2.0f, 0.026f) << "skipped frames are not lost time";
  // At 1.017 s the sway is just past its peak: 60 - 60 * 0.017 = 59.
  EXPECT_NEAR(box->LocalPosition().x, 60.0f, 1.6f);
  const double due = scene->NextFrameDue();
  EXPECT_LE(due, 0.05);
  EXPECT_TRUE(due >= 0.0);
}

TEST_F(StillFrame, ALoopAtRestHoldsItsFirstFrameUntilATouchOrAWake) {
  Animator* anim = Animate(R"({"clips": {"breathe": {"length": 1, "loop": true, "tracks": [{"property": "position.x",
      "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 40}, {"t": 1, "v": 0}]}]}},
      "layers": [{"states": [{"name": "Breathe", "clip": "breathe", "restAfter": 2.5}]}]})");
  // 170 ticks are 2.83 s: restAfter's 2.5 s are over, but the third pass runs until 3 s. Resting
  // waits for a pass to end, so the box stops on the first frame and not in mid-movement.
  auto [moving, busy] = DrawnAndBusy(170);
  EXPECT_GT(moving, 150) << "it breathes until its third pass ends";
  EXPECT_FALSE(anim->IsResting());
  // Tick 182 is at 3.03 s, just past the end of the third pass.
  Draws(12);
  EXPECT_TRUE(anim->IsResting());
  EXPECT_EQ(box->LocalPosition().x, 0.0f) << "held on the first frame";
  EXPECT_EQ(Draws(120), 0);
  EXPECT_EQ(scene->NextFrameDue(), kNoFrameDue);

  Click(SDL_MOUSEBUTTONDOWN);
  Draws(2);
  Click(SDL_MOUSEBUTTONUP);
  EXPECT_FALSE(anim->IsResting()) << "a touch wakes it";
  EXPECT_GT(DrawnAndBusy(60).first, 50);
  EXPECT_EQ(scene->NextFrameDue(), 0.0);
  // With the 2 ticks of the tap and the 60 above, this makes 212 ticks or 3.53 s since the touch,
  // beyond the three passes needed to rest again.
  Draws(150);
  EXPECT_TRUE(anim->IsResting()) << "and it rests again after as long";

  anim->Wake();
  EXPECT_EQ(scene->NextFrameDue(), 0.0);
  // Half a second from the first frame brings the clip to its peak of 40 at 0.5 s, so over 20
  // shows it moving again.
  Draws(30);
  EXPECT_GT(box->LocalPosition().x, 20.0f);
  EXPECT_FALSE(anim->IsResting());
}

TEST_F(StillFrame, ALoopLeftByExitTimeNeverRests) {
  Animator* anim = Animate(R"({"clips": {"wag": {"length": 1, "loop": true, "tracks": [{"property": "position.x",
      "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 40}, {"t": 1, "v": 0}]}]}},
      "layers": [{"states": [{"name": "Wag", "clip": "wag", "restAfter": 0.5}, {"name": "Done"}],
                  "transitions": [{"from": "Wag", "to": "Done", "exitTime": 3}]}]})");
  // At 2.5 s the loop has been through two whole passes, and restAfter of 0.5 s would have let it
  // rest after the first. A resting loop would never reach its exit time, so a state with such a
  // transition must keep running.
  Draws(150);
  EXPECT_FALSE(anim->IsResting());
  EXPECT_TRUE(anim->IsInState("Wag")) << "its three passes are not over";
  // Tick 190 is at 3.17 s, past the exit time of 3 passes of 1 s.
  Draws(40);
  EXPECT_TRUE(anim->IsInState("Done"));
}

}  // namespace
}  // namespace engine::test
