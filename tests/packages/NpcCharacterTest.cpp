// The framework's NPCs: each death reports exactly one kill to the level's tracker
// and takes the body out of play.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/physics/Physics.h"
#include "tests/packages/FpsTestUtil.h"

namespace {

using fps_test::FpsLevel;

class FpsNpc : public FpsLevel {
 protected:
  void Hit(const std::string& npc, float damage) {
    engine::SendMessageUpwards(*Obj(npc), "ApplyDamage", engine::OpArg{damage});
  }
};

TEST_F(FpsNpc, DeathReportsOneKillAndRemovesTheBody) {
  Play();
  ASSERT_EQ(tracker->Enemies, 2);
  Hit("Npc1", 30);
  EXPECT_EQ(tracker->Enemies, 2);
  Hit("Npc1", 30);
  EXPECT_TRUE(Npc("Npc1")->dead);
  EXPECT_EQ(tracker->Enemies, 1);
  EXPECT_FALSE(Obj("Npc1")->activeSelf());
  Npc("Npc1")->ApplyDamage(100);  // a dead NPC reports nothing more
  EXPECT_EQ(tracker->Enemies, 1);
}

TEST_F(FpsNpc, KillingTheLastNpcCompletesTheLevel) {
  Play();
  Hit("Npc1", 1000);
  Hit("Npc2", 1000);
  EXPECT_EQ(tracker->Enemies, 0);
  EXPECT_EQ(te.log().Count("Level completed"), 1);
}

TEST_F(FpsNpc, ABodyLeftLyingCatchesNoShots) {
  Play();
  Npc("Npc1")->removeDelay = 5;
  Hit("Npc1", 1000);
  EXPECT_TRUE(Obj("Npc1")->activeSelf());
  engine::RaycastHit hit;
  EXPECT_FALSE(engine::Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, 50, hit));
  Seconds(5.1);
  EXPECT_FALSE(Obj("Npc1")->activeSelf());
  EXPECT_EQ(tracker->Enemies, 1);
}

TEST_F(FpsNpc, AnArmedNpcHurtsThePlayerInReach) {
  Play();
  auto* npc = Npc("Npc1");
  npc->attackRange = 5;
  npc->attackDamage = 30;
  Seconds(2);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);  // ten metres away
  Obj("Npc1")->transform()->SetPosition({0, 1.6f, 3});
  Seconds(2.5);  // attacks at once and then once a second
  EXPECT_FLOAT_EQ(player->hitPoints, 10);
}

// An NPC keeps the player it found until that one leaves play, then looks again.
TEST_F(FpsNpc, AnArmedNpcTurnsOnANewPlayerOnceTheFirstIsGone) {
  Play();
  auto* npc = Npc("Npc1");
  npc->attackRange = 15;
  npc->attackDamage = 30;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(player->hitPoints, 70);
  engine::Destroy(Obj("Player"));
  Seconds(1.5);  // nobody to attack
  engine::GameObject* go = engine::GameObject::Create("Second Player");
  go->transform()->SetPosition({0, 1.6f, 3});
  auto* second = go->AddComponent<engine::fps::FPSPlayer>();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(second->hitPoints, 70);
  go->SetActive(false);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(second->hitPoints, 70);  // out of play: left alone
}

TEST_F(FpsNpc, AfterAReloadTheNpcsAttackTheNewPlayer) {
  Play();
  Npc("Npc1")->attackRange = 15;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
  Play();
  auto* npc = Npc("Npc1");
  npc->attackRange = 15;
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
}

}  // namespace
