/*
 * Checks the stored balances, the single-manager rule and the welcome panel inside the real wheel
 * scene. Each test opens that scene first, because its Economy object carries the manager and the
 * panel's handler.
 */
#include <gtest/gtest.h>

#include "monetization/Handling.h"
#include "monetization/PlayerPrefManager.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using ironvale::PlayerPrefManager;

class StoreHelpers : public wheel_test::WheelScene {};

TEST_F(StoreHelpers, AddsToTheStoredBalances) {
  Open(wheel_test::kSlot);
  EXPECT_TRUE(eng.log().Has("initialized PlayerPrefManager"));
  PlayerPrefManager* m = PlayerPrefManager::Instance().get();
  ASSERT_NE(m, nullptr);
  m->SetGameCoins(5);
  m->SetGameDiamonds(2);
  m->SetGameGems(3);
  m->SetGameReward(10, 20, 30);
  // The scene starts with 2000 coins, so 2000 + 5 + 10 = 2015: the reward adds to the earlier
  // calls.
  EXPECT_EQ(m->GetGameCoins(), 2015);
  EXPECT_EQ(m->GetGameDiamonds(), 22);
  EXPECT_EQ(m->GetGameGems(), 33);
  EXPECT_EQ(Stored("Coins"), 2015);
}

TEST_F(StoreHelpers, ASecondManagerRemovesItsOwnObject) {
  Open(wheel_test::kSlot);
  PlayerPrefManager* first = PlayerPrefManager::Instance().get();
  engine::GameObject* extra = engine::GameObject::Create("Extra");
  extra->AddComponent<PlayerPrefManager>();
  Frames(1);
  EXPECT_EQ(eng.Object("Extra"), nullptr);
  EXPECT_EQ(PlayerPrefManager::Instance().get(), first);
  // The next scene's manager takes over.
  Open(wheel_test::kSlot);
  // A leftover instance from the closed scene would make the new manager remove itself as a second
  // one.
  EXPECT_NE(PlayerPrefManager::Instance().get(), nullptr);
  EXPECT_EQ(PlayerPrefManager::Instance()->gameObject()->name(), "Economy");
}

TEST_F(StoreHelpers, WelcomePanelGoAndCancel) {
  Open(wheel_test::kSlot);
  EXPECT_EQ(Count(ads, "showBanner 1"), 1);  // the big top-left banner when it starts
  auto* h = Obj("Economy")->GetComponent<ironvale::Handling>();
  Clear();
  h->on_go();
  EXPECT_FALSE(Obj("WelcomePanel")->activeSelf());
  EXPECT_EQ(events, wheel_test::Strings{"level_started_Spin_GO"});
  h->swtichCancel(1);
  EXPECT_EQ(events.back(), "level_started_Spin_Cancel");
  // The scene change that the cancel asks for is done by the next frame.
  Frames(1);
  EXPECT_EQ(eng->activeScene().buildIndex(), 1);
}

}  // namespace
