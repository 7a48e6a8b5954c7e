#pragma once
// The scope's view as part of the HUD canvas, so the on-screen controls drawn
// by later canvases stay over it: while the scope is on, the lens picture (a
// dark ring and a fine reticle) fills a square of the screen's shorter side in
// the middle and the bands around it are black. While it is on screen the
// sniper kit's own scope drawing stands aside.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class RectTransform;
}

namespace ironvale {

class ScopeOverlay : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> lens;  // centred square
  // Black bands stretched from one edge to the middle; their inner edges are
  // kept half the square's side from the centre.
  std::vector<engine::Ref<engine::RectTransform>> bands;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool shown() const { return shown_; }

 private:
  void Show(bool on);
  bool shown_ = true;
};

}  // namespace ironvale
