#pragma once
// Text (or image) effects: copies of the Graphic on the same object drawn behind
// it in effectColor, so a label reads on any background. A Shadow draws one copy
// moved by effectDistance (canvas units, x right, y up: (1, -1) falls down-right);
// an Outline draws four, at (+x, +y), (+x, -y), (-x, +y) and (-x, -y). With
// useGraphicAlpha the copies fade with the Graphic's own alpha. Colour markup in
// the text does not colour the copies.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  // The copies' offsets in canvas units.
  virtual int CopyCount() const { return 1; }
  virtual Vector2 CopyOffset(int) const { return effectDistance; }
};

class Outline : public Shadow {
 public:
  int CopyCount() const override { return 4; }
  Vector2 CopyOffset(int i) const override {
    const float x = effectDistance.x, y = effectDistance.y;
    switch (i) {
      case 0:
        return {x, y};
      case 1:
        return {x, -y};
      case 2:
        return {-x, y};
      default:
        return {-x, -y};
    }
  }
};

}  // namespace engine
