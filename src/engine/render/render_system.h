#pragma once
// Draws the scene once per frame (step 8 of Scene::Tick) and then raises Rendered.
//
// Cameras draw in depth order (then creation order) into their viewports. Each camera draws what
// its layer mask sees: first the renderers (sprites, cubes) by sorting order, farther first, then
// creation; then the widgets by panel depth, panel creation, widget depth, widget creation. Panel
// alphas multiply into their widgets' alpha; clipping panels restrict their widgets to the
// screen-aligned bounds of their clip rectangle (intersected with the clipping panels above).
// The debug overlay draws last, over everything.
//
// A frame is first listed (every camera pass and quad with its transform, texture, colour and
// clip), then drawn only when the list differs from the last drawn one: a still scene keeps its
// picture and costs no rasterising. Resizes and exposures call Invalidate().
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/draw_batch.h"
#include "engine/render/render_device.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {

class Camera;
class Renderer;
class Widget;
class WidgetPanel;

// One drawn quad, kept when recording is on (tests, debugging).
struct DrawRecord {
  const Component* source = nullptr;  // the widget or renderer
  const Camera* camera = nullptr;
  std::optional<SDL_Rect> clip;         // viewport pixels, y down
  glm::vec4 color{1.0f};                // after panel alpha
  std::array<glm::vec2, 4> corners{};   // viewport pixels, y down: BL, TL, TR, BR
};

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(RenderDevice& device) : _device(device) { _batch.SetRendererLifetime(device.Lifetime()); }
  // The render system of a scene (the current one by default), or null.
  static RenderSystem* Of(const Scene* scene = Scene::Current());

  RenderDevice& Device() const { return _device; }

  // Shown where no camera clears.
  void SetBackgroundColor(const glm::vec4& c) { _background = c; }
  // Present after drawing (on by default; a host that presents itself turns it off).
  void SetAutoPresent(bool on) { _autoPresent = on; }
  // Saves the next drawn frame to a PNG before it is presented.
  void RequestScreenshot(std::string path) { _screenshotPaths.push_back(std::move(path)); }

  // Raised after each frame (in OnRendered), drawn or kept; the loading page waits for the first.
  Event<> Rendered;
  uint64_t FramesRendered() const { return _framesRendered; }
  // Frames actually drawn (not kept from the last one), and whether the last Render drew.
  uint64_t FramesDrawn() const { return _framesDrawn; }
  bool DrewLastFrame() const { return _drewLast; }
  // The next Render draws even when nothing changed (the window was resized or uncovered).
  void Invalidate() { _invalid = true; }
  // Draws every frame, changed or not (benchmarks of the drawing itself).
  void SetDrawEveryFrame(bool on) { _drawEveryFrame = on; }
  // Busy for one more frame after a frame whose picture changed: what moves keeps moving.
  double NextFrameDue() const override { return _changedLast ? 0.0 : kNoFrameDue; }
  const DrawStats& LastFrameStats() const { return _lastStats; }

  void SetRecording(bool on) { _recording = on; }
  const std::vector<DrawRecord>& Records() const { return _records; }

  DebugOverlay& Debug() { return _debug; }

  // Draws one frame of the scene now (OnRender does this for the scene being ticked).
  void Render(Scene& scene);

  // The clip a panel imposes through a camera, in screen pixels (origin bottom-left), or none
  // when neither it nor any panel above clips. An empty rectangle hides everything.
  static std::optional<PixelRect> PanelClipRect(const WidgetPanel& panel, const Camera& camera);

  void OnRender() override;
  void OnRendered() override;

 private:
  struct PanelInfo {
    float alpha = 1.0f;
    std::optional<SDL_Rect> clip;
    bool hidden = false;
  };
  // One camera's part of the frame: its items are _items[first, end).
  struct Pass {
    const Camera* camera = nullptr;
    SDL_Rect viewport{};
    bool clear = false;
    glm::vec4 clearColor{0.0f};
    glm::mat4 viewProjection{1.0f};
    bool perspective = false;
    size_t first = 0, end = 0;
  };
  struct Item {
    const Component* source = nullptr;
    glm::mat4 localToWorld{1.0f};
    DrawQuad quad;
    float alpha = 1.0f;
    bool cullBackFace = false;
    std::optional<SDL_Rect> clip;
  };
  const PanelInfo& InfoFor(const WidgetPanel* panel, const Camera& camera, const PixelRect& viewport);
  void ListCamera(const Camera& camera);
  void DrawPass(const Pass& pass);
  void Sign(const Pass& pass);
  void Sign(const Item& item);

  RenderDevice& _device;
  glm::vec4 _background{0.0f, 0.0f, 0.0f, 1.0f};
  bool _autoPresent = true;
  bool _recording = false;
  bool _drewThisFrame = false;
  bool _drewLast = false;
  bool _changedLast = false;
  bool _invalid = true;
  bool _drawEveryFrame = false;
  uint64_t _framesRendered = 0;
  uint64_t _framesDrawn = 0;
  std::vector<Pass> _passes;
  std::vector<Item> _items;
  // What the frame shows, word by word; compared with the last drawn frame's.
  std::vector<uint32_t> _signature, _drawnSignature;
  std::vector<std::string> _screenshotPaths;
  std::vector<DrawRecord> _records;
  DrawStats _lastStats;
  DrawBatch _batch;
  DebugOverlay _debug;

  // Per frame scratch, kept to avoid reallocating.
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<Widget*> _widgets;
  std::vector<DrawQuad> _quads;
  std::unordered_map<const WidgetPanel*, PanelInfo> _panelInfo;
};

}  // namespace engine
