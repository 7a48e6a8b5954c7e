/*
 * Reads a clip's "curves" JSON into ClipCurve lists, writes them back, and samples them at a given
 * time. Reading goes down from array to curve to key, and a FieldError gains an index at each of
 * the two loops it passes, so a bad key surfaces as "curve 2: key 5: ...". The reader refuses
 * curves with no keys or with keys out of order, and Sample depends on that order. Sample expects
 * clip time, which WrapClipTime makes from a state's running time.
 */
#include "platform/media/AnimationCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace engine {

namespace {

// One table serves reading and writing, so a property is written under the name it is read by.
constexpr std::pair<CurveProperty, const char*> kProperties[] = {
    {CurveProperty::LocalPosition, "localPosition"},
    {CurveProperty::LocalEulerAngles, "localEulerAngles"},
    {CurveProperty::LocalScale, "localScale"}};

CurveProperty PropertyFromJson(const Json& j) {
  if (!j.is_string())
    ThrowFieldError("\"localPosition\", \"localEulerAngles\" or \"localScale\"", j);
  const std::string s = j.get<std::string>();
  for (auto& [p, n] : kProperties)
    if (s == n) return p;
  throw FieldError("unknown property \"" + log::Quoted(s) +
                   "\" (expected one of localPosition, localEulerAngles, localScale)");
}

CurveKey KeyFromJson(const Json& j, FieldContext* ctx) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number())
    ThrowFieldError("a key [time, [x, y, z]]", j);
  CurveKey k;
  // Checked before narrowing: a double beyond a float's range does not convert.
  const double time = j[0].get<double>();
  if (!std::isfinite(time) || time < 0 ||
      time > static_cast<double>(std::numeric_limits<float>::max()))
    throw FieldError("a key's time must be 0 or more and in a float's range, found " +
                     JsonExcerpt(j[0]));
  k.time = static_cast<float>(time);
  FieldTraits<Vector3>::FromJson(j[1], k.value, ctx);
  return k;
}

ClipCurve CurveFromJson(const Json& j, FieldContext* ctx) {
  if (!j.is_object()) ThrowFieldError("a curve {\"path\", \"property\", \"keys\"}", j);
  ClipCurve c;
  // Fields may come in any order, so the required ones are flagged here and checked after the
  // loop. Without the flag a missing "property" would pass unnoticed as the default,
  // LocalPosition.
  bool hasProperty = false, hasKeys = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "path") {
      FieldTraits<std::string>::FromJson(it.value(), c.path, ctx);
    } else if (k == "property") {
      c.property = PropertyFromJson(it.value());
      hasProperty = true;
    } else if (k == "keys") {
      const Json& keys = it.value();
      if (!keys.is_array()) ThrowFieldError("an array of keys [time, [x, y, z]]", keys);
      for (size_t i = 0; i < keys.size(); ++i) {
        try {
          CurveKey key = KeyFromJson(keys[i], ctx);
          // Keys out of order would be a typo, not an intent: refuse rather than sort.
          if (!c.keys.empty() && key.time < c.keys.back().time)
            throw FieldError("time " + JsonExcerpt(keys[i][0]) +
                             " comes before the previous key's");
          c.keys.push_back(key);
        } catch (const FieldError& e) {
          throw FieldError("key " + std::to_string(i) + ": " + e.what());
        }
      }
      hasKeys = true;
    } else {
      throw FieldError("unknown field \"" + log::Quoted(k) + "\" of a curve");
    }
  }
  if (!hasProperty) throw FieldError("a curve needs a \"property\"");
  if (!hasKeys || c.keys.empty()) throw FieldError("a curve needs at least one key");
  return c;
}

}  // namespace

// Finds the first key later than `time` and interpolates from the one before it. With keys 30 at 0
// s and -30 at 0.4 s, time 0.1 gives f = 0.25 and a value of 15.
Vector3 ClipCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const CurveKey& b = keys[i];
    // The strict comparison lets two keys share a time and form a step: at exactly that time the
    // later key's value is returned. It also keeps b.time above a.time, so the division below
    // never has a zero divisor.
    if (time < b.time) {
      const CurveKey& a = keys[i - 1];
      const float f = (time - a.time) / (b.time - a.time);
      return a.value + (b.value - a.value) * f;
    }
  }
  return keys.back().value;
}

float WrapClipTime(float time, float length, WrapMode mode) {
  // Written as a negation so that a NaN length is caught along with zero and negative ones, before
  // fmod or clamp sees it.
  if (!(length > 0)) return 0.0f;
  switch (mode) {
    case WrapMode::Loop: {
      // fmod keeps the sign of `time`, so negative times are shifted up by one length. For a 2 s
      // clip, 5 becomes 1, -0.5 becomes 1.5, and exactly 2 becomes 0.
      float t = std::fmod(time, length);
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      // One cycle is there and back, twice the length, and its second half is mirrored. For a 2 s
      // clip, 3 becomes 1 on the way back and 5 becomes 1 on the way out again.
      float t = std::fmod(time, 2 * length);
      if (t < 0) t += 2 * length;
      return t > length ? 2 * length - t : t;
    }
    default:
      return std::clamp(time, 0.0f, length);
  }
}

const char* CurvePropertyName(CurveProperty p) {
  for (auto& [q, n] : kProperties)
    if (p == q) return n;
  return "?";
}

std::vector<ClipCurve> ClipCurvesFromJson(const Json& j, FieldContext* ctx) {
  if (!j.is_array()) ThrowFieldError("an array of curves", j);
  std::vector<ClipCurve> out;
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      out.push_back(CurveFromJson(j[i], ctx));
    } catch (const FieldError& e) {
      throw FieldError("curve " + std::to_string(i) + ": " + e.what());
    }
  }
  return out;
}

Json ClipCurvesToJson(const std::vector<ClipCurve>& curves) {
  Json a = Json::array();
  for (const ClipCurve& c : curves) {
    Json keys = Json::array();
    for (const CurveKey& k : c.keys)
      keys.push_back(Json::array({k.time, FieldTraits<Vector3>::ToJson(k.value)}));
    Json o = Json::object();
    // An empty path is left out, and reading a curve without one yields the empty path again.
    if (!c.path.empty()) o["path"] = c.path;
    o["property"] = CurvePropertyName(c.property);
    o["keys"] = std::move(keys);
    a.push_back(std::move(o));
  }
  return a;
}

}  // namespace engine
