#pragma once
// A particle emitter. Particles are emitted at `emission.rateOverTime` per second
// of game time while playing, or in bursts with Emit(n), and live startLifetime
// seconds. Each keeps where and in which direction it was born and its age, so the
// window can draw it; headless only their number matters.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

// How particles are drawn: glowing dots facing the camera, or small boxes (pieces).
enum class ParticleRenderMode { Billboard, Box };

// One live particle as drawn: where it is now, how big (world units across), its
// colour with alpha faded over its life, and how a box piece is turned.
struct ParticleView {
  Vector3 position;
  float size = 0;
  Color color;
  Quaternion rotation = Quaternion::identity();
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10.0f;
};

class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  int maxParticles = 1000;
  ParticleEmission emission;
  // The look, used only where particles are drawn (the window). Each particle
  // leaves the emitter's position at its birth along a direction within
  // `coneAngle` degrees of the emitter's forward at `startSpeed` m/s, falls with
  // `gravityModifier` times gravity and fades out over its life. Directions come
  // from the particle's number, not from the game's random generator, so drawing
  // changes nothing a scenario sees.
  float startSpeed = 5.0f;
  float startSize = 0.1f;
  Color startColor = Color::white();
  float gravityModifier = 0.0f;
  float coneAngle = 25.0f;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  bool additive = true;

  void Play();
  // Stops emitting; the particles already out live their lifetime.
  void Stop();
  void Clear() { particles_.clear(); }
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Every particle ever emitted, by bursts and by the rate.
  long emittedCount() const { return emitted_; }
  long burstCount() const { return bursts_; }
  float time() const { return time_; }
  // Live particle i (0 <= i < particleCount()), oldest first.
  ParticleView Particle(int i) const;

  void OnEnable() override;
  void Update() override;

 private:
  struct Live {
    float remaining = 0;  // seconds left; the particle dies at 0
    float age = 0;        // seconds since birth
    float lifetime = 0;   // startLifetime at birth
    float speed = 0;      // startSpeed at birth
    Vector3 origin;       // the emitter's world position at birth
    Vector3 direction;    // unit, within coneAngle of the emitter's forward at birth
    unsigned number = 0;  // which particle of this emitter it is, for size and spin
  };
  void Spawn(int count);
  bool playing_ = false;
  float time_ = 0.0f;
  double accumulator_ = 0.0;
  long emitted_ = 0;
  long bursts_ = 0;
  std::vector<Live> particles_;
};

}  // namespace engine
