#pragma once
// Poses a part from one animator parameter: the parameter's value, mapped from
// [from, to] onto 0..1 (bools and triggers read 0 or 1), places the target
// between its pose at 0 and its pose at 1. Poses are offsets from the target's
// rest pose (its local pose when the component wakes): a position added to the
// rest position and an Euler turn applied after the rest rotation, so a part
// that only turns needs no position. Only what a pose changes is written.
//
// Runs in LateUpdate, after the game has written its parameters in Update. With
// `activeWhenTrue` it also switches the target's object on while the mapped value
// is at least 0.5 (an exhaust flame on a bool); the component must then sit above
// the target, or it would switch itself off.
//
// A missing animator or target is one error line, and the frame goes on.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class Animator;

class AnimatorPose : public Component {
 public:
  Ref<Animator> animator;  // none: the Animator on this object or its nearest parent
  std::string parameter;
  Ref<Transform> target;   // none: this object
  float from = 0;          // the parameter value posed as 0
  float to = 1;            // ... and as 1
  float defaultValue = 0;  // read while the game has not written the parameter yet
  Vector3 positionAt0;
  Vector3 positionAt1;
  Vector3 eulerAt0;
  Vector3 eulerAt1;
  // How fast the pose follows the parameter, in poses (0 to 1) per second of
  // game time; 0 follows at once.
  float smoothing = 0;
  bool activeWhenTrue = false;

  // Where the pose stands, 0..1 (after smoothing).
  float blend() const { return blend_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void Fail(const std::string& what);
  Animator* FindAnimator();
  void CaptureRest(Transform* t);

  Transform* restOf_ = nullptr;
  Vector3 restPosition_;
  Quaternion restRotation_;
  float blend_ = 0;
  bool posed_ = false;
  bool failed_ = false;
};

}  // namespace engine
