/*
 * Fills and fits the settings list. Templates are keyed by control type in OnCreate and again in
 * OnStart; AddControl copies one under SettingsList, records its handle and passes the copy to
 * InitComponent, which ties its drag parts to the scroll view. Layout stacks the children and
 * scales the list to the background. OnLateUpdate compares the current touch box heights with
 * those of the last layout and calls Layout again when they differ, so adding a control needs no
 * explicit layout call.
 */
#include "storage/settings_helper.h"

#include "engine/screen.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget_panel.h"
#include "storage/settings_controls.h"
#include "ui_kit/ui_list.h"

// Handles whose object is gone are skipped, so a position in the result can differ from the number
// AddControl put in the object's name.
std::vector<engine::SceneObject*> SettingsHelperBase::Controls() const {
  std::vector<engine::SceneObject*> out;
  for (const auto& h : _setttingsControls)
    if (h) out.push_back(h.Get());
  return out;
}

void SettingsHelperBase::Clear() {
  for (auto& h : _setttingsControls)
    if (h) SceneObjectExtendetMethods::Remove(SettingsList.Get(), h.Get());
  // Emptying the handles also restarts the numbering in AddControl at 0.
  _setttingsControls.clear();
}

void SettingsHelper::OnCreate() {
  SettingsHelperBase::OnCreate();
  RegisterTemplates();
}

void SettingsHelper::RegisterTemplates() {
  RegisterTemplate<SettingsCheckbox>(CheckboxTemplate);
  RegisterTemplate<SettingsSlider>(SliderTemplate);
  RegisterTemplate<SettingsTitle>(TitleTemplate);
  RegisterTemplate<SettingsRedirect>(RedirectTemplate);
  RegisterTemplate<SettingsRadioButtonGroup>(RadioButtonsGroupTemplate);
  RegisterTemplate<SettingsButtonSimple>(ButtonSimpleTemplate);
}

// The handle is taken when the control is added, so ScrollView must be set before AddControl:
// OnStart only reaches the owner and its siblings, not the controls.
void SettingsHelper::InitComponent(engine::SceneObject* control) {
  if (!control) return;
  for (auto* drag : control->GetComponentsInChildren<engine::UiDragScrollView>(true)) drag->ScrollView = ScrollView;
}

void SettingsHelper::OnStart() {
  SettingsHelperBase::OnStart();
  // Again: code that builds the helper sets its templates after adding it.
  RegisterTemplates();
  _started = true;
  engine::SceneObject* list = SettingsList.Get();
  if (!list) return;
  if (engine::SceneObject* parent = Owner()->Parent()) {
    for (size_t i = 0; i < parent->ChildCount(); ++i)
      if (auto* drag = parent->Child(i)->GetComponent<engine::UiDragScrollView>()) drag->ScrollView = ScrollView;
  }
  if (auto* drag = Owner()->GetComponent<engine::UiDragScrollView>()) drag->ScrollView = ScrollView;
  list->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* panel = Owner()->GetComponent<engine::WidgetPanel>()) {
    panel->SetClipping(engine::PanelClipping::Rect);
    panel->SetClipRegion({0.0f, 0.0f}, {engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight * 0.9f});
  }
  // An empty list has nothing to fit by; the first control added later is caught in OnLateUpdate,
  // as _laidOut is still empty.
  if (list->ChildCount() > 0) Layout();
}

std::vector<float> SettingsHelper::Heights() const {
  std::vector<float> out;
  const engine::SceneObject* list = SettingsList.Get();
  if (!list) return out;
  for (size_t i = 0; i < list->ChildCount(); ++i) {
    const auto* box = list->Child(i)->GetComponent<engine::TouchBox>();
    // The -1 keeps one entry per child, so a touch box that appears later also counts as a change.
    out.push_back(box ? box->EffectiveSize().y : -1.0f);
  }
  return out;
}

void SettingsHelper::OnLateUpdate() {
  SettingsHelperBase::OnLateUpdate();
  if (!SettingsList || SettingsList->ChildCount() == 0) return;
  if (Heights() != _laidOut) Layout();
}

bool SettingsHelper::Layout() {
  engine::SceneObject* list = SettingsList.Get();
  if (!list) return false;
  // Stored before the checks below, so a failed fit is logged once and tried again only when the
  // heights change, not on every frame.
  _laidOut = Heights();
  if (auto* stack = list->GetComponent<UIList>()) stack->DoReposition();
  if (list->ChildCount() == 0) return false;
  const auto* box = list->Child(0)->GetComponent<engine::TouchBox>();
  const engine::UiSprite* board = Background.Get();
  if (!box || box->EffectiveSize().x <= 0.0f || !board) {
    engine::LogError("SettingsHelper: the first control has no touch box width (or there is no background): the list is not fitted");
    return false;
  }
  const float boardWidth = static_cast<float>(board->Width());
  // The first control sets the scale for the whole list. With a board 600 wide and a first box of
  // 300 by 80, s is 2, x is -300 and y is 0.45 h - 80, half the scaled box below 0.45 h.
  const float s = boardWidth / box->EffectiveSize().x;
  const float h = engine::Screen::UiVirtualHeight;
  list->SetLocalScale(glm::vec3(s));
  list->SetLocalPosition({-boardWidth * 0.5f, h * 0.5f - s * box->EffectiveSize().y * 0.5f - h * 0.05f, 0.0f});
  if (engine::UiScrollView* view = ScrollView.Get()) view->Restrict();
  return true;
}

void SettingsHelper::RegisterType(engine::TypeRegistry& r) {
  r.RegisterComponent<SettingsHelper>("SettingsHelper")
      .Field("SettingsList", &SettingsHelper::SettingsList)
      .Field("ScrollView", &SettingsHelper::ScrollView)
      .Field("Background", &SettingsHelper::Background)
      .Field("CheckboxTemplate", &SettingsHelper::CheckboxTemplate)
      .Field("SliderTemplate", &SettingsHelper::SliderTemplate)
      .Field("TitleTemplate", &SettingsHelper::TitleTemplate)
      .Field("RedirectTemplate", &SettingsHelper::RedirectTemplate)
      .Field("RadioButtonsGroupTemplate", &SettingsHelper::RadioButtonsGroupTemplate)
      .Field("ButtonSimpleTemplate", &SettingsHelper::ButtonSimpleTemplate);
}
