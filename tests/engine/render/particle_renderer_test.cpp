/*
 * Emits three motionless particles from an offset, scaled object, draws one frame and compares the
 * quads the render system recorded with the simulation's own views, projected through the world
 * camera.
 */
#include <gtest/gtest.h>

#include "engine/particles/particle_simulation.h"
#include "engine/render/particle_renderer.h"
#include "render_test_util.h"

namespace engine::test {
namespace {

class ParticleRendererTest : public RenderFixture {};

TEST_F(ParticleRendererTest, DrawsEveryLiveParticleWhereTheSimulationPutsIt) {
  ParticleSimulation::Of(*scene);
  SceneObject* o = scene->CreateObject("sparks");
  o->SetLocalPosition({0.5f, 0.0f, 0.0f});
  o->SetLocalScale(glm::vec3(2.0f));  // the views are already in world space: no double scaling
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->SetRate(0);
  ps->SetStartSpeed(0);
  ps->SetStartSize(0.2f);
  ps->SetStartLifetime(10);
  ps->SetStartColor({1, 0, 0, 1});
  o->AddComponent<ParticleRenderer>();
  ps->Play();
  ps->Emit(3);
  Frame();
  std::vector<ParticleView> views;
  ps->Views(views);
  ASSERT_EQ(views.size(), 3u);
  ASSERT_EQ(render->Records().size(), 3u);
  for (size_t i = 0; i < views.size(); ++i) {
    const auto& c = render->Records()[i].corners;
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    const glm::vec3 expected = worldCamera->WorldToScreen(views[i].position);
    EXPECT_NEAR(centre.x, expected.x, 0.05f);
    // Recorded corners count y down from the top while WorldToScreen counts up from the bottom, so
    // the expected height is flipped.
    EXPECT_NEAR(centre.y, _height - expected.y, 0.05f);
    // The camera shows 2 world units over the screen's height: at 200 pixels, a view 0.2 wide
    // spans 0.2 * 200 / 2 = 20 pixels.
    EXPECT_NEAR(c[3].x - c[0].x, views[i].size.x * _height / 2.0f, 0.5f) << "size in world units";
  }
}

}  // namespace
}  // namespace engine::test
