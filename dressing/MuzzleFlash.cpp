#include "dressing/MuzzleFlash.h"

#include "dressing/WeaponShots.h"
#include "platform/Engine.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/packages/sniper/Gun.h"

namespace ironvale {

void MuzzleFlash::Awake() {
  // A scene file cannot name a light's type (the key is the component's own), and
  // a flash lights what is around it: its lights are point lights.
  for (engine::Light* l : gameObject()->GetComponentsInChildren<engine::Light>(true))
    l->type = engine::LightType::Point;
  lastShots_ = WeaponShotsFired(weapon.get());
  Show(false, false);
}

void MuzzleFlash::Show(bool renderers, bool light) {
  for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
    r->SetEnabled(renderers);
  for (engine::Light* l : gameObject()->GetComponentsInChildren<engine::Light>(true))
    l->SetEnabled(light);
  shown_ = renderers || light;
}

void MuzzleFlash::LateUpdate() {
  const int shots = WeaponShotsFired(weapon.get());
  if (shots > lastShots_ && lastShots_ >= 0) {
    remaining = duration;
    roll_ = 360.0f * DressingHash01(static_cast<uint32_t>(shots));
    transform()->SetLocalEulerAngles({0, 0, roll_});
  } else if (remaining > 0) {
    // Real time: a flash is as short in a slow-motion shot as in any other.
    remaining -= engine::Time::unscaledDeltaTime();
  }
  lastShots_ = shots;
  const bool on = remaining > 0;
  const bool star = on && !(hideWhenScoped && engine::sniper::Gun::scopeOn);
  if (on || shown_) Show(star, on);
}

}  // namespace ironvale
