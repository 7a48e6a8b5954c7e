#include <gtest/gtest.h>

#include <string>

#include "combat/EnemyDead.h"
#include "flight/VUDAZA_PLANE_SCRIPT.h"
#include "level/GameDialogs.h"
#include "level/GameManager.h"
#include "level/GameManager1.h"
#include "level/LevelRigSwitch.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/flight/DamageManager.h"
#include "state/GlobalScripts.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using ironvale::LevelRigSwitch;

class LevelRigSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    te->ResetToEmptyScene();
    plane = GameObject::Create("PlaneRig");
    fps = GameObject::Create("FpsRig");
    rig = GameObject::Create("Switch")->AddComponent<LevelRigSwitch>();
    rig->FirstLevel = 30;
    rig->LastLevel = 39;
    rig->InRangeObjects = {engine::Ref<GameObject>(plane)};
    rig->OtherObjects = {engine::Ref<GameObject>(fps)};
  }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  testing_support::TestEngine te;
  GameObject* plane = nullptr;
  GameObject* fps = nullptr;
  LevelRigSwitch* rig = nullptr;
};

TEST_F(LevelRigSwitchTest, OnlyTheLevelsOfTheRangeGetTheirRig) {
  struct Case {
    int level;
    bool planeOn;
  };
  for (Case c : {Case{0, false}, Case{29, false}, Case{30, true}, Case{35, true}, Case{39, true},
                 Case{40, false}, Case{-1, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    rig->Apply(c.level);
    EXPECT_EQ(plane->activeSelf(), c.planeOn);
    EXPECT_EQ(fps->activeSelf(), !c.planeOn);
  }
}

TEST_F(LevelRigSwitchTest, AnEmptyRangeLeavesOnlyTheOtherRig) {
  rig->FirstLevel = 5;
  rig->LastLevel = 4;
  rig->Apply(5);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_TRUE(fps->activeSelf());
}

TEST_F(LevelRigSwitchTest, AGoneEntryIsOneErrorLineAndTheRestStillSwitches) {
  GameObject* extra = GameObject::Create("Extra");
  rig->InRangeObjects.push_back(engine::Ref<GameObject>(extra));
  extra->SetActive(false);
  engine::DestroyImmediate(plane);
  rig->Apply(31);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_FALSE(fps->activeSelf());
}

// What the shared play controller switches back on after the rig was chosen stays
// off where the rig says so; HiddenInRange is never switched on by the rig.
TEST_F(LevelRigSwitchTest, TheSideThatIsOffStaysOffAfterOthersSwitchItOn) {
  GameObject* touch = GameObject::Create("FpsTouch");
  rig->HiddenInRange = {engine::Ref<GameObject>(touch)};
  struct Case {
    int level;
    bool touchOnAfter;  // after the controller switched both back on
    bool fpsOnAfter;
    bool planeOnAfter;
  };
  for (Case c : {Case{30, false, false, true}, Case{12, true, true, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    touch->SetActive(false);
    rig->Apply(c.level);
    EXPECT_FALSE(touch->activeSelf());  // in range switched off, out of range left as it was
    te.Frames(1);
    touch->SetActive(true);
    fps->SetActive(true);
    plane->SetActive(true);
    te.Frames(1);
    EXPECT_EQ(touch->activeSelf(), c.touchOnAfter);
    EXPECT_EQ(fps->activeSelf(), c.fpsOnAfter);
    EXPECT_EQ(plane->activeSelf(), c.planeOnAfter);
  }
}

// The "GamePlay" scene: the fourth mission flies the plane, the others keep the
// first-person player.
class GamePlayRigs : public ::testing::Test {
 protected:
  explicit GamePlayRigs(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop)
      : te(Config(platform)) {}
  static engine::EngineConfig Config(engine::RuntimePlatform platform) {
    engine::EngineConfig config;
    config.platform = platform;
    return config;
  }
  void SetUp() override { ASSERT_TRUE(te->LoadBuildList()); }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  void Load(int level) {
    ironvale::GlobalScripts::CurrLevelIndex = level;
    ASSERT_TRUE(te->LoadSceneNow("GamePlay")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(2);
  }
  // Past the Play button and the intro: the tracker runs the level's objectives.
  void Play() {
    te.Frames(10, 0.1);
    ASSERT_TRUE(ironvale::GameManager1::instance);
    ironvale::GameManager1::instance->StartGame();
    auto* tracker = ironvale::ObjectiveHandler::instance.get();
    ASSERT_NE(tracker, nullptr);
    for (int f = 0; f < 50 && !tracker->Started; ++f) te.Frames(1, 0.1);
    ASSERT_TRUE(tracker->Started);
  }
  // A dialog panel, active or not.
  GameObject* Panel(const std::string& name) {
    for (auto& go : te->activeScene().objects())
      if (go->name() == name) return go.get();
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  bool Active(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  testing_support::TestEngine te;
};

TEST_F(GamePlayRigs, EachMissionStartsCleanWithItsOwnRig) {
  for (int level : {10, 19, 20, 29, 30, 34, 39}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Load(level);
    EXPECT_TRUE(testing_support::Faults(te.log()).empty()) << ::testing::PrintToString(testing_support::Faults(te.log()));
    const bool plane = level >= 30;
    EXPECT_EQ(Active("VUDAZA PLANE"), plane);
    EXPECT_EQ(Active("vudaza plane main camera parent object"), plane);
    EXPECT_EQ(Active("Flight HUD"), plane);
    EXPECT_EQ(Active("Enemy Plane 1"), plane);
    EXPECT_EQ(Active("Player"), !plane);
    EXPECT_EQ(Active("GuardA1"), !plane);
    EXPECT_EQ(engine::FindObjectsOfType<engine::flight::DamageManager>().empty(), !plane);
  }
}

TEST_F(GamePlayRigs, ThePlayersGunsTakeTheGunshipsAndTheKillsDriveTheObjective) {
  Load(30);
  Play();
  auto* tracker = ironvale::ObjectiveHandler::instance.get();
  EXPECT_EQ(tracker->Enemies, 3);
  engine::Ref<GameObject> lead(GameObject::Find("Enemy Plane 1"));
  engine::Ref<GameObject> last(GameObject::Find("Enemy Plane 3"));
  te->inputFeed().SetButton("Fire1", true);
  for (int f = 0; f < 100 && last; ++f) te.Frames(1, 0.1);
  te->inputFeed().SetButton("Fire1", false);
  EXPECT_FALSE(lead);
  EXPECT_FALSE(last);
  auto* score = engine::FindObjectOfType<ironvale::GameManager>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->Killed, 3);
  EXPECT_EQ(tracker->Progress, 1);  // the only objective of the first plane level
}

TEST_F(GamePlayRigs, TheLeadGunshipShootsDownAnIdlePlayerAndTheFailureDialogOpens) {
  Load(30);
  Play();
  GameObject* failed = Panel("FailedPanel");
  ASSERT_NE(failed, nullptr);
  for (int f = 0; f < 600 && !failed->activeSelf(); ++f) te.Frames(1, 0.1);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(engine::FindObjectOfType<ironvale::GameManager>()->Killed, 0);
}

// On a phone the plane flies by the HUD's touch controls (a desktop hides them):
// the throttle button is the Y button, the guns button Fire1.
class GamePlayRigsOnAPhone : public GamePlayRigs {
 protected:
  GamePlayRigsOnAPhone() : GamePlayRigs(engine::RuntimePlatform::Android) {}
};

TEST_F(GamePlayRigsOnAPhone, TheTouchThrottleTakesThePlaneOffAndTheTouchTriggerShoots) {
  Load(30);
  Play();
  auto* plane = GameObject::Find("VUDAZA PLANE")->GetComponent<ironvale::VUDAZA_PLANE_SCRIPT>();
  te->inputFeed().SetTouch(1, engine::TouchPhase::Began, {960, 160});  // throttle
  te.Frames(1);
  te->inputFeed().SetTouch(1, engine::TouchPhase::Stationary, {960, 160});
  for (int f = 0; f < 300 && !plane->is_flying; ++f) te.Frames(1);
  EXPECT_TRUE(plane->is_flying);
  te->inputFeed().SetTouch(1, engine::TouchPhase::Ended, {960, 160});
  engine::Ref<GameObject> lead(GameObject::Find("Enemy Plane 1"));
  te->inputFeed().SetTouch(2, engine::TouchPhase::Began, {1110, 160});  // guns
  te.Frames(1);
  te->inputFeed().SetTouch(2, engine::TouchPhase::Stationary, {1110, 160});
  for (int f = 0; f < 120 && lead; ++f) te.Frames(1);
  te->inputFeed().SetTouch(2, engine::TouchPhase::Ended, {1110, 160});
  EXPECT_FALSE(lead);
  EXPECT_EQ(engine::FindObjectOfType<ironvale::GameManager>()->Killed, 1);
}

// Every objective of a plane level falls to the player's guns: the plane is put
// 30 units off each live target in turn, nose (local -x) on it, with the trigger
// held. Fighters from the spawner and soldiers from the troop spawner are among
// the targets an objective needs.
class PlaneLevels : public GamePlayRigs, public ::testing::WithParamInterface<int> {};

TEST_P(PlaneLevels, EveryObjectiveFallsToThePlayersGunsAndTheLevelIsWon) {
  Load(GetParam());
  Play();
  auto* tracker = ironvale::ObjectiveHandler::instance.get();
  const size_t objectives = tracker->AllObjectives[static_cast<size_t>(GetParam())].All.size();
  GameObject* plane = GameObject::Find("VUDAZA PLANE");
  auto* health = plane->GetComponent<engine::flight::DamageManager>();
  GameObject* success = Panel("SuccessPanel");
  te->inputFeed().SetButton("Fire1", true);
  for (int f = 0; f < 3000 && !success->activeSelf() && !health->dead(); ++f) {
    auto targets = engine::FindObjectsOfType<ironvale::EnemyDead>();
    if (!targets.empty()) {
      const engine::Vector3 at = targets.front()->transform()->position();
      plane->transform()->SetPosition(at + engine::Vector3(30, 0.6f, 0));
      plane->transform()->SetEulerAngles({0, 0, 0});
    }
    te.Frames(1, 0.05);
  }
  te->inputFeed().SetButton("Fire1", false);
  EXPECT_FALSE(health->dead());
  EXPECT_EQ(tracker->Progress, static_cast<int>(objectives));
  EXPECT_TRUE(success->activeSelf());
  EXPECT_FALSE(Panel("FailedPanel")->activeSelf());
  EXPECT_TRUE(testing_support::Faults(te.log()).empty()) << ::testing::PrintToString(testing_support::Faults(te.log()));
}

// The first level (gunships only), one with fighters and the longest (fighters and troops).
INSTANTIATE_TEST_SUITE_P(GamePlay, PlaneLevels, ::testing::Values(30, 34, 39));

}  // namespace
