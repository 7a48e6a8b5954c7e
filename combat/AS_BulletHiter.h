#pragma once
// The sniper kit's bullet-hit receiver with the game's kill counting. For now only
// its hit-report latch, which the objectives tracker re-arms after every kill; the
// receiver's behaviour (hit step, decals, sounds) comes with the combat work.
namespace ironvale {

class AS_BulletHiter {
 public:
  // Whether the next bullet hit on any receiver is counted as a kill. Shared by
  // all receivers and kept for the whole run: a scene load does not re-arm it.
  static inline bool chek = true;
};

}  // namespace ironvale
