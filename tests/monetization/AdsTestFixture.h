#pragma once
// Scenes with the ads facade and its triggers (tests/fixtures/ads) in a build list,
// the SDK's trace records as short texts ("showBanner 3") and the process-wide ad
// flags put back after each test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "monetization/BackToMainMenuAd.h"
#include "monetization/ExchangeCoins.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/AdSdk.h"
#include "tests/support/TestEngine.h"

namespace ads_test {

using Strings = std::vector<std::string>;

inline constexpr int kNative = 0;
inline constexpr int kRewarded = 1;
inline constexpr int kMiniGames = 2;
inline constexpr int kSelection = 3;
inline constexpr int kTwoFacades = 4;
inline constexpr int kEmpty = 5;
inline constexpr int kNoFacade = 6;

class AdsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = "tests/fixtures/ads/";
    eng->SetBuildList({{kNative, "Native", dir + "native.json"},
                       {kRewarded, "Rewarded", dir + "rewarded.json"},
                       {kMiniGames, "MiniGames", dir + "minigames.json"},
                       {kSelection, "Mission 1", dir + "selection.json"},
                       {kTwoFacades, "TwoFacades", dir + "two_facades.json"},
                       {kEmpty, "Empty", dir + "empty.json"},
                       {kNoFacade, "NoFacade", dir + "no_facade.json"}});
    eng->SetTraceSink([this](const nlohmann::ordered_json& j) {
      if (j["kind"] == "ads" && j.contains("call")) {
        std::string s = j["call"].get<std::string>();
        if (j.contains("placement")) s += " " + std::to_string(j["placement"].get<int>());
        calls.push_back(s);
      }
      if (j["kind"] == "ads" && j.contains("notify"))
        notified.push_back(j["notify"].get<std::string>());
      if (j["kind"] == "link")
        links.push_back(std::string(j["opened"].get<bool>() ? "opened " : "refused ") +
                        j["url"].get<std::string>());
    });
  }
  void TearDown() override {
    ironvale::ExchangeCoins::IsExchangeCoins = false;
    ironvale::GetFreeTurn::IsGetFreeTurn = false;
    ironvale::BackToMainMenuAd::isBack = false;
  }

  void Load(int index) {
    ASSERT_TRUE(eng->LoadSceneNow(index)) << ::testing::PrintToString(eng.log().Errors());
  }
  // Loads the scene and runs until the facade has started and heard back from the
  // SDK; then forgets what was recorded so far.
  void Started(int index, double dt = 1.0 / 60.0) {
    Load(index);
    eng.Frames(2, dt);
    Clear();
  }
  void Clear() {
    calls.clear();
    notified.clear();
    links.clear();
    eng.log().Clear();
  }
  // Info and error lines alike, in order.
  Strings Lines() { return eng.log().Texts(); }

  // An object of the active scene by name, active or not.
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = eng.Object(name);
    if (!go) ADD_FAILURE() << "no object " << name;
    return go;
  }
  ironvale::OrvellaAds* Facade() { return Obj("Ads")->GetComponent<ironvale::OrvellaAds>(); }
  const engine::sdk::AdSdkState& Sdk() { return engine::sdk::AdSdk::State(); }

  testing_support::TestEngine eng;
  Strings calls;     // "call placement"
  Strings notified;  // notifications delivered to the facade's object
  Strings links;     // "opened url" / "refused url"
};

}  // namespace ads_test
