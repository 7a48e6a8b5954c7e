/*
 * Loads the privacy text and the splash picture on request. onloadprivacycontent resolves both
 * paths; on Android the text then arrives later through FetchText, elsewhere it is read and
 * decrypted at once. The picture reports through its own callback, so neither load depends on the
 * other's success.
 */
#include "menus/PrivacyTextGetter.h"

#include "menus/AGameUtils.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/net/FileFetch.h"
#include "platform/ui/PictureLoad.h"

namespace ironvale {

using engine::Debug;

namespace {

std::string DecryptPolicy(const std::string& cipherText) {
  return AGameUtils::DecryptContentText(cipherText);
}

}  // namespace

void PrivacyTextGetter::onloadprivacycontent() {
  refusalLogged_ = false;  // one refusal line per request
  filePath = AGameUtils::StreamingFilePath("UserContent.txt", &refusalLogged_);
  imagePath = AGameUtils::StreamingFilePath("UserSplash.jpg", &refusalLogged_);
  if (engine::Application::platform() == engine::RuntimePlatform::Android) {
    if (!filePath.empty()) StartCoroutine(FetchText());
  } else {
    std::string text;
    // A failed read skips the decryption and keeps the text from an earlier request.
    if (!filePath.empty() && AGameUtils::ReadTextFile(filePath, text))
      privacy_Content = DecryptPolicy(text);
    if (!imagePath.empty()) imagePath = AGameUtils::PictureLocation(imagePath);
  }
  if (imagePath.empty()) return;  // refused "GameId": as a missing picture
  engine::StartPictureLoad(*this, imagePath, G_loadingsplash,
                           [this](const engine::PictureLoadResult& r) {
                             // On failure tempaddsprite keeps its previous sprite.
                             if (r.ok) tempaddsprite = r.sprite;
                           });
}

engine::Routine PrivacyTextGetter::FetchText() {
  std::shared_ptr<engine::FileFetch> fetch = engine::FileFetch::Start(filePath);
  co_await fetch;
  // A failed fetch ends here with privacy_Content unchanged.
  if (!fetch->error().empty()) {
    Debug::Log("filenotfound");
    co_return;
  }
  privacy_Content = DecryptPolicy(fetch->text());
}

}  // namespace ironvale
