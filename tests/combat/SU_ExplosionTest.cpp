// SU_Explosion: an effect removes itself destroyAfterSeconds after it is created.
#include <gtest/gtest.h>

#include "combat/BreakBottle.h"
#include "combat/SU_Explosion.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::SU_Explosion;

namespace {

class SU_ExplosionTest : public combat_test::CombatTest {
 protected:
  void SetUp() override {
    Load("effects.json");
    te.Frames(6, 0.25);  // the clock runs on before the effect appears
  }
  // Waits to half a second before and after the removal is due.
  void ExpectRemovedAfter(float delay) {
    te.Frames(static_cast<int>(delay / 0.25f) - 2, 0.25);
    EXPECT_FALSE(Gone("Explosion"));
    te.Frames(4, 0.25);
    EXPECT_TRUE(Gone("Explosion"));
  }
};

TEST_F(SU_ExplosionTest, DefaultDelayIsEightSeconds) {
  engine::GameObject::Create("Explosion")->AddComponent<SU_Explosion>();
  ExpectRemovedAfter(8.0f);
}

TEST_F(SU_ExplosionTest, EachCopyOfAPrefabCountsItsOwnDelayFromItsCreation) {
  engine::GameObject* effect = Obj("Holder")->GetComponent<ironvale::BreakBottle>()->parts.get();
  ASSERT_NE(effect, nullptr);
  engine::Instantiate(effect);
  te.Frames(4, 0.25);
  engine::Instantiate(effect);
  EXPECT_EQ(AllNamed("Explosion").size(), 2u);
  te.Frames(5, 0.25);  // 2.25 s after the first copy, 1.25 s after the second
  EXPECT_EQ(AllNamed("Explosion").size(), 1u);
  ExpectRemovedAfter(0.75f);
  // The template itself stays for later copies.
  EXPECT_NE(Obj("Holder")->GetComponent<ironvale::BreakBottle>()->parts.get(), nullptr);
}

}  // namespace
