/*
 * Exercises the rewarded videos of the prize wheel scene by reading back the ad calls they make
 * and the state of placements 0 and 1. Time moves only through Frames, a quarter second each, so
 * loading and playing are reached by counting frames. The usual order is to open the scene, let a
 * load finish, clear the recorded calls and then ask for a video. The last test follows a finished
 * video on to the buttons of the panels.
 */
#include <gtest/gtest.h>

#include "monetization/ExchangeCoins.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/RewardedVideo.h"
#include "platform/sdk/AdSdk.h"
#include "tests/monetization/PrizeWheelFixture.h"

namespace {

using engine::sdk::AdSdk;
using engine::sdk::RewardedState;
using ironvale::RewardedVideo;
using wheel_test::Strings;

class RewardedVideos : public wheel_test::WheelScene {
 protected:
  RewardedVideo* Videos() { return engine::FindObjectOfType<RewardedVideo>(); }
  // Only the load, show and availability calls at placements 0 and 1, in order.
  Strings VideoCalls() {
    Strings out;
    for (const std::string& s : ads)
      if (s.rfind("loadRewarded", 0) == 0 || s.rfind("showRewarded", 0) == 0) out.push_back(s);
    return out;
  }
};

TEST_F(RewardedVideos, WhenEnabledAVideoLoadsAtPlacement1) {
  Open(wheel_test::kSlot);
  EXPECT_EQ(Count(ads, "loadRewarded 1"), 1);
  Frames(4);  // one second
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Available);
}

TEST_F(RewardedVideos, ShowsPlacement1FirstAndKeepsPlacement0Loading) {
  Open(wheel_test::kSlot);
  Frames(4);
  Clear();
  Videos()->OnShowRewardedVideo();
  // The other placement is loaded before the ready one is shown, and the comparison fixes that
  // order.
  EXPECT_EQ(VideoCalls(), (Strings{"loadRewarded 0", "showRewarded 1"}));
  EXPECT_EQ(RewardedVideo::RewardNo, 1);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Showing);
}

TEST_F(RewardedVideos, WithOnlyPlacement0ReadyItShowsThatOne) {
  Open(wheel_test::kSlot);
  AdSdk::LoadRewarded(0);
  Frames(4);
  AdSdk::ShowRewarded(1);  // placement 1 is taken up elsewhere
  // At 5.25 s this runs just past the 5 s video, leaving placement 1 completed and no longer
  // available.
  Frames(21);              // and played out
  ASSERT_EQ(AdSdk::Rewarded(1), RewardedState::Completed);
  ASSERT_EQ(AdSdk::Rewarded(0), RewardedState::Available);
  Clear();
  Videos()->OnShowRewardedVideo();
  EXPECT_EQ(VideoCalls(), (Strings{"loadRewarded 1", "showRewarded 0"}));
  EXPECT_EQ(RewardedVideo::RewardNo, 0);
}

TEST_F(RewardedVideos, WithNoneReadyItOnlyLoads) {
  Open(wheel_test::kSlot);
  Clear();
  Videos()->OnShowRewardedVideo();  // placement 1 is still loading
  EXPECT_EQ(VideoCalls(), Strings{"loadRewarded 1"});
  // A placement of -1 means that no video is showing.
  EXPECT_EQ(AdSdk::State().rewardedShowingPlacement, -1);
}

TEST_F(RewardedVideos, ACompletedVideoArmsTheButtonsOfTheOpenPanels) {
  struct Case {
    bool exchangeOpen, freeTurnOpen;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "exchange " << c.exchangeOpen << " free turn " << c.freeTurnOpen);
    Open(wheel_test::kSlot);
    Frames(4);
    ButtonOf("Exchange")->interactable = false;
    Obj("ExchangePanel")->SetActive(c.exchangeOpen);
    Obj("FreeTurnPanel")->SetActive(c.freeTurnOpen);
    EXPECT_EQ(ironvale::GetFreeTurn::IsGetFreeTurn, c.freeTurnOpen);
    EXPECT_EQ(ironvale::ExchangeCoins::IsExchangeCoins, c.exchangeOpen);
    ButtonOf(c.exchangeOpen ? "ExchangeVideo" : "FreeTurnVideo")->Press();
    // Nineteen frames make 4.75 s, so both buttons must still be off. The twentieth reaches 5 s
    // and completes the video.
    Frames(19);  // the video plays for 5 s
    EXPECT_FALSE(ButtonOf("Exchange")->interactable);
    EXPECT_FALSE(ButtonOf("FreeTurn")->interactable);
    Frames(1);
    // Only the button whose panel is open gets armed; the other stays off although the same video
    // finished.
    EXPECT_EQ(ButtonOf("Exchange")->interactable, c.exchangeOpen);
    EXPECT_EQ(ButtonOf("FreeTurn")->interactable, c.freeTurnOpen);
  }
}

}  // namespace
