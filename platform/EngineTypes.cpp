/*
 * Fills a registry with the engine's component types and gives an engine its modules. Games add
 * their own module factories to one list shared by the whole process, and InstallStandardModules
 * runs that list, so a factory added later reaches only engines installed after it.
 */
#include "platform/EngineTypes.h"

#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/gui/GuiModule.h"
#include "platform/gui/GuiTypes.h"
#include "platform/media/MediaModule.h"
#include "platform/media/MediaTypes.h"
#include "platform/net/FetchModule.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/flight/FlightCombatTypes.h"
#include "platform/packages/fps/FpsFrameworkTypes.h"
#include "platform/packages/minigames/MiniGamesTypes.h"
#include "platform/packages/sniper/SniperKitTypes.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes(Registry& r) {
  // Transform's presence stands for an earlier call on this registry.
  if (r.Has("Transform")) return;
  r.Component<Transform>("Transform");
}

void RegisterStandardTypes(Registry& r) {
  RegisterUiTypes(r);
  RegisterGuiTypes(r);
  RegisterMediaTypes(r);
  RegisterPhysicsTypes(r);
  RegisterVirtualInputTypes(r);
  RegisterSniperKitTypes(r);
  RegisterFpsFrameworkTypes(r);
  RegisterFlightCombatTypes(r);
  RegisterMiniGamesTypes(r);
}

namespace {
std::vector<std::pair<std::string, ModuleFactory>>& ModuleFactories() {
  // Built on first use, so static initialisers elsewhere can add factories whatever their order.
  static std::vector<std::pair<std::string, ModuleFactory>> f;
  return f;
}
}  // namespace

void AddModuleFactory(const std::string& name, ModuleFactory make) {
  // Replacing keeps the entry's place: adding "a", "b", then "a" again still runs "a" first.
  for (auto& [n, fn] : ModuleFactories())
    if (n == name) {
      fn = std::move(make);
      return;
    }
  ModuleFactories().emplace_back(name, std::move(make));
}

void InstallStandardModules(Engine& e) {
  // A module the engine already has is kept, not doubled.
  if (!e.GetModule<UiModule>()) e.AddModule(std::make_unique<UiModule>());
  if (!e.GetModule<GuiModule>()) e.AddModule(std::make_unique<GuiModule>());
  if (!e.GetModule<MediaModule>()) e.AddModule(std::make_unique<MediaModule>());
  if (!e.GetModule<PhysicsModule>()) e.AddModule(std::make_unique<PhysicsModule>());
  if (!e.GetModule<FetchModule>()) e.AddModule(std::make_unique<FetchModule>());
  if (!e.GetModule<sdk::AdSdkModule>()) e.AddModule(std::make_unique<sdk::AdSdkModule>());
  // Factories must not call AddModuleFactory here: a growing vector would invalidate this loop.
  for (auto& [name, make] : ModuleFactories())
    if (auto m = make(e)) e.AddModule(std::move(m));
}

}  // namespace engine
