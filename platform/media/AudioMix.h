#pragma once
// The volume table every sound passes through: a master gain and one gain per
// group (music, effects), each 0-1. A source's effective volume is its own volume
// times the master times its group's gain. The engine knows nothing of where the
// gains come from; the game writes them (from its stored settings) at start and
// whenever the player changes them. Each new engine starts at full volume.
namespace engine {

enum class AudioGroup { Effects, Music };

struct AudioMix {
  static float master();
  static void SetMaster(float gain);
  static float group(AudioGroup g);
  static void SetGroup(AudioGroup g, float gain);
  // master x group, what a source of that group is multiplied by.
  static float Gain(AudioGroup g);
  // Everything back to 1.
  static void Reset();
};

}  // namespace engine
