/*
 * Runs particle systems, trails and lines in a small scene and checks how many particles or points
 * live, how they move and what geometry they produce. Particle tests configure a system through
 * emitter(), let frames or seconds pass, then read its state. Geometry tests append to an
 * EffectDrawList and count vertices and indices; the list accumulates, so it is cleared before it
 * is used again. Expected times leave a margin, since the simulation advances in whole frames.
 */
#include "platform/effects.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/engine_fixture.h"

namespace mb {
namespace {

class EffectsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    GameObject* cam = scenes().create("camera");
    camera = cam->addComponent<Camera>();
  }
  // The build scope lasts until this helper returns, so anything that matters at waking, such as
  // playOnAwake or a burst at time 0, must be set inside the callback. Changes made by the caller
  // afterwards come too late for that.
  ParticleSystem* emitter(std::function<void(ParticleSystem&)> setup) {
    GameObject* go = scenes().create("fx");
    SceneManager::BuildScope scope(scenes());  // configure before it wakes and plays
    ParticleSystem* p = go->addComponent<ParticleSystem>();
    setup(*p);
    return p;
  }
  Camera* camera = nullptr;
};

// The first burst gives 30 and the second makes 40 at 0.5 s. Near 0.9 s the first 30 are past
// their 0.8 s life, leaving 10, and those are due to die at 1.3 s. The smoke emits 50 per second
// for one second, and its 5 s lifetime outlasts the test, so its count shows emission alone.
TEST_F(EffectsTest, BurstsAndRatesEmitTheirCountsAndParticlesDieAtTheirLifetime) {
  ParticleSystem* boom = emitter([](ParticleSystem& p) {
    p.bursts = {{0.f, 30}, {0.5f, 10}};
    p.startLifetime = {0.8f, 0.8f};
    p.duration = 1.f;
  });
  ParticleSystem* smoke = emitter([](ParticleSystem& p) {
    p.rateOverTime = 50.f;
    p.startLifetime = {5.f, 5.f};
    p.duration = 1.f;
  });
  frames(2);  // Start, then the first simulated frame
  EXPECT_EQ(boom->particleCount(), 30);
  seconds(0.5);
  EXPECT_EQ(boom->particleCount(), 40);
  seconds(0.4);  // the first burst has lived past its 0.8 s
  EXPECT_EQ(boom->particleCount(), 10);
  seconds(0.1);
  EXPECT_FALSE(boom->isPlaying()) << "one cycle, not looping";
  // One particle either way, because the emission is cut into frames.
  EXPECT_NEAR(smoke->particleCount(), 50, 1);
  seconds(1);
  EXPECT_FALSE(boom->isAlive());
  EXPECT_NEAR(smoke->particleCount(), 50, 1) << "stopped emitting after its cycle";
}

// Uncapped, half a second at 1000 per second would give about 500 particles, so 25 proves the cap.
// With a 10 s lifetime none die of age here, and a drop in the count could only come from Stop().
TEST_F(EffectsTest, StopKeepsLiveParticlesUnlessClearedAndTheCapHolds) {
  ParticleSystem* p = emitter([](ParticleSystem& s) {
    s.looping = true;
    s.rateOverTime = 1000.f;
    s.maxParticles = 25;
    s.startLifetime = {10.f, 10.f};
  });
  seconds(0.5);
  EXPECT_EQ(p->particleCount(), 25);
  p->Stop();
  seconds(0.5);
  EXPECT_EQ(p->particleCount(), 25);
  // Passing true also removes the live particles, which the plain Stop() above left alone.
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isAlive());
  // Clearing must not leave the system unable to start again.
  p->Play();
  seconds(0.1);
  EXPECT_GT(p->particleCount(), 0);
}

TEST_F(EffectsTest, AStoppedEmptySystemWakesWhenPlayedOrEmittedFrom) {
  ParticleSystem* p = emitter([](ParticleSystem& s) {
    s.playOnAwake = false;
    s.startLifetime = {0.5f, 0.5f};
    s.startSpeed = {1.f, 1.f};
    s.bursts = {{0.f, 4}};
  });
  seconds(1);  // idle long enough to sleep
  ASSERT_FALSE(p->isAlive());

  // Emit() is called without Play(), so the particles must be simulated although the system is not
  // playing.
  p->Emit(3);
  // Copied by value, because the particle storage changes as frames run.
  const glm::vec3 bornAt = p->particles().front().position;
  frames(2);
  EXPECT_NE(p->particles().front().position, bornAt) << "particles emitted into a sleeping system move";
  seconds(0.6);
  EXPECT_EQ(p->particleCount(), 0) << "and die at their lifetime";

  seconds(1);
  // Played from the start, the burst at time 0 fires in full: 4 particles, with none left over
  // from the earlier Emit().
  p->Play();
  frames(2);
  EXPECT_EQ(p->particleCount(), 4) << "played again, it fires its burst";
  seconds(0.6);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(EffectsTest, ConeEmissionStaysInsideItsAngleAndGravityPullsDown) {
  ParticleSystem* p = emitter([](ParticleSystem& s) {
    s.shape = ParticleSystem::Shape::Cone;
    s.coneAngle = 20.f;
    s.bursts = {{0.f, 200}};
    // The cap equals the burst, so it allows all 200 directions to be checked.
    s.maxParticles = 200;
    s.startSpeed = {1.f, 1.f};
  });
  frames(2);
  for (const auto& particle : p->particles()) {
    const glm::vec3 dir = glm::normalize(particle.velocity);
    // The cone opens along +z. A unit vector within 20 degrees of that axis has z of at least
    // cos(20), about 0.94; the small slack is for rounding.
    EXPECT_GE(dir.z, std::cos(glm::radians(20.f)) - 1e-4f);
  }
  ParticleSystem* fall = emitter([](ParticleSystem& s) {
    s.bursts = {{0.f, 1}};
    s.startSpeed = {0.f, 0.f};
    s.gravity = 9.8f;
    s.startLifetime = {5, 5};
  });
  frames(1);
  seconds(1);
  // Falling from rest for one second covers 0.5 * 9.8 * 1 = 4.9 units. The tolerance absorbs the
  // frame-by-frame integration and the extra frame before the wait.
  EXPECT_NEAR(fall->particles()[0].position.y, -4.9f, 0.3f);
}

TEST_F(EffectsTest, ParticleQuadsFaceTheCameraAndFadeOverTheirLife) {
  ParticleSystem* p = emitter([](ParticleSystem& s) {
    s.bursts = {{0.f, 1}};
    s.startSpeed = {0.f, 0.f};
    s.startSize = {2.f, 2.f};
    s.startLifetime = {1.f, 1.f};
    s.colorAtEnd = {1, 1, 1, 0};
  });
  // Moved before the first frame, so the burst is born 10 units in front of the camera.
  p->transform().setPosition({0, 0, 10});
  frames(2);
  EffectDrawList list;
  buildEffectGeometry(scenes(), *camera, list);
  // One particle is a quad: four corners and two triangles of three indices. With size 2, each
  // corner lies 1 unit to the side of the centre.
  ASSERT_EQ(list.vertices.size(), 4u);
  ASSERT_EQ(list.indices.size(), 6u);
  for (const EffectVertex& v : list.vertices) {
    EXPECT_NEAR(v.position.z, 10.f, 1e-4f) << "in the plane facing a camera that looks along +z";
    EXPECT_NEAR(std::abs(v.position.x), 1.f, 1e-4f);
  }
  seconds(0.5);
  list.clear();
  buildEffectGeometry(scenes(), *camera, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  // Alpha runs down to 0 over a 1 s life, so halfway it is near 0.5; the frames already run before
  // the wait take it slightly lower.
  EXPECT_NEAR(list.vertices[0].color.a, 0.5f, 0.05f);
}

TEST_F(EffectsTest, TrailsDropPointsAsTheyMoveAndForgetThemAfterTheirTime) {
  GameObject* rocket = scenes().create("rocket");
  TrailRenderer* trail = rocket->addComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 30; ++i) {
    // At 0.1 units per frame, the 0.5 minimum distance lets a new point drop only about every
    // fifth frame.
    rocket->transform().setPosition({0, 0, 0.1f * static_cast<float>(i)});
    frames(1);
  }
  // 3 units travelled, a point every 0.5 units, only the last half second kept.
  EXPECT_GE(trail->pointCount(), 4);
  EXPECT_LE(trail->pointCount(), 7);
  EffectDrawList list;
  trail->appendGeometry(*camera, list);
  // Neighbouring points are joined by a quad of 6 indices, so 5 points give 4 * 6 = 24.
  EXPECT_EQ(list.indices.size(), static_cast<size_t>((trail->pointCount() - 1) * 6));
  seconds(1);
  EXPECT_EQ(trail->pointCount(), 1) << "standing still: only where it is";
}

TEST_F(EffectsTest, LinesBecomeRibbonsOfTheirWidth) {
  LineRenderer* line = scenes().create("beam")->addComponent<LineRenderer>();
  line->positions = {{0, 0, 5}, {0, 2, 5}, {0, 4, 5}};
  line->startWidth = line->endWidth = 0.5f;
  EffectDrawList list;
  line->appendGeometry(*camera, list);
  // Each of the three points gives a left and a right vertex, and the two segments between them
  // take 6 indices each. Vertices 0 and 1 are the pair at the first point, so their distance is
  // the ribbon's width.
  ASSERT_EQ(list.vertices.size(), 6u);
  EXPECT_EQ(list.indices.size(), 12u);
  EXPECT_NEAR(glm::distance(list.vertices[0].position, list.vertices[1].position), 0.5f, 1e-4f);
  line->positions.resize(1);
  list.clear();
  line->appendGeometry(*camera, list);
  EXPECT_TRUE(list.vertices.empty()) << "one point draws nothing";
}

TEST_F(EffectsTest, ALineScalesItsWidthAndPlacesItsTextureByTilingAndOffset) {
  LineRenderer* line = scenes().create("beam")->addComponent<LineRenderer>();
  line->positions = {{0, 0, 5}, {0, 4, 5}};
  line->startWidth = line->endWidth = 0.5f;
  line->widthMultiplier = 0.5f;
  line->textureTiling = {4.f, 1.f};
  line->textureOffset = {0.25f, 0.1f};
  EffectDrawList list;
  line->appendGeometry(*camera, list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_NEAR(glm::distance(list.vertices[0].position, list.vertices[1].position), 0.25f, 1e-4f)
      << "the multiplier scales the authored width";
  struct Corner {
    size_t vertex;
    glm::vec2 uv;
  };
  // The coordinates are the plain 0..1 ones times tiling plus offset. Along the line, u goes from
  // 0 * 4 + 0.25 to 1 * 4 + 0.25 = 4.25; across it, v is 1 + 0.1 on even vertices and 0 + 0.1 on
  // odd ones.
  for (const Corner& c : {Corner{0, {0.25f, 1.1f}}, Corner{1, {0.25f, 0.1f}}, Corner{2, {4.25f, 1.1f}},
                          Corner{3, {4.25f, 0.1f}}}) {
    EXPECT_NEAR(list.vertices[c.vertex].uv.x, c.uv.x, 1e-5f) << "vertex " << c.vertex;
    EXPECT_NEAR(list.vertices[c.vertex].uv.y, c.uv.y, 1e-5f) << "vertex " << c.vertex;
  }
}

}  // namespace
}  // namespace mb
