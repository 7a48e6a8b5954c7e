// The per-step, per-frame and per-second rotators. Every turn is about one of the
// object's own axes, applied to its current orientation.
#include "dressing/FanRotate.h"
#include "dressing/ObjectRotaion.h"
#include "dressing/Rotator.h"
#include "dressing/imagerotate.h"
#include "dressing/planetrotate.h"
#include "dressing/rotater.h"
#include "dressing/rotation.h"
#include "dressing/rotation1.h"
#include "dressing/rotation2.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace ironvale {

namespace {
void TurnX(engine::Component& c, float degrees) { c.transform()->Rotate({degrees, 0, 0}); }
void TurnY(engine::Component& c, float degrees) { c.transform()->Rotate({0, degrees, 0}); }
void TurnZ(engine::Component& c, float degrees) { c.transform()->Rotate({0, 0, degrees}); }
}  // namespace

void Rotator::FixedUpdate() {
  if (rotate) TurnZ(*this, rotationSpeed);
}

void rotater::Update() { TurnY(*this, 15.0f); }

void rotation::Update() { TurnY(*this, speed); }
void rotation1::Update() { TurnX(*this, speed); }
void rotation2::Update() { TurnZ(*this, speed); }

void imagerotate::Update() { TurnZ(*this, engine::Time::deltaTime() * static_cast<float>(speed)); }
void planetrotate::Update() { TurnZ(*this, engine::Time::deltaTime() * static_cast<float>(speed)); }

void ObjectRotaion::Update() { TurnY(*this, engine::Time::deltaTime() * 50.0f); }

void FanRotate::Update() {
  switch (RotateAxis) {
    case Axis::Y:
      TurnY(*this, speed);
      break;
    case Axis::Z:
      TurnZ(*this, speed);
      break;
    default:  // X, and any value outside the three
      TurnX(*this, speed);
      break;
  }
}

}  // namespace ironvale
