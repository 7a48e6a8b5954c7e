/*
 * Fires weapons mounted on a jet in a combat scene and checks ammunition, shot spacing, reloading,
 * damage, kill credit and shell flight. The fixture loads the scene for each test, turns off the
 * jet's own input handling and keeps pointers to two launchers. Tests then shoot a launcher
 * directly or go through the controller's current weapon, step time in frames of chosen length and
 * read back hit points, ammunition or object counts. Deaths reach the tests through a probe
 * component that appends to a shared list, which is emptied before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/DeadHandler.h"
#include "platform/packages/flight/PlayerController.h"
#include "platform/packages/flight/Projectile.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::flight::DamageManager;
using engine::flight::PlayerController;
using engine::flight::WeaponController;
using engine::flight::WeaponLauncher;

// Lives outside the fixture, so it outlasts a single test; without the clear in SetUp, a kill from
// an earlier test would show up in a later comparison.
std::vector<std::string> killers;

class KillerProbe : public engine::Component, public engine::flight::DeadHandler {
 public:
  // A death without a killer is recorded as "none", which keeps it distinct from no death at all,
  // where the list stays empty.
  void OnDead(GameObject* killer) override { killers.push_back(killer ? killer->name() : "none"); }
};

class WeaponsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    killers.clear();
    ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/combat.json"))
        << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
    jet = te.Object("Player Jet");
    weapons = jet->GetComponent<WeaponController>();
    gun = te.Object("Gun")->GetComponent<WeaponLauncher>();
    cannon = te.Object("Cannon")->GetComponent<WeaponLauncher>();
    jet->GetComponent<PlayerController>()->Active = false;  // tests fire by hand
  }
  DamageManager* Damage(const std::string& name) {
    GameObject* go = te.Object(name);
    return go ? go->GetComponent<DamageManager>() : nullptr;
  }
  // Matches the start of the name and skips objects that are inactive or marked for destruction,
  // so a spent shell stops counting even while the scene still lists it.
  int Count(const std::string& prefix) {
    int n = 0;
    for (auto& go : te->activeScene().objects())
      if (go->name().rfind(prefix, 0) == 0 && !go->destroyPending() && go->activeSelf()) ++n;
    return n;
  }

  testing_support::TestEngine te;
  GameObject* jet = nullptr;
  WeaponController* weapons = nullptr;
  WeaponLauncher* gun = nullptr;
  WeaponLauncher* cannon = nullptr;
};

TEST_F(WeaponsTest, ControllerListsTheLaunchersAndSwitchingWraps) {
  ASSERT_EQ(weapons->count(), 2);
  EXPECT_EQ(weapons->current(), gun);
  weapons->SwitchWeapon();
  EXPECT_EQ(weapons->CurrentWeapon, 1);
  EXPECT_EQ(weapons->current(), cannon);
  weapons->SwitchWeapon();
  EXPECT_EQ(weapons->CurrentWeapon, 0);
  weapons->SwitchWeapon(5);  // no such slot: unchanged
  EXPECT_EQ(weapons->CurrentWeapon, 0);
}

TEST_F(WeaponsTest, RayShotPassesTheShooterAndDamagesTheFirstOtherCollider) {
  ASSERT_TRUE(gun->Shoot());  // the ray starts behind the jet's own box
  EXPECT_EQ(Damage("Target")->HP, 70);
  EXPECT_EQ(Damage("Player Jet")->HP, 100);
  EXPECT_EQ(Damage("Far Target")->HP, 10);
  EXPECT_EQ(Count("Spark"), 1);  // the hit effect
  EXPECT_EQ(gun->Ammo, 2);
}

TEST_F(WeaponsTest, AHitOnAChildColliderReachesTheOwnersDamageManager) {
  te.Object("Gun")->transform()->SetLocalPosition({8, 0, -5});
  ASSERT_TRUE(gun->Shoot());
  EXPECT_EQ(Damage("Target")->HP, 70);
}

TEST_F(WeaponsTest, TheKillingShotNamesTheShooterAsTheKiller) {
  te.Object("Target")->AddComponent<KillerProbe>();
  // One gun shot takes 30 points (100 to 70 in the ray test), so a single shot is enough to kill.
  Damage("Target")->HP = 30;
  ASSERT_TRUE(gun->Shoot());
  EXPECT_EQ(killers, std::vector<std::string>{"Player Jet"});
}

TEST_F(WeaponsTest, FireRateSpacesTheShots) {
  ASSERT_TRUE(gun->Shoot());
  EXPECT_FALSE(gun->Shoot());  // 0.2 s between shots
  te.Frames(1, 0.1);
  EXPECT_FALSE(gun->Shoot());
  te.Frames(1, 0.15);
  // 0.1 + 0.15 = 0.25 s have passed since the first shot, more than the 0.2 s interval. The
  // refused try 0.15 s ago must not have restarted the wait.
  EXPECT_TRUE(gun->Shoot());
  EXPECT_EQ(Damage("Target")->HP, 40);
}

TEST_F(WeaponsTest, AnEmptyMagazineReloadsWithProgressFromOneToZero) {
  // With no spacing, the three shots go out without time passing, so the reload is measured from a
  // known moment.
  gun->FireRate = 0;
  for (int s = 0; s < 3; ++s) ASSERT_TRUE(gun->Shoot());
  EXPECT_EQ(gun->Ammo, 0);
  EXPECT_TRUE(gun->reloading());
  EXPECT_FLOAT_EQ(gun->ReloadingProcess(), 1.0f);
  EXPECT_FALSE(gun->Shoot());
  te.Frames(1, 0.25);
  // The value is the share of a 1 s reload still to go: 0.75 after 0.25 s, 0.25 after 0.75 s, and
  // 0 once the last step brings the total to 1.05 s.
  EXPECT_NEAR(gun->ReloadingProcess(), 0.75f, 1e-5f);
  te.Frames(2, 0.25);
  EXPECT_NEAR(gun->ReloadingProcess(), 0.25f, 1e-5f);
  EXPECT_EQ(gun->Ammo, 0);
  te.Frames(1, 0.3);
  EXPECT_FALSE(gun->reloading());
  EXPECT_EQ(gun->ReloadingProcess(), 0.0f);
  EXPECT_EQ(gun->Ammo, 3);
  EXPECT_TRUE(gun->Shoot());
}

TEST_F(WeaponsTest, InfiniteAmmunitionNeverRunsDry) {
  gun->FireRate = 0;
  gun->InfinityAmmo = true;
  for (int s = 0; s < 10; ++s) ASSERT_TRUE(gun->Shoot());
  EXPECT_EQ(gun->Ammo, 3);
  EXPECT_FALSE(gun->reloading());
}

TEST_F(WeaponsTest, ShellsFlyHitAndExplodeCreditingTheShooter) {
  te.Object("Target")->AddComponent<KillerProbe>();
  Damage("Target")->HP = 40;
  weapons->SwitchWeapon();
  ASSERT_TRUE(weapons->LaunchWeapon());
  EXPECT_EQ(Count("Shell"), 1);
  EXPECT_EQ(Damage("Target")->HP, 40);  // not there yet: 100 units/s over ~100 units
  // 0.5 s of flight covers about 50 units, half the way. The ten further frames make it 1.5 s,
  // enough for the whole distance.
  te.Frames(5, 0.1);
  EXPECT_EQ(Damage("Target")->HP, 40);
  te.Frames(10, 0.1);
  EXPECT_EQ(killers, std::vector<std::string>{"Player Jet"});
  EXPECT_EQ(Count("Shell"), 0);
  EXPECT_EQ(Count("Boom"), 2);  // the shell's explosion and the target's death effect
  EXPECT_EQ(Damage("Player Jet")->HP, 100);
}

TEST_F(WeaponsTest, AShellThatHitsNothingRemovesItselfAfterItsLifeTime) {
  te.Object("Target")->SetActive(false);
  te.Object("Far Target")->SetActive(false);
  weapons->SwitchWeapon();
  ASSERT_TRUE(weapons->LaunchWeapon());
  // The shell must still exist at 1.5 s and be gone at 2.1 s. It leaves without an explosion,
  // hence no "Boom".
  te.Frames(15, 0.1);
  EXPECT_EQ(Count("Shell"), 1);
  te.Frames(6, 0.1);
  EXPECT_EQ(Count("Shell"), 0);
  EXPECT_EQ(Count("Boom"), 0);
}

TEST_F(WeaponsTest, PlayerControllerFiresAndSwitchesOnlyWhileActive) {
  auto* pc = jet->GetComponent<PlayerController>();
  te->inputFeed().SetButton("Fire1", true);
  te.Frames(1);
  EXPECT_EQ(gun->Ammo, 3);  // inactive
  pc->Active = true;
  te.Frames(1);
  EXPECT_EQ(gun->Ammo, 2);
  te->inputFeed().SetButton("Fire1", false);
  te->inputFeed().SetButton("Fire2", true);
  te.Frames(3);
  EXPECT_EQ(weapons->CurrentWeapon, 1);  // one press, one switch
}

}  // namespace
