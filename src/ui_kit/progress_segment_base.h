#pragma once
// One bar of a progress row, between the stars CountMarketStarsBefore and CountMarketStarsBefore + 1.
#include <functional>

#include "engine/component.h"

class ProgressSegmentBase : public engine::Component {
 public:
  const char* TypeName() const override { return "ProgressSegmentBase"; }

  // The bar's index.
  float CountMarketStarsBefore = 0.0f;

  virtual void SetEmpty() = 0;
  // progress: in stars (ItemsCount x the fraction). callback runs when the bar's width has
  // changed to its new value; not at all when it had that width already.
  virtual void FillProgress(float progress, std::function<void()> callback, bool animate) = 0;
  virtual void SetWidth(int width) = 0;
};
