// triggerattack: the player switches fireset on by entering and off by leaving;
// anything else is only logged.
#include <gtest/gtest.h>

#include "combat/triggerattack.h"
#include "tests/combat/CombatTestUtil.h"

namespace {

using triggerattackTest = combat_test::TriggerTest;

TEST_F(triggerattackTest, PlayerEnteringSwitchesFiresetOnAndLeavingSwitchesItOff) {
  ASSERT_FALSE(Obj("FireSet")->activeSelf());
  MoveTo("Player", attackZone);
  EXPECT_TRUE(Obj("FireSet")->activeSelf());
  EXPECT_EQ(Lines("Player"), 2);  // its name, and again as the player

  MoveTo("Player", away);
  EXPECT_FALSE(Obj("FireSet")->activeSelf());
  EXPECT_EQ(Lines("Player"), 4);

  // In again: on again, from whatever state it is in.
  MoveTo("Player", attackZone);
  EXPECT_TRUE(Obj("FireSet")->activeSelf());
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(triggerattackTest, OtherCollidersAreOnlyLoggedOnEnterAndLeave) {
  MoveTo("Crate", attackZone);
  EXPECT_FALSE(Obj("FireSet")->activeSelf());
  EXPECT_EQ(Lines("Crate"), 1);
  Obj("FireSet")->SetActive(true);
  MoveTo("Crate", away);
  EXPECT_TRUE(Obj("FireSet")->activeSelf());
  EXPECT_EQ(Lines("Crate"), 2);
  EXPECT_EQ(Kills(), 0);
}

TEST_F(triggerattackTest, NonPlayerLeavingWhilePlayerStaysInsideLeavesFiresetOn) {
  MoveTo("Player", attackZone);
  MoveTo("Crate", attackZone + engine::Vector3(0, 1, 0));
  MoveTo("Crate", away + engine::Vector3(0, 20, 0));
  EXPECT_TRUE(Obj("FireSet")->activeSelf());
}

}  // namespace
