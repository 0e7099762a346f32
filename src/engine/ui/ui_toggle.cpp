#include "engine/ui/ui_toggle.h"

#include "engine/scene.h"
#include "engine/scene_object.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Every toggle alive: groups are few and small, and clicks are rare. Never destroyed, so a toggle
// that outlives the static objects at exit still finds it.
std::vector<UiToggle*>& AllToggles() {
  static auto* all = new std::vector<UiToggle*>;
  return *all;
}
}  // namespace

UiToggle::UiToggle() { AllToggles().push_back(this); }

UiToggle::~UiToggle() { std::erase(AllToggles(), this); }

void UiToggle::SetValue(bool on, bool notify) {
  if (_value == on) {
    ShowCheckmark();
    return;
  }
  _value = on;
  ShowCheckmark();
  // The one switched on goes first: its owner sees the new choice before the old one's release.
  if (notify) Changed.Raise(*this, on);
  if (on) SwitchOthersOff(notify);
}

void UiToggle::SetGroup(int group) {
  _group = group;
  if (_value) SwitchOthersOff(false);
}

void UiToggle::SwitchOthersOff(bool notify) {
  if (_group == 0) return;
  const Scene* scene = GetScene();
  // Copied: a handler may create or destroy toggles.
  const std::vector<UiToggle*> all = AllToggles();
  for (UiToggle* other : all) {
    if (other == this || other->_group != _group || !other->_value || other->GetScene() != scene) continue;
    if (std::find(AllToggles().begin(), AllToggles().end(), other) == AllToggles().end()) continue;
    other->SetValue(false, notify);
  }
}

void UiToggle::OnClick() {
  // A radio button is left by choosing another one.
  if (_group != 0 && _value) return;
  SetValue(!_value, true);
}

void UiToggle::OnEnable() {
  Component::OnEnable();
  ShowCheckmark();
}

void UiToggle::ShowCheckmark() const {
  if (SceneObject* mark = Checkmark.Get()) mark->SetActive(_value);
}

}  // namespace engine
