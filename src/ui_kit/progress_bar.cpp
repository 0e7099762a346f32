/*
 * Places a row of stars and bars that the base class has built. The base calls back into the
 * layout methods here, first to arrange the items within the row, then to put the row itself at
 * its height on the screen. Root is this component's own object, so positions inside the row are
 * relative to it.
 */
#include "ui_kit/progress_bar.h"

#include "engine/screen.h"
#include "ui_kit/progress_segment.h"
#include "ui_kit/progress_star.h"

void ProgressBar::DrawProgressItems() {
  // Set before the base call, which clears Root's children and builds the new ones under it.
  Root = Owner();
  ProgressBarBase::DrawProgressItems();
}

void ProgressBar::InitProgressSegment(ProgressSegmentBase* segment) {
  if (auto* bar = dynamic_cast<ProgressSegment*>(segment)) bar->SetDepth(ItemDepth);
}

void ProgressBar::InitProgressItem(ProgressItemBase* item) {
  if (auto* star = dynamic_cast<ProgressStar*>(item)) star->SetDepth(ItemDepth);
}

void ProgressBar::LayoutItems() {
  // A failed build leaves both lists empty; leaving here keeps the reads of element 0 below valid.
  if (ItemsCount <= 0 || ProgressItems.size() != static_cast<size_t>(ItemsCount) + 1 ||
      ProgressSegments.size() != static_cast<size_t>(ItemsCount))
    return;
  const float w0 = static_cast<float>(ProgressItems[0]->GetWidth());
  const float h0 = static_cast<float>(ProgressItems[0]->GetHeight());
  const float y = Layout == ProgressBarLayout::TopOfScreen ? -0.5f * h0 : 0.5f * h0;
  // With 4 bars, stars 100 wide and XItemOffset 0.4 the step is 140 and x starts at -280, so the
  // stars stand at -280, -140, 0, 140 and 280.
  float x = (XItemOffset + 1.0f) * w0 * -0.5f * static_cast<float>(ItemsCount);
  for (auto& item : ProgressItems) {
    item->Owner()->SetLocalPosition({x, y, 0.0f});
    x += (XItemOffset + 1.0f) * static_cast<float>(item->GetWidth());
  }
  // With the same stars and XItemPadding 0.32 a bar is 64 wide across a gap of 40, so it runs 12
  // under the star at either end.
  const int barWidth = static_cast<int>(XItemPadding * 2.0f * w0);
  for (size_t i = 0; i < ProgressSegments.size(); ++i) {
    const glm::vec3 a = ProgressItems[i]->Owner()->LocalPosition();
    const glm::vec3 b = ProgressItems[i + 1]->Owner()->LocalPosition();
    ProgressSegments[i]->Owner()->SetLocalPosition({(a.x + b.x) * 0.5f, a.y, 0.0f});
    ProgressSegments[i]->SetWidth(barWidth);
  }
}

void ProgressBar::LayoutProgressBar() {
  const float h = static_cast<float>(engine::Screen::Height());
  float screenY = 0.0f;
  if (Layout == ProgressBarLayout::TopOfScreen) {
    // On a screen 1000 high with YScreenOffset 0.02 this gives 980, and the bottom layout gives
    // 20.
    screenY = h - YScreenOffset * h;
  } else if (Layout == ProgressBarLayout::BottomOfScreen) {
    screenY = YScreenOffset * h;
  }
  const glm::vec2 world = engine::Screen::ScreenToWorld({0.0f, screenY});
  glm::vec3 local(world, 0.0f);
  if (engine::SceneObject* parent = Owner()->Parent()) local = parent->InverseTransformPoint(local);
  Owner()->SetLocalPosition({0.0f, local.y, 0.0f});
}
