// The wandering soldier: decisions on a frame countdown, absolute targets drawn
// through the seeded generator, turning and falling while idle, the fall velocity
// kept after landing, and the ground probe that is skipped when the controller
// already stands on something.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "combat/Enemy.h"
#include "platform/media/Animation.h"
#include "platform/physics/Physics.h"
#include "tests/combat/SoldierFixture.h"

using ironvale::Enemy;

namespace {

// A collider that sees every ray cast in the scene (its box covers the world) and
// never reports a hit, so it changes no result.
class RayProbe : public engine::BoxCollider {
 public:
  struct Ray {
    engine::Vector3 origin, direction;
    float maxDistance;
  };
  mutable std::vector<Ray> rays;
  engine::Bounds bounds() const override { return {{-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}}; }
  bool RaycastShape(const engine::Vector3& o, const engine::Vector3& d, float maxDistance, float&,
                    engine::Vector3&) const override {
    rays.push_back({o, d, maxDistance});
    return false;
  }
};

class EnemyTest : public soldier_test::SoldierTest {
 protected:
  void SetUp() override { Load("enemy.json"); }
  Enemy* Soldier() { return Obj("Soldier")->GetComponent<Enemy>(); }
  engine::Vector3 Pos() { return Obj("Soldier")->transform()->position(); }
  // After the first frame: a fixed state, target and a countdown that will not run out.
  void Hold(int state, engine::Vector3 target) {
    Enemy* e = Soldier();
    e->state = state;
    e->targetPosition = target;
    e->timethink = 100000;
    e->moveDirection = engine::Vector3::zero();
  }
  RayProbe* AddRayProbe() {
    engine::GameObject* go = engine::GameObject::Create("Probe");
    go->transform()->SetPosition({0, -5000, 0});  // its real box touches nothing
    return go->AddComponent<RayProbe>();
  }
  const engine::AnimationCall& LastCall(const std::string& object) {
    auto* anim = Obj(object)->GetComponent<engine::Animation>();
    return anim->history().back();
  }
  static constexpr double kDt = 1.0 / 64;  // exact in binary
};

TEST_F(EnemyTest, DecidesOnTheFirstFrameAndAgainCountdownPlusOneFramesLater) {
  te.Frames(1);
  Enemy* e = Soldier();
  for (int decision = 0; decision < 4; ++decision) {
    const int n = e->timethink;
    ASSERT_GE(n, 100);
    ASSERT_LE(n, 499);
    const engine::Vector3 target = e->targetPosition;
    te.Frames(n, kDt);
    // N frames later the countdown has only just run out; the target is unchanged.
    EXPECT_EQ(e->timethink, 0);
    EXPECT_EQ(e->targetPosition.x, target.x);
    EXPECT_EQ(e->targetPosition.z, target.z);
    te.Frames(1, kDt);
    EXPECT_GE(e->timethink, 100) << "no decision N + 1 frames after the last one";
  }
  ExpectNoErrors();
}

TEST_F(EnemyTest, TargetsAreAbsoluteIntegersOfTheGroundPlaneWhateverTheSoldiersPlace) {
  // Far from the origin: a target relative to the soldier would lie near (5000, 5000).
  Obj("Soldier")->transform()->SetPosition({5000, 1, -5000});
  Enemy* e = Soldier();
  std::set<int> xs, zs, thinks, states;
  for (int i = 0; i < 6000; ++i) {
    e->timethink = 0;  // a decision every frame
    te.Frames(1, kDt);
    const float x = e->targetPosition.x, z = e->targetPosition.z;
    ASSERT_EQ(x, std::floor(x));
    ASSERT_EQ(z, std::floor(z));
    xs.insert(static_cast<int>(x));
    zs.insert(static_cast<int>(z));
    thinks.insert(e->timethink);
    states.insert(e->state);
  }
  for (const std::set<int>* s : {&xs, &zs}) {
    EXPECT_EQ(*s->begin(), -200);
    EXPECT_EQ(*s->rbegin(), 199);
  }
  EXPECT_EQ(*thinks.begin(), 100);
  EXPECT_EQ(*thinks.rbegin(), 499);
  EXPECT_EQ(states, (std::set<int>{0, 1}));
}

TEST_F(EnemyTest, TheSameSeedReplaysTheSameDecisions) {
  auto decisions = [](testing_support::TestEngine& engine) {
    engine->LoadSceneNow("enemy.json");
    Enemy* e = engine.Object("Soldier")->GetComponent<Enemy>();
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      e->timethink = 0;
      engine.Frames(1);
      out.insert(out.end(), {e->targetPosition.x, e->targetPosition.z,
                             static_cast<float>(e->timethink), static_cast<float>(e->state)});
    }
    return out;
  };
  engine::EngineConfig seeded = soldier_test::SoldierContent();
  seeded.seed = 77;
  std::vector<float> first;
  {
    testing_support::TestEngine a(seeded);
    first = decisions(a);
  }
  testing_support::TestEngine b(seeded);
  EXPECT_EQ(decisions(b), first);
}

TEST_F(EnemyTest, IdleStandsStillButKeepsTurningTowardsTheTargetAndFalling) {
  Obj("Soldier")->transform()->SetPosition({0, 1000, 0});  // far from landing
  Soldier()->GravityMult = 2;
  te.Frames(1, kDt);
  Hold(1, {100, 0, 0});
  Obj("Soldier")->transform()->SetRotation(engine::Quaternion::identity());  // facing +z
  const engine::Vector3 start = Pos();
  const float fall0 = Soldier()->fallvelocity;

  float lastX = 0;
  for (int i = 1; i <= 40; ++i) {
    te.Frames(1, kDt);
    const engine::Vector3 p = Pos();
    EXPECT_EQ(p.x, start.x);
    EXPECT_EQ(p.z, start.z);
    const float facingX = Obj("Soldier")->transform()->forward().x;
    EXPECT_GT(facingX, lastX) << "not turning towards the target at frame " << i;
    lastX = facingX;
  }
  EXPECT_LT(Pos().y, start.y);
  EXPECT_FALSE(Soldier()->isGrounded);
  // 2 x -90 per second, over 40 frames of 1/64 s.
  EXPECT_NEAR(Soldier()->fallvelocity - fall0, 2 * -90.0f * 40 / 64, 1e-3);
  EXPECT_EQ(Soldier()->moveDirection.x, 0);
  EXPECT_EQ(Soldier()->moveDirection.z, 0);
  EXPECT_EQ(LastCall("Soldier").op, "crossfade");
  EXPECT_EQ(LastCall("Soldier").clip, "Idle");

  // Given time it faces the target.
  te.Frames(200, kDt);
  EXPECT_NEAR(Obj("Soldier")->transform()->forward().x, 1.0f, 1e-3);
}

TEST_F(EnemyTest, RunningSteersTowardsTheTargetAtItsSpeed) {
  te.Frames(1, kDt);
  Obj("Soldier")->transform()->SetPosition({0, 1, 0});
  Hold(0, {0, 0, -100});
  te.Frames(64, kDt);  // one second
  const engine::Vector3 p = Pos();
  EXPECT_LT(p.z, -2.0f);
  EXPECT_GT(p.z, -3.0f - 1e-3f);  // never faster than Speed (3 units a second)
  EXPECT_NEAR(p.x, 0.0f, 1e-3);
  EXPECT_NEAR(p.y, 1.0f, 0.05);  // on the ground all along
  EXPECT_NEAR(Soldier()->moveDirection.z, -1.0f, 1e-3);
  EXPECT_EQ(LastCall("Soldier").op, "crossfade");
  EXPECT_EQ(LastCall("Soldier").clip, "Run");
  ExpectNoErrors();
}

TEST_F(EnemyTest, StandingOnTheTargetKeepsItsFacing) {
  te.Frames(1, kDt);
  Obj("Soldier")->transform()->SetPosition({7, 1, 9});
  Obj("Soldier")->transform()->SetEulerAngles({0, 30, 0});
  Hold(1, {7, 0, 9});
  te.Frames(10, kDt);
  EXPECT_NEAR(Obj("Soldier")->transform()->eulerAngles().y, 30.0f, 1e-2);
}

TEST_F(EnemyTest, TheClipsPlayOnTheMyselfObject) {
  te.Frames(1, kDt);
  auto* model = Obj("Model")->GetComponent<engine::Animation>();
  ASSERT_FALSE(model->history().empty());
  // Start queues the idle clip; every frame asks for the state's clip.
  EXPECT_EQ(model->history().front().op, "queue");
  EXPECT_EQ(model->history().front().clip, "Guard");
  Enemy* rigged = Obj("Rigged")->GetComponent<Enemy>();
  for (int state : {0, 1}) {
    rigged->state = state;
    rigged->timethink = 1000;
    te.Frames(1, kDt);
    EXPECT_EQ(LastCall("Model").op, "crossfade");
    EXPECT_EQ(LastCall("Model").clip, state == 0 ? "Sprint" : "Guard");
  }
  ExpectNoErrors();
}

TEST_F(EnemyTest, AFallenSoldierKeepsItsFallVelocityAfterLanding) {
  Obj("Soldier")->transform()->SetPosition({0, 6, 0});
  te.Frames(1, kDt);
  Hold(1, {0, 0, 50});
  te.Frames(60, kDt);
  ASSERT_TRUE(Soldier()->isGrounded);
  const float kept = Soldier()->fallvelocity;
  EXPECT_LT(kept, -10.0f);
  te.Frames(120, kDt);
  EXPECT_EQ(Soldier()->fallvelocity, kept);
  // It keeps pressing into the ground and stays on it.
  EXPECT_NEAR(Pos().y, 1.0f, 0.05);
  EXPECT_TRUE(Soldier()->isGrounded);
  ExpectNoErrors();
}

TEST_F(EnemyTest, NoRayIsCastWhileTheControllerReportsGround) {
  auto* probe = AddRayProbe();
  te.Frames(5, kDt);  // settles on the ground
  ASSERT_TRUE(Obj("Soldier")->GetComponent<engine::CharacterController>()->isGrounded);
  Obj("Rigged")->SetActive(false);
  probe->rays.clear();
  te.Frames(10, kDt);
  EXPECT_TRUE(Soldier()->isGrounded);
  EXPECT_TRUE(probe->rays.empty()) << probe->rays.size() << " rays cast";
}

TEST_F(EnemyTest, InTheAirTheProbeReachesFromTheCentreTwoTenthsDown) {
  auto* probe = AddRayProbe();
  Obj("Rigged")->SetActive(false);
  Obj("Soldier")->transform()->SetPosition({0, 40, 0});
  te.Frames(1, kDt);
  probe->rays.clear();
  const engine::Vector3 centre =
      Obj("Soldier")->GetComponent<engine::CharacterController>()->bounds().center();
  te.Frames(1, kDt);
  ASSERT_EQ(probe->rays.size(), 1u);
  EXPECT_EQ(probe->rays[0].origin, centre);
  EXPECT_EQ(probe->rays[0].direction, engine::Vector3::down());
  EXPECT_FLOAT_EQ(probe->rays[0].maxDistance, 0.2f);
  EXPECT_FALSE(Soldier()->isGrounded);
}

// The ray alone, on a soldier without a controller: a box whose top lies `gap`
// below the centre of the soldier's collider.
struct ProbeCase {
  float gap, distanceToGround;
  bool grounded;
};
class GroundProbe : public EnemyTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(GroundProbe, TheRayReachesDistanceToGroundPlusATenth) {
  const ProbeCase c = GetParam();
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform()->SetPosition({300, 50, 300});
  body->AddComponent<engine::SphereCollider>()->radius = 0.05f;
  Enemy* e = body->AddComponent<Enemy>();
  e->DistanceToGround = c.distanceToGround;
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({300, 50 - c.gap - 0.5f, 300});
  floor->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(e->GroundChecking(), c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GroundProbe,
                         ::testing::Values(ProbeCase{0.15f, 0.1f, true},
                                           ProbeCase{0.25f, 0.1f, false},
                                           ProbeCase{0.55f, 0.5f, true},
                                           ProbeCase{0.65f, 0.5f, false}));

TEST_F(EnemyTest, WithoutAColliderTheSoldierIsNeverGrounded) {
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform()->SetPosition({300, 50, 300});
  Enemy* e = body->AddComponent<Enemy>();
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({300, 49.5f, 300});
  floor->AddComponent<engine::BoxCollider>();
  EXPECT_FALSE(e->GroundChecking());
}

TEST_F(EnemyTest, MissingControllerOrAnimationIsReportedOnceAndTheFramesGoOn) {
  engine::GameObject* body = engine::GameObject::Create("Bare");
  body->AddComponent<Enemy>();
  te.Frames(30, kDt);
  std::vector<std::string> errors = te.log().Errors();
  EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  // The soldier still decides.
  EXPECT_GE(body->GetComponent<Enemy>()->timethink, 70);
}

}  // namespace
