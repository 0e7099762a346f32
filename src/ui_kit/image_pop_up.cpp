/*
 * Fits the picture to the screen and sizes the button row from the result. Init sets the panel's
 * depth, then the texture, then the button count; the last two must keep this order, because
 * SetButtonsCount reads the width and height that SetTexture leaves. Ticks of the open and close
 * animation arrive through EnableDisableAnimationTick and drive the background's alpha in OnTick.
 */
#include "ui_kit/image_pop_up.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/anchor.h"
#include "engine/ui/touch_box.h"
#include "ui_kit/stretch.h"

// PopUpBase::Close calls this before the closing slide, so the buttons take no taps while the
// popup leaves.
void ImagePopUpBase::DisableTouches() {
  for (engine::SceneObject* button : {YesButton.Get(), LaterButton.Get(), CancelButton.Get()}) {
    if (!button) continue;
    for (auto* box : button->GetComponents<engine::TouchBox>()) box->SetEnabled(false);
  }
}

// Null makes PopUpBase skip the opening and run the close callback at once. The panel is looked up
// on the owner because the base OnCreate calls this before _panel is set.
engine::SceneObject* ImagePopUp::ObjectForOpenCloseAnimation() const {
  // Without its panel the popup neither slides nor fades.
  if (!Owner() || !Owner()->GetComponent<engine::WidgetPanel>()) return nullptr;
  return Message ? Message->Owner() : nullptr;
}

void ImagePopUp::OnCreate() {
  ImagePopUpBase::OnCreate();
  // The order decides which buttons a smaller count shows: 1 gives yes, 2 adds cancel, 3 adds
  // later.
  _buttonsOrderedByPriority = {YesButton, CancelButton, LaterButton};
  _panel = Owner()->GetComponent<engine::WidgetPanel>();
  if (!_panel) {
    engine::LogError("ImagePopUp: '" + Owner()->Name() + "' has no widget panel");
    return;
  }
  EnableDisableAnimationTick += [self = engine::Handle<ImagePopUp>(this)](float value) {
    if (self) self->OnTick(value);
  };
}

void ImagePopUp::OnStart() {
  ImagePopUpBase::OnStart();
  for (auto& button : _buttonsOrderedByPriority) {
    if (!button) continue;
    if (auto* box = button->GetComponent<engine::TouchBox>()) box->SetFitWidget(true);
  }
  if (CloseButton) CloseButton->SetActive(ShowCloseButton);
}

void ImagePopUp::Init(const engine::TexturePtr& texture, int buttonCount) {
  if (engine::WidgetPanel* panel = _panel.Get()) panel->SetDepth(engine::WidgetPanel::NextUnusedDepth());
  SetTexture(texture);
  SetButtonsCount(buttonCount);
}

void ImagePopUp::SetTexture(const engine::TexturePtr& texture) {
  engine::UiTexture* picture = Message.Get();
  if (!picture) return;
  picture->SetTexture(texture);
  picture->SetColor(glm::vec4(1.0f));
  picture->MakePixelPerfect();
  const glm::vec2 size(picture->Width(), picture->Height());
  // The margin is a share of the width on both axes: at a UI width of 1000 and 5 percent it is 50,
  // leaving room 900 wide and the full height less 100.
  const float margin = engine::Screen::UiWidth() * static_cast<float>(MarginPercent) / 100.0f;
  const glm::vec2 room(engine::Screen::UiWidth() - 2.0f * margin, engine::Screen::UiVirtualHeight - 2.0f * margin);
  const float k = Stretch::FindScaleCoefficientUniform(glm::max(room, glm::vec2(0.0f)), size);
  picture->SetSize(static_cast<int>(size.x * k), static_cast<int>(size.y * k));
}

void ImagePopUp::SetButtonsCount(int count) {
  // Hiding every button first means a later call with a smaller count leaves none over from the
  // earlier one.
  for (auto& button : _buttonsOrderedByPriority)
    if (button) button->SetActive(false);
  engine::UiTexture* picture = Message.Get();
  // No buttons, no row: nothing to divide the width by.
  if (!picture || count <= 0) return;
  // A picture 600 wide gives three buttons of 200 or two of 300; a lone yes button gets 600,
  // halved below to 300.
  float w = static_cast<float>(picture->Width()) / static_cast<float>(count);
  if (count == 1 && !_buttonsOrderedByPriority.empty() && _buttonsOrderedByPriority[0]) {
    engine::SceneObject* yes = _buttonsOrderedByPriority[0].Get();
    if (auto* widget = yes->GetComponent<engine::Widget>()) widget->SetPivot(engine::Pivot::Bottom);
    if (auto* anchor = yes->GetComponent<engine::Anchor>()) anchor->SetSide(engine::AnchorSide::Bottom, anchor->RelativeOffset(), anchor->AbsoluteOffset());
    w /= 2.0f;
  }
  const int height = static_cast<int>(static_cast<float>(picture->Height()) / 100.0f * static_cast<float>(ButtonsHeightInPercents));
  // The cap keeps the index inside the list when count is larger than it.
  const int shown = std::min(count, static_cast<int>(_buttonsOrderedByPriority.size()));
  for (int i = 0; i < shown; ++i) {
    engine::SceneObject* button = _buttonsOrderedByPriority[static_cast<size_t>(i)].Get();
    if (!button) continue;
    if (auto* widget = button->GetComponent<engine::Widget>()) widget->SetSize(static_cast<int>(w), height);
    button->SetActive(true);
  }
}

void ImagePopUp::OnTick(float value) {
  // The value runs from 0 to 1 on opening and back on closing, so MaxAlphaForGrayBackground is the
  // alpha at rest.
  if (engine::Widget* background = Background.Get()) background->SetAlpha(MaxAlphaForGrayBackground * value);
}
