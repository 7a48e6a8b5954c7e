#pragma once
// Names the content sub-path of this build: when created it logs its identifier and
// stores it as "GameId", before the consent and privacy screens read it.
#include <string>

#include "platform/Component.h"

namespace ironvale {

class GameId : public engine::Component {
 public:
  std::string gameid;  // editor-set; a folder is written with its trailing "/"

  void Awake() override;
};

}  // namespace ironvale
