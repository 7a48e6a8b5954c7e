// Particle motion as the window draws it: born where the emitter stood, flying
// inside its cone, pulled down by gravity, fading out, the same every time, and
// without touching the game's random numbers or the counts scenarios see.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::ParticleView;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// Places the emitter on a new game object, so each test builds its TestEngine first. Stop comes
// before the settings, leaving Emit and a later Play as the sources of particles. The two-second
// life outlasts every stretch of frames after which a test reads positions.
ParticleSystem* Emitter(const char* name, float speed, float gravity, float cone) {
  auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->startLifetime = 2.0f;
  ps->startSpeed = speed;
  ps->gravityModifier = gravity;
  ps->coneAngle = cone;
  return ps;
}

// Compares each component on its own, so a failure shows which axis is off; an eps of 0 demands
// exact equality.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(ParticleMotion, BornWhereTheEmitterStoodAndLeftThere) {
  TestEngine te;
  ParticleSystem* ps = Emitter("Sparks", 0, 0, 25);
  // With speed and gravity both zero, any drift in the readings can come only from particles
  // following the emitter.
  ps->transform()->SetPosition(Vector3(1, 2, 3));
  ps->Emit(1);
  ps->transform()->SetPosition(Vector3(-4, 0, 9));
  ps->Emit(2);
  te.Frames(10, 0.05);
  // Moved after the last frame, so a view worked out from the emitter's present place would show
  // up here.
  ps->transform()->SetPosition(Vector3(50, 50, 50));
  ASSERT_EQ(ps->particleCount(), 3);
  ExpectNear(ps->Particle(0).position, Vector3(1, 2, 3), 1e-5f, "first burst");
  ExpectNear(ps->Particle(1).position, Vector3(-4, 0, 9), 1e-5f, "second burst");
  ExpectNear(ps->Particle(2).position, Vector3(-4, 0, 9), 1e-5f, "second burst");
}

// The parameter is the cone's half-angle in degrees, measured from the forward axis to its edge.
class ParticleCone : public ::testing::TestWithParam<float> {};

TEST_P(ParticleCone, DirectionsStayInsideTheConeAroundTheForward) {
  const float cone = GetParam();
  TestEngine te;
  ParticleSystem* ps = Emitter("Jet", 4, 0, cone);
  ps->transform()->SetPosition(Vector3(0, 1, 0));
  ps->transform()->SetEulerAngles(Vector3(-35, 70, 10));
  const Vector3 forward = ps->transform()->forward();
  ps->Emit(300);
  te.Frames(5, 0.1);
  float widest = 0;
  for (int i = 0; i < ps->particleCount(); ++i) {
    // Without gravity the offset from the birthplace points along the launch direction, so its
    // angle to forward is the launch angle.
    const Vector3 d = ps->Particle(i).position - Vector3(0, 1, 0);
    ASSERT_NEAR(d.magnitude(), 4 * 0.5f, 1e-3f);  // startSpeed for half a second
    // Rounding can push the dot product just past 1, where acos returns NaN, hence the clamp.
    const float angle = std::acos(std::clamp(Vector3::Dot(d.normalized(), forward), -1.0f, 1.0f)) *
                        180 / 3.14159265f;
    // The slack matters most at cone 0: a dot product one float step below 1 already reads as
    // about 0.02 degrees.
    EXPECT_LE(angle, cone + 0.1f) << "particle " << i;
    widest = std::max(widest, angle);
  }
  // They spread over the cone, not along one line.
  EXPECT_GE(widest, cone * 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Angles, ParticleCone, ::testing::Values(0.0f, 10.0f, 25.0f, 90.0f));

TEST(ParticleMotion, GravityPullsDownAndColourFadesOverLife) {
  TestEngine te;
  ParticleSystem* ps = Emitter("Debris", 3, 1.0f, 0);
  ps->startColor = engine::Color(1, 0.5f, 0.25f, 0.8f);
  ps->transform()->SetEulerAngles(Vector3(0, 90, 0));  // forward is +x
  ps->Emit(1);
  te.Frames(20, 0.05);  // one second of a two-second life
  const ParticleView p = ps->Particle(0);
  // After t = 1 s, x is 3 * 1 and y is -0.5 * 9.81 * 1 = -4.905. Adding up velocity frame by frame
  // at 0.05 s would give about -5.15, far outside the tolerance.
  ExpectNear(p.position, Vector3(3, -0.5f * 9.81f, 0), 1e-3f, "thrown along +x, fallen");
  // Half the life is gone, so alpha is half of its starting 0.8, while red stays as it was.
  EXPECT_NEAR(p.color.a, 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(p.color.r, 1.0f);
  EXPECT_GT(p.size, 0.0f);

  ParticleSystem* floaty = Emitter("Smoke", 0, -0.5f, 0);  // negative gravity rises
  floaty->Emit(1);
  te.Frames(10, 0.1);
  EXPECT_GT(floaty->Particle(0).position.y, 0.0f);
}

TEST(ParticleMotion, TheSameEmitterGivesTheSameParticlesAndLeavesTheRandomNumbersAlone) {
  // Each run has its own engine and seed, copies the views out before that engine goes, and draws
  // from the game's random numbers last, after all the emitting.
  auto run = [](std::vector<ParticleView>& out, float& nextRandom) {
    TestEngine te;
    te->random().Seed(7);
    ParticleSystem* ps = Emitter("Glass", 6, 0.5f, 40);
    ps->renderMode = engine::ParticleRenderMode::Box;
    ps->transform()->SetPosition(Vector3(2, 3, 4));
    ps->Emit(50);
    ps->emission.rateOverTime = 30;
    ps->Play();
    te.Frames(30, 0.02);
    for (int i = 0; i < ps->particleCount(); ++i) out.push_back(ps->Particle(i));
    nextRandom = engine::Random::value();
  };
  std::vector<ParticleView> a, b;
  float ra = 0, rb = 0;
  run(a, ra);
  run(b, rb);
  ASSERT_EQ(a.size(), b.size());
  // More than the burst of 50 proves that the rate emission over 0.6 s is compared as well.
  ASSERT_GT(a.size(), 50u);
  for (size_t i = 0; i < a.size(); ++i) {
    ExpectNear(a[i].position, b[i].position, 0, "position");
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].rotation.x, b[i].rotation.x);
    EXPECT_EQ(a[i].rotation.w, b[i].rotation.w);
  }
  // Box pieces tumble: two pieces are not turned alike.
  EXPECT_NE(a[0].rotation.w, a[1].rotation.w);

  // The control run has the same seed and frames but no emitter, so its first draw matches ra only
  // if emitting used none.
  TestEngine te;
  te->random().Seed(7);
  te.Frames(30, 0.02);
  EXPECT_EQ(ra, engine::Random::value()) << "emitting drew from the game's random numbers";
}

// Here alive is what remains after the frames, and emitted is the total ever born, which leaves
// out particles dropped at the cap.
struct CountCase {
  int maxParticles, burst;
  float rate, lifetime;
  int frames;
  int alive;
  long emitted;
};

class ParticleCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ParticleCounts, CountsAreThoseOfTheLifetimesAlone) {
  const CountCase& c = GetParam();
  TestEngine te;
  ParticleSystem* ps = Emitter("Counted", 5, 1, 30);
  ps->maxParticles = c.maxParticles;
  ps->startLifetime = c.lifetime;
  ps->emission.rateOverTime = c.rate;
  ps->Emit(c.burst);
  if (c.rate > 0) ps->Play();
  te.Frames(c.frames, 0.02);
  EXPECT_EQ(ps->particleCount(), c.alive);
  EXPECT_EQ(ps->emittedCount(), c.emitted);
  // A burst counts once, even when the cap cuts it short, and Emit(0) does not count.
  EXPECT_EQ(ps->burstCount(), c.burst > 0 ? 1 : 0);
}

// In the fourth row, 50 frames of 0.02 s make one second, so ten are born 0.1 s apart, and the
// five from the last 0.45 s are still alive.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleCounts,
    ::testing::Values(CountCase{1000, 20, 0, 1.0f, 25, 20, 20},  // half a life: all alive
                      CountCase{1000, 20, 0, 1.0f, 51, 0, 20},   // past the life: none
                      CountCase{8, 20, 0, 1.0f, 1, 8, 8},        // the cap drops the rest
                      CountCase{1000, 0, 10, 0.45f, 50, 5, 10},  // a second at 10/s, short lives
                      CountCase{4, 0, 50, 5.0f, 50, 4, 4}));     // the rate stops at the cap

}  // namespace
