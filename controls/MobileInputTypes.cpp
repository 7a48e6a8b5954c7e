#include "controls/MobileInputTypes.h"

#include "controls/FPSInputControllerMobile.h"
#include "platform/Registry.h"
#include "platform/packages/SniperKit.h"

namespace ironvale {

void RegisterMobileInputTypes(engine::Registry& r) {
  r.Component<FPSInputControllerMobile>("FPSInputControllerMobile",
                                        &FPSInputControllerMobile::Reflect);
  r.StaticField("FPSInputControllerMobile.bulletCount", &FPSInputControllerMobile::bulletCount);
  // Every bolt-action shot of the kit, from whichever fire path, uses one shared bullet.
  engine::sniper::Gun::onBoltActionShot = [] { --FPSInputControllerMobile::bulletCount; };
}

}  // namespace ironvale
