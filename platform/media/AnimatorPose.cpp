/*
 * Each LateUpdate reads one animator parameter, maps it to 0..1, smooths it and writes the
 * target's local pose as an offset from its captured rest. The checks come first, so a frame that
 * fails one writes nothing.
 */
#include "platform/media/AnimatorPose.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"

namespace engine {

namespace {

bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

void AnimatorPose::Fail(const std::string& what) {
  // The flag is never cleared, so only the first problem is logged, even if a different one
  // follows.
  if (failed_) return;
  failed_ = true;
  log::Error(name() + ": AnimatorPose " + what);
}

Animator* AnimatorPose::FindAnimator() {
  if (animator.assigned()) {
    if (Animator* a = animator.get()) return a;
    Fail("has lost its Animator");
    return nullptr;
  }
  Animator* a = GetComponentInParent<Animator>();
  if (!a) {
    Fail("finds no Animator on its object or a parent");
    return nullptr;
  }
  // Remembering the animator spares the parent search on later frames.
  animator = a;
  return a;
}

void AnimatorPose::CaptureRest(Transform* t) {
  restOf_ = t;
  restPosition_ = t->localPosition();
  restRotation_ = t->localRotation();
}

void AnimatorPose::Awake() {
  Transform* t = target.assigned() ? target.get() : transform();
  if (t) CaptureRest(t);
}

void AnimatorPose::LateUpdate() {
  Animator* a = FindAnimator();
  if (!a) return;
  Transform* t = target.assigned() ? target.get() : transform();
  if (!t) {
    Fail("has lost its target");
    return;
  }
  if (parameter.empty()) {
    Fail("has no parameter name");
    return;
  }
  if (activeWhenTrue && transform()->IsChildOf(t)) {
    Fail("would switch its own object off: put it on a parent of the target");
    return;
  }
  // A newly assigned target brings its own rest pose; otherwise its offsets would be added to the
  // previous target's.
  if (t != restOf_) CaptureRest(t);

  float value = defaultValue;
  a->ReadParameter(parameter, value);
  float x;
  // The range may run backwards: from 1 to 0, a value of 0.25 maps to 0.75. Equal ends would
  // divide by zero, so they act as a threshold instead.
  if (to != from)
    x = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
  else
    x = value >= to ? 1.0f : 0.0f;

  // The first pose is taken at once; smoothing starts from there.
  if (!posed_ || smoothing <= 0)
    blend_ = x;
  else
    blend_ = Mathf::MoveTowards(blend_, x, smoothing * Time::deltaTime());
  posed_ = true;

  if (!IsZero(positionAt0) || !IsZero(positionAt1))
    t->SetLocalPosition(restPosition_ + Vector3::Lerp(positionAt0, positionAt1, blend_));
  if (!IsZero(eulerAt0) || !IsZero(eulerAt1))
    t->SetLocalRotation(restRotation_ *
                        Quaternion::Euler(Vector3::Lerp(eulerAt0, eulerAt1, blend_)));
  if (activeWhenTrue) {
    // Uses the unsmoothed x, so the switch does not wait for the blend.
    const bool on = x >= 0.5f;
    if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
  }
}

}  // namespace engine
