/*
 * Feeds sector tags straight to pointers made by the tests, with no wheel turning, and checks the
 * rewards, log lines and interstitials that follow. Flags on a pointer choose its reward tables,
 * and each hit pays into the scene's coins manager and advances the wheel's shared SpinCount. The
 * last test uses a pair of pointers of another type, which leave their tags in two shared symbols
 * and settle the result a second later.
 */
#include <gtest/gtest.h>

#include "monetization/PrioritiesWheel.h"
#include "monetization/Spin_wheel_1.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using ironvale::Spin_wheel_1;

// Separate bits, so a case can combine tables: kRandom | kDiamonds is 3 and sets two of the
// pointer's switches.
enum Flag { kRandom = 1, kDiamonds = 2, kStar = 4 };

class Pointer : public wheel_test::WheelScene {
 protected:
  void SetUp() override {
    WheelScene::SetUp();
    Open(wheel_test::kSlot);  // a game with no pointer of its own
    Clear();
  }
  Spin_wheel_1* MakePointer(int flags) {
    engine::GameObject* go = engine::GameObject::Create("TestPointer");
    auto* p = go->AddComponent<Spin_wheel_1>();
    p->random_spinwheel = flags & kRandom;
    p->diamonds_Spin_wheel = flags & kDiamonds;
    p->WheelStar = flags & kStar;
    return p;
  }
  bool CoverUp() { return eng.Object("AdCover")->activeSelf(); }
};

TEST_F(Pointer, RewardTablesPerFlag) {
  struct Case {
    int flags;
    const char* tag;
    std::vector<std::string> lines;
    bool coins;
    int diamonds, gems;
  };
  // A tag missing from a table still gives a result: "10" under kRandom counts as a loss, while
  // under kDiamonds it pays 10 diamonds. With no flag set, nothing is paid.
  const Case table[] = {
      {kRandom, "Coins", {"You Won Coins"}, true, 0, 0},
      {kRandom, "Empty", {"Better Luck Next Time"}, false, 0, 0},
      {kRandom, "10", {"Better Luck Next Time"}, false, 0, 0},
      {kDiamonds, "10", {"You Won", "here 10 diamonds"}, false, 10, 0},
      {kDiamonds, "Diamonds", {"You Won", "here diamonds"}, false, 1, 0},
      {kDiamonds, "Jewels", {"You Won", "here gems"}, false, 0, 10},
      {kDiamonds, "Coins", {"You Won coins"}, true, 0, 0},
      {kDiamonds, "Empty", {"Better Luck Next Time"}, false, 0, 0},
      {kStar, "Empty", {"Better Luck Next Time"}, false, 0, 0},
      {kStar, "Coins", {"You Won coins"}, true, 0, 0},
      {kStar, "Star", {"You Won coins", "here 10 diamonds", "here gems"}, true, 10, 10},
      // Each set flag applies its own table, random first.
      {kRandom | kDiamonds, "Coins", {"You Won Coins", "You Won coins"}, true, 0, 0},
      {kRandom | kDiamonds,
       "Jewels",
       {"Better Luck Next Time", "You Won", "here gems"},
       false,
       0,
       10},
      {kRandom | kStar, "Empty", {"Better Luck Next Time", "Better Luck Next Time"}, false, 0, 0},
      {0, "Coins", {}, false, 0, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " tag " << c.tag);
    Spin_wheel_1* p = MakePointer(c.flags);
    ironvale::Coins_manager* cm = Coins();
    // Balances carry over from case to case, so each case compares differences with these values.
    const int coins = cm->coins, diamonds = cm->diamonds, gems = cm->Gems;
    const int spins = Wheel()->SpinCount;
    eng.log().Clear();
    p->SectorHit(c.tag);
    std::vector<std::string> lines = eng.log().Texts();
    // Must stop the test when empty, because front and erase on an empty vector are undefined.
    // Even the case without flags logs its spin count line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Spin Count  " + std::to_string(spins) + " " + c.tag);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines);
    // Coins are checked only for having risen, while diamonds and gems have exact amounts.
    EXPECT_EQ(cm->coins > coins, c.coins);
    EXPECT_EQ(cm->diamonds - diamonds, c.diamonds);
    EXPECT_EQ(cm->Gems - gems, c.gems);
    EXPECT_EQ(Stored("Coins"), cm->coins);
    EXPECT_EQ(Wheel()->SpinCount, spins + 1);
    // Removed at once, so that pointers do not pile up in the scene from case to case.
    engine::DestroyImmediate(p->gameObject());
  }
}

TEST_F(Pointer, InterstitialByGameAndRoundCount) {
  struct Case {
    int no;
    std::vector<bool> cover;  // after rounds 1..6 (the cover is taken down between)
  };
  const Case table[] = {
      {2, {false, false, true, false, false, true}},  // every third round
      {5, {true, false, true, false, true, false}},   // odd rounds
      {7, {true, false, true, false, true, false}},
      {1, {false, false, false, false, false, false}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "game " << c.no);
    Open(wheel_test::kSlot);
    // Set after Open, so that the scene's own choice of game does not replace it.
    Coins()->no = c.no;  // the table only reads the index
    Spin_wheel_1* p = MakePointer(kRandom);
    eng.log().Clear();
    std::vector<bool> cover;
    for (int round = 0; round < 6; ++round) {
      p->SectorHit("Empty");
      // Read right after the hit, before any frame passes, so the interstitial has to come up
      // within SectorHit itself.
      cover.push_back(CoverUp());
      Frames(13);  // 3.25 s: the cover is down again
    }
    EXPECT_EQ(cover, c.cover);
    // Game 7 logs this line in its three interstitial rounds, 1, 3 and 5. Game 5 covers the screen
    // in the same rounds without a line of its own.
    EXPECT_EQ(eng.log().Count("Count 7"), c.no == 7 ? 3 : 0);
    EXPECT_EQ(eng.log().Count("Count 5"), 0);
  }
}

TEST_F(Pointer, PrioritiesPointersFillTheTwoSymbolsAndTheFirstComparesASecondLater) {
  Open(wheel_test::kTwoWheels);
  auto* first = engine::GameObject::Create("First")->AddComponent<ironvale::PrioritiesWheel>();
  // Marks the pointer that fills string1. The second one keeps the default and fills string2.
  first->string1 = true;
  auto* second = engine::GameObject::Create("Second")->AddComponent<ironvale::PrioritiesWheel>();
  eng.log().Clear();
  first->SectorHit("Jewels");
  second->SectorHit("Jewels");
  EXPECT_EQ(Coins()->string1, "Jewels");
  EXPECT_EQ(Coins()->string2, "Jewels");
  EXPECT_EQ(eng.log().Texts(), (wheel_test::Strings{"Jewels", "Jewels", "else  Jewels"}));
  const int gems = Coins()->Gems;
  // Three frames are 0.75 s, so the comparison is still pending. The fourth completes the second.
  Frames(3);
  EXPECT_EQ(Coins()->Gems, gems);  // not yet
  EXPECT_EQ(Wheel()->SpinCount, 0);
  Frames(1);
  EXPECT_EQ(Coins()->Gems, gems + 10);
  // Two pointers were hit, but the pair counts as a single spin.
  EXPECT_EQ(Wheel()->SpinCount, 1);
}

}  // namespace
