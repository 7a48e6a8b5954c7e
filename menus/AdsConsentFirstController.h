#pragma once
// The consent and splash screen (build index 0). A returning player sees the splash,
// the top-left big banner and, 6 s later, the main menu. A new player gets the two
// consent pictures (unticked and ticked panel, switched by the tick box) and stays
// until OK, which records the agreement and starts the same wait. The pictures come
// from the streaming-assets folder, in the sub-path named by the stored "GameId".
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class AdsConsentFirstController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> consentad_untickpanel;  // receives "ConsentS1.jpg"
  engine::Ref<engine::GameObject> consenttad_tickpanel;   // receives "ConsentS2.jpg"
  engine::Ref<engine::GameObject> UserSplash;             // receives "UserSplash.jpg"
  // Optional: a drawn stand-in for each consent picture (its text, tick box and OK
  // button), shown in its panel when the picture does not load. The panels' own
  // buttons are clear areas over the controls the pictures draw; without a picture
  // they could not be seen and the player could never agree and go on.
  engine::Ref<engine::GameObject> untickPlainLook;
  engine::Ref<engine::GameObject> tickPlainLook;
  std::string imagePath1;  // code-set: location of the first consent picture
  std::string imagePath2;  // code-set: the splash's, then the second consent picture's

  void Start() override;

  // Bound to the consent scene's buttons.
  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  void On_consentokMainbutton();

  // The big banner, 6 s of game time, then build index 1.
  engine::Routine WaitForMainMenu();

 private:
  void LoadSplash();
  void LoadFirstConsent();
  void LoadSecondConsent();
  void FirstConsentMissing();
  // The picture location of a streaming file; empty when "GameId" is refused.
  std::string Location(const std::string& fileName);
  bool refusalLogged_ = false;
};

}  // namespace ironvale
