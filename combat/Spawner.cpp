#include "combat/Spawner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/Renderer.h"

namespace ironvale {

void Spawner::Start() {
  // The spawner is a marker in the editor only.
  if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
}

void Spawner::Update() {
  engine::GameObject* original = Objectman.get();
  if (!original) {
    if (!reportedNoTemplate_) {
      reportedNoTemplate_ = true;
      engine::log::Error(name() + ": Spawner has no template to spawn");
    }
    return;
  }
  const size_t live = engine::GameObject::CountGameObjectsWithTag(original->tag());
  // The counter runs on while the limit is reached, so a freed place is refilled at once.
  timeSpawn += 1;
  if (!(static_cast<float>(live) < enemyCount)) return;
  const int threshold = timeSpawnMax >= 1 ? timeSpawnMax : 10;
  if (timeSpawn < static_cast<float>(threshold)) return;

  const int rx = engine::Random::Range(-radiun, radiun);
  const int rz = engine::Random::Range(-radiun, radiun);
  const engine::Vector3 at =
      transform()->position() + engine::Vector3{static_cast<float>(rx), 20, static_cast<float>(rz)};
  engine::GameObject* copy = engine::Instantiate(original, at, engine::Quaternion::identity());
  if (copy) {
    // A random width; y and z take the copy's own x scale.
    const float s = copy->transform()->localScale().x;
    const int w = engine::Random::Range(5, 20);
    copy->transform()->SetLocalScale({static_cast<float>(w), s, s});
  }
  timeSpawn = 0;
}

}  // namespace ironvale
