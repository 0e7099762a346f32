/*
 * Combines nested panels by walking up through ParentPanel: alphas multiply, and a point must pass
 * the clip test of each panel on the way.
 */
#include "engine/ui/widget_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/creation_index.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace engine {

WidgetPanel::WidgetPanel() : _creationIndex(NextCreationIndex()) {}

WidgetPanel* WidgetPanel::ParentPanel() const {
  // Starting above the owner keeps the search from finding this same panel, on which FinalAlpha
  // and IsVisible would recurse without end.
  const SceneObject* p = Owner() ? Owner()->Parent() : nullptr;
  return p ? p->GetComponentInParent<WidgetPanel>() : nullptr;
}

float WidgetPanel::FinalAlpha() const {
  const WidgetPanel* parent = ParentPanel();
  return _alpha * (parent ? parent->FinalAlpha() : 1.0f);
}

bool WidgetPanel::IsVisible(const glm::vec3& worldPoint) const {
  if (_clipping != PanelClipping::None && Owner()) {
    const glm::vec3 local = Owner()->InverseTransformPoint(worldPoint);
    // Points on the edge count as inside: centre 50 with size 200 accepts x from -50 to 150.
    if (std::abs(local.x - _clipCenter.x) > _clipSize.x * 0.5f ||
        std::abs(local.y - _clipCenter.y) > _clipSize.y * 0.5f)
      return false;
  }
  const WidgetPanel* parent = ParentPanel();
  return parent ? parent->IsVisible(worldPoint) : true;
}

int WidgetPanel::NextUnusedDepth() {
  Scene* s = Scene::Current();
  if (!s) return 0;
  int highest = -1;
  bool any = false;
  for (auto* p : s->Root()->GetComponentsInChildren<WidgetPanel>(true)) {
    // The first depth is taken as it is, so if the highest is -5 the result is -4, not 0.
    highest = any ? std::max(highest, p->Depth()) : p->Depth();
    any = true;
  }
  return any ? highest + 1 : 0;
}

}  // namespace engine
