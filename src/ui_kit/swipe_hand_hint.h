#pragma once
// The hand swipes from InitPosition in one of four directions. The clip "hand_swipe" draws a
// left-to-right swipe; the hint mirrors or turns its own object for the other directions.
#include "ui_kit/hand_hint_base.h"

enum class SwipeDirection : int {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
};

class SwipeHandHint : public HandHintBase {
 public:
  const char* TypeName() const override { return "SwipeHandHint"; }

  SwipeDirection Direction = SwipeDirection::LeftToRight;

  void Init(glm::vec2 from, SwipeDirection direction, bool isLocalPosition);
  void Play() override;
  void Stop() override;

  // ---- clip events
  // End of "hand_swipe".
  void Finished();

 protected:
  void OnClipEvent(const std::string& name) override;
};
