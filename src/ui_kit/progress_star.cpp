/*
 * Switches a star between its lit and unlit sprites and plays the zoom and sound when it is newly
 * reached. The first star has no unlit state, so emptying a row leaves it lit. The unlit sprite
 * also gives the size by which the row is laid out.
 */
#include "ui_kit/progress_star.h"

#include <memory>

#include "engine/scene.h"
#include "timing/double_animation.h"

void ProgressStar::OnCreate() {
  ProgressItemBase::OnCreate();
  _appearingSound = Owner()->GetComponent<engine::AudioSource>();
}

void ProgressStar::SetDepth(int depth) {
  if (Background) Background->SetDepth(depth);
  if (Foreground) Foreground->SetDepth(depth + 3);
}

void ProgressStar::SetFill() {
  if (Background) Background->Owner()->SetActive(false);
  if (Foreground) Foreground->Owner()->SetActive(true);
}

void ProgressStar::AnimateFill() {
  SetFill();
  engine::Scene* scene = GetScene();
  const uint64_t frame = scene ? scene->Time().frameCount : 0;
  // Several bars may ask in one frame: one zoom, one sound (the source plays once a frame).
  if (frame != _zoomFrame) {
    // The field starts at the largest uint64_t, so the first request is not mistaken for a repeat.
    _zoomFrame = frame;
    if (_animator) _animator->Stop();
    auto zoom = std::make_shared<DoubleAnimation>();
    zoom->From = 1.0f;
    zoom->To = ZoomScale;
    zoom->Duration = TimeSpan::FromSeconds(ZoomSeconds);
    // Runs 1 to 1.3 and back to 1, 0.2 s each way, so the star ends at its normal scale.
    zoom->AutoReverse = true;
    engine::Handle<engine::SceneObject> self(Owner());
    zoom->Tick += [self](float v) {
      if (self) self->SetLocalScale(glm::vec3(v));
    };
    auto* board = Owner()->AddComponent<Storyboard>();
    board->Children.push_back(zoom);
    board->Begin();
    _animator = board;
  }
  if (_appearingSound) _appearingSound->Play();
}

void ProgressStar::SetEmpty() {
  // Relies on IsFirst and IsLast having been called before.
  if (_isFirst) {
    SetFill();
    return;
  }
  if (Foreground) Foreground->Owner()->SetActive(false);
  if (Background) {
    Background->Owner()->SetActive(true);
    Background->SetSpriteName(_isLast ? "unmarkedStar_last" : "unmarkedStar");
  }
}

// Zero when there is no Background, which makes the row's steps zero as well.
int ProgressStar::GetWidth() const { return Background ? Background->Width() : 0; }
int ProgressStar::GetHeight() const { return Background ? Background->Height() : 0; }
