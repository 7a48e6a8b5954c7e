#pragma once
// How big an object is as drawn and as it collides: the boxes around its meshes
// and around its colliders, in its own axes (so a copy that has started to turn
// still measures like the original) at world scale.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Physics.h"

namespace testing_support {

struct Extent {
  engine::Bounds meshes, colliders;
  bool hasMeshes = false, hasColliders = false;
};

namespace extent_detail {

inline void Grow(engine::Bounds& b, bool& any, const engine::Vector3& p) {
  if (!any) {
    b.min = b.max = p;
    any = true;
    return;
  }
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
}

// The eight corners of centre +- half, through `t` into world space.
inline std::array<engine::Vector3, 8> Corners(const engine::Transform* t,
                                              const engine::Vector3& centre,
                                              const engine::Vector3& half) {
  std::array<engine::Vector3, 8> out;
  for (int i = 0; i < 8; ++i)
    out[static_cast<size_t>(i)] = t->TransformPoint(
        centre + engine::Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                 (i & 4) ? half.z : -half.z});
  return out;
}

}  // namespace extent_detail

// Meshes count as the unit primitive their transform stretches; box colliders by
// their corners, other colliders by their world box.
inline Extent ExtentOf(engine::GameObject* root) {
  using namespace extent_detail;
  Extent e;
  const engine::Transform* rt = root->transform();
  const engine::Quaternion back = rt->rotation().Inverse();
  const engine::Vector3 origin = rt->position();
  auto own = [&](const engine::Vector3& world) { return back * (world - origin); };
  for (engine::MeshRenderer* m : root->GetComponentsInChildren<engine::MeshRenderer>(true))
    for (const engine::Vector3& p : Corners(m->transform(), {}, {0.5f, 0.5f, 0.5f}))
      Grow(e.meshes, e.hasMeshes, own(p));
  for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true)) {
    if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
      for (const engine::Vector3& p : Corners(box->transform(), box->center, box->size * 0.5f))
        Grow(e.colliders, e.hasColliders, own(p));
      continue;
    }
    const engine::Bounds w = c->bounds();
    for (int i = 0; i < 8; ++i)
      Grow(e.colliders, e.hasColliders,
           own({(i & 1) ? w.max.x : w.min.x, (i & 2) ? w.max.y : w.min.y,
                (i & 4) ? w.max.z : w.min.z}));
  }
  return e;
}

inline bool SameSize(const engine::Bounds& a, const engine::Bounds& b, float tolerance) {
  const engine::Vector3 d = a.size() - b.size();
  return std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance;
}

inline std::string Describe(const engine::Bounds& b) {
  const engine::Vector3 s = b.size();
  return "size (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
         std::to_string(s.z) + ")";
}

}  // namespace testing_support
