/*
 * Shows one bar's share of the row's progress by changing the width of the fill sprite over a
 * fixed track. The owner sets the bar's index and width first, as each fill is measured against
 * both; a new fill takes over from the width now shown.
 */
#include "ui_kit/progress_segment.h"

#include <algorithm>
#include <memory>

#include "engine/scene.h"
#include "timing/double_animation.h"

void ProgressSegment::OnStart() {
  ProgressSegmentBase::OnStart();
  SetEmpty();
}

void ProgressSegment::SetDepth(int depth) {
  if (Unmarked) Unmarked->SetDepth(depth - 2);
  if (Marked) Marked->SetDepth(depth - 1);
}

void ProgressSegment::SetEmpty() {
  if (Marked) Marked->SetWidth(1);
}

void ProgressSegment::SetWidth(int width) {
  if (!Unmarked) return;
  Unmarked->SetWidth(width);
  if (!Marked) return;
  // The fill starts at the track's left end: a track 64 wide at x 0 puts it at -32.
  const glm::vec3 track = Unmarked->Owner()->LocalPosition();
  Marked->Owner()->SetLocalPosition({track.x - static_cast<float>(width) / 2.0f, track.y, track.z});
}

void ProgressSegment::FillProgress(float progress, std::function<void()> callback, bool animate) {
  engine::UiSprite* marked = Marked.Get();
  if (!marked || !Unmarked) return;
  // With a track of 64 and progress 2.4, bar 1 gets 64, bar 2 gets 25 and bar 3 a negative width,
  // which the check below raises to the minimum.
  const int target = static_cast<int>(std::min(1.0f, progress - CountMarketStarsBefore) * static_cast<float>(Unmarked->Width()));
  // Compared as the widget would show it: a bar ahead of the progress stays at its minimum width.
  if (marked->Width() == std::max(target, marked->MinWidth())) return;

  // Drops the earlier animation so that two do not write the same width.
  if (Storyboard* old = _storyboard.Get()) GetScene()->Destroy(old);
  auto anim = std::make_shared<DoubleAnimation>();
  anim->From = static_cast<float>(marked->Width());
  anim->To = static_cast<float>(target);
  // Without animation the same storyboard runs with zero length, so the callback still comes
  // through Completed.
  anim->Duration = TimeSpan::FromSeconds(animate ? FillSeconds : 0.0);
  engine::Handle<engine::UiSprite> fill(marked);
  anim->Tick += [fill](float v) {
    if (fill) fill->SetWidth(static_cast<int>(v));
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(anim);
  if (callback) board->Completed += [callback](engine::Component*) { callback(); };
  board->Begin();
  _storyboard = board;
}
