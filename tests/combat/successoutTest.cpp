// successout: the player reaching the exit reports one kill per entry; anything
// else is only logged.
#include <gtest/gtest.h>

#include "combat/successout.h"
#include "tests/combat/CombatTestUtil.h"

namespace {

using successoutTest = combat_test::TriggerTest;

TEST_F(successoutTest, EachPlayerEntryReportsOneKill) {
  MoveTo("Player", exitZone);
  EXPECT_EQ(Kills(), 1);
  EXPECT_EQ(Lines("Player"), 2);
  te.Frames(5, 0.02);  // staying inside is no new entry
  EXPECT_EQ(Kills(), 1);

  MoveTo("Player", away);
  EXPECT_EQ(Kills(), 1);
  EXPECT_EQ(Lines("Player"), 2);  // leaving is not logged here

  MoveTo("Player", exitZone);
  EXPECT_EQ(Kills(), 2);
  // Every report re-arms the hit latch on the tracker.
  EXPECT_TRUE(tracker->IsInvoking("setcheck"));
}

TEST_F(successoutTest, OtherCollidersAreOnlyLogged) {
  MoveTo("Crate", exitZone);
  MoveTo("Crate", away);
  EXPECT_EQ(Lines("Crate"), 1);
  EXPECT_EQ(Kills(), 0);
  EXPECT_FALSE(tracker->IsInvoking("setcheck"));
}

TEST_F(successoutTest, WithoutATrackerThePlayerEntryLogsOneError) {
  ironvale::ObjectiveHandler::instance = nullptr;
  MoveTo("Player", exitZone);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_EQ(Kills(), 0);
}

}  // namespace
