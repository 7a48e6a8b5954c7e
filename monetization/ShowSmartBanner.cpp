/*
 * Asks for the banner again each time the component is enabled.
 */
#include "monetization/ShowSmartBanner.h"

#include "monetization/OrvellaAds.h"

namespace ironvale {

void ShowSmartBanner::OnEnable() { OrvellaAds::Instance()->ShowSmartBanner(); }

}  // namespace ironvale
