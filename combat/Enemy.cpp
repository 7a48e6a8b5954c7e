#include "combat/Enemy.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/Animation.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

// Component-wise interpolation of two rotations, normalised afterwards. The
// target is taken on the same hemisphere as the start: q and -q are one rotation,
// and blending towards the far one would pass through a near-zero quaternion.
engine::Quaternion Nlerp(const engine::Quaternion& a, engine::Quaternion b, float t) {
  if (engine::Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return engine::Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                            a.w + (b.w - a.w) * t}
      .Normalized();
}

}  // namespace

void Enemy::Start() {
  if (!Myself) Myself = gameObject();
  characterController = GetComponent<engine::CharacterController>();
  if (!characterController) {
    reportedNoController_ = true;
    engine::log::Error(name() + ": Enemy needs a CharacterController on its own object");
  }
  if (engine::Animation* anim = Anim()) {
    // The limbs' pose is for the eye: headless it is written only when something
    // reads it, which nothing can tell from posing every frame.
    anim->cullingType = engine::AnimationCullingType::BasedOnRenderers;
    anim->PlayQueued(IdlePose, engine::QueueMode::CompleteOthers);
  }
}

void Enemy::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();

  // Decision: a new absolute target on the ground plane, a new countdown and a
  // new state, whatever was reached before.
  if (timethink <= 0) {
    const int a = engine::Random::Range(-200, 200);
    const int b = engine::Random::Range(-200, 200);
    targetPosition = engine::Vector3{static_cast<float>(a), 0, static_cast<float>(b)};
    timethink = engine::Random::Range(100, 500);
    state = engine::Random::Range(0, 2);
  } else {
    timethink -= 1;
  }

  isGrounded = GroundChecking();

  const engine::Vector3 pos = t->position();
  targetPosition.y = pos.y;
  const engine::Vector3 d = (targetPosition - pos).normalized();
  // Standing exactly on the target gives no direction: keep the current facing.
  if (d.sqrMagnitude() > 0) {
    const engine::Quaternion look = engine::Quaternion::LookRotation(d);
    t->SetRotation(Nlerp(t->rotation(), look, std::min(5.0f * dt, 1.0f)));
  }

  if (state == 0) {
    CrossFadeTo(RunPose);
    moveDirection = engine::Vector3::Lerp(moveDirection, d, std::min(Slip * dt, 1.0f));
  } else {
    CrossFadeTo(IdlePose);
    moveDirection = engine::Vector3::zero();
  }

  moveDirection.y = fallvelocity;
  if (characterController) {
    characterController->Move(moveDirection * Speed * dt);
  } else if (!reportedNoController_) {
    reportedNoController_ = true;
    engine::log::Error(name() + ": Enemy's CharacterController is gone");
  }
  // Never reset: after landing the soldier keeps pressing into the ground with it.
  if (!isGrounded) fallvelocity += GravityMult * -90.0f * dt;
}

bool Enemy::GroundChecking() {
  // The controller's own report is enough; the ray is only for when it has none.
  // (The controller is found on the soldier's own object, so it is its collider.)
  if (characterController && characterController->isGrounded &&
      characterController->gameObject() == gameObject())
    return true;
  engine::Collider* own = GetComponent<engine::Collider>();
  if (!own) return false;
  if (characterController && characterController->isGrounded) return true;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(own->bounds().center(), engine::Vector3::down(),
                                  DistanceToGround + 0.1f, hit);
}

engine::Animation* Enemy::Anim() {
  engine::GameObject* who = Myself.get();
  if (who && who == animOf_)
    if (engine::Animation* kept = anim_.get(); kept && kept->gameObject() == who) return kept;
  engine::Animation* anim = who ? who->GetComponent<engine::Animation>() : nullptr;
  anim_ = anim;
  animOf_ = anim ? who : nullptr;
  if (!anim && !reportedNoAnimation_) {
    reportedNoAnimation_ = true;
    engine::log::Error(name() + ": Enemy needs an Animation on " +
                       (who ? "\"" + who->name() + "\"" : std::string("its Myself object")));
  }
  return anim;
}

void Enemy::CrossFadeTo(const std::string& clip) {
  engine::Animation* anim = Anim();
  if (!anim) return;
  if (!anim->State(clip)) {
    // The Animation reports a missing clip itself; once is enough, not every frame.
    if (reportedMissingClip_ != clip) {
      reportedMissingClip_ = clip;
      anim->CrossFade(clip, 0.3f);
    }
    return;
  }
  anim->CrossFade(clip, 0.3f);
}

}  // namespace ironvale
