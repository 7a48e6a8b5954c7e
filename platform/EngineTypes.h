#pragma once
#include <string>
namespace engine {
class Registry;
// Registers the engine's own component types (idempotent).
void RegisterEngineTypes(Registry& registry);
// Whether a link may be handed to the system's opener: http or https only.
bool IsSafeLink(const std::string& url);
}  // namespace engine
