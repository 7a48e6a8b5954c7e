/*
 * Presses the buttons of one small scene and checks what each press causes: pages opened, ad
 * calls, scene loads and error lines. The fixture registers three scenes by build index and opens
 * the one under test, so a button that changes scene has somewhere to go. Store buttons reach
 * their page through the OrvellaAds facade, which some tests replace or remove before pressing.
 * The recorded lists keep growing within a test, so a later check repeats the earlier entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MoreGames.h"
#include "menus/PopUp.h"
#include "menus/RateUS.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/menus/ExtrasTestUtil.h"

namespace {

using ironvale::MoreGames;
using ironvale::OrvellaAds;
using ironvale::RateUS;
using Strings = std::vector<std::string>;

class SmallScreensScene : public extras_test::ExtrasTest {
 protected:
  // The base set-up runs first because it prepares the engine used here. The other two scenes are
  // placeholders, since just the fact that they load is checked.
  void SetUp() override {
    ExtrasTest::SetUp();
    eng->SetBuildList({{0, "Consent", extras_test::Fixture("extras_placeholder.json")},
                       {5, "MiniGame", extras_test::Fixture("extras_small_screens.json")},
                       {6, "SpinWheel", extras_test::Fixture("extras_placeholder.json")}});
    Open("MiniGame");
  }
  void Press(const std::string& button) { ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, button)); }
  // The expected link is read from the ad configuration, so a changed address needs no change in
  // these tests.
  std::string RateLink() { return "opened " + engine::sdk::AdSdk::Config().rateUsLink; }
  std::string MoreLink() { return "opened " + engine::sdk::AdSdk::Config().moreAppsLink; }
};

TEST_F(SmallScreensScene, StoreButtonsWireThemselvesToTheFacade) {
  EXPECT_EQ(On<RateUS>("RateButton")->RateUSButton.get(), On<engine::Button>("RateButton"));
  EXPECT_EQ(On<MoreGames>("MoreButton")->MoreAppsButton.get(), On<engine::Button>("MoreButton"));

  Press("RateButton");
  EXPECT_EQ(links, Strings{RateLink()});
  EXPECT_EQ(adCalls, Strings{"rateUs"});
  EXPECT_TRUE(eng.log().Has("RateUs"));

  Press("MoreButton");
  EXPECT_EQ(links, (Strings{RateLink(), MoreLink()}));
  EXPECT_EQ(adCalls, (Strings{"rateUs", "moreApps"}));
  EXPECT_TRUE(eng.log().Has("MoreApps"));

  // No click sound and no analytics event.
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(SmallScreensScene, TheListenerIsAddedOncePerStart) {
  // Shown again, the button does not start again.
  Obj("RateButton")->SetActive(false);
  Frames(1);
  Obj("RateButton")->SetActive(true);
  Frames(1);
  // Each listener would open the page once, so a second one would show as a second link after the
  // press.
  EXPECT_EQ(On<engine::Button>("RateButton")->onClick.listenerCount(), 1u);
  Press("RateButton");
  EXPECT_EQ(links, Strings{RateLink()});
}

TEST_F(SmallScreensScene, AReplacedFacadeStillOpensThePage) {
  // The buttons were wired while the old facade existed. The presses work only if the current
  // facade is found at click time.
  engine::DestroyImmediate(Obj("Ads"));
  engine::GameObject::Create("Ads 2")->AddComponent<OrvellaAds>();
  Frames(1);
  ASSERT_EQ(OrvellaAds::Instance()->name(), "Ads 2");
  Forget();

  Press("RateButton");
  Press("MoreButton");
  EXPECT_EQ(links, (Strings{RateLink(), MoreLink()}));
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(SmallScreensScene, WithoutAnyFacadeAClickCostsOneErrorLine) {
  engine::DestroyImmediate(Obj("Ads"));
  Press("RateButton");
  EXPECT_TRUE(links.empty());
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  // rfind with position 0 tests for a prefix, so the reason after it may vary.
  EXPECT_EQ(eng.log().Errors()[0].rfind("RateButton: onClick listener failed: ", 0), 0u)
      << eng.log().Errors()[0];
}

TEST_F(SmallScreensScene, AStoreButtonWithoutAButtonSaysSo) {
  engine::GameObject::Create("Bare rate")->AddComponent<RateUS>();
  engine::GameObject::Create("Bare more")->AddComponent<MoreGames>();
  Frames(1);
  EXPECT_EQ(eng.log().Errors(),
            (Strings{"Bare rate: RateUS.Start failed: no Button on this object to wire",
                     "Bare more: MoreGames.Start failed: no Button on this object to wire"}));
}

TEST_F(SmallScreensScene, PopUpFillsItsTextEachTimeItIsShown) {
  const std::string message = "Two new missions are on their way!";
  auto* label = On<engine::Text>("NoticeText");
  EXPECT_EQ(label->text, "...");  // nothing happens while it is hidden

  // The text is checked with no frame in between, so activation itself must fill it.
  Obj("Notice")->SetActive(true);
  EXPECT_TRUE(Active("NoticePanel"));
  EXPECT_EQ(label->text, message);
  Frames(2);  // nothing per frame either
  // A different text is planted and must survive a frame, which it would not if the pop-up
  // refilled its label on each one.
  label->text = "changed";
  Frames(1);
  EXPECT_EQ(label->text, "changed");

  // The close button hides the panel only; hiding and showing the pop-up brings
  // both back.
  Press("NoticeClose");
  EXPECT_FALSE(Active("NoticePanel"));
  Obj("Notice")->SetActive(false);
  Obj("Notice")->SetActive(true);
  EXPECT_TRUE(Active("NoticePanel"));
  EXPECT_EQ(label->text, message);
}

TEST_F(SmallScreensScene, MiniGameHomeGoesBackToTheConsentScreen) {
  Press("Home");
  // The requested load is checked after a frame has run.
  Frames(1);
  EXPECT_EQ(loads, Strings{"Consent"});
  EXPECT_EQ(eng->activeScene().buildIndex(), 0);
}

TEST_F(SmallScreensScene, SpinButtonOpensThePrizeWheel) {
  Press("Spin");
  Frames(1);
  EXPECT_EQ(loads, Strings{"SpinWheel"});
}

// Press itself fails if the button can't be pressed, so the empty lists mean that a real press had
// no effect.
TEST_F(SmallScreensScene, LevelChoiceHookDoesNothing) {
  Press("LevelChoice");
  Frames(2);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(adCalls.empty());
  EXPECT_TRUE(eng.log().Errors().empty());
}

}  // namespace
