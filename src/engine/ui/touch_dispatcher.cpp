/*
 * Turns the frame's pointers into press, drag, click, drop and hover notifications for touch
 * boxes. Each early update feeds the pointers to Begin, Move or End and then refreshes the mouse
 * hover. Begin captures the boxes under a new finger, and later movement goes to those boxes
 * wherever the finger is, until End releases them. Callbacks may disable or destroy boxes at any
 * point, so captures hold handles that are read again after a notification, and Unregister clears
 * handles in place instead of removing entries.
 */
#include "engine/ui/touch_dispatcher.h"

#include <algorithm>
#include <climits>

#include "engine/scene_object.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine {
namespace {

const TouchInfo* g_currentTouch = nullptr;

// Sets the current touch for the length of one callback; nests safely.
class CurrentTouchScope {
 public:
  // Keeps a pointer to the caller's info, which therefore has to outlive the scope; callers
  // declare it just before.
  explicit CurrentTouchScope(const TouchInfo& info) : _saved(g_currentTouch) { g_currentTouch = &info; }
  ~CurrentTouchScope() { g_currentTouch = _saved; }
  CurrentTouchScope(const CurrentTouchScope&) = delete;
  CurrentTouchScope& operator=(const CurrentTouchScope&) = delete;

 private:
  const TouchInfo* _saved;
};

// Sibling indices from the root: tree order is their lexicographic order.
std::vector<size_t> TreePath(const SceneObject* o) {
  std::vector<size_t> path;
  // Stops at the root, whose own index is left out: sibling index 2 under a root child with index
  // 0 gives {0, 2}.
  for (; o && o->Parent(); o = o->Parent()) path.push_back(o->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// An object without a widget of its own takes the highest depth among the widgets below it. With
// none there either, INT_MIN ranks it under everything that has one.
int WidgetDepthOf(const SceneObject& o) {
  if (const Widget* w = o.GetComponent<Widget>()) return w->Depth();
  int best = INT_MIN;
  for (const Widget* w : o.GetComponentsInChildren<Widget>()) best = std::max(best, w->Depth());
  return best;
}

}  // namespace

TouchDispatcher::TouchDispatcher(Scene& scene) : _scene(scene) {
  // Boxes enabled before the dispatcher existed.
  for (TouchBox* b : scene.Root()->GetComponentsInChildren<TouchBox>())
    if (b->IsActiveAndEnabled()) Register(b);
}

TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher* TouchDispatcher::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetSystem<TouchDispatcher>() : nullptr;
}

const TouchInfo* TouchDispatcher::CurrentTouch() { return g_currentTouch; }

void TouchDispatcher::AddEventCamera(const ScreenRayProvider* camera, uint32_t layerMask, int priority) {
  if (!camera) return;
  // Adding a camera again replaces its mask and priority instead of listing it twice; among equal
  // priorities it then comes last.
  RemoveEventCamera(camera);
  _cameras.push_back({camera, layerMask, priority});
  std::stable_sort(_cameras.begin(), _cameras.end(),
                   [](const EventCamera& a, const EventCamera& b) { return a.priority > b.priority; });
}

void TouchDispatcher::RemoveEventCamera(const ScreenRayProvider* camera) {
  std::erase_if(_cameras, [camera](const EventCamera& c) { return c.camera == camera; });
}

void TouchDispatcher::Register(TouchBox* box) {
  // A box listed twice would be hit, captured and notified twice.
  for (const auto& h : _boxes)
    if (h == box) return;
  _boxes.emplace_back(box);
}

void TouchDispatcher::Unregister(TouchBox* box) {
  // Handles of boxes that are already gone are swept out on the same pass.
  std::erase_if(_boxes, [box](const Handle<TouchBox>& h) { return !h || h == box; });
  // Captures only lose the box here (no erase), so a capture being told stays intact.
  for (auto& c : _captures)
    for (auto& p : c.boxes)
      if (p.box == box) p.box.Reset();
  if (_hovered == box) _hovered.Reset();
}

bool TouchDispatcher::IsPressed(const TouchBox& box) const {
  for (const auto& c : _captures)
    for (const auto& p : c.boxes)
      if (p.box.Get() == &box) return true;
  return false;
}

TouchDispatcher::Capture* TouchDispatcher::FindCapture(int fingerId) {
  for (auto& c : _captures)
    if (c.fingerId == fingerId) return &c;
  return nullptr;
}

float TouchDispatcher::ThresholdFor(const TouchBox& box, int fingerId) const {
  // Zero is a real threshold, under which any distance from the press point starts a drag; only
  // negative values fall back to the dispatcher's settings.
  if (box.DragThreshold() >= 0.0f) return box.DragThreshold();
  return fingerId == Input::MouseFingerId ? _mouseDragThreshold : _dragThreshold;
}

// ---- hit testing

bool TouchDispatcher::HitBox(const TouchBox& box, glm::vec2 screenPx, Hit& hit) const {
  // The hit is complete only when this returns true; a failed test may leave it partly filled.
  const SceneObject* o = box.Owner();
  if (!o || !box.IsActiveAndEnabled()) return false;
  const glm::mat4& toWorld = o->LocalToWorld();
  const glm::vec3 size = box.EffectiveSize();
  const glm::vec3 center = box.EffectiveCenter();
  bool found = false;
  float t = 0.0f;
  Ray ray;
  if (box.Space() == TouchSpace::Flat) {
    if (_flatCamera) {
      found = _flatCamera->ScreenPointToRay(screenPx, ray) && IntersectRayBox(ray, toWorld, center, size, t);
    } else {
      ray = OrthographicScreenRay(screenPx);
      found = IntersectRayBox(ray, toWorld, center, size, t);
    }
    hit.priority = 0;
    hit.flat = true;
  } else {
    const int layer = o->Layer();
    // Shifting by 32 or more is undefined, so a layer outside 0 to 31 gets no bit and no event
    // camera can see it.
    const uint32_t bit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
    for (const auto& cam : _cameras) {  // by priority: the first camera that sees it wins
      if (!(cam.layerMask & bit) || !cam.camera->ScreenPointToRay(screenPx, ray)) continue;
      if (IntersectRayBox(ray, toWorld, center, size, t)) {
        found = true;
        hit.priority = cam.priority;
        hit.flat = false;
        break;
      }
    }
  }
  if (!found) return false;
  if (const WidgetPanel* panel = o->GetComponentInParent<WidgetPanel>()) {
    // The panel is asked about the point that was hit, not the whole box, so a partly hidden box
    // still takes touches on its visible part.
    if (!panel->IsVisible(ray.At(t))) return false;
    hit.panelDepth = panel->Depth();
  } else {
    hit.panelDepth = 0;
  }
  hit.box = const_cast<TouchBox*>(&box);
  hit.t = t;
  hit.widgetDepth = WidgetDepthOf(*o);
  return true;
}

// False in both directions means a tie, which HitsAt settles by tree order. Ray distance counts
// only between camera hits; flat hits go straight on to panel depth and then widget depth.
bool TouchDispatcher::Above(const Hit& a, const Hit& b) {
  if (a.priority != b.priority) return a.priority > b.priority;
  if (a.flat != b.flat) return a.flat;  // only when a camera shares priority 0 with the flat boxes
  if (!a.flat && a.t != b.t) return a.t < b.t;
  if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
  if (a.widgetDepth != b.widgetDepth) return a.widgetDepth > b.widgetDepth;
  return false;
}

std::vector<TouchDispatcher::Hit> TouchDispatcher::HitsAt(glm::vec2 screenPx) const {
  std::vector<Hit> hits;
  for (const auto& h : _boxes) {
    Hit hit;
    if (const TouchBox* b = h.Get(); b && HitBox(*b, screenPx, hit)) hits.push_back(hit);
  }
  // Registration order breaks ties only between boxes of one object; otherwise drawing order
  // (later in the tree is drawn on top) decides.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (Above(a, b)) return true;
    if (Above(b, a)) return false;
    if (a.box->Owner() == b.box->Owner()) return false;
    // The greater path comes first: {0, 2} lies above {0, 1}, and so does the child {0, 1, 3},
    // because a longer path with the same beginning compares greater.
    return TreePath(a.box->Owner()) > TreePath(b.box->Owner());
  });
  return hits;
}

std::vector<TouchBox*> TouchDispatcher::BoxesAt(glm::vec2 screenPx) const {
  std::vector<TouchBox*> out;
  for (const Hit& h : HitsAt(screenPx)) {
    out.push_back(h.box);
    // The swallowing box itself is still included. With a non-swallowing box on top, a swallowing
    // one under it and a third below, the result is the first two.
    if (h.box->SwallowsTouches()) break;
  }
  return out;
}

TouchBox* TouchDispatcher::TopmostAt(glm::vec2 screenPx) const {
  const auto hits = HitsAt(screenPx);
  return hits.empty() ? nullptr : hits.front().box;
}

bool TouchDispatcher::Hits(const TouchBox& box, glm::vec2 screenPx) const {
  Hit hit;
  return HitBox(box, screenPx, hit);
}

// Stricter than Hits: the box must also not be hidden by a swallowing box above it.
bool TouchDispatcher::Reaches(const TouchBox& box, glm::vec2 screenPx) const {
  for (const TouchBox* b : BoxesAt(screenPx))
    if (b == &box) return true;
  return false;
}

bool TouchDispatcher::BlockedByDebugGui(glm::vec2 screenPx) const {
  const DebugGui* gui = _scene.GetSystem<DebugGui>();
  return gui && gui->BlocksTouchAt(screenPx);
}

// ---- dispatch

void TouchDispatcher::OnEarlyUpdate() {
  SceneSystem::OnEarlyUpdate();
  const Input* input = _scene.GetSystem<Input>();
  if (!input) return;
  // Works on a copy, so callbacks run by the loop cannot disturb the sequence being iterated.
  const std::vector<Touch> pointers(input->Pointers().begin(), input->Pointers().end());
  for (const Touch& t : pointers) {
    switch (t.phase) {
      case TouchPhase::Began: Begin(t); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t); break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: End(t); break;
    }
  }
  // Fingers that went away without an end this dispatcher saw.
  std::erase_if(_captures, [input](const Capture& c) { return !input->FindPointer(c.fingerId); });
  // Comes after the pointers, so hover reflects whatever their callbacks moved, enabled or
  // disabled.
  UpdateHover(*input);
}

void TouchDispatcher::Begin(const Touch& t) {
  // A capture left over from an earlier touch with this finger id is dropped without a release or
  // a click.
  std::erase_if(_captures, [&](const Capture& c) { return c.fingerId == t.fingerId; });
  // Only the press is checked against debug buttons; a finger captured elsewhere can be dragged
  // across them.
  if (BlockedByDebugGui(t.position)) return;
  Capture capture;
  capture.fingerId = t.fingerId;
  capture.pressPosition = t.position;
  for (TouchBox* b : BoxesAt(t.position)) capture.boxes.push_back({Handle<TouchBox>(b)});
  if (capture.boxes.empty()) return;
  // Stored before anyone is told, so IsPressed is already true inside the press callbacks.
  _captures.push_back(std::move(capture));
  // Callbacks may only reset handles in captures (Unregister), never add or erase them.
  const Capture& c = _captures.back();
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    TouchBox* b = c.boxes[i].box.Get();
    if (!b) continue;
    TouchInfo info{t.fingerId, t.phase, t.position, t.delta, c.pressPosition, false, c.boxes[i].box};
    CurrentTouchScope scope(info);
    b->Notify(TouchBox::Kind::Press, true, {}, nullptr);
  }
}

void TouchDispatcher::Move(const Touch& t) {
  Capture* c = FindCapture(t.fingerId);
  // A resting finger sends no drags, and leaving or re-entering a box is not checked until it
  // moves again.
  if (!c || t.delta == glm::vec2(0.0f)) return;
  const int fingerId = c->fingerId;
  const glm::vec2 pressPosition = c->pressPosition;
  for (size_t i = 0; i < c->boxes.size(); ++i) {
    Pressed& p = c->boxes[i];
    TouchBox* b = p.box.Get();
    if (!b) continue;
    // Judged per box and never taken back, even if the finger returns. With a threshold of 10 and
    // a press at (100, 100), the point (106, 108) is exactly 10 away and does not start a drag;
    // (107, 108) does.
    if (!p.dragStarted && glm::length(t.position - pressPosition) > ThresholdFor(*b, fingerId)) p.dragStarted = true;
    TouchInfo info{fingerId, t.phase, t.position, t.delta, pressPosition, p.dragStarted, p.box};
    CurrentTouchScope scope(info);
    // Sent for movement below the threshold too; the threshold only sets dragStarted, which rules
    // out a click and allows a drop.
    b->Notify(TouchBox::Kind::Drag, false, t.delta, nullptr);
    // After the drag, which may have moved the box along with the finger.
    b = p.box.Get();
    if (!b) continue;
    const bool inside = Hits(*b, t.position);
    if (inside != p.inside) {
      p.inside = inside;
      b->Notify(TouchBox::Kind::DragOut, !inside, {}, nullptr);
    }
  }
}

void TouchDispatcher::End(const Touch& t) {
  Move(t);  // the last movement comes before the release
  Capture* found = FindCapture(t.fingerId);
  if (!found) return;
  const Capture c = *found;
  // The capture is removed before the callbacks, so this finger no longer counts in IsPressed when
  // the release is told. The loops below use the copy.
  std::erase_if(_captures, [&](const Capture& k) { return k.fingerId == t.fingerId; });
  const bool cancelled = t.phase == TouchPhase::Cancelled;
  for (const Pressed& p : c.boxes) {
    TouchBox* b = p.box.Get();
    // Unregister cannot reach the handles in the copy, so a box disabled by an earlier callback
    // has to be caught here.
    if (!b || !b->IsActiveAndEnabled()) continue;
    TouchInfo info{c.fingerId, t.phase, t.position, t.delta, c.pressPosition, p.dragStarted, p.box};
    CurrentTouchScope scope(info);
    b->Notify(TouchBox::Kind::Press, false, {}, nullptr);
    b = p.box.Get();
    // Tested after the release callback, which may have moved, covered or destroyed the box. A
    // click needs the box to be reachable under the finger at that moment, not just at the press.
    if (!cancelled && !p.dragStarted && b && Reaches(*b, t.position)) b->Notify(TouchBox::Kind::Click, false, {}, nullptr);
  }
  if (cancelled) return;
  // A second pass, so every captured box has had its release before any drop is delivered.
  for (const Pressed& p : c.boxes) {
    if (!p.dragStarted) continue;
    const TouchBox* dragged = p.box.Get();
    SceneObject* draggedObject = dragged ? dragged->Owner() : nullptr;
    if (!draggedObject) continue;
    // Uses all hits, not BoxesAt: the dragged box usually lies under the finger and, if it
    // swallows touches, would hide the target.
    for (const Hit& h : HitsAt(t.position)) {
      // Parts of the dragged object are passed over, so it is not dropped onto its own children;
      // the first other box takes the drop alone.
      if (h.box->Owner()->IsChildOf(draggedObject)) continue;
      TouchInfo info{c.fingerId, t.phase, t.position, t.delta, c.pressPosition, true, Handle<TouchBox>(h.box)};
      CurrentTouchScope scope(info);
      h.box->Notify(TouchBox::Kind::Drop, false, {}, draggedObject);
      break;
    }
  }
}

void TouchDispatcher::UpdateHover(const Input& input) {
  // Without a mouse nothing is hovered, so a box still marked as hovered is told the pointer left.
  TouchBox* now = input.MousePresent() ? TopmostAt(input.MousePosition()) : nullptr;
  TouchBox* before = _hovered.Get();
  if (now == before) return;
  // Set before the callbacks so that Unregister can clear it if one of them disables the new box.
  _hovered = now;
  TouchInfo info{Input::MouseFingerId, TouchPhase::Stationary, input.MousePosition(), input.MouseDelta(),
                 input.MousePosition(), false, {}};
  if (before) {
    info.box = before;
    CurrentTouchScope scope(info);
    before->Notify(TouchBox::Kind::Hover, false, {}, nullptr);
  }
  // The leave callback may have destroyed the new box; comparing with _hovered first keeps the raw
  // pointer from being followed in that case.
  if (now && _hovered == now) {
    info.box = now;
    CurrentTouchScope scope(info);
    now->Notify(TouchBox::Kind::Hover, true, {}, nullptr);
  }
}

}  // namespace engine
