#pragma once
// A bar: the track Unmarked and the fill Marked, which grows rightwards from the track's left end.
#include "engine/handle.h"
#include "engine/ui/ui_sprite.h"
#include "timing/storyboard.h"
#include "ui_kit/progress_segment_base.h"

class ProgressSegment : public ProgressSegmentBase {
 public:
  const char* TypeName() const override { return "ProgressSegment"; }

  static constexpr float FillSeconds = 0.5f;

  engine::Handle<engine::UiSprite> Marked;
  engine::Handle<engine::UiSprite> Unmarked;

  void SetDepth(int depth);
  void SetEmpty() override;
  void FillProgress(float progress, std::function<void()> callback, bool animate) override;
  void SetWidth(int width) override;

 protected:
  void OnStart() override;

 private:
  engine::Handle<Storyboard> _storyboard;
};
