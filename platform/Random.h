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

// A well-mixed 32-bit hash of an index: variation that only the eye sees (particle
// directions, a muzzle flash's turn) comes from it instead of the generator, so
// drawing leaves every scenario's draws as they were.
inline uint32_t IndexHash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace engine
