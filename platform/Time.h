#pragma once
// Frame time of the running engine.

namespace engine {

struct TimeState {
  double time = 0;           // scaled seconds since the engine started
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;       // scaled frame time (the physics step inside a physics step)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int targetFrameRate = -1;  // a request: the window honours it, headless ignores it
  bool inFixedStep = false;
};

// Static access to the current engine's clock.
struct Time {
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
};

}  // namespace engine
