/*
 * Opens the wheel scene with a chosen mini game and checks how coin, diamond and gem balances move
 * between the Coins_manager fields, the stored preferences, the labels and the wheel. Stored
 * values outlast a scene, so a later Open in the same test counts as a return visit and starts
 * from what the previous one left. For that reason the tests that loop over cases measure
 * differences from a balance read after Open. Random prizes are checked by repeated draws, fixed
 * ones by tables.
 */
#include <gtest/gtest.h>

#include <set>

#include "monetization/Coins_manager.h"
#include "monetization/FortuneWheelManager.h"
#include "platform/Random.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using ironvale::Coins_manager;
using wheel_test::Strings;

class CoinsManager : public wheel_test::WheelScene {
 protected:
  // Goes through Game0 to Game7 in ascending order, so comparing the result with a one-element
  // list proves both that a single game is on and which one it is.
  std::vector<int> ActiveGames() {
    std::vector<int> on;
    for (int i = 0; i < 8; ++i)
      if (Obj("Game" + std::to_string(i))->activeSelf()) on.push_back(i);
    return on;
  }
};

TEST_F(CoinsManager, FirstVisitGrantsAndStores2000Coins) {
  Open(wheel_test::kSlot);
  EXPECT_EQ(Stored("first_time"), 1);
  EXPECT_EQ(Stored("Coins"), 2000);
  EXPECT_EQ(Coins()->coins, 2000);
  EXPECT_EQ(Label("CoinsText"), "2000");
  EXPECT_EQ(Wheel()->CurrentCoinsAmount, 2000);
  EXPECT_TRUE(eng.log().Errors().empty()) << testing::PrintToString(eng.log().Errors());
}

TEST_F(CoinsManager, SecondVisitLoadsTheStoredBalancesAndGrantsNothing) {
  // This first visit stores first_time; without it the next Open would be the first visit and take
  // the grant path instead of loading 1234.
  Open(wheel_test::kSlot);
  engine::PlayerPrefs::SetInt("Coins", 1234);
  engine::PlayerPrefs::SetInt("Diamonds", 3);
  engine::PlayerPrefs::SetInt("Gems", 20);
  Open(wheel_test::kSlot);
  EXPECT_EQ(Stored("Coins"), 1234);
  EXPECT_EQ(Coins()->coins, 1234);
  EXPECT_EQ(Coins()->diamonds, 3);
  EXPECT_EQ(Coins()->Gems, 20);
  EXPECT_EQ(Label("CoinsText"), "1234");
  EXPECT_EQ(Label("DiamondsText"), "3");
  EXPECT_EQ(Label("GemsText"), "20");
  EXPECT_EQ(Wheel()->CurrentCoinsAmount, 1234);
}

TEST_F(CoinsManager, OneMiniGameIsSwitchedOn) {
  for (int forced : {0, 3, 7}) {
    Open(forced);
    EXPECT_EQ(Coins()->no, forced);
    EXPECT_EQ(ActiveGames(), std::vector<int>{forced});
  }
  // Random picks: always exactly one, the one `no` names, and not always the same.
  std::set<int> picked;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // The game is drawn during Open, so the seed has to be set before it; -1 leaves the choice to
    // the draw.
    engine::Random::InitState(seed);
    Open(-1);
    EXPECT_EQ(ActiveGames(), std::vector<int>{Coins()->no});
    picked.insert(Coins()->no);
  }
  EXPECT_GT(picked.size(), 2u);
}

TEST_F(CoinsManager, AGameIndexOutsideTheListCostsOneLineAndTheGrantStillHappens) {
  // The games are numbered 0 to 7, so 12 names none of them.
  Open(12);
  EXPECT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_EQ(Stored("Coins"), 2000);
}

TEST_F(CoinsManager, WinsAddToTheBalanceAndTheStore) {
  struct Case {
    void (Coins_manager::*win)();
    const char* line;  // "" for none
    int diamonds, gems;
  };
  for (Case c : {Case{&Coins_manager::OnWinDiamonds, "here diamonds", 1, 0},
                 Case{&Coins_manager::OnWin10Diamonds, "here 10 diamonds", 10, 0},
                 Case{&Coins_manager::OnWinGems, "here gems", 0, 10}}) {
    SCOPED_TRACE(c.line);
    Open(wheel_test::kSlot);
    const int d = Coins()->diamonds, g = Coins()->Gems;
    eng.log().Clear();
    (Coins()->*c.win)();
    EXPECT_TRUE(eng.log().Has(c.line));
    EXPECT_EQ(Coins()->diamonds, d + c.diamonds);
    EXPECT_EQ(Coins()->Gems, g + c.gems);
    EXPECT_EQ(Stored("Diamonds"), d + c.diamonds);
    EXPECT_EQ(Stored("Gems"), g + c.gems);
    // Labels count towards a new balance over half a second, and three frames of a quarter second
    // each are enough to finish.
    Frames(3);
    EXPECT_EQ(Label("DiamondsText"), std::to_string(d + c.diamonds));
    EXPECT_EQ(Label("GemsText"), std::to_string(g + c.gems));
  }
}

TEST_F(CoinsManager, CoinWinsAreBetween100And1499) {
  Open(wheel_test::kSlot);
  std::set<int> seen;
  // 1400 different wins are possible, so 300 draws should give well over the 100 distinct values
  // asked for below.
  for (int i = 0; i < 300; ++i) {
    const int before = Coins()->coins;
    Coins()->OnWinCoins();
    const int win = Coins()->coins - before;
    ASSERT_GE(win, 100);
    ASSERT_LE(win, 1499);
    seen.insert(win);
    ASSERT_EQ(Stored("Coins"), Coins()->coins);
  }
  EXPECT_GT(seen.size(), 100u);  // drawn, not fixed
}

TEST_F(CoinsManager, ARoundCostsTheTurnCostAndTheTwoWheelGame50) {
  for (auto [game, cost] :
       {std::pair{wheel_test::kSlot, 300}, std::pair{wheel_test::kTwoWheels, 50},
        std::pair{wheel_test::kTreasure, 300}}) {
    SCOPED_TRACE(game);
    Open(game);
    // With the store carried over between rows, the balance runs from 2000 to 1700, then 1650,
    // then 1350.
    const int before = Coins()->coins;
    Coins()->TaptoSpin();
    EXPECT_EQ(Coins()->coins, before - cost);
    EXPECT_EQ(Stored("Coins"), before - cost);
    EXPECT_EQ(Wheel()->PreviousCoinsAmount, before);
    EXPECT_EQ(Wheel()->CurrentCoinsAmount, before - cost);
  }
}

TEST_F(CoinsManager, CompareAwardsByTheMatchedSymbol) {
  struct Case {
    const char* s1;
    const char* s2;
    bool coins, gems, diamonds;
  };
  const Case table[] = {
      {"Jewels", "Jewels", false, true, false}, {"Coins", "Coins", true, false, false},
      {"Star", "Star", true, true, true},  // any other symbol: all three
      {"Coins", "Jewels", false, false, false}, {"Jewels", "Coins", false, false, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::string(c.s1) + " / " + c.s2);
    Open(wheel_test::kTwoWheels);
    Coins_manager* cm = Coins();
    const int coins = cm->coins, gems = cm->Gems, diamonds = cm->diamonds;
    const int spins = Wheel()->SpinCount;
    cm->string1 = c.s1;
    cm->string2 = c.s2;
    eng.log().Clear();
    cm->compare();
    // Coin wins vary, so the test asks just whether there was one, whereas a gem win is exactly 10
    // and a diamond win exactly 1.
    EXPECT_EQ(cm->coins > coins, c.coins);
    EXPECT_EQ(cm->Gems - gems, c.gems ? 10 : 0);
    EXPECT_EQ(cm->diamonds - diamonds, c.diamonds ? 1 : 0);
    EXPECT_EQ(Wheel()->SpinCount, spins + 1);
    EXPECT_TRUE(eng.log().Has("Better Luck Next Time"));
    // The count is logged before it goes up: starting at 0, the line reads Count 0 while SpinCount
    // ends at 1.
    EXPECT_EQ(eng.log().Errors().front(), "Count " + std::to_string(spins));
  }
}

TEST_F(CoinsManager, CompareGiftPaysCoinsOrGemsNeverBoth) {
  Open(wheel_test::kTwoWheels);
  Coins_manager* cm = Coins();
  bool sawCoins = false, sawGems = false;
  // One of the two prizes is drawn per round, so it takes repeated rounds to see both; ASSERT_NE
  // fails if a round pays both or neither.
  for (int i = 0; i < 40; ++i) {
    const int coins = cm->coins, gems = cm->Gems;
    cm->string1 = cm->string2 = "Gift";
    cm->compare();
    const bool c = cm->coins > coins, g = cm->Gems > gems;
    ASSERT_NE(c, g);
    sawCoins |= c;
    sawGems |= g;
  }
  EXPECT_TRUE(sawCoins && sawGems);
}

TEST_F(CoinsManager, CompareShowsTheInterstitialOnTheSecondRoundOfTheTwoWheelGame) {
  Open(wheel_test::kTwoWheels);
  Coins()->string1 = "Coins";
  Coins()->string2 = "Jewels";
  std::vector<bool> cover;
  for (int i = 0; i < 3; ++i) {
    Coins()->compare();
    cover.push_back(eng.Object("AdCover")->activeSelf());
  }
  EXPECT_EQ(cover, (std::vector<bool>{false, true, true}));  // up from the 2nd, still up
  EXPECT_TRUE(eng.log().Has("Count 4"));

  // Two rounds are enough, because the second is the one that raises the cover in the two-wheel
  // game.
  Open(wheel_test::kSlot);  // another game: no interstitial
  Coins()->compare();
  Coins()->compare();
  EXPECT_FALSE(eng.Object("AdCover")->activeSelf());
}

}  // namespace
