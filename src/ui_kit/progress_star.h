#pragma once
// A star: Background unlit, Foreground lit. Lighting it with animation zooms it in and out and
// plays the audio source of its object.
#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "engine/ui/ui_sprite.h"
#include "timing/storyboard.h"
#include "ui_kit/progress_item_base.h"

class ProgressStar : public ProgressItemBase {
 public:
  const char* TypeName() const override { return "ProgressStar"; }

  static constexpr float ZoomSeconds = 0.2f;  // each way
  static constexpr float ZoomScale = 1.3f;

  engine::Handle<engine::UiSprite> Background;
  engine::Handle<engine::UiSprite> Foreground;

  void SetDepth(int depth);
  void SetFill() override;
  void AnimateFill() override;
  void SetEmpty() override;
  int GetWidth() const override;
  int GetHeight() const override;

  // The zoom now running, if any.
  Storyboard* Zoom() const { return _animator.Get(); }

 protected:
  void OnCreate() override;

 private:
  // Stands in for a keyframed "ZoomInOutAnimation" clip.
  engine::Handle<Storyboard> _animator;
  engine::Handle<engine::AudioSource> _appearingSound;
  uint64_t _zoomFrame = ~uint64_t{0};
};
