#pragma once
// Reads and decrypts the privacy policy into `privacy_Content` on request (a button)
// and loads the splash picture into `G_loadingsplash`.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class PrivacyTextGetter : public engine::Component {
 public:
  static inline std::string privacy_Content;  // the decrypted policy

  std::string filePath;                             // code-set: the encrypted text's file
  std::string imagePath;                            // code-set: the splash picture's location
  engine::Ref<engine::GameObject> G_loadingsplash;  // editor-set: receives the splash
  engine::Sprite tempaddsprite;                     // code-set: the sprite made from it

  void onloadprivacycontent();

 private:
  engine::Routine FetchText();  // android
  bool refusalLogged_ = false;
};

}  // namespace ironvale
