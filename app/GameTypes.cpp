/*
 * Fills the engine's one shared registry with the engine's own types and then each game
 * subsystem's, through one registration call apiece. RunIronvale does this before it builds the
 * engine, and the session recorder later looks up static fields by name in the same registry.
 */
#include "app/GameTypes.h"

#include <mutex>

#include "combat/CombatTypes.h"
#include "combat/HitReceiverTypes.h"
#include "combat/SoldierTypes.h"
#include "controls/ControlTypes.h"
#include "controls/DesktopInputTypes.h"
#include "controls/MobileInputTypes.h"
#include "dressing/DressingTypes.h"
#include "flight/FlightTypes.h"
#include "level/KillHudTypes.h"
#include "level/LevelTypes.h"
#include "level/LevelTypesObjectives.h"
#include "menus/ConsentTypes.h"
#include "menus/ExtraScreenTypes.h"
#include "menus/MenuScreenTypes.h"
#include "menus/MenuTypes.h"
#include "menus/SandboxMenuTypes.h"
#include "monetization/AdsTypes.h"
#include "monetization/CustomAnalytics.h"
#include "monetization/PrizeWheelTypes.h"
#include "platform/EngineTypes.h"
#include "platform/Registry.h"
#include "platform/packages/SpaceBackdrop.h"
#include "state/GlobalScripts.h"

namespace ironvale {

void RegisterGameTypes() {
  static std::once_flag once;
  // A second caller on another thread waits here until the first has finished, so nobody returns
  // to a half-filled registry. If a registration throws, the flag stays unset and the next call
  // runs the whole list again from the top.
  std::call_once(once, [] {
    engine::Registry& r = engine::Registry::Get();
    engine::RegisterEngineTypes(r);
    engine::RegisterStandardTypes(r);  // retained UI, immediate GUI, media
    // Each subsystem adds its registration call here.
    RegisterStateTypes(r); RegisterAnalyticsTypes(r);
    RegisterExtraScreenTypes(r);
    RegisterLevelTypes(r);
    RegisterConsentTypes(r);
    RegisterAdsTypes(r);
    RegisterObjectiveTypes(r); RegisterMenuTypes(r); engine::RegisterSpaceBackdropTypes(r);
    RegisterMenuScreenTypes(r);
    RegisterControlTypes(r);
    RegisterMobileInputTypes(r);
    RegisterDesktopInputTypes(r);
    RegisterCombatTypes(r);
    RegisterHitReceiverTypes(r);
    RegisterSoldierTypes(r);
    RegisterSandboxMenuTypes(r);
    RegisterFlightTypes(r);
    RegisterKillHudTypes(r);
    RegisterPrizeWheelTypes(r);
    RegisterDressingTypes(r);
  });
}

}  // namespace ironvale
