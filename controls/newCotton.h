#pragma once
// Moves its object while the mouse button (or a single finger) that went down on
// the object's collider stays down: the object is put where the pointer is, 50
// units in front of the main camera.
#include "platform/Component.h"
#include "platform/Math.h"

namespace ironvale {

class newCotton : public engine::Component {
 public:
  engine::Vector3 mousePosition;
  engine::Vector3 objPosition;
  engine::Vector3 v;  // unused
  bool TF = false;    // unused

  void Update() override;

  bool dragged() const { return dragged_; }

 private:
  // Whether a ray from the main camera through the screen point meets this
  // object's collider before anything else.
  bool PointerOnMe(engine::Vector2 screen) const;
  void Drag(engine::Vector2 screen);

  bool dragged_ = false;
};

}  // namespace ironvale
