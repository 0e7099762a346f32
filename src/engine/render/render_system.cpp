/*
 * Turns a scene into quads on the SDL renderer in two stages. Render() sorts the active components
 * into camera, renderer and widget lists, then ListCamera() appends a Pass per camera with its
 * Items, and Sign() flattens both into _signature. If that differs from _drawnSignature, or
 * something forces a drawing, DrawPass() feeds the items to the batch; otherwise the target is
 * left alone. The lists, quads and panel infos are members reused as scratch, so Render() must not
 * be called again from inside itself. OnRendered() has to follow OnRender() for the event to be
 * raised.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine {

RenderSystem* RenderSystem::Of(const Scene* scene) { return scene ? scene->GetSystem<RenderSystem>() : nullptr; }

void RenderSystem::OnRender() {
  if (Scene* s = Scene::Current()) Render(*s);
}

// The flag goes down before the event is raised, so a handler that calls Render() puts it up again
// for the following OnRendered(). A Render() that found no native renderer never set it, and no
// event follows.
void RenderSystem::OnRendered() {
  if (!_drewThisFrame) return;
  _drewThisFrame = false;
  Rendered.Raise();
}

// Recurses to the topmost panel first, so each level meets a parent rectangle that already
// combines all above it. A panel that does not clip, or has no owner, passes its parent's result
// on unchanged.
std::optional<PixelRect> RenderSystem::PanelClipRect(const WidgetPanel& panel, const Camera& camera) {
  std::optional<PixelRect> parent;
  if (const WidgetPanel* up = panel.ParentPanel()) parent = PanelClipRect(*up, camera);
  if (panel.Clipping() == PanelClipping::None || !panel.Owner()) return parent;
  const glm::vec2 c = panel.ClipCenter(), h = panel.ClipSize() * 0.5f;
  const SceneObject* o = panel.Owner();
  // The bounds start inverted so that the first corner sets both. Taking the minimum and maximum
  // of all four corners keeps the result right when the panel is rotated or mirrored.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 corner : {c - h, glm::vec2(c.x - h.x, c.y + h.y), c + h, glm::vec2(c.x + h.x, c.y - h.y)}) {
    const glm::vec3 s = camera.WorldToScreen(o->TransformPoint({corner, 0.0f}));
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  if (parent) {
    lo = glm::max(lo, glm::vec2(parent->x, parent->y));
    hi = glm::min(hi, glm::vec2(parent->x + parent->width, parent->y + parent->height));
  }
  // Bounds that miss the parent come out inverted and are clamped to size zero: a parent spanning
  // x 0 to 100 and a panel spanning 120 to 150 give lo 120, hi 100, width 0.
  return PixelRect{lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
}

// Works out a panel's alpha and clip once per camera and caches them. A null panel is cached too,
// with the defaults of alpha 1 and no clip. The returned reference survives later insertions into
// the unordered_map, but not the clear() in ListCamera().
const RenderSystem::PanelInfo& RenderSystem::InfoFor(const WidgetPanel* panel, const Camera& camera,
                                                     const PixelRect& viewport) {
  auto it = _panelInfo.find(panel);
  if (it != _panelInfo.end()) return it->second;
  PanelInfo info;
  if (panel) {
    info.alpha = panel->FinalAlpha();
    if (auto r = PanelClipRect(*panel, camera)) {
      // Screen pixels (y up) to viewport pixels (y down); edges rounded so neighbours tile.
      const long x0 = std::lround(r->x - viewport.x), x1 = std::lround(r->x + r->width - viewport.x);
      // The top edge comes from the rectangle's upper end: in a viewport at y 0 and 600 high, a
      // clip at y 100 and 50 high runs from top 450 to bottom 500.
      const long top = std::lround(viewport.y + viewport.height - (r->y + r->height));
      const long bottom = std::lround(viewport.y + viewport.height - r->y);
      SDL_Rect rect{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0),
                    static_cast<int>(bottom - top)};
      info.hidden = rect.w <= 0 || rect.h <= 0;
      info.clip = rect;
    }
  }
  return _panelInfo.emplace(panel, info).first->second;
}

namespace {
// A quad whose alpha rounds to nothing draws nothing (the batch drops it too): an invisible
// widget fading or moving does not make a frame differ.
bool Shows(const DrawQuad& q, float alpha) {
  return std::lround(glm::clamp(q.color.a * alpha, 0.0f, 1.0f) * 255.0f) > 0;
}
// Stores the exact bits, so the comparison has no tolerance: the smallest change in a float
// redraws the frame.
void Put(std::vector<uint32_t>& out, float v) { out.push_back(std::bit_cast<uint32_t>(v)); }
void Put(std::vector<uint32_t>& out, int v) { out.push_back(static_cast<uint32_t>(v)); }
void Put(std::vector<uint32_t>& out, uint64_t v) {
  out.push_back(static_cast<uint32_t>(v));
  out.push_back(static_cast<uint32_t>(v >> 32));
}
template <int N>
void Put(std::vector<uint32_t>& out, const glm::vec<N, float>& v) {
  for (int i = 0; i < N; ++i) Put(out, v[i]);
}
void Put(std::vector<uint32_t>& out, const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) Put(out, m[c]);
}
// The leading 1 or 0 keeps "no clip" distinct from a clip whose numbers are all zero.
void Put(std::vector<uint32_t>& out, const std::optional<SDL_Rect>& r) {
  Put(out, r ? 1 : 0);
  if (r)
    for (int v : {r->x, r->y, r->w, r->h}) Put(out, v);
}
}  // namespace

void RenderSystem::Sign(const Pass& pass) {
  Put(_signature, 0x70617373);  // a pass starts
  for (int v : {pass.viewport.x, pass.viewport.y, pass.viewport.w, pass.viewport.h}) Put(_signature, v);
  Put(_signature, pass.clear ? 1 : 0);
  Put(_signature, pass.clearColor);
  Put(_signature, pass.viewProjection);
  Put(_signature, pass.perspective ? 1 : 0);
}

// The texture counts by its id, not its address, because an address can be reused after a texture
// is freed. The source component is left out: the same quad from another component gives the same
// picture.
void RenderSystem::Sign(const Item& item) {
  Put(_signature, item.localToWorld);
  Put(_signature, item.quad.texture ? item.quad.texture->Id() : uint64_t{0});
  for (const glm::vec3& p : item.quad.pos) Put(_signature, p);
  for (const glm::vec2& uv : item.quad.uv) Put(_signature, uv);
  Put(_signature, item.quad.color);
  Put(_signature, item.alpha);
  Put(_signature, item.cullBackFace ? 1 : 0);
  Put(_signature, item.clip);
}

void RenderSystem::Render(Scene& scene) {
  SDL_Renderer* r = _device.Native();
  if (!r) return;

  _cameras.clear();
  _renderers.clear();
  _widgets.clear();
  scene.Root()->Visit([this](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      Component* c = o.ComponentAt(i);
      if (!c->IsActiveAndEnabled()) continue;
      // The order of these tests decides the list for a component that matches several, and each
      // component lands in one list at most.
      if (auto* w = dynamic_cast<Widget*>(c)) _widgets.push_back(w);
      else if (auto* rd = dynamic_cast<Renderer*>(c)) _renderers.push_back(rd);
      else if (auto* cam = dynamic_cast<Camera*>(c)) _cameras.push_back(cam);
    }
    return true;
  });
  std::stable_sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
    if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
    return a->CreationIndex() < b->CreationIndex();
  });

  // List the frame.
  _passes.clear();
  _items.clear();
  _signature.clear();
  // These words cover what shows outside the passes, so a new size or background redraws even a
  // scene without cameras.
  Put(_signature, _device.Width());
  Put(_signature, _device.Height());
  Put(_signature, _background);
  // Must stay the same choice as in the Clear() call below, or a colour change there would go
  // unnoticed.
  Put(_signature, Screen::IsLetterboxed() ? Screen::LetterboxColor() : _background);
  for (Camera* cam : _cameras) ListCamera(*cam);
  const std::vector<std::string> debugLines = _debug.Lines();
  Put(_signature, _debug.FontSize());
  for (const std::string& line : debugLines) Put(_signature, static_cast<uint64_t>(std::hash<std::string>{}(line)));

  // Before the first drawing _drawnSignature is empty, so that frame counts as changed.
  // NextFrameDue() reads this flag, so a redraw that is merely forced does not ask for another
  // frame.
  _changedLast = _signature != _drawnSignature;
  // A window's back buffer is not kept after a present: a screenshot needs the frame drawn anew.
  const bool shotNeedsDrawing = !_screenshotPaths.empty() && !_device.IsHeadless();
  // Recording forces a drawing because the records are filled in DrawPass().
  const bool draw = _changedLast || _invalid || _recording || _drawEveryFrame || shotNeedsDrawing;
  ++_framesRendered;
  _drewThisFrame = true;
  _drewLast = draw;
  if (!draw) {
    _debug.DropFrameLines();
    // Only a headless device gets here with paths waiting; its surface still holds the last drawn
    // picture.
    for (const auto& path : _screenshotPaths) _device.SaveScreenshot(path);
    _screenshotPaths.clear();
    return;
  }

  _records.clear();
  _batch.Stats() = DrawStats{};
  _device.Clear(Screen::IsLetterboxed() ? Screen::LetterboxColor() : _background);
  _batch.BeginFrame();
  for (const Pass& pass : _passes) DrawPass(pass);
  _batch.EndFrame();
  // The last pass leaves its own viewport set, while the overlay covers the whole output.
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  _debug.Draw(_device);
  if (const DebugGui* gui = scene.GetSystem<DebugGui>()) _debug.DrawGui(_device, gui->DrawList());
  for (const auto& path : _screenshotPaths) _device.SaveScreenshot(path);
  _screenshotPaths.clear();
  if (_autoPresent) _device.Present();
  _lastStats = _batch.Stats();
  ++_framesDrawn;
  _invalid = false;
  // Done only after a drawing, so _drawnSignature describes the picture on the target. Swapping
  // keeps the storage of both vectors for reuse.
  std::swap(_drawnSignature, _signature);
}

// Appends one camera's pass and items, then signs them. Needs _renderers and _widgets filled by
// Render(), and calls in drawing order, since passes are drawn in the order they are appended.
void RenderSystem::ListCamera(const Camera& camera) {
  const PixelRect vp = camera.PixelViewport();
  const int screenH = _device.Height();
  // Cameras draw into the picture, which a letterboxed window holds off its corner.
  const PixelRect picture = Screen::View();
  Pass pass;
  pass.camera = &camera;
  // The y axis flips here: with an output 800 high, picture.y 40 and a viewport at y 0 that is 720
  // high, the top is 800 - 40 - 0 - 720 = 40.
  pass.viewport = {static_cast<int>(std::lround(picture.x + vp.x)),
                   static_cast<int>(std::lround(screenH - picture.y - vp.y - vp.height)),
                   static_cast<int>(std::lround(vp.width)), static_cast<int>(std::lround(vp.height))};
  if (pass.viewport.w <= 0 || pass.viewport.h <= 0) return;
  pass.clear = camera.Clear() == CameraClear::SolidColor;
  if (pass.clear) pass.clearColor = camera.ClearColor();
  const glm::mat4 view = camera.ViewMatrix();
  pass.viewProjection = camera.ProjectionMatrix() * view;
  pass.perspective = camera.Projection() == ProjectionType::Perspective;
  // Passes hold indices rather than pointers because _items may reallocate as it grows.
  pass.first = _items.size();

  // ---- renderers
  struct RendererEntry {
    Renderer* renderer;
    float distance;
  };
  std::vector<RendererEntry> renderers;
  for (Renderer* rd : _renderers) {
    if (!camera.SeesLayer(rd->Owner()->Layer())) continue;
    // View space looks down negative z, so the sign is turned: an object at z -5 gets distance 5
    // and is drawn before one at distance 2.
    renderers.push_back({rd, -(view * glm::vec4(rd->Owner()->Position(), 1.0f)).z});
  }
  std::stable_sort(renderers.begin(), renderers.end(), [](const RendererEntry& a, const RendererEntry& b) {
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.renderer->CreationIndex() < b.renderer->CreationIndex();
  });
  for (const auto& e : renderers) {
    _quads.clear();
    e.renderer->BuildDrawQuads(_quads, _device);
    const glm::mat4& m = e.renderer->Owner()->LocalToWorld();
    for (const auto& q : _quads)
      if (Shows(q, 1.0f)) _items.push_back({e.renderer, m, q, 1.0f, e.renderer->CullsBackFaces(), std::nullopt});
  }

  // ---- widgets
  _panelInfo.clear();
  struct WidgetEntry {
    Widget* widget;
    const WidgetPanel* panel;
  };
  std::vector<WidgetEntry> widgets;
  widgets.reserve(_widgets.size());
  for (Widget* w : _widgets)
    if (camera.SeesLayer(w->Owner()->Layer())) widgets.push_back({w, w->Panel()});
  // Comparing panel creation before widget depth keeps panels of equal depth from interleaving.
  // Widgets without a panel sort as if theirs had depth 0 and creation index 0.
  std::stable_sort(widgets.begin(), widgets.end(), [](const WidgetEntry& a, const WidgetEntry& b) {
    const int pa = a.panel ? a.panel->Depth() : 0, pb = b.panel ? b.panel->Depth() : 0;
    if (pa != pb) return pa < pb;
    const uint64_t ca = a.panel ? a.panel->CreationIndex() : 0, cb = b.panel ? b.panel->CreationIndex() : 0;
    if (ca != cb) return ca < cb;
    if (a.widget->Depth() != b.widget->Depth()) return a.widget->Depth() < b.widget->Depth();
    return a.widget->CreationIndex() < b.widget->CreationIndex();
  });
  for (const auto& e : widgets) {
    const PanelInfo& info = InfoFor(e.panel, camera, vp);
    // Skipped widgets build no quads and keep their changed mark, since ClearChanged() comes after
    // this test.
    if (info.hidden || info.alpha <= 0.0f) continue;
    _quads.clear();
    e.widget->BuildDrawQuads(_quads, _device);
    e.widget->ClearChanged();
    const glm::mat4& m = e.widget->Owner()->LocalToWorld();
    for (const auto& q : _quads)
      if (Shows(q, info.alpha)) _items.push_back({e.widget, m, q, info.alpha, e.widget->CullsBackFace(), info.clip});
  }
  // Covers the panels looked up for this camera, hidden ones included. The map's keys are const
  // pointers, hence the cast; the null key stands for widgets without a panel.
  for (auto& [panel, info] : _panelInfo)
    if (panel) const_cast<WidgetPanel*>(panel)->ClearDirty();
  pass.end = _items.size();
  Sign(pass);
  for (size_t i = pass.first; i < pass.end; ++i) Sign(_items[i]);
  _passes.push_back(pass);
}

void RenderSystem::DrawPass(const Pass& pass) {
  SDL_Renderer* r = _device.Native();
  SDL_RenderSetViewport(r, &pass.viewport);
  SDL_RenderSetClipRect(r, nullptr);
  if (pass.clear) {
    // A filled rectangle is used because SDL_RenderClear ignores the viewport and would wipe the
    // other cameras' pictures. Blending is off so that the colour replaces what is there, whatever
    // its alpha.
    const glm::vec4 c = glm::clamp(pass.clearColor, 0.0f, 1.0f) * 255.0f;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Uint8(c.r + 0.5f), Uint8(c.g + 0.5f), Uint8(c.b + 0.5f), Uint8(c.a + 0.5f));
    SDL_RenderFillRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  _batch.Begin(r, pass.viewProjection, {float(pass.viewport.w), float(pass.viewport.h)}, pass.perspective);
  for (size_t i = pass.first; i < pass.end; ++i) {
    const Item& item = _items[i];
    _batch.SetClip(item.clip);
    // Add() must come first in the condition, as it has to run whether or not recording is on. A
    // quad it refuses leaves no record, and LastProjected() is read before the next Add().
    if (!_batch.Add(item.localToWorld, item.quad, item.alpha, item.cullBackFace) || !_recording) continue;
    _records.push_back({item.source, pass.camera, item.clip,
                        glm::vec4(glm::vec3(item.quad.color), item.quad.color.a * item.alpha), _batch.LastProjected()});
  }
  // Quads still waiting belong to this viewport and must go out before the next pass sets its own.
  _batch.Flush();
}

}  // namespace engine
