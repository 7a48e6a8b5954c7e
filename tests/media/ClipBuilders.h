/*
 * Fills curve and clip structs field by field, so Curve results can nest inside a Clip call; lists
 * are taken by value and moved in, keys keep the given order, and length is as passed, not derived
 * from the keys.
 */
#pragma once
// Clips and curves written out in a test, one call each.
#include <string>
#include <utility>
#include <vector>

#include "platform/media/Animation.h"

namespace testing_support {

inline engine::ClipCurve Curve(const std::string& path, engine::CurveProperty p,
                               std::vector<engine::CurveKey> keys) {
  engine::ClipCurve c;
  c.path = path;
  c.property = p;
  c.keys = std::move(keys);
  return c;
}

inline engine::AnimationClip Clip(const std::string& name, float length, engine::WrapMode mode,
                                  std::vector<engine::ClipCurve> curves) {
  engine::AnimationClip c;
  c.name = name;
  c.length = length;
  c.wrapMode = mode;
  c.curves = std::move(curves);
  return c;
}

}  // namespace testing_support
