/*
 * Makes the three flight components known to the type registry under their class names.
 * RegisterFlightTypes is the entry point; it hands the registry ReflectPlane, which lists the
 * plane script's fields by name and member pointer. The two marker components carry no data and
 * are registered by name alone.
 */
#include "flight/FlightTypes.h"

#include "flight/Plane_AI.h"
#include "flight/Plane_Player.h"
#include "flight/VUDAZA_PLANE_SCRIPT.h"
#include "platform/Registry.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace ironvale {

namespace {

// Each entry pairs a name with its member, so a renamed or added field has to be changed here as
// well. All carry the same flag, kCodeSet: the plane script's Start or its camera step assigns
// each of them before use, so values given to them earlier do not last.
void ReflectPlane(engine::TypeBuilder<VUDAZA_PLANE_SCRIPT>& t) {
  using P = VUDAZA_PLANE_SCRIPT;
  constexpr unsigned kCode = engine::kCodeSet;
  t.Field("vudazacannon1", &P::vudazacannon1, kCode)
      .Field("vudazacannon2", &P::vudazacannon2, kCode)
      .Field("plane_camera_parent", &P::plane_camera_parent, kCode)
      .Field("vudazacannonanim1", &P::vudazacannonanim1, kCode)
      .Field("vudazacannonanim2", &P::vudazacannonanim2, kCode)
      .Field("anim", &P::anim, kCode)
      .Field("plane_audio", &P::plane_audio, kCode)
      .Field("dpad_down_ready", &P::dpad_down_ready, kCode)
      .Field("xbutton_ready", &P::xbutton_ready, kCode)
      .Field("is_flying", &P::is_flying, kCode)
      .Field("is_accelerating", &P::is_accelerating, kCode)
      .Field("xbutton_current", &P::xbutton_current, kCode)
      .Field("dpad_down_select", &P::dpad_down_select, kCode)
      .Field("forward_speed", &P::forward_speed, kCode)
      .Field("stall_speed", &P::stall_speed, kCode)
      .Field("forward_constant", &P::forward_constant, kCode)
      .Field("dpad_down_current", &P::dpad_down_current, kCode)
      .Field("dpad_down_delaytime", &P::dpad_down_delaytime, kCode)
      .Field("plane_enginesound_pitch", &P::plane_enginesound_pitch, kCode)
      .Field("plane_pitch_volume", &P::plane_pitch_volume, kCode)
      .Field("gyroX", &P::gyroX, kCode)
      .Field("gyroY", &P::gyroY, kCode)
      .Field("roll_speed", &P::roll_speed, kCode)
      .Field("pitch_speed", &P::pitch_speed, kCode)
      .Field("yaw_speed", &P::yaw_speed, kCode)
      .Field("gyrotiming", &P::gyrotiming, kCode)
      .Field("exaustfloat", &P::exaustfloat, kCode)
      .Field("delaytime_forcannonweapondoor", &P::delaytime_forcannonweapondoor, kCode)
      .Field("horizontalaxis_pos", &P::horizontalaxis_pos, kCode)
      .Field("max_speed", &P::max_speed, kCode)
      .Field("temp", &P::temp, kCode)
      .Field("plane_rot_X", &P::plane_rot_X, kCode)
      .Field("plane_rot_Y", &P::plane_rot_Y, kCode)
      .Field("plane_rot_Z", &P::plane_rot_Z, kCode)
      .Field("right_stick_horizontal", &P::right_stick_horizontal, kCode)
      .Field("right_stick_vertical", &P::right_stick_vertical, kCode)
      .Field("camera_multiplier", &P::camera_multiplier, kCode);
}

}  // namespace

void RegisterFlightTypes(engine::Registry& r) {
  // The plane script stands for the whole set: once it is registered a further call does nothing,
  // so a new flight type belongs below this line. Registering the plane script elsewhere first
  // would leave the other two out.
  if (r.Has("VUDAZA_PLANE_SCRIPT")) return;
  r.Component<VUDAZA_PLANE_SCRIPT>("VUDAZA_PLANE_SCRIPT", &ReflectPlane);
  r.Component<Plane_AI>("Plane_AI");
  r.Component<Plane_Player>("Plane_Player");
}

}  // namespace ironvale
