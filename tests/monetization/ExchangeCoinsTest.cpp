/*
 * Trades stored diamonds and gems for coins on the exchange panel and checks that the store, the
 * Coins_manager fields, the labels and the wheel agree afterwards. Balances are written before the
 * scene opens, because it loads them then, and the panel is activated last.
 */
#include <gtest/gtest.h>

#include "monetization/ExchangeCoins.h"
#include "monetization/RewardedVideo.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using ironvale::ExchangeCoins;

class Exchange : public wheel_test::WheelScene {
 protected:
  // A second visit with these balances, the exchange panel open.
  void OpenWith(int coins, int diamonds, int gems) {
    // Marks this as a return visit, so the first-visit grant of 2000 does not interfere with the
    // balances below.
    engine::PlayerPrefs::SetInt("first_time", 1);
    engine::PlayerPrefs::SetInt("Coins", coins);
    engine::PlayerPrefs::SetInt("Diamonds", diamonds);
    engine::PlayerPrefs::SetInt("Gems", gems);
    Open(wheel_test::kSlot);
    Obj("ExchangePanel")->SetActive(true);
    Clear();
  }
  ExchangeCoins* Panel() { return Obj("ExchangePanel")->GetComponent<ExchangeCoins>(); }
};

TEST_F(Exchange, ThreeDiamondsAndTwoGemsBecome190Coins) {
  OpenWith(1000, 3, 2);
  EXPECT_EQ(Label("ExDiamonds"), "3");
  EXPECT_EQ(Label("ExGems"), "2");
  Panel()->onExchange();
  // A diamond is worth 50 coins and a gem 20: 3 x 50 = 150 and 2 x 20 = 40, together 190 on top of
  // the 1000.
  EXPECT_EQ(Panel()->exchanged_diamonds, 150);
  EXPECT_EQ(Panel()->exchanged_gems, 40);
  EXPECT_EQ(Panel()->total_coins, 190);
  EXPECT_EQ(Stored("Coins"), 1190);
  EXPECT_EQ(Stored("Diamonds"), 0);
  EXPECT_EQ(Stored("Gems"), 0);
  EXPECT_EQ(Coins()->coins, 1190);
  EXPECT_EQ(Coins()->diamonds, 0);
  EXPECT_EQ(Coins()->Gems, 0);
  EXPECT_EQ(Label("ExResult"), "1190 Coins You Get After Exchanging");
  EXPECT_EQ(Label("CoinsText"), "1190");
  EXPECT_EQ(Label("DiamondsText"), "0");
  EXPECT_EQ(Label("GemsText"), "0");
  EXPECT_EQ(events, wheel_test::Strings{"level_started_Coins_Exchange"});
  // The shown balance moved too: the wheel's next spin starts from it.
  EXPECT_EQ(Wheel()->CurrentCoinsAmount, 1190);
  Frames(2);
  EXPECT_EQ(Label("CoinsText"), "1190");
}

TEST_F(Exchange, TheButtonIsSpentAndTheVideoReloadedAtTheLastPlacement) {
  for (int placement : {0, 1}) {
    SCOPED_TRACE(placement);
    OpenWith(500, 1, 1);
    // The reload uses this static placement, so it has to be set before onExchange.
    ironvale::RewardedVideo::RewardNo = placement;
    ASSERT_TRUE(ButtonOf("Exchange")->interactable);
    Panel()->onExchange();
    EXPECT_FALSE(ButtonOf("Exchange")->interactable);
    EXPECT_EQ(ads.front(), "loadRewarded " + std::to_string(placement));
    EXPECT_TRUE(eng.log().Has("Reload RewardedVideo Exchange"));
  }
}

TEST_F(Exchange, TheFlagFollowsThePanel) {
  OpenWith(500, 0, 0);
  EXPECT_TRUE(ExchangeCoins::IsExchangeCoins);
  Obj("ExchangePanel")->SetActive(false);
  EXPECT_FALSE(ExchangeCoins::IsExchangeCoins);
}

TEST_F(Exchange, HugeStoredCountsDoNotOverflowTheBalance) {
  // The exchange is worth 5000000000 + 2000000000 coins, beyond a 32-bit int before the old
  // balance is even added; the result stops at 2147483647.
  OpenWith(2000000000, 100000000, 100000000);
  Panel()->onExchange();
  EXPECT_EQ(Stored("Coins"), 2147483647);
  EXPECT_EQ(Stored("Diamonds"), 0);
}

}  // namespace
