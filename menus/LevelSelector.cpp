#include "menus/LevelSelector.h"

namespace ironvale {

void LevelSelector::Select(std::string /*levelName*/) {}

}  // namespace ironvale
