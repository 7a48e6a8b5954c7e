#pragma once
namespace engine {
class Registry;
}

namespace ironvale {

// The main menu, the mode selection and the four level selection screens.
void RegisterMenuScreenTypes(engine::Registry& r);

}  // namespace ironvale
