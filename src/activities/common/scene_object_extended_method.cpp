/*
 * Gives scene objects a delayed action and a change of drawing depth. The delay is carried by a
 * DispatcherTimer component on the object itself, so it shares the object's life. The depth change
 * moves a widget to an absolute level, shifts its descendants by the same amount if asked, and
 * marks the panels concerned for sorting.
 */
#include "activities/common/scene_object_extended_method.h"

#include "engine/handle.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "timing/dispatcher_timer.h"

void SceneObjectExtendedMethod::PerformAfterDelay(engine::SceneObject* sceneObject, std::function<void()> action,
                                                  TimeSpan delay) {
  if (!sceneObject) {
    engine::LogError("SceneObjectExtendedMethod: PerformAfterDelay without a scene object");
    return;
  }
  auto* timer = sceneObject->AddComponent<DispatcherTimer>();
  timer->Interval = delay;
  timer->DestroyOnDisable = true;
  timer->IsLooped = false;
  // The closure keeps a handle and not a raw pointer, because the timer it refers to may already
  // be gone when the handle is read.
  engine::Handle<DispatcherTimer> handle(timer);
  timer->Tick += [handle, action = std::move(action)](engine::Component*) {
    // The timer goes first: the action may disable or destroy the object.
    if (DispatcherTimer* t = handle.Get()) t->GetScene()->Destroy(t);
    if (action) action();
  };
  timer->Begin();
}

void SceneObjectExtendedMethod::BringDepthToLevel(engine::SceneObject* sceneObject, int level, bool includeChildren) {
  if (!sceneObject) return;
  engine::Widget* widget = sceneObject->GetComponent<engine::Widget>();
  if (!widget) {
    engine::LogError("SceneObjectExtendedMethod: BringDepthToLevel: no widget on " + sceneObject->Name());
    return;
  }
  // The old depth is read before SetDepth overwrites it, as the children's offsets are measured
  // from it.
  const int oldDepth = widget->Depth();
  widget->SetDepth(level);
  if (includeChildren) {
    for (engine::Widget* child : sceneObject->GetComponentsInChildren<engine::Widget>(true)) {
      // The root is already at its new level; shifting it again would move it twice, for example
      // from 10 to 50 and then to 90.
      if (child == widget) continue;
      // With the root going from 10 to 50, a child at 13 lands at 50 + (13 - 10) = 53.
      child->SetDepth(level + (child->Depth() - oldDepth));
      if (engine::WidgetPanel* panel = child->Panel()) panel->SetDirty();
    }
  }
  // The panel sorts its widgets again when it next draws.
  if (engine::WidgetPanel* panel = widget->Panel()) panel->SetDirty();
}
