#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace engine {

void ParticleSystem::Spawn(int count) {
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  const int n = std::min(count, room);
  for (int i = 0; i < n; ++i) particles_.push_back(startLifetime);
  emitted_ += n;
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
  for (float& life : particles_) life -= dt;
  std::erase_if(particles_, [](float life) { return life <= 0.0f; });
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
