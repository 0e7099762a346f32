/*
 * Draws the child-lock balloon with widgets: it hangs the banner on the held button, sizes and
 * turns it, places it at one of the button's edges, and fills in the number and its word. Init
 * must have found the panel before DrawBanner or CreateHideAnimation run, since both use _panel
 * unchecked; the base's Show tests CanShow first. CreateHideAnimation only prepares the fade. The
 * fade begins when _timerBeforeHide, started by the base's Finish, ticks, and its completion
 * destroys the banner. ChildLockWords registers itself while enabled and overrides the balloon's
 * own word sprites.
 */
#include "app/ui_child_lock_banner_balloon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/ui_button_lockable_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "engine/screen.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "timing/dispatcher_timer.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

namespace {
constexpr float HideSeconds = 0.7f;
engine::Handle<ChildLockWords>& CurrentWords() {
  static engine::Handle<ChildLockWords> words;
  return words;
}
}  // namespace

ChildLockWords* ChildLockWords::Current() { return CurrentWords().Get(); }

void ChildLockWords::OnEnable() {
  engine::Component::OnEnable();
  CurrentWords() = this;
}

void ChildLockWords::OnDisable() {
  engine::Component::OnDisable();
  // Clears the slot only if it still holds this object: when B was enabled after A, disabling A
  // leaves B current.
  if (CurrentWords().Get() == this) CurrentWords().Reset();
}

void UIChildLockBannerBalloon::Init() {
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  if (!_panel) {
    engine::LogError("UIChildLockBannerBalloon.Init: the banner has no widget panel");
    return;
  }
  _panel->SetAlpha(1.0f);
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromMilliseconds(MillisecondsBeforeHide);
  // Init creates this timer once, and it is stopped and begun again for later holds, so it has to
  // outlast a disable.
  timer->DestroyOnDisable = false;
  Connect(timer->Tick, [this](engine::Component* sender) {
    static_cast<DispatcherTimer*>(sender)->Stop();
    if (_hideStoryboard) _hideStoryboard->Begin();
  });
  _timerBeforeHide = timer;
}

void UIChildLockBannerBalloon::DrawBanner(UIButtonLockableBase* button) {
  engine::SceneObject* buttonObject = button->Owner();
  Owner()->SetParent(buttonObject);

  // The balloon keeps one size relative to the screen's width, whatever the button's scale.
  const float rootScale = [&] {
    if (auto* root = buttonObject->GetComponentInParent<engine::UiRoot>()) return root->Owner()->LocalScale().x;
    return engine::Screen::UiRootScale();
  }();
  const float buttonScale = buttonObject->LossyScale().x;
  // Grows with the screen: with the defaults, a UI width of 1920 gives 1920 / 960 * 0.7 = 1.4. A
  // zero default width gives 0, which selects the fallback scale below.
  float uiScale = DefaultScreenSize.x != 0.0f ? engine::Screen::UiWidth() / DefaultScreenSize.x * DefaultLocalScale.x : 0.0f;
  if (button->ChildLockBannerHeight > 0.0f) {
    const float height = BackgroundHeight();
    // ChildLockBannerHeight is a fraction of the virtual screen height: 0.25 of 1000 units with a
    // background 100 high gives 2.5. Without a measurable background the width-based scale stays.
    if (height > 0.0f) uiScale = button->ChildLockBannerHeight * engine::Screen::UiVirtualHeight / height;
  }
  // As a child of the button the balloon inherits its scale, so that is divided out and only the
  // root's is kept. With uiScale 0.7, root 0.5 and a button at 1.0 overall, the local scale is
  // 0.35.
  const float scale = buttonScale != 0.0f && uiScale != 0.0f ? uiScale / buttonScale * rootScale : DefaultLocalScale.x;
  Owner()->SetLocalScale(glm::vec3(scale));

  _panel->SetDepth(engine::WidgetPanel::NextUnusedDepth());
  _panel->SetAlpha(1.0f);

  const glm::vec3 at = buttonObject->Position();
  // Below the button only the side matters; both Top variants anchor at the button's bottom edge.
  // Otherwise the quadrant decides, and a coordinate of exactly 0 counts as right or top.
  if (button->ChildLockBannerBelow) {
    if (at.x >= 0.0f) {
      MakeRightTop();
    } else {
      MakeLeftTop();
    }
  } else if (at.x >= 0.0f && at.y >= 0.0f) {
    MakeRightTop();
  } else if (at.x >= 0.0f) {
    MakeRightBottom();
  } else if (at.y >= 0.0f) {
    MakeLeftTop();
  } else {
    MakeLeftBottom();
  }

  const glm::vec2 shift = button->ChildLockBannerShift;
  // Without a widget on the button, its position is used as it is and the shift has no effect.
  glm::vec3 world(at.x, at.y, 0.0f);
  if (auto* widget = buttonObject->GetComponent<engine::Widget>()) {
    const auto c = widget->WorldCorners();
    const float width = c[2].x - c[0].x, height = c[2].y - c[0].y;
    // The shift is a fraction of the button's size, measured from its centre across: left edge
    // 100, width 200 and shift 0.1 give 220. _getYPosition was set by the Make call above, so the
    // orientation has to be chosen first.
    world.x = c[0].x + width * (0.5f + shift.x);
    world.y = _getYPosition(*widget) + height * shift.y;
  }
  // The picture's corners are measured in world space below, so the balloon must already be
  // placed.
  Owner()->SetPosition(world);
  auto* picture = Background ? Background->GetComponent<engine::Widget>() : nullptr;
  if (button->ChildLockBannerBelow && picture) {
    // The tip of the tail (the picture's top) touches the button's bottom edge: the balloon hangs
    // as close under the button as it can.
    float top = -INFINITY;
    for (const glm::vec3& corner : picture->WorldCorners()) top = std::max(top, corner.y);
    // Moves down by the overshoot: with the edge at 100 and the picture's top at 130, y becomes 70
    // and the top lands on 100.
    world.y += world.y - top;
    Owner()->SetPosition(world);
  }
}

float UIChildLockBannerBalloon::BackgroundHeight() const {
  engine::SceneObject* background = Background.Get();
  auto* widget = background ? background->GetComponent<engine::Widget>() : nullptr;
  return widget ? widget->Height() * std::abs(background->LocalScale().y) : 0.0f;
}

void UIChildLockBannerBalloon::Orient(glm::vec3 banner, glm::vec3 text, bool anchorAtTop) {
  Owner()->SetLocalEulerAngles(banner);
  if (Background) Background->SetLocalEulerAngles(glm::vec3(0.0f));
  // The Make methods pass the same half turn for banner and text; under the banner the two add up
  // to a full turn, so the words stay readable while the background is flipped.
  if (Text) Text->SetLocalEulerAngles(text);
  if (anchorAtTop) {
    _getYPosition = [](const engine::Widget& w) { return w.WorldCorners()[1].y; };
  } else {
    _getYPosition = [](const engine::Widget& w) { return w.WorldCorners()[0].y; };
  }
}

void UIChildLockBannerBalloon::MakeRightBottom() { Orient({0, 0, 180}, {0, 0, 180}, true); }
void UIChildLockBannerBalloon::MakeLeftBottom() { Orient({180, 0, 0}, {180, 0, 0}, true); }
void UIChildLockBannerBalloon::MakeLeftTop() { Orient({0, 0, 0}, {0, 0, 0}, false); }
void UIChildLockBannerBalloon::MakeRightTop() { Orient({0, 180, 0}, {0, 180, 0}, false); }

void UIChildLockBannerBalloon::SetSeconds(unsigned seconds) {
  if (!Seconds) return;
  // The sprite is named by the plain decimal number, so the atlas needs one for each count a hold
  // can show.
  Seconds->SetSpriteName(std::to_string(seconds));
  Seconds->MakePixelPerfect();
}

void UIChildLockBannerBalloon::SetSuffix(unsigned seconds) {
  if (!Suffix) return;
  const ChildLockWords* words = ChildLockWords::Current();
  // An enabled ChildLockWords wins even with an empty SuffixAtlas; the sprite then keeps its
  // present atlas and the balloon's own SuffixAtlas is ignored.
  const std::string& atlas = words ? words->SuffixAtlas : SuffixAtlas;
  if (!atlas.empty() && (!Suffix->GetAtlas() || Suffix->GetAtlas()->Name() != atlas)) {
    // Loaded as the scene loads it, through the texture cache; the old name is no sprite of it.
    Suffix->SetSpriteName("");
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Of(*Suffix);
    // If the type or its Atlas field is not registered, the atlas stays unchanged and only the
    // sprite name is set.
    if (const engine::FieldInfo* field = type ? type->FindField("Atlas") : nullptr) field->Set(*Suffix, atlas);
  }
  const std::string& singular = words ? words->SingularSuffixSprite : SingularSuffixSprite;
  const std::string& plural = words ? words->PluralSuffixSprite : PluralSuffixSprite;
  Suffix->SetSpriteName(seconds == 1 ? singular : plural);
  Suffix->MakePixelPerfect();
}

void UIChildLockBannerBalloon::CreateHideAnimation() {
  if (_hideStoryboard) _hideStoryboard->Stop();
  // Comes after the old fade is stopped, which may have left the panel half transparent.
  _panel->SetAlpha(1.0f);
  // A wait still running from an earlier release would otherwise start the new fade during this
  // hold.
  if (_timerBeforeHide) _timerBeforeHide->Stop();
  auto fade = std::make_shared<DoubleAnimation>();
  fade->Duration = TimeSpan::FromSeconds(HideSeconds);
  fade->From = 1.0f;
  fade->To = 0.0f;
  // The callback holds a handle and checks it, so a tick after the panel is gone does nothing.
  engine::Handle<engine::WidgetPanel> panel = _panel;
  fade->Tick += [panel](float v) {
    if (panel) panel->SetAlpha(v);
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(fade);
  Connect(board->Completed, [this](engine::Component*) { KillBanner(); });
  _hideStoryboard = board;
}
