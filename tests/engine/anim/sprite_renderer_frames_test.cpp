// A world sprite renderer given an atlas shows its sprites by name, so a clip's sprite track plays
// frame-by-frame pictures on it; a name the atlas lacks keeps the picture shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_test_util.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;
using anim_test::AnimatorFixture;

namespace {

std::shared_ptr<Atlas> Frames123() {
  std::vector<Sprite> sprites;
  for (int i = 1; i <= 3; ++i) {
    Sprite s;
    s.name = "soup" + std::to_string(i);
    s.rect = {10 * i, 0, 10, 10};
    s.pivot = {0.5f, 0.25f * static_cast<float>(i)};
    s.pixelsPerUnit = 100.0f;
    sprites.push_back(s);
  }
  return Atlas::FromSheet("soup", nullptr, sprites);
}

using SpriteRendererFrames = AnimatorFixture;

TEST_F(SpriteRendererFrames, ASpriteTrackStepsThroughTheAtlasFrames) {
  auto* renderer = obj->CreateChild("Soup")->AddComponent<SpriteRenderer>();
  Sprite start;
  // Differs from the 100 of the atlas sprites, so it shows which of the two scales is kept when a
  // frame is taken from the atlas.
  start.pixelsPerUnit = 250.0f;
  renderer->SetSprite(start);
  renderer->SetAtlas(Frames123());
  Use(R"({"clips": {"c": {"length": 1.5, "loop": true, "tracks": [{"path": "Soup", "property": "sprite",
      "keys": [{"t": 0, "v": "soup1"}, {"t": 0.5, "v": "soup2"}, {"t": 1, "v": "soup3"}]}]}},
      "layers": [{"states": [{"name": "S", "clip": "c"}]}]})");
  std::vector<std::string> shown;
  // The samples fall at 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5 s. Each key counts from its exact time,
  // and 1.5 s is the clip's length, so the last sample is back at "soup1".
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    shown.push_back(renderer->GetSprite().name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"soup1", "soup2", "soup2", "soup3", "soup3", "soup1"}));
  EXPECT_EQ(renderer->GetSprite().rect, glm::ivec4(10, 0, 10, 10)) << "the frame's own rectangle";
  EXPECT_FLOAT_EQ(renderer->GetSprite().pixelsPerUnit, 250.0f) << "the renderer's scale stays";
}

TEST(SpriteRendererNames, AnUnknownNameOrNoAtlasKeepsThePictureAndSaysSo) {
  Scene scene;
  auto* renderer = scene.CreateObject("Soup")->AddComponent<SpriteRenderer>();
  LogCapture log;
  renderer->SetSpriteName("soup1");
  EXPECT_EQ(log.Count("no atlas"), 1u);
  renderer->SetAtlas(Frames123());
  // Puts a known picture in place first, so that there is something for the failed lookup of
  // "soup9" to leave unchanged.
  renderer->SetSpriteName("soup2");
  renderer->SetSpriteName("soup9");
  EXPECT_EQ(renderer->GetSprite().name, "soup2");
  EXPECT_EQ(log.Count("has no sprite 'soup9'"), 1u);
}

}  // namespace
