// Gusto beside the toys on the real garage scene: with every toy finished, Gusto presents the
// garage and then the backyard, and no toy spot of either room lies under any part of him.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../app/real_game_fixture.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"
#include "rewards/garage_gusto.h"
#include "rewards/garage_toy.h"
#include "rewards/rewards_garage_page.h"
#include "storage/options_provider.h"
#include "ui_kit/rig_sprite.h"

namespace {

// An axis-aligned rectangle grown corner by corner. It starts inside out, with lo at 1e30 and hi
// at -1e30, so the first corner sets both and Empty is true until something is added. A rotated
// widget counts with its bounding rectangle.
struct Box {
  glm::vec2 lo{1e30f}, hi{-1e30f};
  void Add(const engine::Widget& w) {
    for (const glm::vec3& c : w.WorldCorners()) {
      lo = glm::min(lo, glm::vec2(c));
      hi = glm::max(hi, glm::vec2(c));
    }
  }
  bool Empty() const { return lo.x > hi.x; }
  // Strict comparisons: boxes that only share an edge, such as 0 to 1 and 1 to 2, do not overlap.
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

struct Shape {
  const char* size;
  const char* name;
};

class GarageGustoGameTest : public realgame::RealGameTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(GarageGustoGameTest, NoToySpotOfEitherRoomIsUnderGusto) {
  Store(OptionsProvider::RewardsGarageListKey, R"({"ids":["1","2","3","4","5","6","7","8","9","10","11","12"]})");
  // The garage first (it holds toys); a tap on the arrow pans to the backyard.
  const std::string script =
      "0 wait @Main_Menu_Page/Play_Button\n"
      "+4.5 tap @Main_Menu_Page/Play_Button\n"
      "+0 wait @Garage_Page/Gusto 20\n"
      "+3 tap @Garage_Page/To_Backyard\n"
      "+3 wait @Garage_Page/Gusto\n";
  std::map<Room, int> framesSeen;
  std::map<Room, std::set<std::string>> covered;
  std::set<std::string> spotsSeen;
  ASSERT_EQ(Play(GetParam().size, script,
                 [&](engine::Scene& scene) {
                   auto pages = scene.Root()->GetComponentsInChildren<RewardsGaragePage>(true);
                   if (pages.empty() || !pages.front()->Owner()->ActiveInHierarchy()) return;
                   RewardsGaragePage* page = pages.front();
                   GarageGusto* gusto = page->Gusto.Get();
                   // Frames without a shown page, without Gusto or in the middle of a pan are
                   // skipped, so positions are compared only while a room stands still.
                   if (!gusto || !gusto->Owner()->ActiveInHierarchy() || page->IsRoomNavigationRun()) return;
                   Box body;
                   for (const auto* part : gusto->Owner()->GetComponentsInChildren<RigSprite>(false)) body.Add(*part);
                   if (body.Empty()) return;
                   ++framesSeen[page->CurrentRoom()];
                   for (const auto& handle : page->Toys) {
                     const GarageToy* spot = handle.Get();
                     if (!spot || !spot->Owner()->ActiveInHierarchy()) continue;
                     Box toy;
                     toy.Add(*spot->Owner()->GetComponent<engine::Widget>());
                     // Only what the screen shows: the other room lies beyond the edge.
                     const glm::vec2 half(engine::Screen::Aspect(), 1.0f);
                     // World x runs from -aspect to aspect and y from -1 to 1. At 384x288 the half
                     // width is 1.33, so a toy whose box starts at 1.33 or beyond is off screen.
                     if (toy.hi.x <= -half.x || toy.lo.x >= half.x) continue;
                     spotsSeen.insert(spot->Owner()->Name());
                     // Names go into a set, so a toy covered for many frames is reported once for
                     // each room.
                     if (toy.Overlaps(body)) covered[page->CurrentRoom()].insert(spot->Owner()->Name());
                   }
                 }),
            0);
  // Without these counts the test would pass even if Gusto never showed up, because the overlap
  // check would not have run.
  EXPECT_GT(framesSeen[Room::Garage], 0) << "Gusto never presented the garage";
  EXPECT_GT(framesSeen[Room::Backyard], 0) << "Gusto never presented the backyard";
  EXPECT_EQ(spotsSeen.size(), 12u) << "every toy of the catalogue stands in one of the rooms";
  for (const auto& [room, names] : covered)
    for (const auto& name : names)
      ADD_FAILURE() << (room == Room::Garage ? "garage" : "backyard") << ": Gusto covers " << name;
}

// Width over height is 1.33, 1.78 and 2.17, so the room layout is checked from a squarish screen
// to a long one.
INSTANTIATE_TEST_SUITE_P(Shapes, GarageGustoGameTest,
                         ::testing::Values(Shape{"384x288", "FourThree"}, Shape{"384x216", "SixteenNine"},
                                           Shape{"468x216", "NineteenAndAHalfNine"}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
