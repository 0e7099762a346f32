/*
 * Fills, styles and lays out a text popup by pushing values into widgets it holds through handles.
 * Sizes go through a Stretch and places through an Anchor, and a part that is absent is skipped.
 * Creation sets the fonts and panel size, updates keep the panel size and the cross's touch area
 * current, and being disabled takes the popup off its page and destroys it. Alignment and size
 * types are stored once they prove valid, so a rejected value leaves the earlier one in force.
 */
#include "ui_kit/text_pop_up.h"

#include <cmath>

#include "app/ui_button_lockable_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/anchor.h"
#include "engine/ui/stretch.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_sprite.h"
#include "timing/dispatcher_timer.h"

namespace {
// The overloads let labels and button objects be asked alike: a component is looked up through its
// owner. Null in gives null out, so callers can pass an empty handle's pointer straight in.
engine::Stretch* StretchOf(engine::Component* c) { return c && c->Owner() ? c->Owner()->GetComponent<engine::Stretch>() : nullptr; }
engine::Stretch* StretchOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Stretch>() : nullptr; }
engine::Anchor* AnchorOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Anchor>() : nullptr; }
// Covers all touch boxes on the object itself; the object stays active and visible.
void SetTouches(engine::SceneObject* o, bool on) {
  if (!o) return;
  for (auto* box : o->GetComponents<engine::TouchBox>()) box->SetEnabled(on);
}
}  // namespace

bool TextPopUp::ButtonLayoutFor(int count, bool okButtonLeft, ButtonLayout& out) {
  // The sign mirrors the row. With three buttons, false gives OK -0.32 and cancel +0.32, and true
  // gives OK +0.32 and cancel -0.32; later stays at 0.
  const float side = okButtonLeft ? 1.0f : -1.0f;
  switch (count) {
    case 3:
      out.okSize = {0.24f, 0.18f};
      out.cancelSize = {0.225f, 0.17f};
      out.laterSize = {0.225f, 0.17f};
      out.okX = 0.32f * side;
      out.cancelX = -0.32f * side;
      out.laterX = 0.0f;
      return true;
    case 2:
      out.okSize = {0.34f, 0.17f};
      out.cancelSize = {0.34f, 0.17f};
      out.okX = 0.24f * side;
      out.cancelX = -0.24f * side;
      return true;
    case 1:
      // The sizes are not filled in here, so a caller must not apply them for a single button.
      out.okX = 0.0f;
      return true;
    default:
      // The output is left untouched, so it must not be read after a false.
      return false;
  }
}

float TextPopUp::FontUnit() {
  // A square screen counts as portrait. With a UI height of 1000, landscape gives 0.055 x 1000 /
  // 20 = 2.75 units, so a size field of 19 comes to 52.25.
  const float share = engine::Screen::Width() > engine::Screen::Height() ? 0.055f : 0.04f;
  return share * engine::Screen::UiVirtualHeight / 20.0f;
}

void TextPopUp::OnCreate() {
  TextPopUpBase::OnCreate();
  ApplyFontSizes();
  ApplyRelativeSize();
  if (CrossCancel) CrossCancel->SetActive(false);
  if (!AnimateOpenClose) {
    // Without the slide the popup still appears a moment later, once its layout has settled.
    auto* panel = Owner()->GetComponent<engine::WidgetPanel>();
    // The tick comes after this method has returned, so it works on handles and checks each one;
    // the panel or header may be gone by then.
    engine::Handle<engine::WidgetPanel> own(panel), header(HeaderPanel.Get());
    if (panel) panel->SetAlpha(0.0f);
    if (header) header->SetAlpha(0.0f);
    auto* timer = Owner()->AddComponent<DispatcherTimer>();
    timer->Interval = TimeSpan::FromMilliseconds(50);
    timer->Tick += [own, header, timer = engine::Handle<DispatcherTimer>(timer)](engine::Component*) {
      if (own) own->SetAlpha(1.0f);
      if (header) header->SetAlpha(1.0f);
      if (timer) {
        // The timer is needed for a single tick: it is stopped and then removed from the popup's
        // object.
        timer->Stop();
        if (engine::Scene* scene = timer->GetScene()) scene->Destroy(timer.Get());
      }
    };
    timer->Begin();
  }
}

void TextPopUp::OnUpdate() {
  TextPopUpBase::OnUpdate();
  // Applied again at each update, so a change to PopupRelativeSize takes effect without a call to
  // a setter.
  ApplyRelativeSize();
  if (CrossCancel && CrossCancel->ActiveInHierarchy()) {
    auto* widget = CrossCancel->GetComponent<engine::Widget>();
    auto* box = CrossCancel->GetComponent<engine::TouchBox>();
    // The touch area is larger than the picture and follows its size: a 50 x 40 cross gets an 80 x
    // 60 box.
    if (widget && box) box->SetSize(glm::vec2(1.6f * widget->Width(), 1.5f * widget->Height()));
  }
}

void TextPopUp::OnDisable() {
  TextPopUpBase::OnDisable();
  // Its page went away with the popup open: the popup goes too, and the page forgets it now.
  LeavePage();
  DestroyAtFrameEnd();
}

void TextPopUp::ApplyRelativeSize() {
  if (auto* stretch = StretchOf(PopUpWidget.Get())) stretch->SetRelativeSize(PopupRelativeSize);
}

void TextPopUp::ApplyFontSizes() {
  const float unit = FontUnit();
  auto set = [unit](engine::UiLabel* label, float size) {
    // The cast drops the fraction, so 52.25 becomes 52. The fields keep the unscaled sizes, and
    // repeated calls do not add up rounding.
    if (label) label->SetFontSize(static_cast<int>(unit * size));
  };
  set(Title.Get(), _titleFontSize);
  set(Message.Get(), _messageFontSize);
  set(CancelButtonLable.Get(), _cancelFontSize);
  set(LaterButtonLabel.Get(), _laterFontSize);
  set(OkButtonLable.Get(), _okFontSize);
}

void TextPopUp::SetMessageFontSize(float v) {
  _messageFontSize = v;
  ApplyFontSizes();
}
void TextPopUp::SetCancelFontSize(float v) {
  _cancelFontSize = v;
  ApplyFontSizes();
}
void TextPopUp::SetLaterFontSize(float v) {
  _laterFontSize = v;
  ApplyFontSizes();
}
void TextPopUp::SetOkFontSize(float v) {
  _okFontSize = v;
  ApplyFontSizes();
}

void TextPopUp::SetSizeType(TextPopupType type) {
  switch (type) {
    case TextPopupType::CenteredPopup:
      PopupRelativeSize = {0.75f, 0.65f};
      SetMessageAlignment(PopUpTextAlignment::Center);
      break;
    case TextPopupType::FullScreenPopup:
      PopupRelativeSize = {0.94f, 0.94f};
      SetMessageAlignment(PopUpTextAlignment::Left);
      break;
    default:
      engine::LogError("TextPopUp::SetSizeType: no size type " + std::to_string(static_cast<int>(type)));
      // Leaves before the type is stored, so the earlier size, alignment and type all stay.
      return;
  }
  _sizeType = type;
  ApplyRelativeSize();
}

// Moves pivot, anchor side and offset together, so the text grows away from the edge it is tied
// to. Left sits 0.1 inside the left edge, right uses -0.1 to sit inside the right one. The result
// tells whether the alignment is valid, not whether a label was there, so the setters remember a
// choice even without a label.
bool TextPopUp::AlignLabel(engine::UiLabel* label, PopUpTextAlignment a, const char* what) {
  engine::Anchor* anchor = label ? AnchorOf(label->Owner()) : nullptr;
  // Read before the anchor is changed, since the new offset replaces both coordinates and the
  // height must survive.
  const float y = anchor ? anchor->RelativeOffset().y : 0.0f;
  engine::Pivot pivot;
  engine::AnchorSide side;
  glm::vec2 offset;
  switch (a) {
    case PopUpTextAlignment::Left:
      pivot = engine::Pivot::Left, side = engine::AnchorSide::Left, offset = {0.1f, y};
      break;
    case PopUpTextAlignment::Center:
      pivot = engine::Pivot::Center, side = engine::AnchorSide::Center, offset = {0.0f, y};
      break;
    case PopUpTextAlignment::Right:
      pivot = engine::Pivot::Right, side = engine::AnchorSide::Right, offset = {-0.1f, y};
      break;
    default:
      engine::LogError(std::string("TextPopUp::") + what + ": no alignment " + std::to_string(static_cast<int>(a)));
      return false;
  }
  if (label) label->SetPivot(pivot);
  if (anchor) anchor->SetSide(side, offset, anchor->AbsoluteOffset());
  return true;
}

void TextPopUp::SetMessageAlignment(PopUpTextAlignment a) {
  if (AlignLabel(Message.Get(), a, "SetMessageAlignment")) _messageAlignment = a;
}

void TextPopUp::SetTitleAlignment(PopUpTextAlignment a) {
  if (AlignLabel(Title.Get(), a, "SetTitleAlignment")) _titleAlignment = a;
}

void TextPopUp::SetMessageColorBlack(bool black) {
  _messageColorBlack = black;
  if (engine::UiLabel* m = Message.Get()) {
    // The colour carries the alpha too, so the current one is put back to keep a partly faded
    // message as it is.
    const float alpha = m->Alpha();
    m->SetColor(black ? glm::vec4(0.0f, 0.0f, 0.0f, alpha) : glm::vec4(1.0f, 1.0f, 1.0f, alpha));
  }
}

void TextPopUp::SetCrossCancelVisible(bool visible) {
  if (CrossCancel) CrossCancel->SetActive(visible);
}

void TextPopUp::SetDepth(int value) {
  TextPopUpBase::SetDepth(value);
  if (auto* panel = Owner()->GetComponent<engine::WidgetPanel>()) panel->SetDepth(value);
  // One above the popup's own panel: depth 10 puts the header at 11. Anything placed over the
  // popup has to allow for both depths.
  if (engine::WidgetPanel* header = HeaderPanel.Get()) header->SetDepth(value + 1);
}

void TextPopUp::OnTick(float value) {
  // The value scales the background's full alpha: 0.5 gives half of MaxAlphaForGrayBackground.
  if (engine::Widget* background = Background.Get()) background->SetAlpha(MaxAlphaForGrayBackground * value);
}

// Shows the button and places it. A null size keeps the present label and picture sizes, and keepY
// keeps the anchor's present height instead of ButtonsOffsetY.
void TextPopUp::PlaceButton(engine::SceneObject* button, engine::UiLabel* label, const glm::vec2* size, float x,
                            bool keepY) {
  if (!button) return;
  button->SetActive(true);
  if (size) {
    if (engine::Stretch* s = StretchOf(label)) s->SetRelativeSize(*size);
    // The picture takes a share of the label's area: 0.34 x 0.17 with a fill of 0.62 gives about
    // 0.211 x 0.105.
    if (engine::Stretch* s = StretchOf(button)) s->SetRelativeSize(*size * ButtonPictureFill);
  }
  if (engine::Anchor* anchor = AnchorOf(button)) {
    const float y = keepY ? anchor->RelativeOffset().y : ButtonsOffsetY;
    anchor->SetRelativeOffset({x, y});
  }
}

void TextPopUp::SetButtonsCount(int count, bool okButtonLeft) {
  ButtonLayout layout;
  // A count outside 1 to 3 returns here, before any button is shown, hidden or moved.
  if (!ButtonLayoutFor(count, okButtonLeft, layout)) return;
  if (count == 1) {
    if (LaterButton) LaterButton->SetActive(false);
    if (CancelButton) CancelButton->SetActive(false);
    // No size is passed because the row for one button has none; the zero defaults would shrink
    // the button to nothing.
    PlaceButton(OkButton.Get(), OkButtonLable.Get(), nullptr, layout.okX, true);
    return;
  }
  PlaceButton(OkButton.Get(), OkButtonLable.Get(), &layout.okSize, layout.okX, false);
  PlaceButton(CancelButton.Get(), CancelButtonLable.Get(), &layout.cancelSize, layout.cancelX, false);
  if (count == 3) {
    PlaceButton(LaterButton.Get(), LaterButtonLabel.Get(), &layout.laterSize, layout.laterX, false);
  } else if (LaterButton) {
    // Hidden explicitly, because an earlier call with three buttons may have left it showing.
    LaterButton->SetActive(false);
  }
}

void TextPopUp::SetTitle(const std::string& text) {
  if (engine::UiLabel* l = Title.Get()) l->SetText(text);
}
void TextPopUp::SetMessage(const std::string& text) {
  if (engine::UiLabel* l = Message.Get()) l->SetText(text);
}
void TextPopUp::SetOkButtonLable(const std::string& text) {
  if (engine::UiLabel* l = OkButtonLable.Get()) l->SetText(text);
}
void TextPopUp::SetCancelButtonLable(const std::string& text) {
  if (engine::UiLabel* l = CancelButtonLable.Get()) l->SetText(text);
}

// Turns the OK button into one that must be held and exchanges its look with cancel's. The
// exchange is a plain swap, so a second call would put the old pictures and outlines back: call it
// once per popup.
void TextPopUp::SetOkNeedsHold() {
  engine::SceneObject* ok = OkButton.Get();
  auto* lockable = ok ? ok->GetComponent<UIButtonLockableBase>() : nullptr;
  if (!lockable) {
    engine::LogError("TextPopUp: the OK button has no lockable button to hold");
    // Returns before the swap, so a button that cannot ask for a hold also keeps its usual look.
    return;
  }
  lockable->UseChildLock = true;
  // Above the button is the question; below it there is room on every screen shape.
  lockable->ChildLockBannerBelow = true;
  lockable->ChildLockBannerHeight = HoldBalloonHeight;
  // The green picture invites a tap: it goes to the answer that keeps everything.
  engine::SceneObject* cancel = CancelButton.Get();
  auto* okPicture = ok->GetComponent<engine::UiSprite>();
  auto* cancelPicture = cancel ? cancel->GetComponent<engine::UiSprite>() : nullptr;
  if (okPicture && cancelPicture) {
    // Copied first, because the next line overwrites the OK picture's name.
    const std::string okName = okPicture->SpriteName();
    okPicture->SetSpriteName(cancelPicture->SpriteName());
    cancelPicture->SetSpriteName(okName);
  }
  engine::UiLabel* okLabel = OkButtonLable.Get();
  engine::UiLabel* cancelLabel = CancelButtonLable.Get();
  if (okLabel && cancelLabel) {
    // The outline colours change places as the pictures do, but under their own check, so either
    // swap can happen without the other.
    const glm::vec4 okOutline = okLabel->EffectColor();
    okLabel->SetEffectColor(cancelLabel->EffectColor());
    cancelLabel->SetEffectColor(okOutline);
  }
}

// Switches off the three answers and the cross alike, leaving none of them to take a further touch
// through its own boxes.
void TextPopUp::DisableTouches() {
  SetTouches(OkButton.Get(), false);
  SetTouches(LaterButton.Get(), false);
  SetTouches(CancelButton.Get(), false);
  SetTouches(CrossCancel.Get(), false);
}
