#pragma once
#include <string>
namespace engine {
class Registry;
class Engine;
// Registers the engine's own component types (idempotent).
void RegisterEngineTypes(Registry& registry);
// Registers the retained UI, immediate GUI and media component types.
void RegisterStandardTypes(Registry& registry);
// Adds the retained UI, immediate GUI and media modules to a new engine.
void InstallStandardModules(Engine& engine);
// Whether a link may be handed to the system's opener: http or https only.
bool IsSafeLink(const std::string& url);
}  // namespace engine
