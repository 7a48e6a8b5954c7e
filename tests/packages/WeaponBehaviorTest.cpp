// The framework's weapons: shots from the camera damage what they hit, the
// magazine empties at the fire rate and reloads from reserve, giving all weapons
// fills everything, and running out of ammunition while the level wants kills asks
// for the failure dialog every frame (the dialog opens once).
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/media/Camera.h"
#include "platform/packages/fps/WeaponPivot.h"
#include "tests/packages/FpsTestUtil.h"

namespace {

using fps_test::FpsLevel;

class FpsWeapons : public FpsLevel {
 protected:
  void HoldFire(bool on) { te->inputFeed().SetButton("Fire1", on); }
};

TEST_F(FpsWeapons, HoldingFireShootsAtTheFireRateAndDamagesWhatTheCameraFaces) {
  Play();
  auto* npc = Npc("Npc1");
  HoldFire(true);
  Seconds(0.15, 0.05);  // shots at 0, 0.1 s
  HoldFire(false);
  te.Frames(1, 0.05);
  EXPECT_EQ(rifle->shotsFired, 2);
  EXPECT_EQ(rifle->bulletsLeft, 8);
  EXPECT_TRUE(npc->dead);  // 2 x 25 on 50 hit points
  EXPECT_FALSE(npc->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Npc("Npc2")->hitPoints, 50);  // off to the side
}

TEST_F(FpsWeapons, ASemiAutomaticWeaponFiresOncePerPress) {
  Play();
  weapons->GiveAllWeapons();
  weapons->SelectWeapon(1);
  ASSERT_EQ(weapons->current(), pistol);
  EXPECT_FALSE(Obj("Rifle")->activeSelf());
  HoldFire(true);
  Seconds(1);
  HoldFire(false);
  te.Frames(1);
  EXPECT_EQ(pistol->shotsFired, 1);
}

TEST_F(FpsWeapons, AnEmptyMagazineReloadsFromReserve) {
  Play();
  Obj("Enemies")->SetActive(false);  // shoot at nothing
  HoldFire(true);
  Seconds(1.2);
  EXPECT_EQ(rifle->shotsFired, 10);
  EXPECT_TRUE(rifle->reloading);
  HoldFire(false);
  Seconds(1.1);
  EXPECT_FALSE(rifle->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 10);
  EXPECT_EQ(rifle->ammo, 10);
}

TEST_F(FpsWeapons, GiveAllWeaponsCarriesAndFillsEveryWeapon) {
  Play();
  rifle->bulletsLeft = 3;
  rifle->ammo = 0;
  weapons->NextWeapon();
  EXPECT_EQ(weapons->current(), rifle);  // the pistol is not carried yet
  weapons->GiveAllWeapons();
  EXPECT_TRUE(pistol->haveWeapon);
  EXPECT_EQ(rifle->bulletsLeft, 10);
  EXPECT_EQ(rifle->ammo, 100);
  EXPECT_EQ(pistol->bulletsLeft, 8);
  EXPECT_EQ(pistol->ammo, 40);
  weapons->NextWeapon();
  EXPECT_EQ(weapons->current(), pistol);
}

TEST_F(FpsWeapons, OutOfAmmunitionWithEnemiesLeftAsksEveryFrameAndTheDialogOpensOnce) {
  Play();
  rifle->bulletsLeft = 0;
  rifle->ammo = 0;
  te.Frames(1, 0.05);  // this frame asks for 0.1 s later
  EXPECT_EQ(FailCalls(), 0);
  te.Frames(2, 0.05);
  EXPECT_GE(FailCalls(), 1);
  Seconds(1);
  EXPECT_GE(FailCalls(), 20);  // one per frame
  EXPECT_TRUE(FailShown());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("onfail"), 1);  // the dialog opened once
}

TEST_F(FpsWeapons, NoFailureWithoutEnemiesLeftOrWithAmmunitionToReload) {
  struct Case {
    const char* what;
    bool trackerStarted;
    int reserve;
  } cases[] = {{"no tracker running (Enemies 0)", false, 0}, {"reserve left to reload", true, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    te.Frames(1);
    if (c.trackerStarted) tracker->InitObjeiveMech();
    rifle->bulletsLeft = 0;
    rifle->ammo = c.reserve;
    Seconds(2);
    EXPECT_EQ(FailCalls(), 0);
    EXPECT_FALSE(FailShown());
  }
}

TEST_F(FpsWeapons, AFrozenGameQueuesNoFailureCalls) {
  Play();
  rifle->bulletsLeft = 0;
  rifle->ammo = 0;
  engine::Time::SetTimeScale(0);
  const size_t before = te->scheduler().PendingCalls();
  te.Frames(200);
  EXPECT_EQ(te->scheduler().PendingCalls(), before);
  EXPECT_EQ(FailCalls(), 0);
}

TEST_F(FpsWeapons, ThePivotTogglesFreeAimZoomingAndZoomsOnFire2) {
  Play();
  auto* pivot = Obj("Weapon Pivot")->GetComponent<engine::fps::WeaponPivot>();
  EXPECT_FALSE(pivot->deadzoneZooming);
  pivot->ToggleDeadzoneZooming();
  EXPECT_TRUE(pivot->deadzoneZooming);
  te->inputFeed().SetButton("Fire2", true);
  Seconds(1);
  EXPECT_TRUE(pivot->zoomed);
  EXPECT_NEAR(engine::Camera::main()->fieldOfView, pivot->zoomFieldOfView, 1.0f);
  pivot->ToggleDeadzoneZooming();
  EXPECT_FALSE(pivot->deadzoneZooming);
}

}  // namespace
