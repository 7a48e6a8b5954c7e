#pragma once
// A view into the scene, covering the whole screen. Looks along the object's
// forward (+z) axis; screen points are pixels from the bottom-left with z the
// distance in front of the camera, viewport points run 0..1 across the view.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  float depth = 0.0f;  // cameras draw in increasing depth
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units

  // The first enabled camera on an active object tagged "MainCamera"; else the
  // first enabled camera on an active object; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then scene order).
  static std::vector<Camera*> allCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
};

}  // namespace engine
