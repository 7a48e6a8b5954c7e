#include "controls/FPSInputControllerMobile.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/packages/SniperKit.h"
#include "platform/packages/VirtualInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ironvale {

using engine::VirtualInput;

void FPSInputControllerMobile::Awake() {
  FPSmotor = GetComponent<engine::sniper::FPSController>();
  gunHanddle = GetComponent<engine::sniper::GunHandler>();
  motor_ = GetComponent<engine::sniper::CharacterMotor>();
}

void FPSInputControllerMobile::Start() {
  // Missing scene wiring is reported once here; the frame steps skip what is missing.
  if (!FPSmotor || !gunHanddle)
    engine::Debug::LogError(name() +
                            ": FPSInputControllerMobile needs the kit's FPSController and "
                            "GunHandler on the same object");
  zoom = false;
  if (slider) slider->gameObject()->SetActive(false);
  engine::Application::SetTargetFrameRate(60);
  if (showBullet) showBullet->text = std::to_string(bulletCount);
}

void FPSInputControllerMobile::ToggleScope() {
  if (gunHanddle) gunHanddle->ToggleScope();
  zoom = !zoom;
}

void FPSInputControllerMobile::Update() {
  // 1-2. Look and move from the virtual sticks (or the platform's axes).
  if (FPSmotor) {
    FPSmotor->lookInput = {VirtualInput::GetAxis("Mouse X"), VirtualInput::GetAxis("Mouse Y")};
    FPSmotor->Move({VirtualInput::GetAxis("Horizontal"), 0, VirtualInput::GetAxis("Vertical")});
  }
  // 3-4. Polled only to keep those zones' knobs and pressed flags current.
  (void)touchAim.OnDragDirection(true);
  (void)touchMove.OnTouchDirection(false);
  // 5. Jump while the platform's own button is held.
  if (motor_) motor_->inputJump = engine::Input::GetButton("Jump");
  // 6. A finger that came down or rests in the fire zone asks for a shot every frame;
  // the gun's fire rate decides.
  if (touchShoot.OnTouchPress() && gunHanddle) gunHanddle->Fire();
  // 7-8. Scope on release of the zoom zone; the slider shows while zoomed.
  if (touchZoom.OnTouchRelease()) ToggleScope();
  if (slider) slider->gameObject()->SetActive(zoom);
  // 9. The counted fire button.
  if (VirtualInput::GetButtonDown("Fire1")) {
    if (bulletCount < 1) {
      engine::Debug::Log("Dont shoot ");
      if (showBullet) showBullet->gameObject()->SetActive(false);
      if (NoBullet) NoBullet->SetActive(true);
      Invoke(&FPSInputControllerMobile::SetFalse, 2.0f);
    } else {
      if (gunHanddle) gunHanddle->Fire();
      if (showBullet) showBullet->text = std::to_string(bulletCount);
    }
  }
  // 10. Scope button; the slider follows in the next frame.
  if (VirtualInput::GetButtonDown("Fire2")) ToggleScope();
}

void FPSInputControllerMobile::SetFalse() {
  if (NoBullet) NoBullet->SetActive(false);
}

void FPSInputControllerMobile::changeZoom() {
  if (!slider) return;
  // Whole steps relative to the last applied value; -0.5 truncates to 0.
  const int v = static_cast<int>(std::trunc(slider->value()));
  if (gunHanddle) {
    for (int i = v; i < lastvalue; ++i) gunHanddle->ZoomStep(-1);
    for (int i = lastvalue; i < v; ++i) gunHanddle->ZoomStep(1);
  }
  lastvalue = v;
}

void FPSInputControllerMobile::ActiveButton() {
  if (!bulletButton) return;
  if (auto* button = bulletButton->GetComponent<engine::VirtualButton>()) button->SetEnabled(true);
}

void FPSInputControllerMobile::Reflect(engine::TypeBuilder<FPSInputControllerMobile>& t) {
  using T = FPSInputControllerMobile;
  t.Field("gunHanddle", &T::gunHanddle, engine::kCodeSet)
      .Field("FPSmotor", &T::FPSmotor, engine::kCodeSet)
      .Field("touchMove", &T::touchMove)
      .Field("touchAim", &T::touchAim)
      .Field("touchShoot", &T::touchShoot)
      .Field("touchZoom", &T::touchZoom)
      .Field("touchJump", &T::touchJump)
      .Field("slider", &T::slider)
      .Field("zoom", &T::zoom)
      .Field("ImgButton", &T::ImgButton)
      .Field("TouchSensMult", &T::TouchSensMult)
      .Field("lastvalue", &T::lastvalue, engine::kCodeSet)
      .Field("bulletButton", &T::bulletButton)
      .Field("NoBullet", &T::NoBullet)
      .Field("showBullet", &T::showBullet)
      .Op("SetFalse", &T::SetFalse)
      .Op("changeZoom", &T::changeZoom)
      .Op("ActiveButton", &T::ActiveButton);
}

}  // namespace ironvale
