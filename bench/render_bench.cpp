// Frame cost (update + render, headless software renderer, 1280x800) of a scene with ~300 widgets
// in a few panels, some labels and world sprites.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/anchor.h"
#include "engine/ui/ui_fill_bar.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget_panel.h"

namespace {
using namespace engine;

// Holds a complete scene for one benchmark: a world camera with sprites, and a UI camera with five
// panels that share out the widgets and labels. The constructor does all the setup, and the
// benchmarks then only change objects and call Tick.
struct BenchScene {
  // Declared before the scene so that it is destroyed after it: the scene's render system is given
  // a reference to this device.
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<Scene> scene;
  // Objects the frame benchmark turns each frame. The scene owns them, so the pointers are good
  // only as long as it lives.
  std::vector<SceneObject*> moving;

  BenchScene(int widgets, int labels, int sprites) {
    device = RenderDevice::CreateHeadless(1280, 800);
    scene = std::make_unique<Scene>();
    scene->AddSystem<RenderSystem>(*device);
    SceneObject* cam = scene->CreateObject("WorldCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetClearColor({0.2f, 0.3f, 0.4f, 1});
    SceneObject* root = scene->CreateObject("UiRoot");
    root->SetLayer(layers::Ui);
    root->AddComponent<UiRoot>();
    auto* uiCam = root->CreateChild("UiCamera")->AddComponent<Camera>();
    uiCam->SetCullingMask(LayerBit(layers::Ui));
    // Keeps what is already drawn, so the UI lies over the world picture; clearing here would wipe
    // the sprites.
    uiCam->SetClear(CameraClear::None);
    uiCam->SetDepth(1);

    // A sheet of 16 coloured 64x64 cells, as an atlas of named sprites.
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
    std::vector<Sprite> cells;
    for (int i = 0; i < 16; ++i) {
      // Four cells to a row: cell 5 is at column 1, row 1, so its corner is at (64, 64).
      SDL_Rect r{(i % 4) * 64, (i / 4) * 64, 64, 64};
      SDL_FillRect(sheet.get(), &r, SDL_MapRGBA(sheet->format, 40 + i * 13, 200 - i * 9, 90 + i * 7, 255));
      Sprite s;
      s.name = "cell" + std::to_string(i);
      s.rect = {r.x, r.y, 64, 64};
      cells.push_back(s);
    }
    auto atlas = Atlas::FromSheet("bench", Texture::FromSurface(*device, sheet.get(), "sheet"), cells);

    const int panels = 5;
    std::vector<SceneObject*> panelObjects;
    for (int p = 0; p < panels; ++p) {
      SceneObject* o = root->CreateChild("panel" + std::to_string(p));
      // Panels stand 350 apart, from -700 to 700. The odd ones clip to a width of 330, so clipped
      // and unclipped panels are both drawn.
      o->SetLocalPosition({-700.0f + p * 350.0f, 0, 0});
      auto* panel = o->AddComponent<WidgetPanel>();
      panel->SetDepth(p);
      if (p % 2) {
        panel->SetClipping(PanelClipping::Rect);
        panel->SetClipRegion({0, 0}, {330, 900});
      }
      panelObjects.push_back(o);
    }
    // The kind follows i % 3 and the panel i % 5, so with 15 or more widgets each panel holds all
    // three kinds. The multiplications scatter the positions without random numbers, so each run
    // has the same layout: widget 10 lands at (-80, 80).
    for (int i = 0; i < widgets; ++i) {
      SceneObject* o = panelObjects[i % panels]->CreateChild("w" + std::to_string(i));
      o->SetLocalPosition({float((i * 37) % 300) - 150.0f, float((i * 53) % 900) - 450.0f, 0});
      Widget* w;
      if (i % 3 == 0) {
        auto* t = o->AddComponent<UiTexture>();
        t->SetTexture(device->WhiteTexture());
        t->SetColor({0.9f, 0.8f, 0.2f, 0.7f});
        w = t;
      } else if (i % 3 == 1) {
        auto* s = o->AddComponent<UiSprite>();
        s->SetAtlas(atlas);
        s->SetSpriteName("cell" + std::to_string(i % 16));
        w = s;
      } else {
        auto* f = o->AddComponent<UiFillBar>();
        f->SetFill(0.3f + (i % 7) * 0.1f);
        w = f;
      }
      w->SetSize(80 + i % 40, 60 + i % 30);
      w->SetDepth(i % 10);
      // A multiple of 10 is also a multiple of 5, so the moving widgets all sit in panel 0 at
      // depth 0, and the widgets of the other panels stay still.
      if (i % 10 == 0) moving.push_back(o);
    }
    for (int i = 0; i < labels; ++i) {
      SceneObject* o = panelObjects[i % panels]->CreateChild("label" + std::to_string(i));
      o->SetLocalPosition({0, float(i * 40) - 400.0f, -1});
      auto* l = o->AddComponent<UiLabel>();
      l->SetFontSize(36);
      l->SetText("word [0f0fff]" + std::to_string(i) + "[-]");
      // Above the widgets, whose depths end at 9.
      l->SetDepth(20);
    }
    for (int i = 0; i < sprites; ++i) {
      SceneObject* o = scene->CreateObject("sprite" + std::to_string(i));
      o->SetLocalPosition({-1.5f + (i % 10) * 0.3f, -0.8f + (i / 10) * 0.35f, 0});
      auto* r = o->AddComponent<SpriteRenderer>();
      // A copy, so the new pixelsPerUnit does not touch the atlas's own sprite.
      Sprite sprite = *atlas->Find("cell" + std::to_string(i % 16));
      sprite.pixelsPerUnit = 200.0f;  // 64 px = 0.32 world units, about 128 screen pixels
      r->SetSprite(sprite);
      if (i % 5 == 0) moving.push_back(o);
    }
    // Draws the first frame during setup, outside the timed loop.
    scene->Tick(1.0f / 60.0f);
  }
};

// With 0 widgets the 20 labels and 50 sprites remain, which gives the base cost to subtract from
// the 100 and 300 runs.
void BM_FrameWithWidgets(benchmark::State& state) {
  BenchScene b(static_cast<int>(state.range(0)), 20, 50);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    // Turns at 30 degrees per second, each object one degree ahead of the one before, so the
    // angles change every frame.
    for (size_t i = 0; i < b.moving.size(); ++i) b.moving[i]->SetLocalEulerAngles({0, 0, t * 30.0f + float(i)});
    b.scene->Tick(1.0f / 60.0f);
  }
  // The counters describe the last frame only; they are not averages.
  const auto& stats = RenderSystem::Of(b.scene.get())->LastFrameStats();
  state.counters["quads"] = double(stats.quadsDrawn);
  state.counters["drawCalls"] = double(stats.drawCalls);
}
BENCHMARK(BM_FrameWithWidgets)->Arg(0)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_LabelTextChangeEveryFrame(benchmark::State& state) {
  BenchScene b(0, 1, 0);
  auto* label = b.scene->Root()->FindDeep("label0")->GetComponent<UiLabel>();
  int n = 0;
  for (auto _ : state) {
    // The growing number makes each text differ from the last, so the label never gets the same
    // string twice in a row.
    label->SetText("score " + std::to_string(n++));
    b.scene->Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_LabelTextChangeEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the benchmarks run, since they create the device; this is why main is written
  // out here. The 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
