#pragma once
// The hit marker: a small X of four short lines around the screen centre (the
// UI images under this object) that flashes for `duration` real seconds whenever
// a shot scores, read from the level's own score keepers: points added to the
// points mode, or a kill counted by the objectives tracker. It never changes
// either; a miss scores nothing and shows nothing.
#include "platform/Component.h"

namespace ironvale {

class HitMarker : public engine::Component {
 public:
  float duration = 0.15f;

  // Set by code: real seconds of the current flash left (0: hidden).
  float remaining = 0.0f;

  void Awake() override;
  void LateUpdate() override;

  bool shown() const { return shown_; }

 private:
  void Show(bool on);
  bool Scored();
  const void* manage_ = nullptr;
  const void* tracker_ = nullptr;
  int points_ = 0;
  int enemies_ = 0;
  bool shown_ = true;
};

}  // namespace ironvale
