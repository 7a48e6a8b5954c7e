#pragma once
// How the weapon dressing learns that a shot went off: the shot counter the
// weapon already keeps (the framework's WeaponBehavior or the sniper kit's Gun),
// read every frame. Nothing in the weapon is touched.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/packages/sniper/Gun.h"

namespace ironvale {

// The shots the weapon on `weapon` (or on one of its children) has fired; -1 when
// it carries none.
inline int WeaponShotsFired(const engine::GameObject* weapon) {
  if (!weapon) return -1;
  if (auto* b = weapon->GetComponentInChildren<engine::fps::WeaponBehavior>(true))
    return b->shotsFired;
  if (auto* g = weapon->GetComponentInChildren<engine::sniper::Gun>(true)) return g->shotsFired();
  return -1;
}

// A well-mixed 32-bit hash of an index, for per-shot variation that must not
// draw from the game's random generator.
inline uint32_t DressingHash(uint32_t x) { return engine::IndexHash(x); }

// The hash as a number in [0, 1).
inline float DressingHash01(uint32_t x) {
  return static_cast<float>(DressingHash(x) >> 8) / static_cast<float>(1u << 24);
}

}  // namespace ironvale
