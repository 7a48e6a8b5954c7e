/*
 * Expands a 64-bit seed into four words of state and draws integers, floats and points from them.
 * Both Range overloads take the high bits of NextU64, and the static functions forward to the
 * generator of the current Engine. Those callers therefore share one sequence: an extra draw
 * anywhere shifts every later result.
 */
#include "platform/Random.h"

#include <cmath>

#include "platform/Engine.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  // x advances between words, so they differ even for seed 0. The state must not be all zero, or
  // NextU64 would return 0 forever.
  for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: fast, small state, identical on every platform.
uint64_t RandomGenerator::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first: the full int range gives 4294967295, which would overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t x = NextU64() >> 32;
  uint64_t m = x * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, 4 for a span of 6. Redrawing when low is below it leaves each result
    // equally many values of x.
    const uint32_t threshold = static_cast<uint32_t>(-static_cast<uint32_t>(span) % span);
    while (low < threshold) {
      x = NextU64() >> 32;
      m = x * span;
      low = static_cast<uint32_t>(m);
    }
  }
  // With span 6 and x = 2^31, m is 3 * 2^32, so the result is min + 3.
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float RandomGenerator::Range(float min, float max) {
  // 24 bits over [0, 1] with both ends reachable.
  const double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

void Random::InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }
int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().Value(); }
Vector3 Random::insideUnitSphere() {
  auto& r = Engine::Current().random();
  // Points outside the sphere are redrawn, so one call uses three draws or a larger multiple of
  // three.
  for (;;) {
    Vector3 v{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}
Vector2 Random::insideUnitCircle() {
  auto& r = Engine::Current().random();
  for (;;) {
    Vector2 v{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

}  // namespace engine
