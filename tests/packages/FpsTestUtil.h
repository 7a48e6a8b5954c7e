#pragma once
// A small first-person level (tests/fixtures/fps): the framework's player with a
// carried rifle and an uncarried pistol under its camera, two NPCs ten metres ahead
// that make up the level's one Kill objective, the dialogs, three NPC groups and
// the sandbox menu.
#include <gtest/gtest.h>

#include <string>

#include "level/GameDialogs.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/NpcCharacter.h"
#include "platform/packages/fps/PlayerWeapons.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/sdk/AnalyticsClient.h"
#include "tests/support/TestEngine.h"

namespace fps_test {

inline engine::EngineConfig FpsContent(int width = 1280, int height = 720) {
  engine::EngineConfig c = testing_support::FixtureContent("fps");
  c.screenWidth = width;
  c.screenHeight = height;
  return c;
}

class FpsLevel : public ::testing::Test {
 protected:
  // Loads the level; the first frame (Start of everything) has not run yet.
  void Load() {
    ASSERT_TRUE(te->LoadSceneNow("fps_level.json")) << ::testing::PrintToString(te.log().Errors());
    player = Obj("Player")->GetComponent<engine::fps::FPSPlayer>();
    weapons = Obj("Player")->GetComponent<engine::fps::PlayerWeapons>();
    rifle = Obj("Rifle")->GetComponent<engine::fps::WeaponBehavior>();
    pistol = Obj("Pistol")->GetComponent<engine::fps::WeaponBehavior>();
    tracker = Obj("Tracker")->GetComponent<ironvale::ObjectiveHandler>();
  }
  // Loads and starts the level with the tracker counting the two NPCs.
  void Play() {
    Load();
    te.Frames(1);
    tracker->InitObjeiveMech();
  }
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
  }
  engine::fps::NpcCharacter* Npc(const std::string& name) {
    return Obj(name)->GetComponent<engine::fps::NpcCharacter>();
  }
  // Failure dialog calls so far: each reports its analytics event.
  int FailCalls() {
    int n = 0;
    for (const std::string& e : analytics.events) n += e == "level_started_GamePlay_Fail_Level_0";
    return n;
  }
  bool FailShown() { return Obj("FailedPanel")->activeSelf(); }
  void Seconds(double s, double dt = 0.05) { te.Frames(static_cast<int>(s / dt + 0.5), dt); }

  engine::sdk::RecordingAnalyticsClient analytics;
  engine::sdk::ScopedAnalyticsClient scopedAnalytics{analytics};
  testing_support::TestEngine te{FpsContent()};
  engine::fps::FPSPlayer* player = nullptr;
  engine::fps::PlayerWeapons* weapons = nullptr;
  engine::fps::WeaponBehavior* rifle = nullptr;
  engine::fps::WeaponBehavior* pistol = nullptr;
  ironvale::ObjectiveHandler* tracker = nullptr;
};

}  // namespace fps_test
