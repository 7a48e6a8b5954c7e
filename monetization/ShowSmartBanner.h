#pragma once
// On screens that only want the small banner.
#include "platform/Component.h"

namespace ironvale {

class ShowSmartBanner : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace ironvale
