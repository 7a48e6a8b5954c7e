/*
 * Checks how spins use up tries, how a reset restores them and how the wheel refuses to start
 * without any, with delays counted in quarter-second frames.
 */
#include <gtest/gtest.h>

#include "monetization/TryManager.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

class TryCounter : public wheel_test::WheelScene {};

TEST_F(TryCounter, ASpinUsesOneTryASecondLaterAndTapsInThatSecondShareIt) {
  Open(wheel_test::kSlot);
  ironvale::TryManager* t = Tries();
  EXPECT_EQ(t->Tries, 5);  // the scene's IntialTries
  EXPECT_TRUE(t->once);
  t->OnSpin();
  t->OnSpin();
  Frames(3);
  EXPECT_EQ(t->Tries, 5);
  // Falls at 0.75 s, inside the wait begun by the first call, so three calls cost one try.
  t->OnSpin();
  Frames(1);
  EXPECT_EQ(t->Tries, 4);
  EXPECT_TRUE(t->once);
  t->OnSpin();
  Frames(4);
  EXPECT_EQ(t->Tries, 3);
}

TEST_F(TryCounter, ResetPutsTheTriesBackAndReportsTheFreeTurn) {
  Open(wheel_test::kSlot);
  ironvale::TryManager* t = Tries();
  t->Tries = 0;
  Clear();
  t->ResetTries();
  EXPECT_EQ(t->Tries, 5);
  EXPECT_EQ(events, wheel_test::Strings{"level_started_Spin_GetFreeTurn"});
}

TEST_F(TryCounter, TheWheelStopsAtZeroTries) {
  Open(wheel_test::kSlot);
  Tries()->Tries = 1;
  Wheel()->TurnWheel();
  // Lets 4.25 s pass, so the last try is used up before the second turn is attempted.
  Frames(17);
  EXPECT_EQ(Tries()->Tries, 0);
  Wheel()->TurnWheel();
  EXPECT_FALSE(Wheel()->_isStarted);
  EXPECT_TRUE(Obj("FreeTurnPanel")->activeSelf());
}

}  // namespace
