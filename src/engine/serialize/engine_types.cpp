// The engine's component types in the field registry. Adding a type is one line in
// RegisterEngineTypes: a registration function beside it here, or a static
// `RegisterType(TypeRegistry&)` of the class when it must reach private members.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

namespace engine {
namespace {

// The two minimum sizes share one setter, SetMinSize, so each lambda passes the other's current
// value back in. With a minimum of 40 by 20, reading MinWidth 60 calls SetMinSize(60, 20) and the
// height limit stays as it was. Each Range belongs to the field registered just before it.
void RegisterWidget(TypeRegistry& r) {
  r.RegisterEnum<Pivot>("Pivot", {{"TopLeft", Pivot::TopLeft},
                                  {"Top", Pivot::Top},
                                  {"TopRight", Pivot::TopRight},
                                  {"Left", Pivot::Left},
                                  {"Center", Pivot::Center},
                                  {"Right", Pivot::Right},
                                  {"BottomLeft", Pivot::BottomLeft},
                                  {"Bottom", Pivot::Bottom},
                                  {"BottomRight", Pivot::BottomRight}});
  // Minimum sizes before sizes: the size setters clamp to them.
  r.RegisterComponent<Widget>("Widget")
      .Field("MinWidth", &Widget::MinWidth, [](Widget& w, int v) { w.SetMinSize(v, w.MinHeight()); })
      .Range(0, MaxSceneMagnitude)
      .Field("MinHeight", &Widget::MinHeight, [](Widget& w, int v) { w.SetMinSize(w.MinWidth(), v); })
      .Range(0, MaxSceneMagnitude)
      .Field("Width", &Widget::Width, &Widget::SetWidth)
      .Range(0, MaxSceneMagnitude)
      .Field("Height", &Widget::Height, &Widget::SetHeight)
      .Range(0, MaxSceneMagnitude)
      .Field("Depth", &Widget::Depth, &Widget::SetDepth)
      .Field("Pivot", &Widget::GetPivot, &Widget::SetPivot)
      .Field("Color", &Widget::Color, &Widget::SetColor)
      .AsColor()
      .Field("Alpha", &Widget::Alpha, &Widget::SetAlpha)
      .Range(0, 1);
}

// ClipCenter and ClipSize are two fields over one setter, so each hands SetClipRegion the half it
// does not change. With centre (10, 0) and size (200, 100), a new ClipSize of (300, 100) calls
// SetClipRegion((10, 0), (300, 100)). The range covers the size alone: a centre may be negative.
void RegisterWidgetPanel(TypeRegistry& r) {
  r.RegisterEnum<PanelClipping>("PanelClipping",
                                {{"None", PanelClipping::None}, {"Rect", PanelClipping::Rect}, {"Alpha", PanelClipping::Alpha}});
  r.RegisterComponent<WidgetPanel>("WidgetPanel")
      .Field("Depth", &WidgetPanel::Depth, &WidgetPanel::SetDepth)
      .Field("Alpha", &WidgetPanel::Alpha, &WidgetPanel::SetAlpha)
      .Field("Clipping", &WidgetPanel::Clipping, &WidgetPanel::SetClipping)
      .Field("ClipCenter", &WidgetPanel::ClipCenter,
             [](WidgetPanel& p, glm::vec2 c) { p.SetClipRegion(c, p.ClipSize()); })
      .Field("ClipSize", &WidgetPanel::ClipSize, [](WidgetPanel& p, glm::vec2 s) { p.SetClipRegion(p.ClipCenter(), s); })
      .Range(0, MaxSceneMagnitude);
}

void RegisterAudioSource(TypeRegistry& r) {
  r.RegisterComponent<AudioSource>("AudioSource")
      .Field("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Field("Pan", &AudioSource::Pan, &AudioSource::SetPan)
      .Field("Loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Field("PlayOnEnable", &AudioSource::PlayOnEnable, &AudioSource::SetPlayOnEnable)
      .Field("Clip", [](const AudioSource& s) { return AssetPath(s.Clip() ? s.Clip()->Path() : ""); },
             [](AudioSource& s, const AssetPath& p) {
               // Clips are loaded by the current scene's AudioSystem, so that scene and system
               // must exist before this field is set. Without them the setter returns quietly and
               // the source keeps the clip it had.
               Scene* scene = Scene::Current();
               AudioSystem* audio = scene ? scene->GetSystem<AudioSystem>() : nullptr;
               // The getter gives an empty path for a source without a clip, so an empty path
               // means there is nothing to load. It does not clear a clip already set.
               if (audio && !p.Empty()) s.SetClip(audio->LoadClip(p.path));
             });
}

}  // namespace

// Defined in engine_types_scene.cpp. The declaration stays outside the unnamed namespace, where it
// would name a different, file-local function.
void RegisterEngineSceneTypes(TypeRegistry& r);

// Widget is registered before the scene types because UiSprite, UiLabel and others there name it
// as their base.
void RegisterEngineTypes(TypeRegistry& r) {
  RegisterWidget(r);
  RegisterWidgetPanel(r);
  RegisterAudioSource(r);
  RegisterEngineSceneTypes(r);
}

}  // namespace engine
