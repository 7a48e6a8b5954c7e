#pragma once
// The unlock pass every level selection screen runs each frame: the first
// `levelOpen` level buttons become interactable and lose their lock overlay
// (child 0 of each button). Locked buttons keep what the scene gave them.
#include <vector>

#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace ironvale {

// Throws (one error line from the engine) on a button without a Button
// component or without an overlay child; entries past the list are ignored.
void UnlockLevelButtons(const std::vector<engine::Ref<engine::GameObject>>& levelsContent,
                        int levelOpen);

}  // namespace ironvale
