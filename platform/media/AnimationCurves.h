#pragma once
// The curves of a legacy animation clip: which child of the animated object a
// curve moves, which of its local values (position, Euler angles, scale), and
// the keys. Keys are in time order and sampled linearly; before the first key
// the first value holds, after the last key the last one.
//
// In a scene file, inside a clip object:
//   "curves": [{"path": "Left Hip", "property": "localEulerAngles",
//               "keys": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]}]
// "path" is a child path from the animated object ("Body/Left Hip"; "" or left out:
// the object itself), each key is [time in seconds, [x, y, z]].
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"

namespace engine {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct CurveKey {
  float time = 0;
  Vector3 value;
  bool operator==(const CurveKey&) const = default;
};

struct ClipCurve {
  std::string path;
  CurveProperty property = CurveProperty::LocalPosition;
  std::vector<CurveKey> keys;  // time order; at least one in a loaded clip
  bool operator==(const ClipCurve&) const = default;

  // The value at `time` (clip seconds, already wrapped); zero without keys.
  Vector3 Sample(float time) const;
};

// Where in a clip of `length` seconds a state that has played `time` seconds
// stands: Loop repeats, PingPong runs back and forth, Once / Default and
// ClampForever hold the ends.
float WrapClipTime(float time, float length, WrapMode mode);

// The scene-file name of a property ("localPosition", ...).
const char* CurvePropertyName(CurveProperty p);

// Reads and writes the "curves" array of a clip object; a bad curve throws a
// FieldError naming the curve and key.
std::vector<ClipCurve> ClipCurvesFromJson(const Json& j, FieldContext* ctx);
Json ClipCurvesToJson(const std::vector<ClipCurve>& curves);

}  // namespace engine
