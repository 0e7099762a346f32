#pragma once
// The text popup of the toolkit: a grey background over the page, a framed panel sized as a
// fraction of the screen (PopupRelativeSize, through the panel's Stretch), a title in its own
// panel just above, a message and the buttons.
//
// Button layout (SetButtonsCount): each button's label gets a size through its Stretch and each
// button a place through its Anchor (both fractions of the screen; y ButtonsOffsetY, a little
// below the centre, so that a balloon hung under a held button stays on every screen shape and
// the message above stays clear):
//   3: OK (0.24, 0.18) at -0.32, later (0.225, 0.17) at 0, cancel (0.225, 0.17) at +0.32
//   2: OK and cancel (0.34, 0.17) at -0.24 and +0.24; later hidden
//   1: OK alone at x 0, y kept; later and cancel hidden
// okButtonLeft true swaps the OK and cancel sides. The button's picture (its own Stretch, when
// it has one) covers ButtonPictureFill of its label's area.
//
// Font sizes are unit x the size fields, unit = (0.055 landscape, 0.04 portrait) x the UI height
// / 20. A text popup switched off (its page left while it is open) destroys itself.
#include <glm/glm.hpp>

#include "engine/ui/ui_label.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "ui_kit/text_pop_up_base.h"

enum class TextPopupType : int { FullScreenPopup = 0, CenteredPopup = 1 };
// Left 0, centre 1, right 2.
enum class PopUpTextAlignment : int { Left = 0, Center = 1, Right = 2 };

class TextPopUp : public TextPopUpBase {
 public:
  const char* TypeName() const override { return "TextPopUp"; }

  struct ButtonLayout {
    glm::vec2 okSize{0.0f}, cancelSize{0.0f}, laterSize{0.0f};
    float okX = 0.0f, cancelX = 0.0f, laterX = 0.0f;
  };
  static constexpr float ButtonsOffsetY = -0.12f;
  // The hold balloon of a button that needs a hold hangs below it, this share of the screen high.
  static constexpr float HoldBalloonHeight = 0.25f;
  // The table row of a count (false for counts that change nothing); count 1 uses only okX.
  static bool ButtonLayoutFor(int count, bool okButtonLeft, ButtonLayout& out);

  engine::Handle<engine::Widget> Background;
  engine::Handle<engine::UiLabel> CancelButtonLable;
  engine::Handle<engine::UiLabel> LaterButtonLabel;
  engine::Handle<engine::UiLabel> OkButtonLable;
  engine::Handle<engine::UiLabel> Title;
  engine::Handle<engine::UiLabel> Message;
  // The panel; carries a Stretch (size relative to the screen).
  engine::Handle<engine::Widget> PopUpWidget;
  // The title's panel, drawn just above the popup.
  engine::Handle<engine::WidgetPanel> HeaderPanel;
  glm::vec2 PopupRelativeSize{0.75f, 0.65f};
  glm::vec2 ButtonPictureFill{0.62f, 0.62f};

  // ---- the size fields (setting one but the title's recomputes every label)
  float TitleFontSize() const { return _titleFontSize; }
  void SetTitleFontSize(float v) { _titleFontSize = v; }
  float MessageFontSize() const { return _messageFontSize; }
  void SetMessageFontSize(float v);
  float CancelFontSize() const { return _cancelFontSize; }
  void SetCancelFontSize(float v);
  float LaterFontSize() const { return _laterFontSize; }
  void SetLaterFontSize(float v);
  float OkFontSize() const { return _okFontSize; }
  void SetOkFontSize(float v);
  // UI units per size-field unit on the current screen.
  static float FontUnit();

  TextPopupType SizeType() const { return _sizeType; }
  // Centred: (0.75, 0.65) and the message centred; full screen: (0.94, 0.94), message left.
  // Another value is logged and changes nothing.
  void SetSizeType(TextPopupType type);
  PopUpTextAlignment MessageAlignment() const { return _messageAlignment; }
  void SetMessageAlignment(PopUpTextAlignment a);
  PopUpTextAlignment TitleAlignment() const { return _titleAlignment; }
  void SetTitleAlignment(PopUpTextAlignment a);
  bool MessageColorBlack() const { return _messageColorBlack; }
  void SetMessageColorBlack(bool black);
  void SetCrossCancelVisible(bool visible);

  void SetDepth(int value) override;
  void OnTick(float value) override;
  void SetButtonsCount(int count, bool okButtonLeft) override;
  void SetTitle(const std::string& text) override;
  void SetMessage(const std::string& text) override;
  void SetOkButtonLable(const std::string& text) override;
  void SetCancelButtonLable(const std::string& text) override;
  // The OK button must carry a lockable button (the template's does); without one it is logged.
  // Its balloon hangs below it, HoldBalloonHeight high, clear of the message.
  void SetOkNeedsHold() override;
  void DisableTouches() override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

  void ApplyFontSizes();
  void ApplyRelativeSize();

  float _titleFontSize = 20.0f;
  float _messageFontSize = 19.0f;
  float _cancelFontSize = 18.0f;
  float _laterFontSize = 20.0f;
  float _okFontSize = 20.0f;
  TextPopupType _sizeType = TextPopupType::CenteredPopup;
  PopUpTextAlignment _messageAlignment = PopUpTextAlignment::Center;
  PopUpTextAlignment _titleAlignment = PopUpTextAlignment::Center;
  bool _messageColorBlack = true;

 private:
  void PlaceButton(engine::SceneObject* button, engine::UiLabel* label, const glm::vec2* size, float x, bool keepY);
  // Keeps the label's height in its target (the message sits above the buttons).
  static bool AlignLabel(engine::UiLabel* label, PopUpTextAlignment a, const char* what);
};
