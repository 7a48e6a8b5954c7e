// bulletsloweffect: fixed distances per frame along each object's own forward
// axis, and the glass target found by its tag.
#include <gtest/gtest.h>

#include "combat/bulletsloweffect.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::bulletsloweffect;

namespace {

class bulletsloweffectTest : public combat_test::CombatTest {};

TEST_F(bulletsloweffectTest, MovesFixedDistancesPerFrameWhateverTheFrameTime) {
  Load("effects.json");  // one frame: started and moved once
  auto* effect = Obj("Slow")->GetComponent<bulletsloweffect>();
  EXPECT_EQ(effect->position.get(), Obj("Glass"));
  engine::Transform* own = Obj("Slow")->transform();
  engine::Transform* bullet = Obj("SlowBullet")->transform();
  struct Case {
    double dt;
    int frames;
  };
  // Ten frames move as far at 60 as at 20 frames a second.
  for (const Case& c : {Case{1.0 / 60.0, 10}, Case{1.0 / 20.0, 10}, Case{0.2, 3}}) {
    SCOPED_TRACE(c.dt);
    const engine::Vector3 ownBefore = own->position(), bulletBefore = bullet->position();
    te.Frames(c.frames, c.dt);
    const engine::Vector3 o = own->position() - ownBefore, b = bullet->position() - bulletBefore;
    EXPECT_NEAR(o.x, 0.5f * c.frames, 1e-4f);  // turned 90 degrees: forward is +x
    EXPECT_NEAR(o.z, 0.0f, 1e-4f);
    EXPECT_NEAR(b.z, 2.0f * c.frames, 1e-4f);
    EXPECT_NEAR(b.x, 0.0f, 1e-4f);
  }
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(bulletsloweffectTest, WithoutATaggedGlassLogsOneErrorAndStillMoves) {
  engine::GameObject* go = engine::GameObject::Create("Slow");
  auto* effect = go->AddComponent<bulletsloweffect>();
  effect->Speed = 1.0f;
  te.Frames(4);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NEAR(go->transform()->position().z, 4.0f, 1e-4f);
}

}  // namespace
