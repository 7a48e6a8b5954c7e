#include "platform/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"

namespace engine {

namespace {
const std::string kMainCameraTag = "MainCamera";

// Calls f(camera) for each enabled camera on an active object, in scene order,
// until f returns true; no list is built (the main camera is asked for several
// times a frame).
template <class F>
void ForEachLiveCamera(F&& f) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  for (auto& go : e->activeScene().objects()) {
    if (!go->activeInHierarchy() || go->destroyPending()) continue;
    if (go->FindComponent<Camera>([&](Camera& c) { return c.enabled() && f(&c); })) return;
  }
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  ForEachLiveCamera([&](Camera* c) {
    if (!first) first = c;
    if (c->CompareTag(kMainCameraTag)) tagged = c;
    return tagged != nullptr;
  });
  return tagged ? tagged : first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> all;
  ForEachLiveCamera([&](Camera* c) {
    all.push_back(c);
    return false;
  });
  std::stable_sort(all.begin(), all.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return all;
}

int Camera::pixelWidth() const {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->screenWidth() : 0;
}
int Camera::pixelHeight() const {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->screenHeight() : 0;
}
float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.0f;
}

// Half the view's height and width at distance 1 (perspective) or in world units
// (orthographic).
static void HalfExtents(const Camera& c, float& hw, float& hh) {
  hh = c.orthographic ? c.orthographicSize : std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
  hw = hh * c.aspect();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Transform* t = transform();
  Vector3 local = t->rotation().Inverse() * (world - t->position());
  float hw, hh;
  HalfExtents(*this, hw, hh);
  if (!orthographic) {
    // Points at or behind the camera plane have no projection; keep them finite.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    hw *= z;
    hh *= z;
  }
  return {0.5f + local.x / (2 * hw), 0.5f + local.y / (2 * hh), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  float hw, hh;
  HalfExtents(*this, hw, hh);
  if (!orthographic) {
    hw *= v.z;
    hh *= v.z;
  }
  Vector3 local{(v.x - 0.5f) * 2 * hw, (v.y - 0.5f) * 2 * hh, v.z};
  Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  return {s.x / w, s.y / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
