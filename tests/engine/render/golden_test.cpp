// One fixed frame of a small scene exercising every drawing path, against a golden picture.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/render/cube_renderer.h"
#include "engine/render/font_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget_panel.h"
#include "golden.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

// A 16x16 checker of two colours, made in memory so the test needs no files.
TexturePtr Checker(RenderDevice& device, SDL_Color a, SDL_Color b) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < 16; y += 4)
    for (int x = 0; x < 16; x += 4) {
      const SDL_Color c = ((x + y) / 4) % 2 ? a : b;
      SDL_Rect r{x, y, 4, 4};
      SDL_FillRect(s.get(), &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    }
  return Texture::FromSurface(device, s.get(), "checker");
}

class GoldenSceneTest : public RenderFixture {
 protected:
  GoldenSceneTest() : RenderFixture(320, 240) {}
};

TEST_F(GoldenSceneTest, SmallSceneMatchesItsGolden) {
  if (device->Fonts().DefaultFontFile().empty()) GTEST_SKIP() << "Andika is not installed";
  worldCamera->SetClearColor({0.15f, 0.2f, 0.3f, 1});
  TexturePtr checker = Checker(*device, {240, 200, 40, 255}, {40, 120, 220, 255});

  // World: a sprite renderer, mirrored, behind a second one drawn later by sorting order.
  SceneObject* s1 = scene->CreateObject("sprite");
  s1->SetLocalPosition({-0.9f, 0.5f, 0});
  auto* sr = s1->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::WholeTexture(checker, 40.0f));
  sr->SetFlip(true, false);
  sr->SetSortingOrder(1);
  SceneObject* s2 = scene->CreateObject("sprite2");
  s2->SetLocalPosition({-0.7f, 0.35f, 0});
  s2->SetLocalEulerAngles({0, 0, 20});
  auto* sr2 = s2->AddComponent<SpriteRenderer>();
  sr2->SetSprite(Sprite::WholeTexture(device->WhiteTexture(), 4.0f));
  sr2->SetColor({1, 0.3f, 0.3f, 0.8f});

  // UI: a label with an outline and markup.
  SceneObject* labelObject = UiObject("label");
  labelObject->SetLocalPosition({0, 380, 0});
  auto* label = labelObject->AddComponent<UiLabel>();
  label->SetFontSize(120);
  label->SetText("Read [0f0fff]cat[-]!");
  label->SetEffect(LabelEffect::Outline);
  label->SetEffectColor({1, 1, 1, 1});
  label->SetEffectDistance({4, 4});
  label->SetColor({0.1f, 0.1f, 0.1f, 1});

  // A clipped panel showing part of a large checker, at half alpha over a white strip.
  auto* strip = UiObject("strip")->AddComponent<UiTexture>();
  strip->SetTexture(device->WhiteTexture());
  strip->SetSize(1600, 60);
  strip->Owner()->SetLocalPosition({0, 0, 0});
  SceneObject* panelObject = UiObject("panel");
  panelObject->SetLocalPosition({-300, 0, 0});
  auto* panel = panelObject->AddComponent<WidgetPanel>();
  panel->SetDepth(1);
  panel->SetAlpha(0.75f);
  panel->SetClipping(PanelClipping::Rect);
  panel->SetClipRegion({0, 0}, {300, 300});
  auto* big = UiObject("big", panelObject)->AddComponent<UiTexture>();
  big->SetTexture(checker);
  big->SetSize(500, 500);
  big->Owner()->SetLocalEulerAngles({0, 0, 15});

  // A quad turned in 3D, and a fill bar.
  SceneObject* turned = UiObject("turned");
  turned->SetLocalPosition({250, -20, 0});
  turned->SetLocalEulerAngles({30, 50, 10});
  auto* quad = turned->AddComponent<UiTexture>();
  quad->SetTexture(checker);
  quad->SetSize(260, 260);
  auto* bar = UiObject("bar")->AddComponent<UiFillBar>();
  bar->Owner()->SetLocalPosition({0, -420, 0});
  bar->SetSize(900, 50);
  bar->SetColor({0.2f, 0.9f, 0.3f, 1});
  bar->SetFill(0.6f);

  // A cube in its own perspective viewport.
  SceneObject* camObject = scene->CreateObject("cubeCamera");
  camObject->SetLocalPosition({0, 0, -3});
  auto* cubeCamera = camObject->AddComponent<Camera>();
  cubeCamera->SetProjection(ProjectionType::Perspective);
  cubeCamera->SetCullingMask(LayerBit(9));
  worldCamera->SetCullingMask(worldCamera->CullingMask() & ~LayerBit(9));
  cubeCamera->SetViewport({0.7f, 0.0f, 0.3f, 0.4f});
  cubeCamera->SetClear(CameraClear::None);
  cubeCamera->SetDepth(5);
  SceneObject* cubeObject = scene->CreateObject("cube");
  cubeObject->SetLayer(9);
  cubeObject->SetLocalEulerAngles({-25, 35, 0});
  auto* cube = cubeObject->AddComponent<CubeRenderer>();
  for (int f = 0; f < 6; ++f)
    cube->SetFace(CubeFace(f), {Sprite::WholeTexture(f % 2 ? checker : device->WhiteTexture()),
                                {0.4f + 0.1f * f, 1.0f - 0.12f * f, 0.5f, 1}});

  Frame();
  EXPECT_TRUE(MatchesGolden(Shot(), "small_scene"));
  // Identical frames draw identical pixels.
  SurfacePtr first(SDL_DuplicateSurface(Shot()));
  Frame();
  SDL_Surface* second = Shot();
  EXPECT_EQ(0, std::memcmp(first->pixels, second->pixels, size_t(first->pitch) * first->h));
}

}  // namespace
}  // namespace engine::test
