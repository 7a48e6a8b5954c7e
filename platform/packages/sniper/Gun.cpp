#include "platform/packages/sniper/Gun.h"

#include "platform/Engine.h"
#include "platform/gui/GUI.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/sniper/Bullet.h"

namespace engine::sniper {

bool Gun::CanFire() const {
  // A frozen game (before Play, in a freeze) does not shoot.
  if (!isActiveAndEnabled() || Time::timeScale() <= 0) return false;
  const double now = Time::time();
  if (now - lastShot_ < fireRate) return false;
  if (fireMode == GunFireMode::BoltAction && now < chamberedAt_) return false;
  return true;
}

Transform* Gun::Aim() const {
  if (Camera* cam = GetComponentInParent<Camera>()) return cam->transform();
  return transform();
}

bool Gun::Fire() {
  if (!CanFire()) return false;
  const double now = Time::time();
  lastShot_ = now;
  ++shots_;
  if (fireMode == GunFireMode::BoltAction) {
    chamberedAt_ = now + boltTime;
    if (onBoltActionShot) onBoltActionShot();
  }
  if (auto* source = GetComponent<AudioSource>(); source && !shotSound.empty())
    source->PlayOneShot(shotSound);

  Transform* aim = Aim();
  GameObject* go = nullptr;
  if (bulletPrefab) {
    go = engine::Instantiate(bulletPrefab.get(), aim->position(), aim->rotation());
  } else {
    go = GameObject::Create("Bullet");
    go->transform()->SetPositionAndRotation(aim->position(), aim->rotation());
  }
  Bullet* bullet = go->GetComponent<Bullet>();
  if (!bullet) bullet = go->AddComponent<Bullet>();
  bullet->damage = damage;
  bullet->range = range;
  bullet->Shoot();
  engine::Destroy(go);
  return true;
}

bool Gun::StepMagnification(int step) {
  if (step == 0 || !gameObject()->activeInHierarchy() || magnificationLevels.empty()) return false;
  const int next = magnificationIndex + (step > 0 ? 1 : -1);
  if (next < 0 || next >= static_cast<int>(magnificationLevels.size())) return false;
  magnificationIndex = next;
  return true;
}

float Gun::magnification() const {
  if (magnificationLevels.empty()) return 1.0f;
  const int i =
      Mathf::Clamp(magnificationIndex, 0, static_cast<int>(magnificationLevels.size()) - 1);
  return magnificationLevels[static_cast<size_t>(i)] > 0
             ? magnificationLevels[static_cast<size_t>(i)]
             : 1.0f;
}

void Gun::OnGUI() {
  if (!showCrosshair) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  GUI::Label(Rect{w / 2 - 10, h / 2 - 10, 20, 20}, scopeOn ? "(+)" : "+");
}

}  // namespace engine::sniper
