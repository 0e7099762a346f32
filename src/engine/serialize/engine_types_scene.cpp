// Registrations of the engine's drawing, touch, physics, particle and animation components, so
// scene files can build them. Asset fields load through the engine's caches when set.
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/spring_joint_2d.h"
#include "engine/render/camera.h"
#include "engine/render/cube_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/anchor.h"
#include "engine/ui/stretch.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_event_camera.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_particles.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_toggle.h"

namespace engine {
namespace {

// Text far larger than the screen is a slip of the pen (and a font of gigabytes).
constexpr double MaxFontSize = 1000;

// Asks for the main device on each call instead of keeping a pointer, so a device made after
// registration is still found. Gives null when there is no device; the setters below test for that
// and then leave their component unchanged.
TextureCache* Textures() {
  RenderDevice* d = RenderDevice::Main();
  return d ? &d->Textures() : nullptr;
}

// Renderer comes before the components that name it as their base in the second template argument.
// Within SpriteRenderer the order of the fields matters too, as later ones work on the sprite that
// earlier ones have set.
void RegisterDrawing(TypeRegistry& r) {
  // The strings are the names scene files use and are separate from the C++ enumerators. Renaming
  // an enumerator leaves files readable as long as its string stays the same.
  r.RegisterEnum<ProjectionType>("ProjectionType",
                                 {{"Orthographic", ProjectionType::Orthographic}, {"Perspective", ProjectionType::Perspective}});
  r.RegisterEnum<CameraClear>("CameraClear", {{"SolidColor", CameraClear::SolidColor}, {"None", CameraClear::None}});
  // OrthographicSize and FieldOfView use Above where other sizes use Range, because a projection
  // divides by its extent and zero has no valid result. The angle stops at 179 since the tangent
  // of half of 180 degrees has no finite value. CullingMask is carried as int64_t so that a full
  // 32-bit mask reads as 4294967295 and not as a negative number; on the way back the cast keeps
  // the low 32 bits, so -1 also sets all the bits.
  r.RegisterComponent<Camera>("Camera")
      .Field("Projection", &Camera::Projection, &Camera::SetProjection)
      .Field("OrthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
      .Above(0, MaxSceneMagnitude)
      .Field("FieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
      .Above(0, 179)
      .Field("Viewport", &Camera::Viewport, &Camera::SetViewport)
      .Field("CullingMask", [](const Camera& c) { return static_cast<int64_t>(c.CullingMask()); },
             [](Camera& c, int64_t m) { c.SetCullingMask(static_cast<uint32_t>(m)); })
      .Field("Depth", &Camera::Depth, &Camera::SetDepth)
      .Field("Clear", &Camera::Clear, &Camera::SetClear)
      .Field("ClearColor", &Camera::ClearColor, &Camera::SetClearColor)
      .AsColor();

  // SortingOrder is registered once, here on the base, and is not repeated in the sprite, cube and
  // particle renderers below.
  r.RegisterComponent<Renderer>("Renderer").Field("SortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder);
  // Texture makes a sprite of a whole image, PixelsPerUnit rescales it, and Atlas with SpriteName
  // can then replace it by a named part of an atlas. Moving PixelsPerUnit above Texture would
  // still keep the scale, since Texture carries it over, but moving it below SpriteName would
  // rescale the atlas sprite instead.
  r.RegisterComponent<SpriteRenderer, Renderer>("SpriteRenderer")
      .Field("Texture",
             [](const SpriteRenderer& s) { return AssetPath(s.HasSprite() ? s.GetSprite().texture->Name() : ""); },
             [](SpriteRenderer& s, const AssetPath& p) {
               if (TextureCache* t = Textures()) {
                 // The new sprite takes over the current pixels per unit, so changing the texture
                 // of a sprite set to 50 leaves it at 50. If the texture cannot be loaded, the
                 // sprite in place stays.
                 if (auto tex = t->Load(p.path)) s.SetSprite(Sprite::WholeTexture(tex, s.GetSprite().pixelsPerUnit));
               }
             })
      // After the texture: rescales the sprite just set.
      .Field("PixelsPerUnit", [](const SpriteRenderer& s) { return s.GetSprite().pixelsPerUnit; },
             [](SpriteRenderer& s, float ppu) {
               // The change is made on a copy and handed back through SetSprite, so the renderer
               // gets the new scale by the same route as a new sprite.
               Sprite sprite = s.GetSprite();
               // Values that are not above zero fall back to 100: 0, -5 and NaN all become 100,
               // while 0.5 is kept. The comparison is written this way round so that NaN fails it.
               sprite.pixelsPerUnit = ppu > 0.0f ? ppu : 100.0f;
               s.SetSprite(sprite);
             })
      // An atlas, then the sprite of it to show (after the pixels per unit, which it keeps).
      .Field("Atlas", [](const SpriteRenderer& s) { return AssetPath(s.GetAtlas() ? s.GetAtlas()->Name() : ""); },
             [](SpriteRenderer& s, const AssetPath& p) {
               if (TextureCache* t = Textures()) s.SetAtlas(t->LoadAtlas(p.path));
             })
      .Field("SpriteName", [](const SpriteRenderer& s) { return s.GetSprite().name; },
             [](SpriteRenderer& s, const std::string& name) {
               // An empty name is skipped, so a sprite set through Texture stays in place when no
               // atlas sprite is named.
               if (!name.empty()) s.SetSpriteName(name);
             })
      .Field("Color", &SpriteRenderer::Color, &SpriteRenderer::SetColor)
      .AsColor();
  // Both face lists go by position: entry i belongs to the CubeFace whose value is i. Reordering
  // that enum would therefore move colours and textures to other faces in existing scene files.
  r.RegisterComponent<CubeRenderer, Renderer>("CubeRenderer")
      .Field("Size", &CubeRenderer::Size, &CubeRenderer::SetSize)
      .Range(0, MaxSceneMagnitude)
      .Field("FaceColors",
             [](const CubeRenderer& c) {
               // Reading gives six colours in face order, which is the form the setter takes, so a
               // list read here can be set again unchanged.
               std::vector<glm::vec4> out;
               for (int i = 0; i < 6; ++i) out.push_back(c.GetFace(static_cast<CubeFace>(i)).color);
               return out;
             },
             [](CubeRenderer& c, const std::vector<glm::vec4>& colors) {
               // A short list changes the first faces and leaves the rest alone, and entries past
               // the sixth are ignored. Two colours set faces 0 and 1; eight colours set faces 0
               // to 5.
               for (size_t i = 0; i < colors.size() && i < 6; ++i) c.SetFaceColor(static_cast<CubeFace>(i), colors[i]);
             })
      .Field("FaceTextures",
             [](const CubeRenderer&) { return std::vector<AssetPath>{}; },
             [](CubeRenderer& c, const std::vector<AssetPath>& paths) {
               // The cache is fetched once for the whole list. When it is null the loop condition
               // fails before the first pass and no face is touched.
               TextureCache* t = Textures();
               for (size_t i = 0; t && i < paths.size() && i < 6; ++i) {
                 // An empty entry holds its place in the list without changing its face, so a list
                 // of two empty paths and then a real one textures face 2 alone.
                 if (paths[i].Empty()) continue;
                 // A texture that fails to load leaves its own face as it was, and the loop goes
                 // on to the next entry.
                 if (auto tex = t->Load(paths[i].path)) c.SetFaceSprite(static_cast<CubeFace>(i), Sprite::WholeTexture(tex));
               }
             });
  // Has no fields of its own, but must be registered for scene files to be able to name it.
  r.RegisterComponent<ParticleRenderer, Renderer>("ParticleRenderer");
}

// The widgets here build on Widget, which RegisterWidget in engine_types.cpp has registered by the
// time this runs. UiSprite stands above UiFillBar for the same reason, being its base.
void RegisterWidgets(TypeRegistry& r) {
  r.RegisterEnum<SpriteDrawType>("SpriteDrawType", {{"Simple", SpriteDrawType::Simple}, {"Sliced", SpriteDrawType::Sliced}});
  // FlipX and FlipY share SetFlip, so each lambda passes the other's current value. On a sprite
  // already flipped in y, setting FlipX to true calls SetFlip(true, true); a fixed false there
  // would undo the flip set by the other field.
  r.RegisterComponent<UiSprite, Widget>("UiSprite")
      .Field("Atlas",
             [](const UiSprite& s) {
               // The stored path is asked first because the atlas may not be loaded yet, and
               // reading the field then must still give the path. An atlas without a stored path
               // is reported by its own name.
               if (!s.AtlasPath().empty()) return AssetPath(s.AtlasPath());
               return AssetPath(s.GetAtlas() ? s.GetAtlas()->Name() : "");
             },
             // Loaded when the widget first needs it, so that a scene's pages cost nothing until shown.
             [](UiSprite& s, const AssetPath& p) {
               // Stores the path without touching the texture cache, unlike SpriteRenderer's
               // Atlas, so this field can be set while there is no render device. An empty path
               // keeps whatever atlas the sprite has.
               if (!p.Empty()) s.SetAtlasPath(p.path);
             })
      .Field("SpriteName", &UiSprite::SpriteName, &UiSprite::SetSpriteName)
      .Field("DrawType", &UiSprite::DrawType, &UiSprite::SetDrawType)
      .Field("FlipX", &UiSprite::FlipX, [](UiSprite& s, bool x) { s.SetFlip(x, s.FlipY()); })
      .Field("FlipY", &UiSprite::FlipY, [](UiSprite& s, bool y) { s.SetFlip(s.FlipX(), y); });
  r.RegisterComponent<UiTexture, Widget>("UiTexture")
      .Field("Texture",
             [](const UiTexture& u) {
               // As with UiSprite's atlas, the path goes first so that a texture still waiting for
               // its first draw is not reported as missing. The texture's own name serves when no
               // path is stored.
               if (!u.TexturePath().empty()) return AssetPath(u.TexturePath());
               return AssetPath(u.GetTexture() ? u.GetTexture()->Name() : "");
             },
             // Like an atlas: loaded when first drawn, so the pages of a scene cost nothing until shown.
             [](UiTexture& u, const AssetPath& p) {
               if (!p.Empty()) u.SetTexturePath(p.path);
             });
  r.RegisterEnum<TextAlignment>("TextAlignment", {{"Automatic", TextAlignment::Automatic},
                                                   {"Left", TextAlignment::Left},
                                                   {"Center", TextAlignment::Center},
                                                   {"Right", TextAlignment::Right}});
  r.RegisterEnum<LabelOverflow>("LabelOverflow", {{"ResizeFreely", LabelOverflow::ResizeFreely},
                                                   {"ShrinkContent", LabelOverflow::ShrinkContent},
                                                   {"ClampContent", LabelOverflow::ClampContent}});
  r.RegisterEnum<LabelEffect>("LabelEffect",
                              {{"None", LabelEffect::None}, {"Shadow", LabelEffect::Shadow}, {"Outline", LabelEffect::Outline}});
  // Text is registered last, after the font size, overflow and markup settings that decide how it
  // is laid out. FontSize starts at 1, since text of size zero has nothing to show, and ends at
  // MaxFontSize.
  r.RegisterComponent<UiLabel, Widget>("UiLabel")
      .Field("FontSize", &UiLabel::FontSize, &UiLabel::SetFontSize)
      .Range(1, MaxFontSize)
      .Field("Alignment", &UiLabel::Alignment, &UiLabel::SetAlignment)
      .Field("Overflow", &UiLabel::Overflow, &UiLabel::SetOverflow)
      .Field("SupportsMarkup", &UiLabel::SupportsMarkup, &UiLabel::SetSupportsMarkup)
      .Field("Effect", &UiLabel::Effect, &UiLabel::SetEffect)
      .Field("EffectDistance", &UiLabel::EffectDistance, &UiLabel::SetEffectDistance)
      .Field("EffectColor", &UiLabel::EffectColor, &UiLabel::SetEffectColor)
      .AsColor()
      .Field("Text", &UiLabel::Text, &UiLabel::SetText);
  r.RegisterEnum<FillDirection>("FillDirection",
                                {{"Horizontal", FillDirection::Horizontal}, {"Vertical", FillDirection::Vertical}});
  r.RegisterComponent<UiParticles, Widget>("UiParticles");
  // Derives from UiSprite and through it from Widget, so the fields here are just those that a
  // fill bar adds; the atlas, sprite name and sizes are registered on its bases.
  r.RegisterComponent<UiFillBar, UiSprite>("UiFillBar")
      .Field("Fill", &UiFillBar::Fill, &UiFillBar::SetFill)
      .Field("Direction", &UiFillBar::Direction, &UiFillBar::SetDirection)
      .Field("Inverted", &UiFillBar::Inverted, &UiFillBar::SetInverted);
  r.RegisterComponent<UiRoot>("UiRoot");
  // Checkmark is given as a single member pointer, with no setter beside it. Value needs a lambda
  // because SetValue is called with a second argument, which a plain setter pointer could not
  // supply. Group is registered ahead of Value, so the toggle's group is known before its value is
  // set.
  r.RegisterComponent<UiToggle>("UiToggle")
      .Field("Checkmark", &UiToggle::Checkmark)
      .Field("Group", &UiToggle::Group, &UiToggle::SetGroup)
      .Field("Value", &UiToggle::Value, [](UiToggle& t, bool v) { t.SetValue(v, false); });
  // Thumb and Fill are registered ahead of Value, the parts before the number that they display.
  // Value uses a lambda to supply the second argument of SetValue, as in UiToggle.
  r.RegisterComponent<UiSlider>("UiSlider")
      .Field("Thumb", &UiSlider::Thumb)
      .Field("Fill", &UiSlider::Fill)
      .Field("Value", &UiSlider::Value, [](UiSlider& s, float v) { s.SetValue(v, false); });
  r.RegisterComponent<UiScrollView>("UiScrollView").Field("Content", &UiScrollView::Content);
  r.RegisterComponent<UiDragScrollView>("UiDragScrollView").Field("ScrollView", &UiDragScrollView::ScrollView);
  r.RegisterComponent<UiEventCamera>("UiEventCamera").Field("Priority", &UiEventCamera::Priority);

  r.RegisterEnum<AnchorSide>("AnchorSide", {{"BottomLeft", AnchorSide::BottomLeft},
                                             {"Left", AnchorSide::Left},
                                             {"TopLeft", AnchorSide::TopLeft},
                                             {"Top", AnchorSide::Top},
                                             {"TopRight", AnchorSide::TopRight},
                                             {"Right", AnchorSide::Right},
                                             {"BottomRight", AnchorSide::BottomRight},
                                             {"Bottom", AnchorSide::Bottom},
                                             {"Center", AnchorSide::Center}});
  // SetSide takes both offsets along with the side, so the lambda passes the current ones back and
  // a new side does not disturb them. An anchor at Left with absolute offset (20, 0) that is set
  // to Right keeps (20, 0). Target is exposed as a handle, while SetTarget receives the pointer
  // that Get returns.
  r.RegisterComponent<Anchor>("Anchor")
      .Field("Side", &Anchor::Side, [](Anchor& a, AnchorSide s) { a.SetSide(s, a.RelativeOffset(), a.AbsoluteOffset()); })
      .Field("RelativeOffset", &Anchor::RelativeOffset, &Anchor::SetRelativeOffset)
      .Field("AbsoluteOffset", &Anchor::AbsoluteOffset, &Anchor::SetAbsoluteOffset)
      .Field("UseSafeArea", &Anchor::UseSafeArea, &Anchor::SetUseSafeArea)
      .Field("Target", [](const Anchor& a) { return Handle<SceneObject>(a.Target()); },
             [](Anchor& a, const Handle<SceneObject>& t) { a.SetTarget(t.Get()); });
  r.RegisterEnum<StretchStyle>("StretchStyle", {{"None", StretchStyle::None},
                                                 {"Horizontal", StretchStyle::Horizontal},
                                                 {"Vertical", StretchStyle::Vertical},
                                                 {"Both", StretchStyle::Both},
                                                 {"BasedOnHeight", StretchStyle::BasedOnHeight},
                                                 {"FillKeepingRatio", StretchStyle::FillKeepingRatio},
                                                 {"FitInternalKeepingRatio", StretchStyle::FitInternalKeepingRatio}});
  r.RegisterComponent<Stretch>("Stretch")
      .Field("Style", &Stretch::Style, &Stretch::SetStyle)
      .Field("RelativeSize", &Stretch::RelativeSize, &Stretch::SetRelativeSize)
      .Field("InitialSize", &Stretch::InitialSize, &Stretch::SetInitialSize)
      .Field("UseSafeArea", &Stretch::UseSafeArea, &Stretch::SetUseSafeArea);

  r.RegisterEnum<TouchSpace>("TouchSpace", {{"Flat", TouchSpace::Flat}, {"Perspective", TouchSpace::Perspective}});
  // Size goes through a lambda that calls SetSize with one glm::vec3. Its range starts at 0, so a
  // flat box with no depth is allowed.
  r.RegisterComponent<TouchBox>("TouchBox")
      .Field("Size", &TouchBox::Size, [](TouchBox& b, const glm::vec3& s) { b.SetSize(s); })
      .Range(0, MaxSceneMagnitude)
      .Field("Center", &TouchBox::Center, &TouchBox::SetCenter)
      .Field("FitsWidget", &TouchBox::FitsWidget, &TouchBox::SetFitWidget)
      .Field("SwallowsTouches", &TouchBox::SwallowsTouches, &TouchBox::SetSwallowTouches)
      .Field("DragThreshold", &TouchBox::DragThreshold, &TouchBox::SetDragThreshold)
      .Field("Space", &TouchBox::Space, &TouchBox::SetSpace);
}

// Unlike the UiSprite and UiTexture fields, which just store a path, the particle settings here
// are read from their file as soon as the field is set.
void RegisterMedia(TypeRegistry& r) {
  r.RegisterEnum<BodyType2D>("BodyType2D",
                             {{"Static", BodyType2D::Static}, {"Kinematic", BodyType2D::Kinematic}, {"Dynamic", BodyType2D::Dynamic}});
  r.RegisterComponent<Rigidbody2D>("Rigidbody2D")
      .Field("BodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType)
      .Field("GravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale)
      .Field("Mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
      .Field("LinearDamping", &Rigidbody2D::LinearDamping, &Rigidbody2D::SetLinearDamping)
      .Field("AngularDamping", &Rigidbody2D::AngularDamping, &Rigidbody2D::SetAngularDamping)
      .Field("FixedRotation", &Rigidbody2D::FixedRotation, &Rigidbody2D::SetFixedRotation);
  r.RegisterComponent<BoxCollider2D>("BoxCollider2D")
      .Field("Size", &BoxCollider2D::Size, &BoxCollider2D::SetSize)
      .Range(0, MaxSceneMagnitude)
      .Field("Offset", &BoxCollider2D::Offset, &BoxCollider2D::SetOffset)
      .Field("IsTrigger", &BoxCollider2D::IsTrigger, &BoxCollider2D::SetTrigger);
  // The Anchor field is a setting of the joint and has nothing to do with the Anchor component
  // registered above. ConnectedBody refers to another component, so it is exposed as a
  // Handle<Rigidbody2D>, and the setter passes on the pointer that Get returns.
  r.RegisterComponent<SpringJoint2D>("SpringJoint2D")
      .Field("Frequency", &SpringJoint2D::Frequency, &SpringJoint2D::SetFrequency)
      .Field("DampingRatio", &SpringJoint2D::DampingRatio, &SpringJoint2D::SetDampingRatio)
      .Field("Distance", &SpringJoint2D::Distance, &SpringJoint2D::SetDistance)
      .Field("Anchor", &SpringJoint2D::Anchor, &SpringJoint2D::SetAnchor)
      .Field("ConnectedAnchor", &SpringJoint2D::ConnectedAnchor, &SpringJoint2D::SetConnectedAnchor)
      .Field("ConnectedBody", [](const SpringJoint2D& j) { return Handle<Rigidbody2D>(j.ConnectedBody()); },
             [](SpringJoint2D& j, const Handle<Rigidbody2D>& body) { j.SetConnectedBody(body.Get()); });

  r.RegisterComponent<ParticleSystem>("ParticleSystem")
      .Field("Settings", [](const ParticleSystem&) { return AssetPath(); },
             [](ParticleSystem& p, const AssetPath& path) {
               auto text = Resources::ReadText(path.path);
               // The last argument of parse turns exceptions off, so malformed text gives a
               // discarded value that the next line can test. When no text was read, an empty json
               // value takes its place and is never handed to LoadJson.
               auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
               // The order of the tests matters: they stop at the first failure, so LoadJson gets
               // nothing but text that was read and parsed. An unreadable file, broken JSON and
               // settings that LoadJson refuses all end in the same message, which names the path,
               // and no exception is raised for bad syntax.
               if (!text || json.is_discarded() || !p.LoadJson(json))
                 LogError("ParticleSystem: could not read the settings '" + path.path + "'");
             });

  r.RegisterComponent<Animator>("Animator")
      .Field("Controller", [](const Animator&) { return AssetPath(); },
             [](Animator& a, const AssetPath& p) {
               // An empty path is skipped, so an animator without a controller in the scene file
               // does not try to load one.
               if (!p.Empty()) a.LoadController(p.path);
             });
}

}  // namespace

// Stands outside the unnamed namespace because RegisterEngineTypes in engine_types.cpp declares
// and calls it. A new group of components needs a call here as well as its function above, or its
// types stay unknown to the registry.
void RegisterEngineSceneTypes(TypeRegistry& r) {
  RegisterDrawing(r);
  RegisterWidgets(r);
  RegisterMedia(r);
}

}  // namespace engine
