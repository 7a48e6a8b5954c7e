#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 9.81f;

// Particles vary by their number through IndexHash, never by the game's random
// generator, so drawing them leaves every scenario as it was.
unsigned Hash(unsigned x) { return IndexHash(x); }

// 0..1 from particle `number`'s `channel`-th hash.
float Unit(unsigned number, unsigned channel) {
  return static_cast<float>(Hash(number * 8u + channel) >> 8) / 16777216.0f;
}

// A direction spread evenly over the cap within `coneDegrees` of +z.
Vector3 ConeDirection(unsigned number, float coneDegrees) {
  const float cone = std::clamp(coneDegrees, 0.0f, 180.0f) * kPi / 180.0f;
  const float cosTheta = 1.0f - Unit(number, 0) * (1.0f - std::cos(cone));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * kPi * Unit(number, 1);
  return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

void ParticleSystem::Spawn(int count) {
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  const int n = std::min(count, room);
  if (n > 0) {
    const Transform& t = *transform();
    const Vector3 origin = t.position();
    const Quaternion turn = t.rotation();
    for (int i = 0; i < n; ++i) {
      Live p;
      p.remaining = startLifetime;
      p.lifetime = startLifetime;
      p.speed = startSpeed;
      p.origin = origin;
      p.number = static_cast<unsigned>(emitted_ + i);
      p.direction = (turn * ConeDirection(p.number, coneAngle)).normalized();
      particles_.push_back(p);
    }
  }
  emitted_ += n;
}

ParticleView ParticleSystem::Particle(int i) const {
  const Live& p = particles_.at(static_cast<size_t>(i));
  const float a = p.age;
  const float fall = 0.5f * kGravity * gravityModifier * a * a;
  ParticleView v;
  v.position = p.origin + p.direction * (p.speed * a) + Vector3(0, -fall, 0);
  // A little spread in size keeps a burst from looking stamped.
  v.size = startSize * (0.75f + 0.5f * Unit(p.number, 2));
  const float life = p.lifetime > 0 ? std::clamp(a / p.lifetime, 0.0f, 1.0f) : 1.0f;
  v.color = startColor;
  v.color.a = startColor.a * (1.0f - life);
  // Box pieces tumble about an axis of their own, 180 to 540 degrees a second.
  const Vector3 axis(Unit(p.number, 3) - 0.5f, Unit(p.number, 4) - 0.5f, Unit(p.number, 5) - 0.5f);
  const float spin = 180.0f + 360.0f * Unit(p.number, 6);
  v.rotation =
      Quaternion::AngleAxis(spin * a + 360.0f * Unit(p.number, 7),
                            axis.sqrMagnitude() > 1e-6f ? axis.normalized() : Vector3::up());
  return v;
}

void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0.0f;
    accumulator_ = 0.0;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  ++bursts_;
  Spawn(count);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  const float dt = e->time().deltaTime;
  for (Live& p : particles_) {
    p.remaining -= dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Live& p) { return p.remaining <= 0.0f; });
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  // Without looping, only the part of the frame inside the duration emits.
  const float emitTime = loop ? dt : std::max(0.0f, std::min(time_, duration) - before);
  if (emitTime > 0.0f && emission.enabled && emission.rateOverTime > 0.0f) {
    accumulator_ += double(emission.rateOverTime) * emitTime;
    // Frame times are floats: 20 per second over 25 frames of 0.02 s must make 10,
    // not 9.999999 rounded down.
    const int n = static_cast<int>(std::floor(accumulator_ + 1e-6));
    accumulator_ -= n;
    Spawn(n);
  }
  // A system that does not loop stops once its duration is over and its last
  // particle is gone.
  if (!loop && time_ > duration && particles_.empty()) playing_ = false;
}

}  // namespace engine
