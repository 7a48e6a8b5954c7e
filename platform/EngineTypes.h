#pragma once
#include <functional>
#include <memory>
#include <string>
namespace engine {
class Registry;
class Engine;
class EngineModule;
// Registers the engine's own component types (idempotent).
void RegisterEngineTypes(Registry& registry);
// Registers the retained UI, immediate GUI and media component types.
void RegisterStandardTypes(Registry& registry);
// Adds the retained UI, immediate GUI and media modules to a new engine.
void InstallStandardModules(Engine& engine);
// Modules the game adds to every new engine after the standard ones (what applies
// its stored settings, say). A factory returns nothing when the engine has its
// module already; a second factory of the same name replaces the first.
using ModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
void AddModuleFactory(const std::string& name, ModuleFactory make);
// Whether a link may be handed to the system's opener: http or https only.
bool IsSafeLink(const std::string& url);
}  // namespace engine
