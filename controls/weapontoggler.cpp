/*
 * Both arrows move the shared index one step and leave the rest to changer, which brings it back
 * into range before using it to pick a row of the variant's hide table. Show then switches the
 * icons. One template at the end describes the same members for both registered variants.
 */
#include "controls/weapontoggler.h"

#include <string>

#include "controls/weapontoggler1.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace ironvale {

void WeaponCarousel::Start() { Show(0, hideOrder_[0]); }

void WeaponCarousel::arrowforward() {
  i = i + 1;
  changer();
}

void WeaponCarousel::arrowbackward() {
  i = i - 1;
  changer();
}

void WeaponCarousel::changer() {
  // With three icons, stepping back from 0 gives -1 and wraps to 2; stepping on from 2 gives 3 and
  // wraps to 0.
  const int highest = used_ - 1;
  if (i < 0)
    i = highest;
  else if (i > highest)
    i = 0;
  engine::Debug::Log("i = " + std::to_string(i));
  Show(i, hideOrder_[static_cast<size_t>(i)]);
}

void WeaponCarousel::Show(int shown, const std::array<int, 3>& hidden) {
  // Checks each used icon before switching one, so a short or unset array leaves the display as it
  // was.
  for (int k = 0; k < used_; ++k) {
    if (k >= static_cast<int>(icons.size()) || !icons[static_cast<size_t>(k)]) {
      engine::Debug::LogError(gameObject()->name() + ": weapon icon " + std::to_string(k) +
                              " is not set; " + std::to_string(used_) + " icons are needed");
      return;
    }
  }
  icons[static_cast<size_t>(shown)]->SetActive(true);
  for (int k : hidden)
    if (k >= 0) icons[static_cast<size_t>(k)]->SetActive(false);
}

namespace {

template <class T>
void ReflectCarousel(engine::TypeBuilder<T>& t) {
  t.Field("icons", &WeaponCarousel::icons)
      .Field("i", &WeaponCarousel::i)
      .Op("arrowforward", &WeaponCarousel::arrowforward)
      .Op("arrowbackward", &WeaponCarousel::arrowbackward)
      .Op("changer", &WeaponCarousel::changer);
}

}  // namespace

void RegisterWeaponCarousels(engine::Registry& r) {
  r.Component<weapontoggler>("weapontoggler", &ReflectCarousel<weapontoggler>);
  r.Component<weapontoggler1>("weapontoggler1", &ReflectCarousel<weapontoggler1>);
}

}  // namespace ironvale
