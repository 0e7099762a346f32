/*
 * Sets the owner's local scale to the screen's UI scale on enabling and in every late update,
 * writing only on a difference.
 */
#include "engine/ui/ui_root.h"

#include "engine/scene_object.h"
#include "engine/screen.h"

namespace engine {

void UiRoot::Apply() {
  if (!Owner()) return;
  const glm::vec3 s(Screen::UiRootScale());
  if (Owner()->LocalScale() != s) Owner()->SetLocalScale(s);
}

void UiRoot::OnEnable() {
  Component::OnEnable();
  Apply();
}

void UiRoot::OnLateUpdate() {
  Component::OnLateUpdate();
  Apply();
}

}  // namespace engine
