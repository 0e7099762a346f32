#pragma once
// Routes this frame's fingers (Input::Pointers, the mouse as finger -1) to TouchBoxes, in the
// systems' early update (before components' OnUpdate).
//
// Rules:
//  - Hit: the finger's ray meets the box (TouchSpace::Flat: the orthographic world camera; the UI
//    shares its space. Perspective: each event camera whose layer mask holds the object's layer)
//    and the hit point is inside the clip rectangles of the box's panels (WidgetPanel::IsVisible).
//  - Order: event cameras by priority (higher first; flat boxes count as priority 0); among flat
//    boxes the higher (panel depth, widget depth) is on top, then the later in tree order; among
//    boxes seen by a camera the nearer is on top. A box's widget depth is that of the widget on
//    its object, else the highest of the active widgets below it; a box with no widget lies under
//    every widget of its panel. Its panel is the nearest WidgetPanel at or above it.
//  - Press: a finger going down presses the boxes under it from the top down to and including the
//    first that swallows touches. Those boxes capture the finger until it goes up: they get every
//    move as OnDrag (wherever the finger is), OnDragOut/OnDragOver when it leaves and re-enters
//    them, and OnPress(false) when it goes up; no other box ever gets that finger.
//  - Click: on release, a pressed box that the release point would press again, and that the
//    finger never left by more than the drag threshold (distance from where it went down, in
//    screen pixels; the box's own threshold or the dispatcher's) gets OnClick after OnPress(false).
//  - Drop: a release after passing the threshold drops the pressed box's object on the topmost box
//    under the release point that is not that object or below it (OnDrop(dragged)).
//  - Cancelled fingers (focus lost) release without click or drop.
//  - Hover: the topmost box under the mouse pointer gets OnHover(true), and OnHover(false) when
//    it no longer is.
//  - Debug GUI buttons drawn last frame take presses inside them before any box.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/input/input.h"
#include "engine/input/screen_ray.h"
#include "engine/scene.h"

namespace engine {

class TouchBox;

// The touch being handled, valid during a touch callback (TouchDispatcher::CurrentTouch).
struct TouchInfo {
  int fingerId = 0;  // -1: the mouse
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // this frame
  glm::vec2 pressPosition{0.0f};  // where the finger went down
  bool dragStarted = false;       // it has left the drag threshold of the box being told
  Handle<TouchBox> box;           // the box being told
};

class TouchDispatcher : public SceneSystem {
 public:
  explicit TouchDispatcher(Scene& scene);
  ~TouchDispatcher() override;
  static TouchDispatcher* Current();
  // During a touch callback, the touch being handled; null outside callbacks.
  static const TouchInfo* CurrentTouch();

  // Drag thresholds in screen pixels for fingers and for the mouse (a box may set its own).
  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }
  float MouseDragThreshold() const { return _mouseDragThreshold; }
  void SetMouseDragThreshold(float pixels) { _mouseDragThreshold = pixels; }

  // Cameras that see TouchSpace::Perspective boxes on the layers of layerMask (bit n: layer n).
  // The camera stays the caller's; remove it before it goes away.
  void AddEventCamera(const ScreenRayProvider* camera, uint32_t layerMask, int priority = 1);
  void RemoveEventCamera(const ScreenRayProvider* camera);
  // The camera of TouchSpace::Flat boxes; null (the default) is the world camera at the origin
  // (OrthographicScreenRay). Set it when the world camera moves or zooms.
  void SetFlatCamera(const ScreenRayProvider* camera) { _flatCamera = camera; }

  // ---- queries
  // The boxes a press at a screen point would reach, topmost first.
  std::vector<TouchBox*> BoxesAt(glm::vec2 screenPx) const;
  // The topmost box under a screen point, swallowing or not.
  TouchBox* TopmostAt(glm::vec2 screenPx) const;
  // Whether the box is under the point (ignoring what lies above it).
  bool Hits(const TouchBox& box, glm::vec2 screenPx) const;
  bool IsPressed(const TouchBox& box) const;
  TouchBox* Hovered() const { return _hovered.Get(); }

  void OnEarlyUpdate() override;

 private:
  friend class TouchBox;
  struct Pressed {
    Handle<TouchBox> box;
    bool dragStarted = false;
    bool inside = true;
  };
  struct Capture {
    int fingerId = 0;
    glm::vec2 pressPosition{0.0f};
    std::vector<Pressed> boxes;
  };
  struct EventCamera {
    const ScreenRayProvider* camera = nullptr;
    uint32_t layerMask = 0;
    int priority = 1;
  };
  struct Hit {
    TouchBox* box = nullptr;
    int priority = 0;
    float t = 0.0f;
    bool flat = true;
    int panelDepth = 0;
    int widgetDepth = 0;
  };

  void Register(TouchBox* box);
  void Unregister(TouchBox* box);
  void Begin(const Touch& t);
  void Move(const Touch& t);
  void End(const Touch& t);
  void UpdateHover(const Input& input);
  Capture* FindCapture(int fingerId);
  float ThresholdFor(const TouchBox& box, int fingerId) const;
  // Every box under the point, topmost first.
  std::vector<Hit> HitsAt(glm::vec2 screenPx) const;
  bool HitBox(const TouchBox& box, glm::vec2 screenPx, Hit& hit) const;
  static bool Above(const Hit& a, const Hit& b);
  bool Reaches(const TouchBox& box, glm::vec2 screenPx) const;
  bool BlockedByDebugGui(glm::vec2 screenPx) const;

  Scene& _scene;
  std::vector<Handle<TouchBox>> _boxes;  // enabled boxes on active objects
  std::vector<Capture> _captures;
  std::vector<EventCamera> _cameras;
  Handle<TouchBox> _hovered;
  const ScreenRayProvider* _flatCamera = nullptr;
  float _dragThreshold = 40.0f;
  float _mouseDragThreshold = 10.0f;
};

}  // namespace engine
