#pragma once
namespace engine {
class Registry;
}

namespace ironvale {

// The consent and splash screen, the game identifier and the privacy text components.
void RegisterConsentTypes(engine::Registry& r);

}  // namespace ironvale
