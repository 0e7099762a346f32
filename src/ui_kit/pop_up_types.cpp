/*
 * Describes the popup enums, the popup components and the text input to the type registry, each
 * under a string name together with the members that can be reached by name. It is one run of
 * registration calls and keeps no state of its own. Where a second type argument is given it names
 * the base, and each base is registered ahead of the types that name it, so a new popup belongs
 * below its base. An entry does not repeat the fields already listed for its base.
 */
#include "ui_kit/pop_up_types.h"

#include "engine/serialize/type_registry.h"
#include "ui_kit/image_pop_up.h"
#include "ui_kit/input_pop_up.h"
#include "ui_kit/simple_image_pop_up.h"
#include "ui_kit/text_pop_up.h"

void RegisterPopUpTypes(engine::TypeRegistry& r) {
  // Each string stands for its enumerator in data, so changing a string leaves data that holds the
  // old one unmatched; the order of the pairs carries no meaning.
  r.RegisterEnum<TextPopupType>("TextPopupType",
                                {{"FullScreenPopup", TextPopupType::FullScreenPopup}, {"CenteredPopup", TextPopupType::CenteredPopup}});
  r.RegisterEnum<PopUpTextAlignment>("PopUpTextAlignment", {{"Left", PopUpTextAlignment::Left},
                                                            {"Center", PopUpTextAlignment::Center},
                                                            {"Right", PopUpTextAlignment::Right}});
  // The root of the popup entries. The events, the closing flag and the storyboards are runtime
  // state and are not listed as fields.
  r.RegisterComponent<PopUpBase>("PopUpBase").Field("MaxAlphaForGrayBackground", &PopUpBase::MaxAlphaForGrayBackground);

  // Base of both TextPopUp and InputPopUpBase, so a field changed here affects the two branches.
  r.RegisterComponent<TextPopUpBase, PopUpBase>("TextPopUpBase")
      .Field("CancelButton", &TextPopUpBase::CancelButton)
      .Field("LaterButton", &TextPopUpBase::LaterButton)
      .Field("OkButton", &TextPopUpBase::OkButton)
      .Field("CrossCancel", &TextPopUpBase::CrossCancel)
      .Field("PopUpLayout", &TextPopUpBase::PopUpLayout);
  r.RegisterComponent<TextPopUp, TextPopUpBase>("TextPopUp")
      .Field("Background", &TextPopUp::Background)
      .Field("CancelButtonLable", &TextPopUp::CancelButtonLable)
      .Field("LaterButtonLabel", &TextPopUp::LaterButtonLabel)
      .Field("OkButtonLable", &TextPopUp::OkButtonLable)
      .Field("Title", &TextPopUp::Title)
      .Field("Message", &TextPopUp::Message)
      .Field("PopUpWidget", &TextPopUp::PopUpWidget)
      .Field("HeaderPanel", &TextPopUp::HeaderPanel)
      .Field("PopupRelativeSize", &TextPopUp::PopupRelativeSize)
      .Field("ButtonPictureFill", &TextPopUp::ButtonPictureFill);

  // Not a popup, so it names no popup base. Placeholder is given with its setter as well as the
  // member, Label with the member alone.
  r.RegisterComponent<UiTextInput>("UiTextInput")
      .Field("Label", &UiTextInput::Label)
      .Field("Placeholder", &UiTextInput::Placeholder, &UiTextInput::SetPlaceholder);
  r.RegisterComponent<InputPopUpBase, TextPopUpBase>("InputPopUpBase").Field("BlockOkButtonIfEmpty", &InputPopUpBase::BlockOkButtonIfEmpty);
  r.RegisterComponent<InputPopUp, InputPopUpBase>("InputPopUp")
      .Field("Background", &InputPopUp::Background)
      .Field("Input", &InputPopUp::Input)
      .Field("Message", &InputPopUp::Message);

  // This branch starts again from PopUpBase: CancelButton and LaterButton here are separate
  // members from those of TextPopUpBase, though the names agree.
  r.RegisterComponent<ImagePopUpBase, PopUpBase>("ImagePopUpBase")
      .Field("ButtonsHeightInPercents", &ImagePopUpBase::ButtonsHeightInPercents)
      .Field("CancelButton", &ImagePopUpBase::CancelButton)
      .Field("LaterButton", &ImagePopUpBase::LaterButton)
      .Field("YesButton", &ImagePopUpBase::YesButton)
      .Field("CloseButton", &ImagePopUpBase::CloseButton)
      .Field("ShowCloseButton", &ImagePopUpBase::ShowCloseButton)
      .Field("MarginPercent", &ImagePopUpBase::MarginPercent);
  r.RegisterComponent<ImagePopUp, ImagePopUpBase>("ImagePopUp")
      .Field("Background", &ImagePopUp::Background)
      .Field("Message", &ImagePopUp::Message);

  r.RegisterComponent<SimpleImagePopUpBase, PopUpBase>("SimpleImagePopUpBase")
      .Field("YesButton", &SimpleImagePopUpBase::YesButton)
      .Field("LaterButton", &SimpleImagePopUpBase::LaterButton)
      .Field("CancelButton", &SimpleImagePopUpBase::CancelButton)
      .Field("CancelCrossButton", &SimpleImagePopUpBase::CancelCrossButton);
  r.RegisterComponent<SimpleImagePopUp, SimpleImagePopUpBase>("SimpleImagePopUp")
      .Field("Background", &SimpleImagePopUp::Background)
      .Field("ColoredBackground", &SimpleImagePopUp::ColoredBackground)
      .Field("Foreground", &SimpleImagePopUp::Foreground)
      .Field("PopUpWidget", &SimpleImagePopUp::PopUpWidget);
  // Adds Anchors to what SimpleImagePopUp, SimpleImagePopUpBase and PopUpBase list.
  r.RegisterComponent<CustomSimpleImagePopUp, SimpleImagePopUp>("CustomSimpleImagePopUp").Field("Anchors", &CustomSimpleImagePopUp::Anchors);
}
