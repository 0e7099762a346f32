/*
 * Runs particle systems inside a real scene with fixed frame times and checks how many particles
 * live, where they are and how they look. The fixture seeds the shared random generator, puts
 * systems on one emitter object and advances them by ticking the scene. Results are read through
 * the live count and through views, which give position, size, rotation and colour in world terms.
 * Most counts follow from rate times time, limited by lifetime and by the particle cap, with a
 * tolerance of one for births and deaths at a frame's edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/particles/particle_simulation.h"
#include "engine/particles/particle_system.h"
#include "engine/random.h"
#include "engine/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ParticleTest : ::testing::Test {
  Scene scene;
  SceneObject* obj = scene.CreateObject("emitter");
  // Seeds before every test, so the random draws do not depend on which tests ran earlier.
  void SetUp() override { Random::Seed(1234); }

  // Each call adds another system to the same object, so two systems can share one emitter
  // transform.
  ParticleSystem* Make(const ParticleSettings& s) {
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->SetSettings(s);
    return ps;
  }
  // A still stream: no speed, so positions only move with the emitter or gravity.
  static ParticleSettings Still(float rate, float lifetime) {
    ParticleSettings s;
    s.rate = rate;
    s.startLifetime = lifetime;
    s.startSpeed = 0.0f;
    return s;
  }
  // Rounds instead of truncating: 0.5 s at 1/60 s is meant to be 30 frames, but a quotient just
  // below 30 would be cut to 29.
  void Run(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) scene.Tick(dt);
  }
  std::vector<ParticleView> Views(const ParticleSystem* ps) {
    std::vector<ParticleView> v;
    ps->Views(v);
    return v;
  }
};

// The expected count is the rate times the shorter of lifetime and run time, and at most
// maxParticles.
struct CountCase {
  const char* name;
  float rate, lifetime, frameDelta, seconds;
  int maxParticles;
  int expected;  // ± 1
};
class EmissionCountTest : public ParticleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EmissionCountTest, LiveCountAfterSomeSeconds) {
  const CountCase& c = GetParam();
  ParticleSettings s = Still(c.rate, c.lifetime);
  s.maxParticles = c.maxParticles;
  ParticleSystem* ps = Make(s);
  Run(c.seconds, c.frameDelta);
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), c.expected, 1);
  // The cap has no tolerance: in the "capped" row the check above would still accept 31.
  EXPECT_LE(static_cast<int>(ps->ParticleCount()), c.maxParticles);
}

// Worked counts: steady_state 50 x 0.5 = 25, since older particles have died; slow_frames 10
// births in each of 10 frames; less_than_one_per_frame about 0.12 births a frame, so the fraction
// must carry over to reach 7 x 3 = 21; capped would reach 200 but stays at 30; flame_at_size_zero
// 100 x 0.17 = 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionCountTest,
    ::testing::Values(CountCase{"all_alive", 50.0f, 10.0f, kFrame, 2.0f, 1000, 100},
                      CountCase{"steady_state", 50.0f, 0.5f, kFrame, 2.0f, 1000, 25},
                      CountCase{"slow_frames", 100.0f, 10.0f, 0.1f, 1.0f, 1000, 100},
                      CountCase{"less_than_one_per_frame", 7.0f, 10.0f, kFrame, 3.0f, 1000, 21},
                      CountCase{"capped", 100.0f, 10.0f, kFrame, 2.0f, 30, 30},
                      CountCase{"flame_at_size_zero", 100.0f, 0.17f, kFrame, 1.0f, 1000, 17}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ParticleTest, PausedClockFreezesTheSystem) {
  ParticleSystem* ps = Make(Still(50.0f, 1.0f));
  Run(0.5f);
  const size_t n = ps->ParticleCount();
  // Left running, the count would climb from about 25 to a steady 50 in the next two seconds, so
  // an equal count shows that births and ageing both stand still.
  scene.SetTimeScale(0.0f);
  Run(2.0f);
  EXPECT_EQ(ps->ParticleCount(), n);
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinishClearRemovesThem) {
  ParticleSystem* ps = Make(Still(100.0f, 1.0f));
  Run(1.0f);
  const size_t live = ps->ParticleCount();
  ASSERT_GT(live, 90u);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  scene.Tick(kFrame);
  // At 100 a second fewer than two particles reach their end in one frame of 1/60 s; three leaves
  // room for rounding.
  EXPECT_GE(ps->ParticleCount(), live - 3);  // only the oldest age out
  EXPECT_TRUE(ps->IsAlive());
  size_t previous = ps->ParticleCount();
  // 70 frames are about 1.17 s, longer than the 1 s lifetime, so even the last particle born
  // before Stop is gone by the end.
  for (int i = 0; i < 70; ++i) {
    scene.Tick(kFrame);
    ASSERT_LE(ps->ParticleCount(), previous) << "born after Stop";
    previous = ps->ParticleCount();
  }
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());

  // Play after Stop starts the stream again: half a second at 100 a second gives about 50.
  ps->Play();
  Run(0.5f);
  ASSERT_GT(ps->ParticleCount(), 40u);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(Views(ps).empty());
  scene.Tick(kFrame);  // still playing: the stream goes on
  // One frame at 100 a second is worth about 1.7 births, so a single tick is enough to see one.
  EXPECT_GT(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, EmissionOffHoldsBirthsWhilePlaying) {
  // The fireworks: each system plays all along, its emission switched on for a show.
  ParticleSettings s = Still(60.0f, 10.0f);
  s.emission = false;
  ParticleSystem* ps = Make(s);
  Run(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  ps->SetEmissionEnabled(true);
  Run(0.5f);
  // 60 x 0.5 = 30. Had the silent second been saved up, its 60 births would come out as well and
  // give 90.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 30, 1);
  ps->SetEmissionEnabled(false);
  Run(0.5f);
  // With a lifetime of 10 s nothing has aged out, so an unchanged count means no births.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 30, 1);
}

// Changes made by a component in its OnUpdate; the system steps after the components.
struct Throttle : Component {
  ParticleSystem* ps = nullptr;
  float rate = 0.0f;
  float size = 0.0f;
  void OnUpdate() override {
    ps->SetRate(rate);
    ps->SetStartSize(size);
  }
};

TEST_F(ParticleTest, ParameterChangesApplyToTheNextBirths) {
  ParticleSystem* ps = Make(Still(0.0f, 10.0f));
  auto* throttle = obj->AddComponent<Throttle>();
  throttle->ps = ps;
  throttle->rate = 60.0f;
  throttle->size = 0.14f;
  scene.Tick(kFrame);
  // 60 a second over 1/60 s is one birth. Had the system stepped before the component, it would
  // have used the old rate of 0.
  EXPECT_EQ(ps->ParticleCount(), 1u);  // the rate set this frame already counts
  Run(0.5f);
  throttle->rate = 120.0f;
  throttle->size = 0.3f;
  const size_t before = ps->ParticleCount();
  Run(0.5f);
  // The lifetime of 10 s keeps the early particles alive, so the difference is births alone: 120 x
  // 0.5 = 60.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount() - before), 60, 1);
  // The views come oldest first, which the front and back checks below rely on.
  auto views = Views(ps);
  EXPECT_FLOAT_EQ(views.front().size.x, 0.14f);  // born before: unchanged
  EXPECT_FLOAT_EQ(views.back().size.x, 0.3f);
}

TEST_F(ParticleTest, ShortLifetimeSetBetweenFramesShortensOnlyNewParticles) {
  ParticleSystem* ps = Make(Still(60.0f, 1.0f));
  Run(0.25f);
  const size_t oldOnes = ps->ParticleCount();
  // Lifetime is fixed at birth. The 15 or so old particles keep their 1 s and are at most 0.5 s
  // old at the end, while 60 a second over the last 0.1 s leaves 6 new ones.
  ps->SetStartLifetime(0.1f);
  Run(0.25f);
  // The old ones are all still there; of the new ones only the last 0.1 s survive.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), static_cast<int>(oldOnes) + 6, 1);
}

struct SpaceCase {
  const char* name;
  ParticleSpace space;
  float expectedX;  // after the emitter moved from 0 to 1
};
class SimulationSpaceTest : public ParticleTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SimulationSpaceTest, LocalParticlesRideAlongWorldParticlesStayBehind) {
  // A rate of 0 leaves the one emitted particle as the only one, so its view is at index 0.
  ParticleSettings s = Still(0.0f, 10.0f);
  s.space = GetParam().space;
  ParticleSystem* ps = Make(s);
  ps->Emit(1);
  // Lets the particle live through a frame at x = 0 before the emitter moves, so its birthplace is
  // settled.
  scene.Tick(kFrame);
  obj->SetLocalPosition({1.0f, 0.0f, 0.0f});
  scene.Tick(kFrame);
  auto v = Views(ps);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].position.x, GetParam().expectedX, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulationSpaceTest,
                         ::testing::Values(SpaceCase{"local", ParticleSpace::Local, 1.0f},
                                           SpaceCase{"world", ParticleSpace::World, 0.0f}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class EmitterTransformTest : public ParticleTest, public ::testing::WithParamInterface<ParticleSpace> {};

TEST_P(EmitterTransformTest, DirectionSpeedAndSizeFollowTheEmittersRotationAndScale) {
  // Turned a quarter turn (its +y points to world -x) and scaled twice as wide as high.
  obj->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // Local x is scaled by 3 and local y by 2, so a size of 0.1 becomes 0.3 by 0.2 and a speed along
  // local +y doubles.
  obj->SetLocalScale({3.0f, 2.0f, 1.0f});
  ParticleSettings s = Still(0.0f, 10.0f);
  s.startSpeed = 1.0f;
  s.startSize = 0.1f;
  s.space = GetParam();
  ParticleSystem* ps = Make(s);
  ps->Emit(1);
  // Two steps of 0.25 s at 2 world units a second cover 1 unit.
  Run(0.5f, 0.25f);
  auto v = Views(ps);
  ASSERT_EQ(v.size(), 1u);
  // 1 local unit/s along +y is 2 world units/s along -x.
  EXPECT_NEAR(v[0].position.x, -1.0f, 1e-4f);
  EXPECT_NEAR(v[0].position.y, 0.0f, 1e-4f);
  // Size is given along the particle's own axes and does not swap with the quarter turn; the turn
  // shows up in the rotation.
  EXPECT_NEAR(v[0].size.x, 0.3f, 1e-5f);
  EXPECT_NEAR(v[0].size.y, 0.2f, 1e-5f);
  EXPECT_NEAR(v[0].rotation, 90.0f, 1e-3f);
}

TEST_P(EmitterTransformTest, GravityPullsDownTheWorldWhateverTheEmittersRotation) {
  obj->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  obj->SetLocalScale({2.0f, 2.0f, 1.0f});
  ParticleSettings s = Still(0.0f, 10.0f);
  // Gravity is in world units: the emitter's scale of 2 must not multiply it. Ten steps give 10 x
  // 11 / 2 = 55, so the fall is 2 x 0.01 x 55 = 1.1; a scaled gravity would give 2.2.
  s.gravity = {0.0f, -2.0f};
  s.space = GetParam();
  ParticleSystem* ps = Make(s);
  ps->Emit(1);
  Run(1.0f, 0.1f);
  auto v = Views(ps);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].position.x, 0.0f, 1e-4f);
  // Symplectic Euler over 10 steps of 0.1 s: -a·dt²·n(n+1)/2.
  EXPECT_NEAR(v[0].position.y, -2.0f * 0.01f * 55.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Spaces, EmitterTransformTest, ::testing::Values(ParticleSpace::Local, ParticleSpace::World),
                         [](const auto& param_info) {
                           return param_info.param == ParticleSpace::Local ? "local" : "world";
                         });

TEST_F(ParticleTest, LocalSizeFollowsTheEmittersScaleNowWorldSizeKeepsItsBirthScale) {
  ParticleSettings s = Still(0.0f, 10.0f);
  ParticleSystem* local = Make(s);
  s.space = ParticleSpace::World;
  ParticleSystem* world = Make(s);
  local->Emit(1);
  world->Emit(1);
  // The scale changes after both births, so only a size that is scaled when viewed can follow it:
  // 0.1 x 12.7 = 1.27 against 0.1. The 0.1 is the default start size, which Still leaves alone.
  obj->SetLocalScale({12.7f, 1.0f, 1.0f});  // the flame widens
  scene.Tick(kFrame);
  EXPECT_NEAR(Views(local)[0].size.x, 0.1f * 12.7f, 1e-5f);
  EXPECT_NEAR(Views(world)[0].size.x, 0.1f, 1e-5f);
}

TEST_F(ParticleTest, SizeAndColourOverLifetimeAreLinear) {
  ParticleSettings s = Still(0.0f, 1.0f);
  s.startSize = 0.2f;
  s.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
  s.sizeStart = 1.0f;
  s.sizeEnd = 0.0f;
  s.colorStart = glm::vec4(1.0f);
  s.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
  ParticleSystem* ps = Make(s);
  ps->Emit(1);
  // Half of the 1 s lifetime, so each ramp is at its middle: size 0.2 x 0.5 = 0.1 and alpha 1 x
  // 0.5. Green stays 0.5, the start colour times a ramp that holds 1.
  Run(0.5f, 0.25f);
  auto v = Views(ps);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NEAR(v[0].size.x, 0.1f, 1e-5f);
  EXPECT_NEAR(v[0].color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(v[0].color.g, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, NonLoopingSystemEmitsForItsDurationThenStops) {
  ParticleSettings s = Still(10.0f, 10.0f);
  s.looping = false;
  s.duration = 1.0f;
  ParticleSystem* ps = Make(s);
  // Twice the duration: a looping system would have made 20 by now. It has stopped playing but is
  // still alive, because its particles last 10 s.
  Run(2.0f);
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 10, 1);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleTest, ReseededRunsAreIdentical) {
  ParticleSettings s;
  s.rate = 200.0f;
  s.spread = 60.0f;
  s.speedVariation = 0.5f;
  s.sizeVariation = 0.5f;
  s.lifetimeVariation = 0.5f;
  s.emitRadius = 0.1f;
  s.rotationVariation = 180.0f;
  ParticleSystem* ps = Make(s);
  // Each run seeds first and clears what the last run left, so both the draws and the particles
  // start afresh.
  auto run = [&](uint64_t seed) {
    Random::Seed(seed);
    ps->Clear();
    Run(0.5f);
    return Views(ps);
  };
  // The three runs share one system and one generator; declarators are evaluated left to right, so
  // each run ends before the next one seeds.
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].rotation, b[i].rotation);
  }
  EXPECT_NE(a.back().position, c.back().position);
}

TEST_F(ParticleTest, ParticlesLeaveWithinTheSpreadCone) {
  ParticleSettings s;
  s.rate = 200.0f;
  s.spread = 60.0f;
  s.startLifetime = 10.0f;
  ParticleSystem* ps = Make(s);
  Run(0.5f);
  float lowest = 0.0f, highest = 0.0f;
  for (const auto& v : Views(ps)) {
    // Negating x makes the angle count counter-clockwise from +y, the way the emitter turns. A
    // spread of 60 degrees is the full cone, so 30 to each side.
    const float angle = glm::degrees(std::atan2(-v.position.x, v.position.y));  // from +y
    EXPECT_LE(std::abs(angle), 30.0f + 1e-3f);
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
  }
  // The limit above would also hold for a cone too narrow or open to one side only; these two
  // checks ask for particles near both edges.
  EXPECT_LT(lowest, -25.0f);
  EXPECT_GT(highest, 25.0f);
}

TEST_F(ParticleTest, DeactivationClearsActivationPlaysAgain) {
  ParticleSystem* ps = Make(Still(60.0f, 10.0f));
  Run(0.5f);
  obj->SetActive(false);
  // The particles go at once, without waiting for a tick.
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
  Run(0.5f);
  obj->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  Run(0.5f);
  // Only the half second since activation counts, 60 x 0.5 = 30; the time spent inactive is not
  // made up.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 30, 1);

  ParticleSettings quiet = Still(60.0f, 10.0f);
  quiet.playOnAwake = false;
  // With playOnAwake off, the deactivation still clears the system but the activation no longer
  // starts it, so the count stays at 0.
  ps->SetSettings(quiet);
  obj->SetActive(false);
  obj->SetActive(true);
  Run(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, TheRendererFindsEveryEmitterOfTheScene) {
  ParticleSystem* a = Make(Still(1.0f, 1.0f));
  SceneObject* other = scene.CreateObject("other");
  ParticleSystem* b = other->AddComponent<ParticleSystem>();
  // The order is compared too: emitters are listed as they were added. After the Destroy below, b
  // must leave the list without a tick in between.
  EXPECT_EQ(ParticleSimulation::Of(scene).Emitters(), (std::vector<ParticleSystem*>{a, b}));
  scene.Destroy(other);
  EXPECT_EQ(ParticleSimulation::Of(scene).Emitters(), (std::vector<ParticleSystem*>{a}));
}

}  // namespace
