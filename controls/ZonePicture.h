#pragma once
// Puts one touch zone of the mobile first-person input exactly over its picture.
// The zones are screen rectangles while the pictures are laid out by the canvas,
// which scales them with the screen; so the zone follows its picture, and the hit
// area is what the player sees at every screen size. While the picture is hidden,
// or covered by other UI (a dialog), the zone is moved off the screen: a control
// nobody can see does nothing.
#include <string>

#include "controls/TouchScreenVal1.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class FPSInputControllerMobile;

class ZonePicture : public engine::Component {
 public:
  engine::Ref<FPSInputControllerMobile> controller;
  std::string zone;  // "touchMove", "touchAim", "touchShoot", "touchZoom" or "touchJump"

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The picture's rectangle in GUI coordinates (top-left origin), screen pixels.
  engine::Rect PictureArea() const;
  // Where a zone goes while its picture is not there.
  static engine::Rect OffScreen() { return {-100000, -100000, 0, 0}; }

  static void Reflect(engine::TypeBuilder<ZonePicture>& t);

 private:
  TouchScreenVal1* Zone();
  void Place();
  bool reported_ = false;
};

}  // namespace ironvale
