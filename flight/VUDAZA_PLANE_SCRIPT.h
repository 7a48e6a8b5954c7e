#pragma once
// The player's plane in the plane mission: an arcade controller, not a flight
// model. Each frame it reads gamepad-style axes and buttons by name, turns the
// plane by fixed angles per frame, moves it along its local x axis (the nose points
// along -x, so speeds are negative) at a speed the throttle integrates, drives the
// plane's and the two cannons' animators, sets the engine sound and places the
// camera rig on the plane with a right-stick look offset. Any collision puts the
// plane back at the start pose. The lock-outs of the toggles count frames.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
struct Collision;
}  // namespace engine

namespace ironvale {

class VUDAZA_PLANE_SCRIPT : public engine::Component {
 public:
  // Where a collision puts the plane (the plane level's layout).
  static constexpr engine::Vector3 kStartPosition{203, 55, 180};

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void xboxOneControllerUpdate();
  void plane_camera_class();
  void reset_plane();

  // All set by code (read-only in scene files), in declaration order.
  engine::Ref<engine::GameObject> vudazacannon1, vudazacannon2;
  engine::Ref<engine::GameObject> plane_camera_parent;
  engine::Ref<engine::Animator> vudazacannonanim1, vudazacannonanim2;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> plane_audio;
  bool dpad_down_ready = true;
  bool xbutton_ready = true;
  bool is_flying = false;
  bool is_accelerating = false;
  int xbutton_current = 0;   // 1 = weapons deployed, 0 = stowed
  int dpad_down_select = 0;  // 1 = wheels retracted, 0 = extended
  float forward_speed = 0;   // units per frame along local x, <= 0
  float stall_speed = -0.15f;
  float forward_constant = 0;  // speed change per second
  float dpad_down_current = 0;
  float dpad_down_delaytime = 0;
  float plane_enginesound_pitch = 1;  // the sound plays at this + 1
  float plane_pitch_volume = 0.2f;
  float gyroX = 0, gyroY = 0;
  float roll_speed = 0, pitch_speed = 0, yaw_speed = 0;  // degrees per frame
  float gyrotiming = 0;
  float exaustfloat = 0;
  float delaytime_forcannonweapondoor = 0;
  float horizontalaxis_pos = 0;
  float max_speed = -0.5f;
  engine::Vector3 temp{};
  float plane_rot_X = 0, plane_rot_Y = 0, plane_rot_Z = 0;
  float right_stick_horizontal = 0, right_stick_vertical = 0;
  float camera_multiplier = 179;

 private:
  void SetPlaneBool(const std::string& name, bool value);
  void SetCannonBools(bool value);
};

}  // namespace ironvale
