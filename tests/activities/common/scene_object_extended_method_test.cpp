// Delayed actions on the simulated clock, and moving a widget tree to another depth.
#include <gtest/gtest.h>

#include <vector>

#include "activities/common/scene_object_extended_method.h"
#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "timing/dispatcher_timer.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame

// Every run of a scheduled action appends the scene time to ranAt, so a test can check both how
// often it ran and when. PerformAfterDelay puts a DispatcherTimer on holder, which is why Timers()
// counts those components.
class PerformAfterDelayTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::SceneObject* holder = scene.CreateObject("holder");
  std::vector<double> ranAt;

  void Schedule(TimeSpan delay) {
    SceneObjectExtendedMethod::PerformAfterDelay(holder, [this] { ranAt.push_back(scene.Time().time); }, delay);
  }
  // The half frame absorbs rounding in the summed float steps. For t = 0.1 the fifth tick brings
  // the time to about 0.10, and 0.10 + 0.01 is no longer below 0.1, so a sixth tick can't slip in.
  void RunUntil(double t) {
    while (scene.Time().time + kFrame * 0.5 < t) scene.Tick(kFrame);
  }
  size_t Timers() const { return holder->GetComponents<DispatcherTimer>().size(); }
};

TEST_F(PerformAfterDelayTest, RunsOnceAfterTheDelayAndRemovesItsTimer) {
  struct Case {
    TimeSpan delay;
    double expected;
  };
  for (const Case& c : {Case{TimeSpan::FromMilliseconds(500), 0.5}, Case{TimeSpan::Zero(), kFrame}}) {
    ranAt.clear();
    const double start = scene.Time().time;
    Schedule(c.delay);
    // Running one second past the due time would expose a second run or a timer left behind.
    RunUntil(start + c.expected + 1.0);
    ASSERT_EQ(ranAt.size(), 1u) << c.expected;
    EXPECT_NEAR(ranAt[0] - start, c.expected, kFrame + 1e-6);
    EXPECT_EQ(Timers(), 0u);
  }
}

TEST_F(PerformAfterDelayTest, ADisabledObjectNeverRunsTheAction) {
  Schedule(TimeSpan::FromMilliseconds(300));
  RunUntil(0.1);
  // Inactive at 0.1 and active again long before 0.3, so the empty list shows that disabling
  // cancels the action rather than pausing it.
  holder->SetActive(false);
  holder->SetActive(true);
  RunUntil(1.0);
  EXPECT_TRUE(ranAt.empty());
  EXPECT_EQ(Timers(), 0u);
}

TEST_F(PerformAfterDelayTest, AnActionMayDestroyItsOwnObject) {
  // The handle turns false once the object is destroyed, which the raw holder pointer could not
  // show.
  engine::Handle<engine::SceneObject> alive(holder);
  SceneObjectExtendedMethod::PerformAfterDelay(holder, [this] { scene.Destroy(holder); }, TimeSpan::FromMilliseconds(100));
  SceneObjectExtendedMethod::PerformAfterDelay(holder, nullptr, TimeSpan::FromMilliseconds(100));  // no action
  RunUntil(0.5);
  EXPECT_FALSE(alive);
}

TEST(BringDepthToLevel, KeepsTheInnerLayering) {
  engine::Scene scene;
  engine::SceneObject* panel = scene.CreateObject("panel");
  panel->AddComponent<engine::WidgetPanel>();
  engine::SceneObject* top = scene.CreateObject("top", panel);
  auto* w = top->AddComponent<engine::Widget>();
  w->SetDepth(10);
  engine::SceneObject* a = scene.CreateObject("a", top);
  auto* wa = a->AddComponent<engine::Widget>();
  wa->SetDepth(11);
  engine::SceneObject* b = scene.CreateObject("b", a);  // deeper, and inactive
  auto* wb = b->AddComponent<engine::Widget>();
  wb->SetDepth(13);
  b->SetActive(false);

  // The whole tree shifts by 30 - 10 = 20, so 11 becomes 31 and the inactive grandchild goes from
  // 13 to 33.
  SceneObjectExtendedMethod::BringDepthToLevel(top, 30, true);
  EXPECT_EQ(w->Depth(), 30);
  EXPECT_EQ(wa->Depth(), 31);
  EXPECT_EQ(wb->Depth(), 33);

  // With false only the top widget moves and the children keep their depths.
  SceneObjectExtendedMethod::BringDepthToLevel(top, 5, false);
  EXPECT_EQ(w->Depth(), 5);
  EXPECT_EQ(wa->Depth(), 31);
  EXPECT_EQ(wb->Depth(), 33);

  // The shift is taken from the current depth, 10 - 5 = 5, giving 31 + 5 = 36 and 33 + 5 = 38.
  SceneObjectExtendedMethod::BringDepthToLevel(top, 10, true);  // back among the others
  EXPECT_EQ(wa->Depth(), 36);
  EXPECT_EQ(wb->Depth(), 38);
}

}  // namespace
