#pragma once
// A row of ItemsCount + 1 stars joined by ItemsCount bars, showing how far a reward cycle has come.
// Laid out in code from a star and a bar template; the page sets ItemsCount, calls
// DrawProgressItems, then reports progress with FillProgress.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/serialize/template_ref.h"
#include "ui_kit/progress_item_base.h"
#include "ui_kit/progress_segment_base.h"

enum class ProgressBarLayout { TopOfScreen = 0, BottomOfScreen = 1 };

class ProgressBarBase : public engine::Component {
 public:
  const char* TypeName() const override { return "ProgressBarBase"; }

  int ItemsCount = 0;
  // Gap between neighbouring stars, in star widths.
  float XItemOffset = 0.4f;
  // Half a bar's length, in star widths.
  float XItemPadding = 0.32f;
  // Distance from the screen edge, in screen heights.
  float YScreenOffset = 0.02f;
  ProgressBarLayout Layout = ProgressBarLayout::TopOfScreen;
  // Its root holds a ProgressItemBase (a star) / a ProgressSegmentBase (a bar).
  engine::TemplateRef ProgressItemTemplate;
  engine::TemplateRef ProgressSegmentTemplate;
  std::vector<engine::Handle<ProgressItemBase>> ProgressItems;
  std::vector<engine::Handle<ProgressSegmentBase>> ProgressSegments;
  // The last star lit by the previous fill.
  uint16_t ItemsAlreadyMarked = 0;
  engine::Handle<engine::SceneObject> Root;

  virtual void LayoutItems() = 0;
  virtual void LayoutProgressBar() = 0;
  virtual void InitProgressSegment(ProgressSegmentBase* segment) {}
  virtual void InitProgressItem(ProgressItemBase* item) {}
  // Throws away the previous row and builds a fresh one, all unlit but the first star.
  virtual void DrawProgressItems();
  virtual void InitItems();
  virtual void DestroyProgress();
  // progress: the finished part of the cycle, 0 to 1.
  virtual void FillProgress(float progress, bool animateNewItems);
  virtual void FillProgress(int markedItems, bool animateNewItems);

 private:
  template <class T>
  T* Build(const engine::TemplateRef& ref, const char* what);
};
