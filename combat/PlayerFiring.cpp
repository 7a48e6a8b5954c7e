#include "combat/PlayerFiring.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/Animator.h"

namespace ironvale {

namespace {

// Switches a character's animator; one error line when it has none (the
// sequence goes on: the scene change must still happen once).
void SetAnimator(const engine::Component& self, const engine::Ref<engine::GameObject>& character,
                 const char* field, bool on) {
  engine::Animator* a = character ? character->GetComponent<engine::Animator>() : nullptr;
  if (!a) {
    engine::Debug::LogError(self.name() + ": PlayerFiring's " + field + " has no Animator");
    return;
  }
  a->SetEnabled(on);
}

// Entry i of a scene list, or nullptr after one error line naming the list.
engine::GameObject* Entry(const engine::Component& self,
                          const std::vector<engine::Ref<engine::GameObject>>& list,
                          const char* field, int i) {
  engine::GameObject* go =
      i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
  if (!go)
    engine::Debug::LogError(self.name() + ": PlayerFiring's " + field + "[" + std::to_string(i) +
                            "] is missing");
  return go;
}

}  // namespace

void PlayerFiring::Start() {
  Invoke("shootPlayer", 1.0f);
  if (count <= kShots - 1) {
    InvokeRepeating("Firing", 2.0f, 1.0f);
    Invoke("MovePlayer", 3.0f);
  }
}

void PlayerFiring::shootPlayer() { SetAnimator(*this, shooter, "shooter", true); }

void PlayerFiring::MovePlayer() { SetAnimator(*this, Player, "Player", true); }

void PlayerFiring::Firing() {
  if (count >= 0 && count < kShots) {
    engine::GameObject* muzzle = Entry(*this, spawnPoint, "spawnPoint", count);
    if (muzzle && bulletObject)
      engine::Instantiate(bulletObject.get(), muzzle->transform()->position(),
                          muzzle->transform()->rotation());
    else if (muzzle)
      engine::Debug::LogError(name() + ": PlayerFiring has no bulletObject");
    if (engine::GameObject* bottle = Entry(*this, bottles, "bottles", count))
      bottle->SetActive(false);
  }
  count += 1;
  // Past the fourth shot the repeat only runs on until the scene changes: there
  // is no hit mark to show for it.
  if (count <= kShots) {
    if (engine::GameObject* mark = Entry(*this, Hitmark, "Hitmark", count)) mark->SetActive(true);
  }
}

void PlayerFiring::Update() {
  if (count != kShots) return;
  engine::Debug::Log("0000");
  SetAnimator(*this, shooter, "shooter", false);
  engine::SceneManager::LoadScene(kNextScene);
  count = kShots + 1;
}

}  // namespace ironvale
