/*
 * Turns bullet hits into kill reports, decals and one-shot sounds. One static latch gates counting
 * for all receivers: OnHit closes it, and check() opens it again, either called directly or
 * through Setcheck()'s delay. The sound helpers stay outside the latch, so derived receivers can
 * play them before calling the base OnHit.
 */
#include "combat/AS_BulletHiter.h"

#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/packages/sniper/Bullet.h"
#include "platform/packages/sniper/SoundOnHit.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void AS_BulletHiter::Awake() {
  // Only an empty RootObject is filled in; one set beforehand is kept.
  if (!RootObject) RootObject = transform()->root()->gameObject();
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) {
  if (!chek) return;
  engine::Debug::Log("Its Hit ");
  // Closed before the report, so a second hit arriving while the latch is down leaves neither a
  // kill nor a decal.
  chek = false;
  // The tracker re-arms the latch 3 s after this report.
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
  if (DecayFX) {
    engine::GameObject* decal =
        engine::Instantiate(DecayFX.get(), hit.point, engine::Quaternion::identity());
    engine::Vector3 along = engine::Vector3::forward();
    if (bullet) along = bullet->transform()->forward();
    // Tilts the decal slightly downwards from the bullet's path: a level forward of (0, 0, 1)
    // becomes (0, -0.2, 1), about 11 degrees down. Without a bullet, world forward is used.
    decal->transform()->SetRotation(
        engine::Quaternion::LookRotation(along - engine::Vector3::up() * 0.2f));
    engine::Destroy(decal, DecayDuration);
  }
}

void AS_BulletHiter::PlayAt(engine::Vector3 point, const std::vector<engine::AudioClip>& clips) {
  engine::GameObject* go = engine::GameObject::Create("SoundHit");
  go->transform()->SetPosition(point);
  go->AddComponent<engine::sniper::SoundOnHit>()->Sounds = clips;
  engine::Destroy(go, 3.0f);
}

void AS_BulletHiter::AddAudio(engine::Vector3 point) { PlayAt(point, Sounds); }
void AS_BulletHiter::AddAudio1(engine::Vector3 point) { PlayAt(point, Sounds1); }

void AS_BulletHiter::Setcheck() { Invoke(&AS_BulletHiter::check, 1.0f); }

void AS_BulletHiter::check() {
  chek = true;
  engine::Debug::Log("Check= true");
}

}  // namespace ironvale
