#include "level/GameManager1.h"

#include <climits>
#include <string>

#include "level/GameDialogs.h"
#include "monetization/CustomAnalytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

using engine::PlayerPrefs;
using engine::Time;

engine::Ref<GameManager1> GameManager1::instance;

namespace {
// Taken before the handler changes anything.
void LogLevelEvent(const char* event) {
  CustomAnalytics::logLevelStarted(event, std::to_string(GlobalScripts::CurrLevelIndex));
}
GameDialogs& Dialogs() { return *GameDialogs::instance; }
}  // namespace

void GameManager1::Awake() {
  restart = false;
  addcall = 0;
  instance = this;
}

void GameManager1::Start() { StartCoroutine(StartRoutine(), "Start"); }

engine::Routine GameManager1::StartRoutine() {
  // Give the level set-up its first frames, then freeze behind Play.
  co_await engine::WaitForSeconds(0.5f);
  StratGameAfterIntro();
}

void GameManager1::StratGameAfterIntro() {
  Dialogs().RccCanvas->SetActive(false);
  PlayButton->SetActive(true);
  Time::SetTimeScale(0);
}

void GameManager1::StartGame() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
  StartTheGamePlay();
  Dialogs().RccCanvas->SetActive(true);
  StartCoroutine("hhide");
}

void GameManager1::StartTheGamePlay() {
  Time::SetTimeScale(1);
  Dialogs().ShowUI();
  GamePlayed = true;
}

engine::Routine GameManager1::hhide() {
  co_await engine::WaitForSeconds(0.5f);
  cf2->SetActive(true);
  guide->SetActive(false);
  // The fire control's saved place is applied by the layout component itself.
  (void)PlayerPrefs::GetFloat(keys::xx);
  (void)PlayerPrefs::GetFloat(keys::yy);
}

void GameManager1::HideAttempts() { AttemptImage->SetActive(false); }

void GameManager1::OnFailAfter(float time) { Invoke("OnFail", time); }

void GameManager1::OnFail() { Dialogs().Dia_Failed(); }

void GameManager1::OnSuccess() { Dialogs().Dia_Success(); }

void GameManager1::OnSuccessAfter() {
  Dialogs().PauseBtn->SetActive(false);
  Invoke("OnSuccess", 1.0f);
}

void GameManager1::OnSuccessAfter(bool NoNext) {
  if (NoNext) ContinueBtn->SetActive(false);
  Dialogs().mobileControls->SetActive(false);
  Dialogs().PauseBtn->SetActive(false);
  Invoke("OnSuccess", 1.0f);
}

void GameManager1::OnTapPause() {
  LogLevelEvent("GamePlay_Pause_Level");
  Dialogs().ClearUI();
  Dialogs().Dia_Paused();
}

void GameManager1::OnTapResume() {
  Time::SetTimeScale(1);
  Dialogs().Dia_Resume();
}

void GameManager1::OnTapRestart() {
  LogLevelEvent("GamePlay_Restart_Level");
  // Every tap is reported; only the first one reloads.
  if (restart) return;
  restart = true;
  Time::SetTimeScale(1);
  Dialogs().Btn_Restart();
  engine::SceneManager::LoadSceneAsync(engine::SceneManager::GetActiveScene().name());
}

void GameManager1::OnTapMain() {
  LogLevelEvent("GamePlay_Main_Level");
  Dialogs().Btn_Main();
  // Main from a frozen pause would leave the menus at time scale 0, where their
  // timed loads never come; like Restart and Next, it sets the clock going again.
  Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(2);  // mode selection
}

void GameManager1::OnTapNext() {
  LogLevelEvent("GamePlay_Next_Level");
  Dialogs().Btn_Next();
  Time::SetTimeScale(1);
}

void GameManager1::OnRated() {
  GameDialogs::rateUsFlag = true;
  PlayerPrefs::SetInt(keys::Rated, 1);
}

void GameManager1::OnLater() {
  // The stored count may be anything; the largest one stays where it is rather than wrap.
  const int seen = PlayerPrefs::GetInt(keys::RateSeen, 0);
  PlayerPrefs::SetInt(keys::RateSeen, seen < INT_MAX ? seen + 1 : seen);
}

void GameManager1::OnSuccessRate() {}

void GameManager1::ShowAltAdds() {
  Dialogs().StartCoroutine("delayGp");
  addcall += 1;
}

void GameManager1::ShowAltAddsAfter() {
  Dialogs().mobileControls->SetActive(false);
  Dialogs().PauseBtn->SetActive(false);
  // The rating prompt comes on the second and fifth cycle, unless the player has
  // rated already or declined it twice.
  const bool ratingTurn = (addcall == 2 || addcall == 5) &&
                          PlayerPrefs::GetInt(keys::RateSeen, 0) <= 1 &&
                          PlayerPrefs::GetInt(keys::Rated, 0) != 1;
  if (ratingTurn) {
    if (addcall == 2) engine::Debug::Log("rateShow");
    Invoke("OnSuccessRate", 5.0f);
  } else {
    Invoke("ShowAltAdds", 5.0f);
  }
}

void GameManager1::closeCAdds() {
  GameDialogs& d = Dialogs();
  if (obj1 && obj1->activeInHierarchy() && d.mobileControls) d.mobileControls->SetActive(true);
  CAdd->SetActive(false);
  d.PauseBtn->SetActive(true);
  Time::SetTimeScale(1);
}

void GameManager1::OnApplicationQuit() { PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 1); }

}  // namespace ironvale
