// The game's additions to the mini-games, in the "SpinWheel" scene.
#include <gtest/gtest.h>

#include "monetization/PrizeWheelRules.h"
#include "monetization/RewardedVideo.h"
#include "platform/Random.h"
#include "platform/packages/minigames/MiniGames.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using engine::minigames::MiniGame_Controller;
using engine::minigames::TreasureGame;
using engine::minigames::WheelGame;

class Rules : public wheel_test::WheelScene {
 protected:
  // The preferences are written before Open, so the scene finds the balance when it starts. Clear
  // comes last because several tests compare recorded calls exactly, and calls made while opening
  // must not count.
  void OpenWithCoins(int game, int coins) {
    engine::PlayerPrefs::SetInt("first_time", 1);
    engine::PlayerPrefs::SetInt("Coins", coins);
    Open(game);
    Clear();
  }
  // Finds the controller through its object name, so index 3 means the object "Game3". Callers
  // that cast the result down must pass the index of a game of that type, because static_cast
  // checks nothing.
  MiniGame_Controller* Game(int i) {
    return Obj("Game" + std::to_string(i))->GetComponent<MiniGame_Controller>();
  }
};

TEST_F(Rules, ARoundNeedsAtLeast100CoinsAndWhatItCosts) {
  struct Case {
    int game, coins;
    bool allowed;
  };
  // Two limits are tried apart: 99 coins fail the flat minimum of 100, while 299 in the slot and
  // 120 in the treasure game pass it and fail only on the cost.
  const Case table[] = {
      {wheel_test::kTwoWheels, 99, false}, {wheel_test::kTwoWheels, 100, true},
      {wheel_test::kSlot, 299, false},  // costs 300: the balance never goes below 0
      {wheel_test::kSlot, 300, true},      {wheel_test::kTreasure, 120, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "game " << c.game << " coins " << c.coins);
    OpenWithCoins(c.game, c.coins);
    MiniGame_Controller* g = Game(c.game);
    // Read before the start, because an allowed start uses up one round at once.
    const int rounds = g->RoundsLeft;
    g->StartRound();
    EXPECT_EQ(g->RoundRunning, c.allowed);
    EXPECT_EQ(Obj("NoCoinsPanel")->activeSelf(), !c.allowed);
    EXPECT_EQ(g->RoundsLeft, rounds - (c.allowed ? 1 : 0));
    // A refused start must cost nothing. An allowed slot round at 300 coins goes down to exactly
    // 0, which the next check still accepts.
    EXPECT_EQ(Stored("Coins"), c.coins - (c.allowed ? Coins()->RoundCost() : 0));
    EXPECT_GE(Stored("Coins"), 0);
  }
}

TEST_F(Rules, WheelRoundsNeedATryAndUseOne) {
  OpenWithCoins(wheel_test::kLucky, 5000);
  // Set after opening, since the scene starts with tries of its own.
  Tries()->Tries = 0;
  Game(wheel_test::kLucky)->StartRound();
  EXPECT_FALSE(Game(wheel_test::kLucky)->RoundRunning);
  EXPECT_TRUE(Obj("FreeTurnPanel")->activeSelf());
  // With 5000 coins the balance cannot be the reason for the refusal, and the refused start
  // charges nothing.
  EXPECT_EQ(Stored("Coins"), 5000);

  OpenWithCoins(wheel_test::kLucky, 5000);
  Game(wheel_test::kLucky)->StartRound();
  // The try is taken a second after the start, four frames of a quarter second, so 5 becomes 4
  // only now.
  Frames(4);
  EXPECT_EQ(Tries()->Tries, 4);

  // Other games need no try.
  OpenWithCoins(wheel_test::kSlot, 5000);
  Tries()->Tries = 0;
  Game(wheel_test::kSlot)->StartRound();
  EXPECT_TRUE(Game(wheel_test::kSlot)->RoundRunning);
}

TEST_F(Rules, TheLuckyWheelPaysForTheSectorItsPointerRestsOn) {
  OpenWithCoins(wheel_test::kLucky, 5000);
  auto* wheel = static_cast<WheelGame*>(Game(wheel_test::kLucky));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Taken before the charge, so the 300 for the round has to be subtracted later. From 5000, a
    // win of 250 ends at 4950, and 4950 - (5000 - 300) gives 250.
    const int before = Stored("Coins");
    eng.log().Clear();
    wheel->StartRound();
    Frames(14);  // 3 s of spin and the physics step after
    ASSERT_FALSE(wheel->RoundRunning);
    // Sectors alternate Coins, Empty, ... from the top.
    const bool coins = wheel->Results[0] % 2 == 0;
    const std::string tag = coins ? "Coins" : "Empty";
    // The logged count is the one before this spin is added, so it equals the loop index.
    EXPECT_EQ(eng.log().Count("Spin Count  " + std::to_string(round) + " " + tag), 1);
    EXPECT_EQ(eng.log().Count(coins ? "You Won Coins" : "Better Luck Next Time"), 1);
    const int paid = Stored("Coins") - (before - 300);
    if (coins) {
      EXPECT_GE(paid, 100);
      EXPECT_LE(paid, 1499);
    } else {
      EXPECT_EQ(paid, 0);
    }
  }
  EXPECT_EQ(Wheel()->SpinCount, 3);
}

TEST_F(Rules, AResetReloadsTheVideoAndSpendsTheFreeTurnButton) {
  OpenWithCoins(wheel_test::kTreasure, 5000);
  // RewardNo is static and outlives a scene, so it is set here rather than left to whichever test
  // ran before. The load expected below is for this placement.
  ironvale::RewardedVideo::RewardNo = 0;
  // Enabled by hand, since no video has been completed here to arm it.
  ButtonOf("FreeTurn")->interactable = true;
  Tries()->Tries = 0;
  Obj("FreeTurnPanel")->SetActive(true);
  Clear();
  ButtonOf("FreeTurn")->Press();  // the scene's free-turn button: tries and every game
  EXPECT_EQ(Tries()->Tries, 5);
  EXPECT_EQ(Game(wheel_test::kTreasure)->RoundsLeft, 3);
  EXPECT_FALSE(ButtonOf("FreeTurn")->interactable);
  EXPECT_EQ(Count(ads, "loadRewarded 0"), 1);  // the shown game only
  EXPECT_EQ(eng.log().Count("Reload RewardedVideo Reset Game "), 1);
  // The button resets the tries and the game on purpose; the press reports once.
  EXPECT_EQ(events, (wheel_test::Strings{"level_started_Spin_GetFreeTurn"}));
  EXPECT_FALSE(Obj("FreeTurnPanel")->activeSelf());

  // Each reset alone still reports, and a later press reports again.
  Frames(1);
  Tries()->ResetTries();
  Frames(1);
  Game(wheel_test::kTreasure)->ResetGame();
  Frames(1);
  ButtonOf("FreeTurn")->Press();
  // One report each from the first press, ResetTries, ResetGame and the second press. The frames
  // between them keep the reports apart.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(Rules, ATreasureSlotPaysWhenFull) {
  for (int game : {wheel_test::kTreasure}) {
    OpenWithCoins(game, 5000);
    auto* t = static_cast<TreasureGame*>(Game(game));
    bool sawFull = false, sawEmpty = false;
    // Whether a chest is full varies by round, so rounds repeat until both outcomes have been
    // seen, eight at most. The check after the loop fails if one of them never came up.
    for (int round = 0; round < 8 && !(sawFull && sawEmpty); ++round) {
      t->StartRound();
      // Read after the start, unlike in the wheel test, so the round's charge is already out and a
      // rise can only be the reward.
      const int before = Stored("Coins");
      // The content is settled once the round has started, so it can be asked before the chest is
      // pressed.
      const bool full = t->IsFull(0);
      eng.log().Clear();
      ButtonOf("Chest0")->Press();
      EXPECT_EQ(eng.log().Has("Full Reward"), full);
      EXPECT_EQ(eng.log().Has("Empty Reward"), !full);
      EXPECT_EQ(eng.log().Has("Count 3"), full);  // the treasure game's interstitial
      EXPECT_EQ(Stored("Coins") > before, full);
      (full ? sawFull : sawEmpty) = true;
      Frames(13);
      t->ResetGame();
    }
    EXPECT_TRUE(sawFull && sawEmpty);
  }
}

TEST_F(Rules, ASlotWinPaysCoinsThroughItsWinMarker) {
  OpenWithCoins(wheel_test::kSlot, 5000);
  uint64_t win = 0;
  // Looks for a seed whose first three draws are equal, which gives three matching symbols. Zero
  // means none found, so the search starts at 1.
  for (uint64_t s = 1; s < 5000 && !win; ++s) {
    engine::RandomGenerator g(s);
    const int a = g.Range(0, 4), b = g.Range(0, 4), c = g.Range(0, 4);
    if (a == b && b == c) win = s;
  }
  // Seeded after the scene is open and right before the round, since a draw in between would shift
  // the sequence and lose the win.
  engine::Random::InitState(win);
  Game(wheel_test::kSlot)->StartRound();
  const int afterCharge = Stored("Coins");
  EXPECT_EQ(afterCharge, 4700);
  Frames(9);
  EXPECT_TRUE(Obj("G0 Win")->activeSelf());
  EXPECT_GE(Stored("Coins") - afterCharge, 100);
}

}  // namespace
