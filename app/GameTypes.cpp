#include "app/GameTypes.h"

#include <mutex>

#include "level/LevelTypes.h"
#include "level/LevelTypesObjectives.h"
#include "menus/ConsentTypes.h"
#include "menus/ExtraScreenTypes.h"
#include "menus/MenuScreenTypes.h"
#include "menus/MenuTypes.h"
#include "monetization/AdsTypes.h"
#include "monetization/CustomAnalytics.h"
#include "platform/EngineTypes.h"
#include "platform/Registry.h"
#include "platform/packages/SpaceBackdrop.h"
#include "state/GlobalScripts.h"

namespace ironvale {

void RegisterGameTypes() {
  static std::once_flag once;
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
  });
}

}  // namespace ironvale
