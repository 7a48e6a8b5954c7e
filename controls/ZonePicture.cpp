#include "controls/ZonePicture.h"

#include <algorithm>

#include "controls/FPSInputControllerMobile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace ironvale {

TouchScreenVal1* ZonePicture::Zone() {
  FPSInputControllerMobile* c = controller.get();
  TouchScreenVal1* z = nullptr;
  if (c) {
    if (zone == "touchMove") z = &c->touchMove;
    if (zone == "touchAim") z = &c->touchAim;
    if (zone == "touchShoot") z = &c->touchShoot;
    if (zone == "touchZoom") z = &c->touchZoom;
    if (zone == "touchJump") z = &c->touchJump;
  }
  if (!z && !reported_) {
    reported_ = true;
    engine::Debug::LogError(gameObject()->name() +
                            ": ZonePicture needs its controller and a zone "
                            "name (touchMove, touchAim, touchShoot, "
                            "touchZoom or touchJump), has \"" +
                            zone + "\"");
  }
  return z;
}

engine::Rect ZonePicture::PictureArea() const {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return OffScreen();
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Touches are bottom-left based, zones top-left: a touch (px, py) is GUI (px, H - py).
  const float h = static_cast<float>(engine::Screen::height());
  return {x0, h - y1, x1 - x0, y1 - y0};
}

void ZonePicture::Place() {
  TouchScreenVal1* z = Zone();
  if (!z) return;
  // The zone reads raw touches, under any UI; so it counts only while the picture
  // itself is what a finger on its middle would reach.
  const engine::Rect a = PictureArea();
  const engine::Vector2 middle{
      a.x + a.width * 0.5f, static_cast<float>(engine::Screen::height()) - (a.y + a.height * 0.5f)};
  engine::Engine* e = engine::Engine::CurrentOrNull();
  engine::GameObject* top = e ? engine::ui::FindTopmostAt(*e, middle) : nullptr;
  const bool reachable = top && (top == gameObject() || top->transform()->IsChildOf(transform()));
  z->AreaTouch = reachable ? a : OffScreen();
}

// Placed when shown, and after every frame's updates, so each poll of the
// controller works with the picture as it was last laid out.
void ZonePicture::OnEnable() { Place(); }

void ZonePicture::LateUpdate() { Place(); }

void ZonePicture::OnDisable() {
  if (TouchScreenVal1* z = Zone()) z->AreaTouch = OffScreen();
}

void ZonePicture::Reflect(engine::TypeBuilder<ZonePicture>& t) {
  t.Field("controller", &ZonePicture::controller).Field("zone", &ZonePicture::zone);
}

}  // namespace ironvale
