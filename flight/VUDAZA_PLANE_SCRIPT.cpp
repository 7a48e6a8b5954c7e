/*
 * Flies the plane from polled input and drives its animators, engine sound and camera rig. Start
 * looks up the scene objects and resets the state; each Update then steers and moves the plane
 * before the camera copies its pose, and a collision puts it back at the start. Forward is the
 * negative X axis, so speeds are negative and a lower number is faster. Turning, moving and
 * several countdowns go by the frame, while speed gain and engine pitch use the frame time.
 */
#include "flight/VUDAZA_PLANE_SCRIPT.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/VirtualInput.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

using engine::VirtualInput;

// Input and animator parameter names, made once: most are too long for a
// string's inline buffer and are read or set every frame.
const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";
const std::string kDpadDownButton = "Dpad down button";
const std::string kHorizontalRightStick = "Horizontal right stick";
const std::string kVerticalRightStick = "Vertical right stick";
const std::string kXboxXButton = "xbox x button";
const std::string kXboxLeftBumper = "xbox left bumper";
const std::string kXboxRightBumper = "xbox right bumper";
const std::string kXboxYButton = "xbox y button";
const std::string kXboxAButton = "xbox a button";
const std::string kVudazaPlaneWeaponsDoorBool = "VUDAZA PLANE WEAPONS DOOR BOOL";
const std::string kVudazaPlaneYawLeftBool = "VUDAZA PLANE YAW LEFT BOOL";
const std::string kVudazaPlaneYawRightBool = "VUDAZA PLANE YAW RIGHT BOOL";
const std::string kVudazaPlaneExaustBool = "VUDAZA PLANE EXAUST BOOL";
const std::string kVudazaPlaneWheelsBool = "VUDAZA PLANE WHEELS BOOL";
const std::string kVudazaCannonBool = "VUDAZA CANNON BOOL";
const std::string kVudazaPlaneIfFlyingFast = "VUDAZA PLANE IF FLYING FAST";
const std::string kVudazaPlanePitchFloat = "VUDAZA PLANE PITCH FLOAT";
const std::string kVudazaPlaneRollFloat = "VUDAZA PLANE ROLL FLOAT";

// Looked up by exact name in Start, so renaming these scene objects means changing the strings
// too.
constexpr const char* kCannon1 = "VUDAZA CANNON ANIMATED";
constexpr const char* kCannon2 = "VUDAZA CANNON ANIMATED (1)";
constexpr const char* kCameraRig = "vudaza plane main camera parent object";

// A missing object is logged, not fatal: the null is kept, and the code that uses it later checks
// first.
engine::GameObject* FindRequired(const std::string& planeName, const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go)
    engine::log::Error(planeName + ": VUDAZA_PLANE_SCRIPT: no scene object \"" + name + "\"");
  return go;
}

}  // namespace

void VUDAZA_PLANE_SCRIPT::Start() {
  vudazacannon1 = FindRequired(name(), kCannon1);
  vudazacannon2 = FindRequired(name(), kCannon2);
  plane_camera_parent = FindRequired(name(), kCameraRig);

  anim = gameObject()->GetComponentInChildren<engine::Animator>();
  vudazacannonanim1 =
      vudazacannon1 ? vudazacannon1->GetComponentInParent<engine::Animator>() : nullptr;
  vudazacannonanim2 =
      vudazacannon2 ? vudazacannon2->GetComponentInParent<engine::Animator>() : nullptr;
  plane_audio = GetComponent<engine::AudioSource>();

  dpad_down_ready = true;
  xbutton_ready = true;
  is_flying = false;
  is_accelerating = false;
  xbutton_current = 0;
  dpad_down_select = 0;
  forward_speed = 0;
  stall_speed = -0.15f;
  forward_constant = 0;
  dpad_down_current = 0;
  dpad_down_delaytime = 0;
  plane_enginesound_pitch = 1;
  plane_pitch_volume = 0.2f;
  gyroX = 0;
  gyroY = 0;
  roll_speed = 0;
  pitch_speed = 0;
  yaw_speed = 0;
  gyrotiming = 0;
  exaustfloat = 0;
  delaytime_forcannonweapondoor = 0;
  horizontalaxis_pos = 0;
  max_speed = -0.5f;
  camera_multiplier = 179;
}

void VUDAZA_PLANE_SCRIPT::Update() {
  // The plane moves first, so the camera takes this frame's pose and does not trail by one frame.
  xboxOneControllerUpdate();
  plane_camera_class();
}

void VUDAZA_PLANE_SCRIPT::SetPlaneBool(const std::string& param, bool value) {
  if (engine::Animator* a = anim.get()) a->SetBool(param, value);
}

void VUDAZA_PLANE_SCRIPT::SetCannonBools(bool value) {
  SetPlaneBool(kVudazaPlaneWeaponsDoorBool, value);
  if (engine::Animator* a = vudazacannonanim1.get()) a->SetBool(kVudazaCannonBool, value);
  if (engine::Animator* a = vudazacannonanim2.get()) a->SetBool(kVudazaCannonBool, value);
}

void VUDAZA_PLANE_SCRIPT::xboxOneControllerUpdate() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();

  // 1. Last frame's turn rates, in the plane's own frame.
  t->Rotate(engine::Vector3(roll_speed, yaw_speed, pitch_speed), engine::Space::Self);

  // 2. Stick.
  const float h = VirtualInput::GetAxis(kHorizontal);
  const float v = VirtualInput::GetAxis(kVertical);
  horizontalaxis_pos = h;
  gyroX = v;
  gyroY = h;
  // Degrees per frame, applied by the next frame's Rotate: h = 1 gives 2 degrees, or 120 a second
  // at 60 frames a second.
  roll_speed = 2 * h;
  pitch_speed = v;

  // 3. The animator hears of the stick about every 0.05 s, not every frame.
  gyrotiming += dt;
  // The timer restarts from 0 and drops any excess: with frames of 0.02 s it fires on every third
  // one, at 0.06 s.
  if (gyrotiming > 0.05f) {
    if (engine::Animator* a = anim.get()) {
      a->SetFloat(kVudazaPlanePitchFloat, gyroX);
      a->SetFloat(kVudazaPlaneRollFloat, gyroY);
      a->SetBool(kVudazaPlaneIfFlyingFast, forward_speed <= stall_speed);
    }
    gyrotiming = 0;
  }

  // 4. Weapons door and cannons: one press toggles once.
  const bool xDown = VirtualInput::GetButtonDown(kXboxXButton);
  const bool xHeld = VirtualInput::GetButton(kXboxXButton);
  // Clearing xbutton_ready here keeps the next block, which now sees xbutton_current at 1, from
  // undoing the toggle within the same frame. Only a frame with the button up arms it again.
  if (xDown && xbutton_current == 0 && xbutton_ready) {
    xbutton_current = 1;
    xbutton_ready = false;
  }
  if (xDown && xbutton_current == 1 && xbutton_ready) {
    xbutton_current = 0;
    xbutton_ready = false;
  }
  if (!xHeld) xbutton_ready = true;
  // Counts frames, not seconds. Each frame held in the open state sets it back to 0.5, so closing
  // can start only about six frames after the last of those, once it is below 0.
  delaytime_forcannonweapondoor -= 0.1f;
  if (xHeld && xbutton_current == 1) {
    SetCannonBools(true);
    delaytime_forcannonweapondoor = 0.5f;
  }
  if (xHeld && xbutton_current == 0 && delaytime_forcannonweapondoor < 0) {
    SetCannonBools(false);
    delaytime_forcannonweapondoor = 0;
  }

  // 5. Yaw; with both bumpers the right one wins.
  const bool left = VirtualInput::GetButton(kXboxLeftBumper);
  const bool right = VirtualInput::GetButton(kXboxRightBumper);
  if (left) {
    SetPlaneBool(kVudazaPlaneYawLeftBool, true);
    yaw_speed = -0.2f;
  } else {
    SetPlaneBool(kVudazaPlaneYawLeftBool, false);
  }
  if (right) {
    SetPlaneBool(kVudazaPlaneYawRightBool, true);
    yaw_speed = 0.2f;
  } else {
    SetPlaneBool(kVudazaPlaneYawRightBool, false);
  }
  if (!left && !right) yaw_speed = 0;

  // 6. Exhaust (exactly 1.3 leaves the parameter as it is).
  const bool yHeld = VirtualInput::GetButton(kXboxYButton);
  // The charge stops near 2, which bounds the delay after release: falling 0.2 a frame, it passes
  // 1.3 in about four frames. From 0 it takes some 14 held frames to switch the exhaust on.
  if (yHeld && exaustfloat < 2) exaustfloat += 0.1f;
  if (!yHeld && exaustfloat > 0.1f) exaustfloat -= 0.2f;
  if (exaustfloat > 1.3f) SetPlaneBool(kVudazaPlaneExaustBool, true);
  if (exaustfloat < 1.3f) SetPlaneBool(kVudazaPlaneExaustBool, false);

  // 7. Speed: a flying plane never slows below 0.08 units per frame.
  forward_speed += forward_constant * dt;
  t->Translate(engine::Vector3(forward_speed, 0, 0), engine::Space::Self);
  // is_flying latches here and only reset_plane or Start clears it. Until then the plane may slow
  // to a stop; afterwards a speed of -0.05 is put back to -0.08.
  if (forward_speed < -0.08f) {
    is_flying = true;
  } else if (is_flying && forward_speed > -0.08f) {
    forward_speed = -0.08f;
  }
  // max_speed is the lowest value allowed, being negative. The move above has already been made,
  // so these limits shape the next frame's.
  if (forward_speed < max_speed) forward_speed = max_speed;
  if (forward_speed > 0) forward_speed = 0;

  // 8. Throttle, for the next frame's speed.
  const bool aHeld = VirtualInput::GetButton(kXboxAButton);
  if (aHeld && forward_speed < 0.08f) {
    is_accelerating = false;
    forward_constant += 0.0005f;
  }
  // With both buttons held below top speed the two steps add up to -0.0005 a frame and the plane
  // counts as accelerating. At top speed forward_constant stops growing but keeps its value until
  // both buttons are up.
  if (yHeld && forward_speed > max_speed) {
    is_accelerating = true;
    forward_constant -= 0.001f;
  }
  if (!aHeld && !yHeld) {
    forward_constant = 0;
    is_accelerating = false;
    // Coasting is slow: from -0.5 down to the flying floor of -0.08 takes about 4200 frames.
    if (forward_speed < 0) forward_speed += 0.0001f;
  }

  // 9. Landing wheels: a push toggles; the next needs a release and the lock-out run out.
  dpad_down_current = VirtualInput::GetAxis(kDpadDownButton);
  // A lock-out of 1 at 0.02 a frame lasts about 50 frames, whatever their length.
  if (dpad_down_delaytime > 0) dpad_down_delaytime -= 0.02f;
  if (dpad_down_delaytime <= 0 && dpad_down_current == 0.0f) dpad_down_ready = true;
  if (dpad_down_current == -1.0f && dpad_down_ready && dpad_down_select == 0) {
    SetPlaneBool(kVudazaPlaneWheelsBool, false);
    dpad_down_select = 1;
    dpad_down_ready = false;
    dpad_down_delaytime = 1;
  } else if (dpad_down_current == -1.0f && dpad_down_ready && dpad_down_select == 1) {
    SetPlaneBool(kVudazaPlaneWheelsBool, true);
    dpad_down_ready = false;
    dpad_down_select = 0;
    dpad_down_delaytime = 1;
  }

  // 10. Engine sound.
  if (engine::AudioSource* s = plane_audio.get()) {
    // The source plays one above the stored pitch, so the flying range of about 1.5 to 2.1 is
    // heard as 2.5 to 3.1. Off the flying state the stored pitch holds still.
    s->pitch = plane_enginesound_pitch + 1;
    s->volume = plane_pitch_volume;
  }
  if (is_flying) {
    if (is_accelerating) {
      if (plane_enginesound_pitch < 2.1f) plane_enginesound_pitch += 0.8f * dt;
    } else {
      if (plane_enginesound_pitch > 1.5f) plane_enginesound_pitch -= 0.8f * dt;
    }
  }
}

void VUDAZA_PLANE_SCRIPT::plane_camera_class() {
  camera_multiplier = 179;
  // Full stick swings the rig 179 degrees from the plane's own angle, added below: half stick with
  // the plane at 30 gives 89.5 + 30 = 119.5.
  right_stick_horizontal = VirtualInput::GetAxis(kHorizontalRightStick) * camera_multiplier;
  right_stick_vertical = camera_multiplier * VirtualInput::GetAxis(kVerticalRightStick);
  const engine::Vector3 e = transform()->eulerAngles();
  plane_rot_X = e.x;
  plane_rot_Y = e.y;
  plane_rot_Z = e.z;
  engine::GameObject* rig = plane_camera_parent.get();
  // The local position stands for the world position: the plane has no parent.
  temp = transform()->localPosition();
  if (rig) rig->transform()->SetPosition(temp);
  right_stick_horizontal += plane_rot_Y;
  right_stick_vertical += plane_rot_Z;
  if (rig)
    rig->transform()->SetEulerAngles(
        engine::Vector3(plane_rot_X, right_stick_horizontal, right_stick_vertical));
}

// Any contact sends the plane back, whatever it hit. The body is kinematic during the jump and
// non-kinematic afterwards, regardless of its earlier setting; without a body the reset still
// happens.
void VUDAZA_PLANE_SCRIPT::OnCollisionEnter(const engine::Collision&) {
  auto* body = GetComponent<engine::Rigidbody>();
  if (body) body->isKinematic = true;
  reset_plane();
  if (body) body->isKinematic = false;
}

// is_flying has to be cleared along with the speed, or the next Update would lift 0 back to the
// -0.08 floor. Throttle, doors, wheels and engine pitch keep their state.
void VUDAZA_PLANE_SCRIPT::reset_plane() {
  forward_speed = 0;
  is_flying = false;
  transform()->SetPosition(kStartPosition);
  transform()->SetEulerAngles(engine::Vector3(0, 0, 0));
}

}  // namespace ironvale
