#include "platform/packages/fps/WeaponBehavior.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/FpsHooks.h"
#include "platform/packages/sniper/HitReceiver.h"
#include "platform/physics/Physics.h"

namespace engine::fps {

void WeaponBehavior::Update() {
  // Ammunition gone while the level still wants kills: the failure dialog, asked
  // again every such frame (it opens once). Frozen frames ask nothing, so a long
  // pause does not pile up calls.
  if (haveWeapon && outOfAmmo() && Time::timeScale() > 0 && GameHooks::RemainingEnemies() != 0)
    Invoke(&WeaponBehavior::FailLevel, failDelay);

  if (!haveWeapon || Time::timeScale() <= 0) return;
  if (FPSPlayer* player = GetComponentInParent<FPSPlayer>())
    if (player->dead || player->paused) return;
  if (Input::GetKeyDown(KeyCode::R) || VirtualInput::GetButtonDown(reloadButton)) Reload();
  const bool trigger =
      semiAuto ? VirtualInput::GetButtonDown(fireButton) : VirtualInput::GetButton(fireButton);
  if (trigger) Fire();
  if (autoReload && bulletsLeft <= 0) Reload();
}

void WeaponBehavior::OnDisable() {
  // Put away mid-reload: the reload is lost, the magazine stays as it was.
  if (reloading) {
    reloading = false;
    ++reloadToken_;
  }
}

bool WeaponBehavior::Fire() {
  if (!haveWeapon || reloading || bulletsLeft <= 0 || Time::time() < nextShot_) return false;
  nextShot_ = Time::time() + fireRate;
  --bulletsLeft;
  ++shotsFired;
  PlaySound(fireSound);

  Camera* cam = Camera::main();
  Transform* aim = cam ? cam->transform() : transform();
  RaycastHit hit;
  if (Physics::Raycast(aim->position(), aim->forward(), range, hit)) {
    if (GameObject* target = hit.collider->gameObject()) {
      // The sniper kit's receivers take their hit step first, as under the kit's bullets.
      for (sniper::HitReceiver* receiver : target->GetComponents<sniper::HitReceiver>())
        receiver->OnHit(hit, nullptr);
      SendMessageUpwards(*target, "ApplyDamage", OpArg{damage});
    }
  }
  return true;
}

void WeaponBehavior::Reload() {
  if (reloading || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
  reloading = true;
  PlaySound(reloadSound);
  const int token = ++reloadToken_;
  InvokeFunction([this, token] { FinishReload(token); }, reloadTime);
}

void WeaponBehavior::FinishReload(int token) {
  if (token != reloadToken_ || !reloading) return;
  reloading = false;
  const int moved = std::min(ammo, bulletsPerClip - std::max(bulletsLeft, 0));
  bulletsLeft = std::max(bulletsLeft, 0) + moved;
  ammo -= moved;
}

void WeaponBehavior::FillAmmo() {
  bulletsLeft = bulletsPerClip;
  ammo = maxAmmo;
}

void WeaponBehavior::FailLevel() { GameHooks::FailLevel(); }

void WeaponBehavior::PlaySound(const AudioClip& clip) {
  if (clip.empty()) return;
  if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace engine::fps
