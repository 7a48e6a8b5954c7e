#include "menus/AdsConsentFirstController.h"

#include "menus/AGameUtils.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/PictureLoad.h"
#include "state/Keys.h"

namespace ironvale {

using engine::PlayerPrefs;

namespace {
constexpr float kSplashSeconds = 6.0f;
constexpr int kMainMenuIndex = 1;
}  // namespace

void AdsConsentFirstController::Start() {
  if (PlayerPrefs::GetInt(keys::ConsentAd, 0) != 0) {  // agreed before
    consentad_untickpanel->SetActive(false);
    LoadSplash();
    StartCoroutine(WaitForMainMenu(), "WaitForMainMenu");
    return;
  }
  // Nothing leaves the scene until OK.
  LoadSplash();
  LoadFirstConsent();
  LoadSecondConsent();
}

std::string AdsConsentFirstController::Location(const std::string& fileName) {
  const std::string path = AGameUtils::StreamingFilePath(fileName, &refusalLogged_);
  return path.empty() ? path : AGameUtils::PictureLocation(path);
}

// Each load takes its location when it starts, so imagePath2 may be reused at once.
void AdsConsentFirstController::LoadSplash() {
  imagePath2 = Location("UserSplash.jpg");
  if (imagePath2.empty()) return;  // refused "GameId": as a missing picture
  engine::StartPictureLoad(*this, imagePath2, UserSplash);
}

void AdsConsentFirstController::LoadFirstConsent() {
  UserSplash->SetActive(false);
  imagePath1 = Location("ConsentS1.jpg");
  if (imagePath1.empty()) {  // refused "GameId": as a missing picture
    FirstConsentMissing();
    return;
  }
  engine::StartPictureLoad(*this, imagePath1, consentad_untickpanel,
                           [this](const engine::PictureLoadResult& r) {
                             if (!r.ok) {
                               FirstConsentMissing();
                               return;
                             }
                             // Not after OK: the answer may have come before the picture.
                             if (PlayerPrefs::GetInt(keys::ConsentAd, 0) == 0)
                               consentad_untickpanel->SetActive(true);
                           });
}

void AdsConsentFirstController::LoadSecondConsent() {
  imagePath2 = Location("ConsentS2.jpg");
  if (imagePath2.empty()) {
    if (tickPlainLook) tickPlainLook->SetActive(true);
    return;
  }
  engine::StartPictureLoad(*this, imagePath2, consenttad_tickpanel,
                           [this](const engine::PictureLoadResult& r) {
                             if (!r.ok && tickPlainLook) tickPlainLook->SetActive(true);
                           });
}

// Without its picture the unticked panel shows its drawn stand-in, so the player
// can still agree. A scene without one keeps the panel hidden, as before.
void AdsConsentFirstController::FirstConsentMissing() {
  if (!untickPlainLook) return;
  untickPlainLook->SetActive(true);
  if (PlayerPrefs::GetInt(keys::ConsentAd, 0) == 0) consentad_untickpanel->SetActive(true);
}

void AdsConsentFirstController::On_tickbutton() {
  consenttad_tickpanel->SetActive(true);
  consentad_untickpanel->SetActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
  consenttad_tickpanel->SetActive(false);
  consentad_untickpanel->SetActive(true);
}

void AdsConsentFirstController::On_consentokbutton() {
  UserSplash->SetActive(true);
  consentad_untickpanel->SetActive(false);
  consenttad_tickpanel->SetActive(false);
  PlayerPrefs::SetInt(keys::ConsentAd, 1);
  StartCoroutine(WaitForMainMenu(), "WaitForMainMenu");
}

void AdsConsentFirstController::On_withdraw() { PlayerPrefs::SetInt(keys::ConsentAd, 0); }

void AdsConsentFirstController::On_consentokMainbutton() {
  PlayerPrefs::SetInt(keys::ConsentAd, 1);
}

engine::Routine AdsConsentFirstController::WaitForMainMenu() {
  try {
    OrvellaAds::Instance()->ShowBigBannerTopLeft();
  } catch (...) {
    // No facade in the scene, or the SDK refused: the splash goes on regardless.
    engine::Debug::Log("Pre Splash Screen Fail ShowBigBannerTopLeft");
  }
  co_await engine::WaitForSeconds(kSplashSeconds);
  engine::SceneManager::LoadScene(kMainMenuIndex);
}

}  // namespace ironvale
