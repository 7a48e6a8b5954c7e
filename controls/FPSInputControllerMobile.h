#pragma once
// Turns touch input into commands for the sniper kit's player on the same object:
// look and move for its first-person controller, fire / scope / magnification for
// its gun handler. Input comes from the virtual-joystick package's axes and
// buttons, five touch zones, and the platform's own "Jump" button. A shared bullet
// counter limits the "Fire1" path; firing with an empty counter shows a notice for
// two seconds. The magnification slider is shown while the scope is on.
#include "controls/TouchScreenVal1.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace engine {
class Image;
class Slider;
class Text;
namespace sniper {
class CharacterMotor;
class FPSController;
class GunHandler;
}  // namespace sniper
}  // namespace engine

namespace ironvale {

class FPSInputControllerMobile : public engine::Component {
 private:
  engine::Ref<engine::sniper::GunHandler> gunHanddle;
  engine::Ref<engine::sniper::FPSController> FPSmotor;

 public:
  TouchScreenVal1 touchMove;             // movement joystick zone
  TouchScreenVal1 touchAim;              // aiming drag zone
  TouchScreenVal1 touchShoot;            // fires on press
  TouchScreenVal1 touchZoom;             // scope on/off on release
  TouchScreenVal1 touchJump;             // configured, never queried
  engine::Ref<engine::Slider> slider;    // magnification; shown only while the scope is on
  bool zoom = false;                     // whether this component believes the scope is on
  engine::Ref<engine::Image> ImgButton;  // nothing reads it
  float TouchSensMult = 0.05f;           // nothing reads it

 private:
  int lastvalue = 0;  // last whole slider value applied to the scope

 public:
  engine::Ref<engine::GameObject>
      bulletButton;                          // carries the on-screen button ActiveButton enables
  engine::Ref<engine::GameObject> NoBullet;  // the no-bullets notice
  engine::Ref<engine::Text> showBullet;      // shows the bullet counter

  // Shared bullet counter of the "Fire1" path. Every bolt-action shot of the kit
  // lowers it (the hook is installed with the game's types); nothing raises it.
  static inline int bulletCount = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetFalse();
  void changeZoom();
  void ActiveButton();

  int lastValue() const { return lastvalue; }
  engine::sniper::GunHandler* gunHandler() const { return gunHanddle.get(); }
  engine::sniper::FPSController* controller() const { return FPSmotor.get(); }

  static void Reflect(engine::TypeBuilder<FPSInputControllerMobile>& t);

 private:
  void ToggleScope();
  engine::Ref<engine::sniper::CharacterMotor> motor_;
};

}  // namespace ironvale
