// The progress row: layout, fills for several (N, progress) pairs, animation, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/button_fixture.h"
#include "engine/log.h"
#include "ui_kit/progress_bar.h"
#include "ui_kit/progress_segment.h"
#include "ui_kit/progress_star.h"

using namespace engine;

namespace {

constexpr int StarSize = 60;
constexpr int TrackWidth = 38;  // 0.32 x 2 x 60, truncated

// The $ref fields point at the sprites by their id, so renaming an id means changing the reference
// too. The 60 here must agree with StarSize, from which the expected positions are worked out.
constexpr const char* StarJson = R"({"objects": [{
  "name": "Star",
  "components": [{"type": "ProgressStar", "fields": {"Background": {"$ref": "bg"}, "Foreground": {"$ref": "fg"}}}],
  "children": [
    {"name": "Background", "components": [{"type": "UiSprite", "id": "bg", "fields": {"Width": 60, "Height": 60}}]},
    {"name": "Foreground", "components": [{"type": "UiSprite", "id": "fg", "fields": {"Width": 60, "Height": 60}}]}]}]})";

// Neither sprite states a width, since the bar sets both: the track to TrackWidth and the fill
// according to progress. The left pivot makes the fill grow to the right from a fixed left end.
constexpr const char* BarJson = R"({"objects": [{
  "name": "Bar",
  "components": [{"type": "ProgressSegment", "fields": {"Marked": {"$ref": "fill"}, "Unmarked": {"$ref": "track"}}}],
  "children": [
    {"name": "Track", "components": [{"type": "UiSprite", "id": "track", "fields": {"Height": 10}}]},
    {"name": "Fill", "components": [{"type": "UiSprite", "id": "fill", "fields": {"Height": 8, "Pivot": "Left"}}]}]}]})";

class ProgressRow : public gametest::GameTouchFixture {
 protected:
  // Draws a row of items segments with items + 1 stars, one at each end of every segment: 3 gives
  // 4 stars and 3 bars. The templates must be assigned before the draw, which builds from them.
  ProgressBar* Make(int items) {
    SceneObject* o = scene.CreateObject("Progress", ui);
    auto* bar = o->AddComponent<ProgressBar>();
    bar->ProgressItemTemplate = templates.Write("star.json", StarJson);
    bar->ProgressSegmentTemplate = templates.Write("bar.json", BarJson);
    bar->ItemsCount = items;
    bar->DrawProgressItems();
    return bar;
  }
  // Writes the row as text, one character per star. A star counts as lit only when its foreground
  // is on and its background is off, so one showing both, or neither, reads as unlit.
  static std::string Lit(const ProgressBar* bar) {
    std::string out;
    for (const auto& item : bar->ProgressItems) {
      auto* star = static_cast<ProgressStar*>(item.Get());
      out += star->Foreground->Owner()->ActiveSelf() && !star->Background->Owner()->ActiveSelf() ? '*' : '.';
    }
    return out;
  }
  static std::vector<int> Widths(const ProgressBar* bar) {
    std::vector<int> out;
    for (const auto& s : bar->ProgressSegments) out.push_back(static_cast<ProgressSegment*>(s.Get())->Marked->Width());
    return out;
  }
};

// For a given items, lit has items + 1 characters and widths has items entries.
struct FillCase {
  int items;
  float progress;
  const char* lit;
  std::vector<int> widths;
};

class Fill : public ProgressRow, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, LightsStarsAndFillsBarsUpToTheProgress) {
  const FillCase& c = GetParam();
  ProgressBar* bar = Make(c.items);
  Frames(1);
  bar->FillProgress(c.progress, false);
  Frames(3);
  EXPECT_EQ(Lit(bar), c.lit) << c.items << " items at " << c.progress;
  EXPECT_EQ(Widths(bar), c.widths) << c.items << " items at " << c.progress;
}

// An empty bar is expected to keep a width of 2, not 0.
constexpr int Full = TrackWidth, Min = 2;
// Progress times items gives the number of bars to fill, and the first star is lit even at 0. For
// 5 items at 0.3 that is 1.5 bars: one full, the next 38 / 2 = 19 wide, and two stars lit. For 1
// item at 0.99 the bar is 37.62, cut to 37, and the second star stays dark because its bar is not
// full.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Fill,
    ::testing::Values(FillCase{3, 2.0f / 3.0f, "***.", {Full, Full, Min}}, FillCase{3, 1.0f, "****", {Full, Full, Full}},
                      FillCase{3, 0.0f, "*...", {Min, Min, Min}}, FillCase{4, 0.5f, "***..", {Full, Full, Min, Min}},
                      FillCase{5, 0.3f, "**....", {Full, Full / 2, Min, Min, Min}},
                      FillCase{1, 0.99f, "*.", {static_cast<int>(0.99f * Full)}},
                      // Out of range: clamped.
                      FillCase{3, 1.5f, "****", {Full, Full, Full}}, FillCase{3, -0.5f, "*...", {Min, Min, Min}}));

TEST_F(ProgressRow, LayoutCentresTheRowAndSetsDepths) {
  ProgressBar* bar = Make(3);
  ASSERT_EQ(bar->ProgressItems.size(), 4u);
  ASSERT_EQ(bar->ProgressSegments.size(), 3u);
  // The step is 84, so four stars stand at -126, -42, 42 and 126, and the three bars at -84, 0 and
  // 84, midway between neighbours.
  const float step = 1.4f * StarSize;
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 p = bar->ProgressItems[k]->Owner()->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, step * (k - 1.5f));
    EXPECT_FLOAT_EQ(p.y, -StarSize / 2.0f) << "inside the top edge";
  }
  for (int i = 0; i < 3; ++i) {
    auto* seg = static_cast<ProgressSegment*>(bar->ProgressSegments[i].Get());
    EXPECT_FLOAT_EQ(seg->Owner()->LocalPosition().x, step * (i - 1.0f));
    EXPECT_EQ(seg->Unmarked->Width(), TrackWidth);
    // Depths rise from track to fill to star, so the fill covers its track and the stars cover the
    // bar ends.
    EXPECT_EQ(seg->Unmarked->Depth(), 34);
    EXPECT_EQ(seg->Marked->Depth(), 35);
  }
  auto* star = static_cast<ProgressStar*>(bar->ProgressItems[1].Get());
  EXPECT_EQ(star->Background->Depth(), 36);
  EXPECT_EQ(star->Foreground->Depth(), 39);
  EXPECT_EQ(star->Background->SpriteName(), "unmarkedStar");
  // The last star uses a background picture of its own.
  EXPECT_EQ(static_cast<ProgressStar*>(bar->ProgressItems[3].Get())->Background->SpriteName(), "unmarkedStar_last");
  // 2% of the screen height below the top edge.
  const float topUi = Screen::UiVirtualHeight / 2.0f;
  EXPECT_NEAR(bar->Owner()->LocalPosition().y, topUi - 0.02f * Screen::UiVirtualHeight, 1e-2);
}

TEST_F(ProgressRow, AnimatedFillGrowsBarsOverHalfASecondThenZoomsNewStarsOnce) {
  ProgressBar* bar = Make(3);
  Frames(1);
  // An integer argument picks the overload that counts items, so 2 means two of three; a float
  // would be taken as a share and clamped to 1.
  bar->FillProgress(2, true);
  RunFor(0.25);
  const auto half = Widths(bar);
  EXPECT_GT(half[0], Min);
  EXPECT_LT(half[0], TrackWidth);
  EXPECT_EQ(Lit(bar), "*...") << "stars wait for their bars";
  // With the 0.25 s before, this makes 0.55 s, just past the end of the growth.
  RunFor(0.3);
  Frames(1);
  EXPECT_EQ(Widths(bar), (std::vector<int>{Full, Full, Min}));
  EXPECT_EQ(Lit(bar), "***.");
  for (int k : {1, 2}) {
    SceneObject* star = bar->ProgressItems[k]->Owner();
    // Each zoom is a Storyboard on the star's object, so a second entry would mean that the zoom
    // had been started twice.
    EXPECT_EQ(star->GetComponents<Storyboard>().size(), 1u) << "one zoom although two bars finished";
  }
  EXPECT_EQ(bar->ProgressItems[3]->Owner()->GetComponents<Storyboard>().size(), 0u);
  // Lets the first zooms run out, so that a zoom found below could only come from the repeated
  // fill.
  RunFor(1.0);
  // The same fill again changes no bar, so nothing zooms.
  bar->FillProgress(2, true);
  Frames(2);
  for (const auto& item : bar->ProgressItems) EXPECT_EQ(static_cast<ProgressStar*>(item.Get())->Zoom(), nullptr);
  EXPECT_EQ(Lit(bar), "***.");
}

TEST_F(ProgressRow, LowerFillGoesBackCleanly) {
  ProgressBar* bar = Make(4);
  Frames(1);
  bar->FillProgress(3, false);
  Frames(3);
  // One of four items: only the first bar stays full, and the stars at its two ends stay lit.
  bar->FillProgress(1, false);
  Frames(3);
  EXPECT_EQ(Lit(bar), "**...");
  EXPECT_EQ(Widths(bar), (std::vector<int>{Full, Min, Min, Min}));
}

TEST_F(ProgressRow, BadCountsBuildNothingAndFillsDoNothing) {
  LogCapture logs;
  ProgressBar* bar = Make(3);
  // Redrawing with no items must also clear the three-item row that Make has just built.
  bar->ItemsCount = 0;
  bar->DrawProgressItems();
  EXPECT_TRUE(logs.Contains("ProgressBar: incorrect ItemsCount"));
  Frames(1);
  EXPECT_EQ(bar->Owner()->ChildCount(), 0u) << "the earlier row is gone";
  EXPECT_TRUE(bar->ProgressItems.empty());
  bar->FillProgress(1, true);  // would divide by zero
  bar->FillProgress(0.5f, true);
  Frames(2);
  EXPECT_TRUE(bar->ProgressItems.empty());
}

TEST_F(ProgressRow, MoreMarkedItemsThanItemsLightsTheWholeRow) {
  ProgressBar* bar = Make(3);
  Frames(1);
  bar->FillProgress(7, false);
  Frames(3);
  EXPECT_EQ(Lit(bar), "****");
  // The count is held at the number of items, 3, and not at the number of stars, 4.
  EXPECT_EQ(bar->ItemsAlreadyMarked, 3);
}

TEST_F(ProgressRow, FillBeforeDrawingOrWhileHiddenIsIgnored) {
  SceneObject* o = scene.CreateObject("Progress", ui);
  auto* bar = o->AddComponent<ProgressBar>();
  bar->FillProgress(0.5f, false);  // before any draw
  EXPECT_TRUE(bar->ProgressItems.empty());
  bar = Make(2);
  Frames(1);
  bar->Owner()->SetActive(false);
  // A fill on a hidden bar is dropped and not kept for later: when shown again, the row still has
  // only its first star lit.
  bar->FillProgress(1.0f, false);
  bar->Owner()->SetActive(true);
  Frames(3);
  EXPECT_EQ(Lit(bar), "*..");
}

}  // namespace
