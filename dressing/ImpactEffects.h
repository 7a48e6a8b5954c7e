#pragma once
// What a shot does to the world as the player sees it: where the weapon's shot
// lands, a burst of sparks on a hard surface (a prop, a wall, an appliance) or
// of dust on soft ground (the terrain, an unseen ground collider); and when an
// appliance of the level breaks, a burst of pieces in its own colour. Bursts far
// down the range are drawn larger so they still read. Shots on
// objects whose hit receiver spawns its own effect are left to it. The bursts
// are short-lived objects of their own that nothing in the game looks for.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine::fps {
class BreakableObject;
}

namespace ironvale {

class ImpactEffects : public engine::Component {
 public:
  engine::Ref<engine::GameObject> weapon;  // carries the WeaponBehavior or Gun
  float range = 300.0f;
  int sparkCount = 18;
  engine::Color sparkColor{1.0f, 0.75f, 0.35f, 1.0f};
  int dustCount = 12;
  engine::Color dustColor{0.72f, 0.66f, 0.55f, 0.6f};
  int pieceCount = 28;

  // Set by code: bursts shown so far.
  int impacts = 0;
  int breaks = 0;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Watch(engine::fps::BreakableObject* b);
  void Burst(const char* name, engine::Vector3 at, engine::Vector3 along, int count, bool pieces,
             engine::Color color, float size, float speed, float gravity, float life, float cone,
             bool additive);
  int lastShots_ = -1;
  std::vector<engine::Ref<engine::fps::BreakableObject>> watched_;
  std::vector<char> wasBroken_;
  // Where each watched prop sits in watched_; an entry whose prop is gone no longer
  // counts (a new prop may get its address).
  std::unordered_map<const engine::fps::BreakableObject*, size_t> watchIndex_;
};

}  // namespace ironvale
