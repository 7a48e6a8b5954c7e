/*
 * Placement 1 is requested on enable so that it can arrive before the button is tapped; placement
 * 0 is requested only by a tap that finds 1 ready.
 */
#include "monetization/RewardedVideo.h"

#include "platform/sdk/AdSdk.h"

namespace ironvale {

using engine::sdk::AdSdk;

void RewardedVideo::OnEnable() { AdSdk::LoadRewarded(1); }

void RewardedVideo::OnShowRewardedVideo() {
  if (!AdSdk::IsRewardedAvailable(1)) {
    AdSdk::LoadRewarded(1);
  } else if (!AdSdk::IsRewardedAvailable(0)) {
    AdSdk::LoadRewarded(0);
    RewardNo = 0;
  }
  if (AdSdk::IsRewardedAvailable(1)) {
    AdSdk::ShowRewarded(1);
    RewardNo = 1;
  } else if (AdSdk::IsRewardedAvailable(0)) {
    AdSdk::ShowRewarded(0);
    RewardNo = 0;
  }
}

}  // namespace ironvale
