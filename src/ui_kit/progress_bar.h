#pragma once
// The toolkit's progress row: centred on its parent, 2% of the screen height from the chosen edge.
#include "ui_kit/progress_bar_base.h"

class ProgressBar : public ProgressBarBase {
 public:
  const char* TypeName() const override { return "ProgressBar"; }

  // Bars draw at ItemDepth - 2 and - 1, stars at ItemDepth and + 3.
  int ItemDepth = 36;

  void InitProgressSegment(ProgressSegmentBase* segment) override;
  void InitProgressItem(ProgressItemBase* item) override;
  void DrawProgressItems() override;
  void LayoutItems() override;
  void LayoutProgressBar() override;
};
