#pragma once
// The engine's seedable generator: every random draw of the game goes through it,
// so a seeded run replays identically on every platform.
#include <cstdint>

#include "platform/Math.h"

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // [min, max); min when max <= min.
  int Range(int min, int max);
  // [min, max], both ends included.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t s_[4];
};

struct Random {
  static void InitState(uint64_t seed);
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
};

}  // namespace engine
