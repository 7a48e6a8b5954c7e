// EdgeClimbTriggerActivate: anything entering enables the climb volume, and
// nothing switches it off again.
#include <gtest/gtest.h>

#include "combat/EdgeClimbTriggerActivate.h"
#include "platform/physics/Physics.h"
#include "tests/combat/CombatTestUtil.h"

namespace {

using EdgeClimbTriggerActivateTest = combat_test::TriggerTest;

TEST_F(EdgeClimbTriggerActivateTest, AnyEnteringColliderEnablesTheVolumeForGood) {
  for (const char* who : {"Crate", "Player"}) {
    SCOPED_TRACE(who);
    auto* climb = Obj("ClimbVolume")->GetComponent<engine::BoxCollider>();
    climb->SetEnabled(false);
    MoveTo(who, edgeZone);
    EXPECT_TRUE(climb->enabled());
    MoveTo(who, away + engine::Vector3(0, 40, 0));
    EXPECT_TRUE(climb->enabled());
  }
  EXPECT_EQ(Lines("Crate"), 0);  // it logs nothing
  EXPECT_EQ(Kills(), 0);
}

}  // namespace
