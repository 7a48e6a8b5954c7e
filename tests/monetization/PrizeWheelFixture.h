#pragma once
// The game's "SpinWheel" scene on a fresh store, with the ads calls and analytics
// events it sends as short texts, and the process-wide prize-wheel values put back
// after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "monetization/Coins_manager.h"
#include "monetization/ExchangeCoins.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/RewardedVideo.h"
#include "monetization/TryManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace wheel_test {

using Strings = std::vector<std::string>;

// Quarter seconds add up exactly, so 4 s of spin is exactly 16 frames.
inline constexpr double kDt = 0.25;

// Game indices in the scene.
inline constexpr int kSlot = 0;
inline constexpr int kLucky = 1;
inline constexpr int kDiamondWheel = 2;
inline constexpr int kTreasure = 3;
inline constexpr int kTwoWheels = 4;
inline constexpr int kStarWheel = 5;

class WheelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng->LoadBuildList());
    eng->SetTraceSink([this](const nlohmann::ordered_json& j) {
      if (j["kind"] == "ads" && j.contains("call")) {
        std::string s = j["call"].get<std::string>();
        if (j.contains("placement")) s += " " + std::to_string(j["placement"].get<int>());
        ads.push_back(s);
      }
      if (j["kind"] == "analytics") events.push_back(j["event"].get<std::string>());
    });
  }
  void TearDown() override {
    ironvale::Coins_manager::MiniGamesIndex = -1;
    ironvale::RewardedVideo::RewardNo = 0;
    ironvale::ExchangeCoins::IsExchangeCoins = false;
    ironvale::GetFreeTurn::IsGetFreeTurn = false;
  }

  // Opens the scene with that mini-game (-1: the scene's own random pick) and runs
  // its first frame.
  void Open(int game = -1) {
    ironvale::Coins_manager::MiniGamesIndex = game;
    ASSERT_TRUE(eng->LoadSceneNow("SpinWheel")) << ::testing::PrintToString(eng.log().Errors());
    eng.Frames(1, kDt);
  }
  void Clear() {
    ads.clear();
    events.clear();
    eng.log().Clear();
  }
  void Frames(int n) { eng.Frames(n, kDt); }

  ironvale::Coins_manager* Coins() { return ironvale::Coins_manager::instance.get(); }
  ironvale::FortuneWheelManager* Wheel() {
    return engine::FindObjectOfType<ironvale::FortuneWheelManager>();
  }
  ironvale::TryManager* Tries() { return engine::FindObjectOfType<ironvale::TryManager>(); }
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = eng.Object(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  std::string Label(const std::string& name) {
    engine::GameObject* go = Obj(name);
    return go ? go->GetComponent<engine::Text>()->text : std::string("<none>");
  }
  engine::Button* ButtonOf(const std::string& name) {
    engine::GameObject* go = Obj(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
  int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key); }
  int Count(const Strings& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  testing_support::TestEngine eng;
  Strings ads;
  Strings events;
};

}  // namespace wheel_test
