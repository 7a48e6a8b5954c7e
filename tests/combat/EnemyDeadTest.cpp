// The flight dead handlers: a kill is credited (ScoreAdd points, one kill, one
// objective kill) only when the player's aircraft made it; the player's death
// ends the game; the base handler does nothing. Also the battle-centre marker the
// flight AI looks up.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "combat/BattleCenter.h"
#include "combat/EnemyDead.h"
#include "combat/FlightOnDead.h"
#include "combat/PlayerDead.h"
#include "level/GameManager.h"
#include "level/GameUI.h"
#include "level/ObjectiveHandler.h"
#include "platform/packages/flight/DamageManager.h"
#include "tests/combat/SoldierFixture.h"

using ironvale::EnemyDead;
using ironvale::GameManager;
using ironvale::ObjectiveHandler;

namespace {

// Checks who gets credit for a death in the flight scene. Some tests call OnDead on a handler
// directly to test the crediting rule alone; others go through DamageManager, which decides when a
// death happens and passes the shooter on. The results are read from the game manager's Score and
// Killed, the tracker's Enemies and the HUD's Mode. SetUp has to load the scene before it starts
// the tracker, and the expected Enemies values count down from the 4 checked there.
class FlightKills : public soldier_test::SoldierTest {
 protected:
  void SetUp() override {
    Load("flight_kills.json");
    te.Frames(1);
    ObjectiveHandler::instance->InitObjeiveMech();
    ASSERT_EQ(Tracker()->Enemies, 4);
  }
  GameManager* Game() { return Obj("Manager")->GetComponent<GameManager>(); }
  ObjectiveHandler* Tracker() { return ObjectiveHandler::instance.get(); }
  EnemyDead* Handler(const std::string& enemy) { return Obj(enemy)->GetComponent<EnemyDead>(); }
  engine::GameObject* Plane() { return Obj("PlayerPlane"); }
  // A pending setcheck is looked for as well, because a credited kill leaves that call scheduled
  // on the tracker.
  void ExpectUnchanged() {
    EXPECT_EQ(Game()->Score, 0);
    EXPECT_EQ(Game()->Killed, 0);
    EXPECT_EQ(Tracker()->Enemies, 4);
    EXPECT_FALSE(Tracker()->IsInvoking("setcheck"));
  }
};

struct KillerCase {
  const char* what;
  // A function rather than a pointer: the parameter values are built before any scene is loaded,
  // so the killer can only be looked up once SetUp has run.
  std::function<engine::GameObject*(testing_support::TestEngine&)> killer;
};
class NotThePlayer : public FlightKills, public ::testing::WithParamInterface<KillerCase> {};

TEST_P(NotThePlayer, ChangesNeitherScoreNorObjective) {
  Handler("Bandit")->OnDead(GetParam().killer(te));
  ExpectUnchanged();
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Killers, NotThePlayer,
    ::testing::Values(
        KillerCase{"none", [](testing_support::TestEngine&) { return nullptr; }},
        KillerCase{"a wingman", [](testing_support::TestEngine& t) { return t.Object("Wingman"); }},
        KillerCase{"another enemy", [](testing_support::TestEngine& t) { return t.Object("Ace"); }},
        // The marker on a parent makes the parent the aircraft, not the child.
        KillerCase{"a part of the player's aircraft",
                   [](testing_support::TestEngine& t) {
                     engine::GameObject* gun =
                         engine::GameObject::Create("Gun", t.Object("PlayerPlane")->transform());
                     return gun;
                   }}),
    [](const ::testing::TestParamInfo<KillerCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so everything
      // else is dropped: "a wingman" becomes "awingman". Two descriptions must not shrink to the
      // same name.
      std::string n;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
      return n;
    });

TEST_F(FlightKills, EachPlayerKillAddsScoreAddAndOneKillThenOneObjectiveKill) {
  Handler("Bandit")->OnDead(Plane());
  EXPECT_EQ(Game()->Score, 250);
  EXPECT_EQ(Game()->Killed, 1);
  EXPECT_EQ(Tracker()->Enemies, 3);
  EXPECT_TRUE(Tracker()->IsInvoking("setcheck"));

  Handler("Ace")->OnDead(Plane());  // this one is worth 400
  EXPECT_EQ(Game()->Score, 650);
  EXPECT_EQ(Game()->Killed, 2);
  EXPECT_EQ(Tracker()->Enemies, 2);

  // The same Bandit is credited a second time, 650 + 250 = 900: the handler itself does not
  // remember that it has already paid out. Reporting a death only once is left to DamageManager,
  // as the next test shows.
  Handler("Bandit")->OnDead(Plane());
  EXPECT_EQ(Game()->Score, 900);
  EXPECT_EQ(Game()->Killed, 3);
  EXPECT_EQ(Tracker()->Enemies, 1);
  ExpectNoErrors();
}

TEST_F(FlightKills, TheDamageManagerReportsTheKillOnceAndRemovesTheEnemy) {
  auto* damage = Obj("Bandit")->GetComponent<engine::flight::DamageManager>();
  damage->ApplyDamage(20, Plane());
  EXPECT_EQ(Game()->Killed, 0);
  damage->ApplyDamage(20, Plane());
  damage->ApplyDamage(20, Plane());  // already dead: no second credit
  EXPECT_EQ(Game()->Score, 250);
  EXPECT_EQ(Game()->Killed, 1);
  EXPECT_EQ(Tracker()->Enemies, 3);
  // The enemy is gone after this frame, so the damage pointer must not be used beyond it.
  te.Frames(1);
  EXPECT_EQ(te.Object("Bandit"), nullptr);
}

TEST_F(FlightKills, AShotWithoutAKnownShooterCreditsNothing) {
  // The message form used by bullets carries no killer.
  auto* damage = Obj("Ace")->GetComponent<engine::flight::DamageManager>();
  damage->ApplyDamageMessage(100);
  te.Frames(1);
  // Shows that the hit was deadly; otherwise the unchanged counters could simply mean that the Ace
  // survived.
  EXPECT_EQ(te.Object("Ace"), nullptr);
  ExpectUnchanged();
}

TEST_F(FlightKills, WithoutAGameManagerTheObjectiveStillCountsTheKill) {
  engine::DestroyImmediate(Obj("Manager"));
  Handler("Bandit")->OnDead(Plane());
  EXPECT_EQ(Tracker()->Enemies, 3);
  // The missing manager costs exactly one logged error, and the objective is still credited.
  EXPECT_EQ(te.log().Errors().size(), 1u);
}

TEST_F(FlightKills, WithoutAnObjectiveTrackerTheScoreIsStillCredited) {
  engine::DestroyImmediate(Obj("Tracker"));
  Handler("Bandit")->OnDead(Plane());
  EXPECT_EQ(Game()->Score, 250);
  EXPECT_EQ(Game()->Killed, 1);
  EXPECT_EQ(te.log().Errors().size(), 1u);
}

TEST_F(FlightKills, ThePlayersDeathEndsTheGameWhoeverShotIt) {
  auto* hud = Obj("HUD")->GetComponent<ironvale::GameUI>();
  ASSERT_EQ(hud->Mode, 0);
  auto* damage = Plane()->GetComponent<engine::flight::DamageManager>();
  // 49 points leave the plane flying and one more ends the game, so the scene has to give it
  // exactly 50 to lose.
  damage->ApplyDamage(49, Obj("Bandit"));
  EXPECT_EQ(hud->Mode, 0);
  damage->ApplyDamage(1, Obj("Bandit"));
  EXPECT_EQ(hud->Mode, 1);
  // Nothing is credited for it.
  EXPECT_EQ(Game()->Score, 0);
  EXPECT_EQ(Tracker()->Enemies, 4);
}

TEST_F(FlightKills, TheBaseHandlerDoesNothing) {
  auto* base = Obj("Wingman")->AddComponent<ironvale::FlightOnDead>();
  // The player's plane is named as the killer, the one case in which an EnemyDead would pay out,
  // so the unchanged counters are down to the base handler.
  Obj("Wingman")->GetComponent<engine::flight::DamageManager>()->ApplyDamage(500, Plane());
  (void)base;
  ExpectUnchanged();
  EXPECT_EQ(Obj("HUD")->GetComponent<ironvale::GameUI>()->Mode, 0);
}

TEST_F(FlightKills, TheFlightAIFindsTheBattleCentreByName) {
  // The lookup goes by a string, so renaming the type without changing the name used here would
  // make it return null.
  engine::Component* centre = engine::FindObjectOfTypeName("BattleCenter");
  ASSERT_NE(centre, nullptr);
  // The scene stores false while a newly added component starts with true, which proves that the
  // value was really read from the scene.
  EXPECT_FALSE(static_cast<ironvale::BattleCenter*>(centre)->FixedFloor);
  EXPECT_TRUE(
      engine::GameObject::Create("Another")->AddComponent<ironvale::BattleCenter>()->FixedFloor);
}

}  // namespace
