// `co_await StoryboardCompleted(board)` on the simulated clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

namespace {

// Only owns the routine. It sits on another object than the storyboard, so the board or its object
// can go while the routine lives on.
class StoryboardHost : public engine::Component {};

struct StoryboardWaitTest : ::testing::Test {
  engine::Scene scene;
  engine::SceneObject* hostObject = scene.CreateObject("host");
  StoryboardHost* host = hostObject->AddComponent<StoryboardHost>();
  engine::SceneObject* animated = scene.CreateObject("animated");
  Storyboard* board = animated->AddComponent<Storyboard>();
  std::optional<uint64_t> completedAt;
  std::optional<uint64_t> resumedAt;

  StoryboardWaitTest() { Fill(board); }
  // Half a second; an animation without a Tick handler never ends.
  void Fill(Storyboard* b) {
    auto fade = std::make_shared<DoubleAnimation>();
    fade->From = 0.0f;
    fade->To = 1.0f;
    fade->Duration = TimeSpan::FromSeconds(0.5);
    fade->Tick += [](float) {};
    b->Children.push_back(fade);
    b->Completed += [this](engine::Component*) { completedAt = scene.Time().frameCount; };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(0.125f);
  }
  void Await() {
    // The fixture comes in as a parameter, which is copied into the coroutine's frame. A capture
    // would live in the lambda object, a temporary that is gone by the time the routine resumes.
    host->StartRoutine([](StoryboardWaitTest* t) -> engine::Routine {
      co_await StoryboardCompleted(t->board);
      t->resumedAt = t->scene.Time().frameCount;
    }(this));
  }
};

TEST_F(StoryboardWaitTest, ResumesInTheFrameItCompletesAfterCompleted) {
  board->Begin();
  Await();
  Frames(4);
  EXPECT_FALSE(completedAt);
  EXPECT_FALSE(resumedAt);
  Frames(3);
  ASSERT_TRUE(completedAt);
  EXPECT_EQ(resumedAt, completedAt) << "routines go on after the frame's updates";
}

// The stopped case comes first because the other destroys the object that each pass adds its board
// to. Neither run gets to its end; the wait is over because the board is gone, one frame after it
// goes.
TEST_F(StoryboardWaitTest, ResumesWhenTheStoryboardIsStoppedAndDestroyedOrItsObjectGoes) {
  for (bool destroyObject : {false, true}) {
    SCOPED_TRACE(destroyObject ? "object destroyed" : "stopped");
    resumedAt.reset();
    board = animated->AddComponent<Storyboard>();
    Fill(board);
    board->Begin();
    Await();
    Frames(2);
    if (destroyObject) {
      scene.Destroy(animated);
    } else {
      board->Stop();  // destroys it
    }
    const uint64_t gone = scene.Time().frameCount;
    Frames(2);
    EXPECT_EQ(resumedAt, std::optional<uint64_t>(gone + 1));
  }
}

// Stop leaves this board alive, so the wait goes on. The new run starts over and takes five of the
// six frames: four values, then the completion.
TEST_F(StoryboardWaitTest, AKeptStoryboardStoppedWaitsForItsNextCompletion) {
  board->IsDestroyOnStop = false;
  board->Begin();
  Await();
  Frames(2);
  board->Stop();
  Frames(10);
  EXPECT_FALSE(resumedAt) << "stopped is not completed";
  board->Begin();
  Frames(6);
  ASSERT_TRUE(completedAt);
  EXPECT_EQ(resumedAt, completedAt) << "routines go on after the frame's updates";
}

// Deactivating the host ends the routine for good, and activating it again doesn't bring it back.
// The board is on another object and still completes.
TEST_F(StoryboardWaitTest, StopsWithItsOwnerAndNeverResumes) {
  board->Begin();
  Await();
  Frames(2);
  hostObject->SetActive(false);
  Frames(6);
  ASSERT_TRUE(completedAt);
  hostObject->SetActive(true);
  Frames(2);
  EXPECT_FALSE(resumedAt);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

}  // namespace
