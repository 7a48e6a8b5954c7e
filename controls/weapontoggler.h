#pragma once
// Weapon carousels: show exactly one of a fixed set of icon objects and step
// through them with a forward and a backward arrow, wrapping at both ends.
// weapontoggler uses icons 0-2, weapontoggler1 icons 0-3; further entries of the
// array are never touched. Nothing reads the index (it selects no weapon).
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace engine {
class Registry;
}

namespace ironvale {

class WeaponCarousel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> icons;
  int i = 0;  // index of the shown icon

  // Shows icon 0 and hides the other used ones; `i` stays as configured.
  void Start() override;
  void arrowforward();
  void arrowbackward();
  // Wraps `i`, logs "i = <i>" and shows that icon.
  void changer();

 protected:
  // For each index, the used icons hidden when it is shown, in hiding order
  // (-1 ends a row).
  using HideTable = std::array<std::array<int, 3>, 4>;
  WeaponCarousel(int used, const HideTable& hideOrder) : used_(used), hideOrder_(hideOrder) {}

 private:
  // Shows icon `shown` and hides `hidden` in order; one error line instead when
  // an icon the variant uses is missing from the array.
  void Show(int shown, const std::array<int, 3>& hidden);
  int used_;
  const HideTable& hideOrder_;
};

// Three icons.
class weapontoggler : public WeaponCarousel {
 public:
  weapontoggler() : WeaponCarousel(3, kHideOrder) {}

 private:
  static constexpr HideTable kHideOrder{{{1, 2, -1}, {0, 2, -1}, {0, 1, -1}, {-1, -1, -1}}};
};

// Registers weapontoggler and weapontoggler1.
void RegisterWeaponCarousels(engine::Registry& r);

}  // namespace ironvale
