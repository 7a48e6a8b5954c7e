/*
 * Drives the prize wheel with chosen seeds and checks where it stops, what it pays and when the
 * button, labels and interstitial react. TurnWheel charges the cost and draws the sector at once;
 * the following frames ease the angle to its target, and the award is paid in the first frame past
 * four seconds. Frames from the fixture last a quarter second, so that is the 17th frame.
 * Searching for a seed that yields a wanted sector makes the angle and the award predictable.
 */
#include <gtest/gtest.h>

#include "monetization/Coins_manager.h"
#include "monetization/FortuneWheelManager.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using ironvale::FortuneWheelManager;
using wheel_test::Strings;

// A seed whose first draw over the 12 sectors is `sector` (0-based: 11 is 360).
uint64_t SeedForSector(int sector) {
  // The upper bound 12 is excluded, so the sectors are 0 to 11. A new generator per seed makes its
  // first draw comparable with the first draw after InitState.
  for (uint64_t s = 1; s < 10000; ++s)
    if (engine::RandomGenerator(s).Range(0, 12) == sector) return s;
  ADD_FAILURE() << "no seed for sector " << sector;
  return 0;
}

class SpinningWheel : public wheel_test::WheelScene {
 protected:
  // Opens the scene with the slot game (its start draws nothing) and clears the
  // welcome panel's records.
  void OpenQuiet() {
    Open(wheel_test::kSlot);
    Clear();
  }
  void SpinTo(int sector) {
    // Nothing may draw between seeding and TurnWheel, or the wheel would take a later number than
    // the one searched for.
    engine::Random::InitState(SeedForSector(sector));
    Wheel()->TurnWheel();
  }
  bool Greyed() {
    engine::Button* b = ButtonOf("TurnButton");
    const float alpha = b->GetComponent<engine::Image>()->color.a;
    // Reading the state also checks that the image matches it: opaque when usable, half
    // transparent when not.
    EXPECT_EQ(alpha, b->interactable ? 1.0f : 0.5f);
    return !b->interactable;
  }
  bool CoverUp() { return eng.Object("AdCover")->activeSelf(); }
};

TEST(FortuneWheelEase, SmoothStepsFromZeroToOne) {
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(1.0f), 1.0f);
  // Slow at both ends: a quarter of the time covers about a tenth of the way.
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.25f), 0.103515625f);
  // The curve is symmetric about its middle. The values fit t*t*t*(t*(6t-15)+10), which at a
  // quarter gives 0.015625 * 6.625 = 0.103515625.
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.75f), 1.0f - 0.103515625f);
}

TEST(FortuneWheelAward, TableByRestingAngle) {
  // The last four angles match no sector and pay 300. -360 is among them and is not taken as 0, so
  // an angle has to be brought within one turn before the lookup.
  const std::pair<int, int> table[] = {{0, 1000},   {-30, 100},  {-60, 300},  {-90, 700},
                                       {-120, 100}, {-150, 200}, {-180, 900}, {-210, 100},
                                       {-240, 300}, {-270, 500}, {-300, 100}, {-330, 200},
                                       {-45, 300},  {30, 300},   {-360, 300}, {1000, 300}};
  for (auto [angle, coins] : table)
    EXPECT_EQ(FortuneWheelManager::AwardForAngle(angle), coins) << "angle " << angle;
}

TEST_F(SpinningWheel, SpinRestsOnItsSectorAndPaysByTheAngle) {
  struct Case {
    int sector;  // 0-based: sector angle 30 (sector + 1)
    float rest;
    int award;
  };
  for (Case c :
       {Case{11, 0.0f, 1000}, Case{7, -240.0f, 300}, Case{0, -30.0f, 100}, Case{2, -90.0f, 700}}) {
    SCOPED_TRACE(testing::Message() << "sector angle " << 30 * (c.sector + 1));
    OpenQuiet();
    const int before = Coins()->coins;
    SpinTo(c.sector);
    // Five full turns are added to the sector angle: sector 7 gives 240 + 1800, so the target is
    // -2040 and the wheel rests at -240.
    EXPECT_FLOAT_EQ(Wheel()->_finalAngle, -(30.0f * (c.sector + 1) + 1800.0f));
    Frames(17);
    EXPECT_FALSE(Wheel()->_isStarted);
    EXPECT_FLOAT_EQ(Wheel()->_startAngle, c.rest);
    EXPECT_EQ(Wheel()->CurrentCoinsAmount, before - 300 + c.award);
    EXPECT_EQ(Stored("Coins"), before - 300 + c.award);
    EXPECT_EQ(Coins()->coins, before - 300 + c.award);
    // The wheel shows the sector it paid for.
    const float z = Obj("Circle")->transform()->localEulerAngles().z;
    // Angles are compared modulo a full turn: a z of 120 for a rest of -240 gives 120 + 240 + 720
    // = 1080, remainder 0.
    EXPECT_NEAR(std::fmod(z - c.rest + 720.0f, 360.0f), 0.0f, 0.01f);
    Frames(2);
    EXPECT_EQ(Label("CoinsText"), std::to_string(before - 300 + c.award));
  }
}

TEST_F(SpinningWheel, TheSpinEasesOutAndStopsOnceFourSecondsHavePassed) {
  OpenQuiet();
  SpinTo(11);
  Frames(8);  // half the time: half the way, by the easing
  EXPECT_NEAR(Wheel()->_currentLerpRotationTime, 2.0f, 1e-5f);
  EXPECT_TRUE(Wheel()->_isStarted);
  Frames(8);  // 4 s exactly: there, but not past the time yet
  EXPECT_TRUE(Wheel()->_isStarted);
  EXPECT_EQ(Count(eng.log().Texts(), "SpinCount   0"), 0);
  Frames(1);
  EXPECT_FALSE(Wheel()->_isStarted);
  // The time is capped at 4, although 17 frames add up to 4.25.
  EXPECT_FLOAT_EQ(Wheel()->_currentLerpRotationTime, 4.0f);
  Frames(20);
  EXPECT_EQ(Count(eng.log().Texts(), "SpinCount   0"), 1);  // paid once
  EXPECT_EQ(Wheel()->SpinCount, 1);
  EXPECT_EQ(Stored("Coins"), 2000 - 300 + 1000);
}

TEST_F(SpinningWheel, ChargeIsStoredAtOnceAndTheDeltaFlashesForASecond) {
  OpenQuiet();
  SpinTo(5);
  EXPECT_EQ(Stored("Coins"), 1700);
  EXPECT_EQ(Wheel()->PreviousCoinsAmount, 2000);
  EXPECT_EQ(Wheel()->CurrentCoinsAmount, 1700);
  EXPECT_TRUE(Obj("CoinsDelta")->activeSelf());
  EXPECT_EQ(Label("CoinsDelta"), "-300");
  Frames(4);
  EXPECT_FALSE(Obj("CoinsDelta")->activeSelf());
  // With the four frames before, this reaches the 17th, where the award shows the delta again.
  Frames(13);
  EXPECT_TRUE(Obj("CoinsDelta")->activeSelf());
  EXPECT_EQ(Label("CoinsDelta"), "+900");  // sector 180 rests at -180
}

TEST_F(SpinningWheel, ButtonGreysWhileTurningAndBelowTheCost) {
  OpenQuiet();
  Frames(1);
  EXPECT_FALSE(Greyed());
  SpinTo(0);
  Frames(1);
  EXPECT_TRUE(Greyed());
  Frames(16);
  EXPECT_TRUE(Greyed());  // the frame that stops the wheel still shows it turning
  Frames(1);
  EXPECT_FALSE(Greyed());  // 2000 - 300 + 100

  // 299 and 300 sit on either side of the cost; both load as they stand because the first visit is
  // already over.
  engine::PlayerPrefs::SetInt("Coins", 299);
  OpenQuiet();
  Frames(1);
  EXPECT_TRUE(Greyed());
  engine::PlayerPrefs::SetInt("Coins", 300);
  OpenQuiet();
  Frames(1);
  EXPECT_FALSE(Greyed());
}

TEST_F(SpinningWheel, ASpinBelowTheCostIsRefusedAndCostsNoTry) {
  engine::PlayerPrefs::SetInt("first_time", 1);
  engine::PlayerPrefs::SetInt("Coins", 299);
  OpenQuiet();
  const int tries = Tries()->Tries;
  Wheel()->TurnWheel();
  Frames(8);
  EXPECT_FALSE(Wheel()->_isStarted);
  EXPECT_EQ(Stored("Coins"), 299);
  EXPECT_EQ(Tries()->Tries, tries);
}

TEST_F(SpinningWheel, ASecondTapWhileTurningChargesNothing) {
  OpenQuiet();
  SpinTo(3);
  const float target = Wheel()->_finalAngle;
  Wheel()->TurnWheel();
  EXPECT_EQ(Stored("Coins"), 1700);
  EXPECT_EQ(Wheel()->_finalAngle, target);
}

TEST_F(SpinningWheel, WithoutTriesTheNotEnoughTriesPanelShows) {
  OpenQuiet();
  // Coins are plentiful at 2000, so the missing tries alone stop the spin.
  Tries()->Tries = 0;
  Wheel()->TurnWheel();
  EXPECT_TRUE(Obj("FreeTurnPanel")->activeSelf());
  EXPECT_FALSE(Wheel()->_isStarted);
  EXPECT_EQ(Stored("Coins"), 2000);
}

TEST_F(SpinningWheel, InterstitialFollowsTheFirstThirdAndFifthAward) {
  OpenQuiet();
  // Enough tries for six spins; the coins last too, going from 2000 to 2500 over sectors 1 to 6.
  Tries()->Tries = 100;
  std::vector<bool> shown;
  for (int award = 1; award <= 6; ++award) {
    SpinTo(award % 12);
    Frames(17);  // the award comes in the 17th frame
    shown.push_back(CoverUp());
    Frames(14);  // the cover is down again 3 s later
    ASSERT_FALSE(CoverUp());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
  const Strings lines = eng.log().Texts();
  // The count is logged before it goes up, so awards one, three and five read 0, 2 and 4.
  EXPECT_EQ(
      Count(lines, "SpinCount   0") + Count(lines, "SpinCount   2") + Count(lines, "SpinCount   4"),
      3);
  EXPECT_EQ(Count(ads, "showInterstitial 10"), 3);
}

TEST_F(SpinningWheel, LabelsCountUpOverHalfASecond) {
  OpenQuiet();
  eng.Frames(1, 0.125);
  SpinTo(0);
  Strings coins{Label("CoinsText")};
  for (int i = 0; i < 5; ++i) {
    eng.Frames(1, 0.125);
    coins.push_back(Label("CoinsText"));
  }
  // 300 coins over four steps of 0.125 s fall by 75 a step; the fifth step shows that the label
  // stops at 1700.
  EXPECT_EQ(coins, (Strings{"2000", "1925", "1850", "1775", "1700", "1700"}));

  // Fractions show while counting.
  Coins()->OnWinDiamonds();
  Strings diamonds{Label("DiamondsText")};
  for (int i = 0; i < 4; ++i) {
    eng.Frames(1, 0.125);
    diamonds.push_back(Label("DiamondsText"));
  }
  EXPECT_EQ(diamonds, (Strings{"0", "0.25", "0.5", "0.75", "1"}));
  EXPECT_EQ(Wheel()->PreviousAmountDiamonds, 1);
}

TEST(FortuneWheelFormat, GeneralNumberFormat) {
  EXPECT_EQ(FortuneWheelManager::FormatCount(1975.0f), "1975");
  EXPECT_EQ(FortuneWheelManager::FormatCount(1987.5f), "1987.5");
  EXPECT_EQ(FortuneWheelManager::FormatCount(0.25f), "0.25");
  EXPECT_EQ(FortuneWheelManager::FormatCount(-12.0f), "-12");
}

}  // namespace
