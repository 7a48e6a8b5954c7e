// The "GamePlay" scene played through the framework: the player turns to each
// guard and holds the trigger, every death is a kill the tracker counts, and the
// level ends in the success dialog (free battle after walking into the exit).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/ObjectiveHandler.h"
#include "platform/GameObject.h"
#include "platform/packages/fps/CameraControl.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/NpcCharacter.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/ui/Button.h"
#include "state/GlobalScripts.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::fps::NpcCharacter;

class FpsGamePlay : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  void Start(int levelIndex) {
    ironvale::GlobalScripts::CurrLevelIndex = levelIndex;
    ASSERT_TRUE(te->LoadBuildList());
    ASSERT_TRUE(te->LoadSceneNow("GamePlay")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(60);  // frozen behind Play
    Obj("PlayButton")->GetComponent<engine::Button>()->Press();
    te.Frames(4 * 60);  // the intro starts the tracker after 3 s
    player = Obj("Player")->GetComponent<engine::fps::FPSPlayer>();
    rifle = Obj("Rifle")->GetComponent<engine::fps::WeaponBehavior>();
    tracker = ironvale::ObjectiveHandler::instance.get();
    ASSERT_TRUE(tracker && tracker->Started);
  }
  // Turns the player (and levels the camera) towards a point.
  void Face(const engine::Vector3& target) {
    engine::Vector3 to = target - player->transform()->position();
    player->transform()->SetEulerAngles({0, std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg, 0});
    Obj("Main Camera")->transform()->SetLocalEulerAngles({0, 0, 0});
  }
  NpcCharacter* NextGuard() {
    for (NpcCharacter* npc : engine::FindObjectsOfType<NpcCharacter>())
      if (!npc->dead) return npc;
    return nullptr;
  }
  // Shoots guards until the level asks for no more kills or nothing is left to shoot.
  void ShootEveryGuard() {
    for (int wait = 0; wait < 60 * 60 && !te.Object("SuccessPanel")->activeSelf(); ++wait) {
      NpcCharacter* guard = NextGuard();
      if (!guard) {
        if (Obj("Exit Zone")->activeSelf()) return;
        te.Frames(1);  // between waves
        continue;
      }
      Face(guard->transform()->position());
      te->inputFeed().SetButton("Fire1", true);
      for (int f = 0; f < 120 && !guard->dead; ++f) te.Frames(1);
      te->inputFeed().SetButton("Fire1", false);
      te.Frames(1);
      ASSERT_TRUE(guard->dead) << guard->gameObject()->name() << " survived a two-second burst";
    }
  }
  testing_support::TestEngine te;
  engine::fps::FPSPlayer* player = nullptr;
  engine::fps::WeaponBehavior* rifle = nullptr;
  ironvale::ObjectiveHandler* tracker = nullptr;
};

TEST_P(FpsGamePlay, ShootingEveryGuardWinsTheLevel) {
  Start(GetParam());
  const size_t objectives = tracker->AllObjectives[static_cast<size_t>(GetParam())].All.size();
  ShootEveryGuard();
  EXPECT_EQ(Obj("Exit Zone")->activeSelf(), GetParam() == 10);
  if (Obj("Exit Zone")->activeSelf()) {
    EXPECT_FALSE(Obj("SuccessPanel")->activeSelf());
    // Free battle ends at the exit behind the start.
    EXPECT_EQ(tracker->Progress, static_cast<int>(objectives) - 1);
    Face(Obj("Exit Zone")->transform()->position());
    te->inputFeed().SetAxis("Vertical", 1);
    for (int f = 0; f < 10 * 60 && tracker->Enemies > 0; ++f) te.Frames(1);
    te->inputFeed().SetAxis("Vertical", 0);
  }
  EXPECT_EQ(tracker->Enemies, 0);
  te.Frames(90);
  EXPECT_TRUE(Obj("SuccessPanel")->activeSelf());
  EXPECT_FALSE(Obj("FailedPanel")->activeSelf());
  EXPECT_FALSE(rifle->outOfAmmo());
  EXPECT_TRUE(testing_support::Faults(te.log()).empty())
      << ::testing::PrintToString(te.log().Errors());
}

// Free battle (with its exit), a short mission level and the longest first-person one
// (the fourth mission flies the plane).
INSTANTIATE_TEST_SUITE_P(Levels, FpsGamePlay, ::testing::Values(10, 12, 29));

}  // namespace
