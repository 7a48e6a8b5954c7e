#pragma once
// A list of player objects kept as configuration; nothing reads it.
#include <vector>

#include "platform/GameObject.h"

namespace ironvale {

struct AllPlayers {
  std::vector<engine::Ref<engine::GameObject>> SetPlayer;
};

}  // namespace ironvale
