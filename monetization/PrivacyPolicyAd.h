#pragma once
// On the privacy-policy panel: no banner and no icon ad over the policy text.
#include "platform/Component.h"

namespace ironvale {

class PrivacyPolicyAd : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ironvale
