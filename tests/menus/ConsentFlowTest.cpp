// The consent and splash screen: a new player stays until OK; a returning player
// goes on to the main menu 6 s after the start; the banner guard; the pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/AdsConsentFirstController.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"
#include "state/Keys.h"
#include "tests/menus/ConsentTestUtil.h"

namespace consent_test {
namespace {

using engine::PlayerPrefs;
using engine::sdk::AdSdk;
using ironvale::AdsConsentFirstController;

class ConsentFlow : public ConsentTest {
 protected:
  AdsConsentFirstController* Controller() {
    return Obj("Consent")->GetComponent<AdsConsentFirstController>();
  }
  void Press(const std::string& op) { ASSERT_TRUE(engine::CallOperation(*Controller(), op)); }
  bool Active(const std::string& name) { return Obj(name)->activeSelf(); }
};

TEST_F(ConsentFlow, FirstStartShowsTheUntickedPanelOnceLoadedAndWaitsForOk) {
  Start();
  Load(0);
  te().Frames(1);  // Start: loads begin, splash hidden
  EXPECT_FALSE(Active("UserSplash"));
  EXPECT_FALSE(Active("ConsentUntick"));  // not before its picture is there
  te().Frames(2);
  EXPECT_TRUE(Active("ConsentUntick"));
  EXPECT_FALSE(Active("ConsentTick"));
  EXPECT_EQ(Shown("ConsentUntick"), Pic(kConsent1));
  EXPECT_EQ(Shown("ConsentTick"), Pic(kConsent2));
  EXPECT_EQ(Shown("UserSplash"), Pic(kSplash));  // loaded while hidden
  const std::string root = fs::absolute(content.streaming()).string();
  EXPECT_EQ(Controller()->imagePath1, "file:///" + root + "/ConsentS1.jpg");
  EXPECT_EQ(Controller()->imagePath2, "file:///" + root + "/ConsentS2.jpg");

  Seconds(20);  // nothing leaves the scene until OK
  EXPECT_EQ(SceneIndex(), 0);
  EXPECT_FALSE(AdSdk::State().bannerPlacement.has_value());
  EXPECT_FALSE(PlayerPrefs::HasKey(ironvale::keys::ConsentAd));

  Press("On_consentokbutton");
  EXPECT_EQ(PlayerPrefs::GetInt(ironvale::keys::ConsentAd), 1);
  EXPECT_TRUE(Active("UserSplash"));
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_FALSE(Active("ConsentTick"));
  EXPECT_EQ(AdSdk::State().bannerPlacement, 1);  // the top-left big banner
  Seconds(5.5);
  EXPECT_EQ(SceneIndex(), 0);
  Seconds(1);
  EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(ConsentFlow, TheTickBoxOnlySwitchesPanelsAndOkAgreesFromEither) {
  Start();
  Load(0);
  te().Frames(3);
  Press("On_tickbutton");
  EXPECT_TRUE(Active("ConsentTick"));
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_FALSE(PlayerPrefs::HasKey(ironvale::keys::ConsentAd));
  Press("On_Untickbutton");
  EXPECT_FALSE(Active("ConsentTick"));
  EXPECT_TRUE(Active("ConsentUntick"));
  Press("On_tickbutton");
  Press("On_consentokbutton");
  EXPECT_EQ(PlayerPrefs::GetInt(ironvale::keys::ConsentAd), 1);
  EXPECT_FALSE(Active("ConsentTick"));
  EXPECT_FALSE(Active("ConsentUntick"));

  Press("On_withdraw");
  EXPECT_EQ(PlayerPrefs::GetInt(ironvale::keys::ConsentAd, 5), 0);
  Press("On_consentokMainbutton");
  EXPECT_EQ(PlayerPrefs::GetInt(ironvale::keys::ConsentAd), 1);
}

// The wait counts game time: frozen at time scale 0 it holds the splash.
TEST_F(ConsentFlow, TheSplashWaitCountsGameTime) {
  Start();
  Load(0);
  te().Frames(3);
  Press("On_consentokbutton");
  engine::Time::SetTimeScale(0);
  Seconds(30);
  EXPECT_EQ(SceneIndex(), 0);
  engine::Time::SetTimeScale(1);
  Seconds(6.5);
  EXPECT_EQ(SceneIndex(), 1);
}

// OK pressed before the first consent picture arrives: the late picture must not
// bring the panel back over the splash.
TEST_F(ConsentFlow, OkBeforeThePictureArrivesKeepsThePanelHidden) {
  Start();
  Load(0);
  te().Frames(1);
  Press("On_consentokbutton");
  te().Frames(3);
  EXPECT_EQ(Shown("ConsentUntick"), Pic(kConsent1));  // the load did finish
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_TRUE(Active("UserSplash"));
}

TEST_F(ConsentFlow, SecondStartSkipsTheConsentPanels) {
  const fs::path data = testing_support::MakeTempDir("consent-data");
  Start(engine::RuntimePlatform::Desktop, data);
  Load(0);
  te().Frames(3);
  Press("On_consentokbutton");
  Seconds(7);
  ASSERT_EQ(SceneIndex(), 1);
  te()->Shutdown();  // the store is saved on quit
  // The test engine clears its data folder when it goes; the next run gets a copy.
  const fs::path next = testing_support::MakeTempDir("consent-data");
  fs::copy(data, next, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  ResetRun();
  Start(engine::RuntimePlatform::Desktop, next);  // a new run over the saved data
  Load(0);
  te().Frames(3);
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_FALSE(Active("ConsentTick"));
  EXPECT_TRUE(Active("UserSplash"));
  EXPECT_EQ(Shown("UserSplash"), Pic(kSplash));
  EXPECT_EQ(Shown("ConsentUntick"), std::nullopt);  // consent pictures not even loaded
  EXPECT_EQ(Shown("ConsentTick"), std::nullopt);
  EXPECT_EQ(AdSdk::State().bannerPlacement, 1);
  // The privacy label of the consent scene stays as it was for a returning player.
  EXPECT_EQ(TextOf("PrivacyLabel"), "placeholder");
  EXPECT_FALSE(ironvale::Privacy_PolicyUIText::check);
  Seconds(5.5 - 3.0 / 60);
  EXPECT_EQ(SceneIndex(), 0);
  Seconds(1);
  EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(ConsentFlow, AFailingBannerIsLoggedAndTheSplashGoesOn) {
  Start();
  PlayerPrefs::SetInt(ironvale::keys::ConsentAd, 1);
  Load(content.dir().string() + "/scenes/consent_noads.json");  // no ads facade
  te().Frames(1);
  EXPECT_EQ(te().log().Count("Pre Splash Screen Fail ShowBigBannerTopLeft"), 1);
  // An information line like the screen's others: a missing banner is no error.
  for (const engine::LogLine& line : te().log().Lines()) {
    if (line.text == "Pre Splash Screen Fail ShowBigBannerTopLeft") {
      EXPECT_EQ(line.level, engine::LogLevel::Info);
    }
  }
  EXPECT_EQ(te().log().Errors(), std::vector<std::string>{});
  Seconds(6.5);
  EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(ConsentFlow, AMissingConsentPictureLeavesItsPanelHiddenAndOkStillWorks) {
  fs::remove(content.streaming() / "ConsentS1.jpg");
  Start();
  Load(0);
  te().Frames(3);
  EXPECT_TRUE(te().log().HasPrefix("filenotfound"));
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_EQ(Shown("ConsentUntick"), std::nullopt);
  EXPECT_EQ(Shown("ConsentTick"), Pic(kConsent2));  // the others still load
  Press("On_consentokbutton");
  Seconds(6.5);
  EXPECT_EQ(SceneIndex(), 1);
}

// On android the picture locations are bare paths.
TEST_F(ConsentFlow, AndroidUsesBarePaths) {
  Start(engine::RuntimePlatform::Android);
  Load(0);
  te().Frames(3);
  const std::string root = fs::absolute(content.streaming()).string();
  EXPECT_EQ(Controller()->imagePath1, root + "/ConsentS1.jpg");
  EXPECT_EQ(Shown("ConsentUntick"), Pic(kConsent1));
  EXPECT_TRUE(Active("ConsentUntick"));
}

}  // namespace
}  // namespace consent_test
