/*
 * Scales a widget to the screen and puts it at a corner or side of its parent. OnStart and
 * OnUpdate decide when to lay out and remember the screen size they did it for. Redraw works from
 * scratch, so repeated calls give the same result, but it does nothing unless OnCreate has found
 * the widget. It turns pixels into UI units, then into a position from the parent's centre, and
 * last fits the touch box, if there is one.
 */
#include "ui_kit/ui_corner_layout.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/touch_box.h"

void UICornerLayoutBase::OnStart() {
  engine::Component::OnStart();
  _laidOutFor = {engine::Screen::Width(), engine::Screen::Height()};
  Redraw();
}

void UICornerLayoutBase::OnUpdate() {
  engine::Component::OnUpdate();
  const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
  if (!RunOnlyOnce || screen != _laidOutFor) {
    _laidOutFor = screen;
    Redraw();
  }
}

void UICornerLayout::OnCreate() {
  UICornerLayoutBase::OnCreate();
  _widget = Owner()->GetComponent<engine::Widget>();
  if (!_widget) engine::LogError("UICornerLayout: I can not find widget");
}

void UICornerLayout::Redraw() {
  engine::Widget* widget = _widget.Get();
  if (!widget) return;
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  // At least 1 each way, so a zero standard size cannot divide by zero below.
  const glm::vec2 s = glm::max(StandardScreenSizes, glm::vec2(1.0f));
  switch (ScaleMode) {
    case ::ScaleMode::ScreenWidth: _scaleCoeff = w / s.x; break;
    case ::ScaleMode::ScreenHeight: _scaleCoeff = h / s.y; break;
    // On a 1296x388 screen the default standard size gives ratios 2 and 1: this mode takes 1, the
    // next one 2.
    case ::ScaleMode::MinOfWidthAndHeight: _scaleCoeff = std::min(w / s.x, h / s.y); break;
    case ::ScaleMode::MaxOfWidthAndHeight: _scaleCoeff = std::max(w / s.x, h / s.y); break;
    case ::ScaleMode::BasedOnOtherWidgetKeepingRatio:
      _scaleCoeff = BaseWidget ? engine::Screen::UiToPixels(static_cast<float>(BaseWidget->Width())) / s.x : 1.0f;
      break;
  }
  // Pixels to the UI units the widget is drawn in.
  const float k = engine::Screen::UiUnitsPerPixel();
  const glm::vec2 size = DefaultSize * _scaleCoeff * k;
  const glm::vec2 margin = DefaultMarginSize * _scaleCoeff * k;
  // The widget's centre as seen from the corner: margin 10 and size 46 give 33.
  const glm::vec2 p = margin + size * 0.5f;

  glm::vec2 parent(engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight);
  if (ParentWidget) {
    parent = {static_cast<float>(ParentWidget->Width()), static_cast<float>(ParentWidget->Height())};
  } else if (ParentPanel) {
    parent = ParentPanel->ClipSize();
  }

  glm::vec2 corner = p;
  glm::vec2 toCorner(-1.0f, -1.0f);  // direction from the widget towards its corner
  switch (PositionLayout) {
    case Position::LeftBottom: break;
    case Position::LeftTop: corner = {p.x, parent.y - p.y}, toCorner = {-1, 1}; break;
    case Position::RightBottom: corner = {parent.x - p.x, p.y}, toCorner = {1, -1}; break;
    case Position::RightTop: corner = {parent.x - p.x, parent.y - p.y}, toCorner = {1, 1}; break;
    case Position::LeftMiddle: corner = {p.x, parent.y * 0.5f}, toCorner = {-1, 0}; break;
    case Position::RightMiddle: corner = {parent.x - p.x, parent.y * 0.5f}, toCorner = {1, 0}; break;
  }
  // Corners were measured from the parent's lower left, local positions count from its centre.
  const glm::vec2 local = corner - parent * 0.5f;
  Owner()->SetLocalPosition({local, 0.0f});
  widget->SetSize(static_cast<int>(size.x), static_cast<int>(size.y));

  auto* box = Owner()->GetComponent<engine::TouchBox>();
  if (!box) return;
  // Read back from the widget, since SetSize got whole numbers with the fraction cut off.
  const glm::vec2 b(static_cast<float>(widget->Width()), static_cast<float>(widget->Height()));
  switch (ColliderExtensionMode) {
    case BoxColliderExtension::None: box->SetSize(b); break;
    case BoxColliderExtension::Equally:
      box->SetSize(b * (2.0f * BoxColliderExtensionPart + 1.0f));
      box->SetCenter(glm::vec3(0.0f));
      break;
    case BoxColliderExtension::FillCorner:
      // One margin larger and moved half a margin outwards: at a corner the inner edges stay where
      // they are and the outer ones reach the parent's edge.
      box->SetSize(b + margin);
      box->SetCenter({toCorner * margin * 0.5f, 0.0f});
      break;
    case BoxColliderExtension::EquallyAndFillCorner:
      box->SetSize(b + 2.0f * margin);
      box->SetCenter(glm::vec3(0.0f));
      break;
  }
}
