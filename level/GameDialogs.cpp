#include "level/GameDialogs.h"

#include <algorithm>
#include <climits>
#include <string>

#include "level/GameManager1.h"
#include "monetization/CustomAnalytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/SniperKit.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

using engine::PlayerPrefs;

engine::Ref<GameDialogs> GameDialogs::instance;
bool GameDialogs::rateUsFlag = false;
bool GameDialogs::isGameOver = false;

namespace {
// The level scene of the second to fourth missions and free battle.
constexpr const char* kSharedLevelScene = "GamePlay";

void LogLevelEvent(const char* event) {
  CustomAnalytics::logLevelStarted(event, std::to_string(GlobalScripts::CurrLevelIndex));
}
}  // namespace

void GameDialogs::Awake() { instance = this; }

void GameDialogs::Start() {
  isGameOver = false;
  diaCalled = false;
  rateUsFlag = false;
}

void GameDialogs::PlayClip(const engine::AudioClip& clip) {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void GameDialogs::ClearUI() {
  engine::sniper::Gun::showCrosshair = false;
  PauseBtn->SetActive(false);
  if (GameControls) GameControls->SetActive(false);
  if (FlightControls) FlightControls->SetActive(false);
}

void GameDialogs::ShowUI() {
  engine::sniper::Gun::showCrosshair = true;
  if (PauseBtn) PauseBtn->SetActive(true);
  if (FlightControls) FlightControls->SetActive(true);
}

void GameDialogs::Dia_Success() {
  LogLevelEvent("GamePlay_Success_Level");
  PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 0);
  if (diaCalled) return;  // one result dialog per scene load
  diaCalled = true;
  isGameOver = true;
  ClearUI();
  PlayClip(lvlComplete);
  successPanel->SetActive(true);
  PauseBtn->SetActive(false);
}

void GameDialogs::Dia_Failed() {
  LogLevelEvent("GamePlay_Fail_Level");
  // The level music plays on the main camera.
  if (engine::Camera* cam = engine::Camera::main())
    if (auto* music = cam->GetComponent<engine::AudioSource>()) music->Stop();
  if (diaCalled) return;
  diaCalled = true;
  isGameOver = true;
  PlayClip(lvlFail);
  if (GameControls) GameControls->SetActive(false);
  ClearUI();
  failedPanel->SetActive(true);
  const int fails = PlayerPrefs::GetInt(keys::onfail, 0);
  PlayerPrefs::SetInt(keys::onfail, fails >= 4 ? 0 : fails + 1);
  PauseBtn->SetActive(false);
}

void GameDialogs::Dia_TimesUp() {
  LogLevelEvent("GamePlay_TimesUp_Level");
  PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 0);
  StopAllCoroutines();
  if (GameControls) GameControls->SetActive(false);
  PauseBtn->SetActive(false);
  ClearUI();
  failedPanel->SetActive(true);
  StartCoroutine(delayGp(), "delayGp");
}

void GameDialogs::Dia_Paused() {
  PlayClip(buttonSound);
  if (GameControls) GameControls->SetActive(false);
  pausedPanel->SetActive(true);
  ClearUI();
}

void GameDialogs::Dia_Resume() {
  PlayClip(buttonSound);
  ShowUI();
  PauseBtn->SetActive(true);
  // Scenes without a control overlay keep the paused panel up; that is how the
  // game has always behaved there.
  if (GameControls) pausedPanel->SetActive(false);
}

void GameDialogs::Btn_Resume() {
  engine::Debug::Log("btn_resue");
  PlayClip(buttonSound);
  PauseBtn->SetActive(true);
  engine::Time::SetTimeScale(1);
  if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera"))
    if (auto* music = cam->GetComponent<engine::AudioSource>()) music->Play();
}

void GameDialogs::Dia_CommercialBreak() {
  ClearUI();
  commercialpanel->SetActive(true);
  if (rateUsFlag) {
    // Right after a rating answer: no loading delay and no freeze.
    rateUsFlag = false;
    return;
  }
  StartCoroutine(delayGp(), "delayGp");
}

void GameDialogs::ShowAdd() { StartCoroutine(delayGp(), "delayGp"); }

void GameDialogs::PlayGame() {}

void GameDialogs::HideBanner() {}

engine::Routine GameDialogs::delayGp() {
  LoadingPannel->SetActive(true);
  co_await engine::WaitForSeconds(1.0f);
  co_await engine::WaitForSeconds(2.0f);
  LoadingPannel->SetActive(false);
  // Frozen until a handler sets the time scale back to 1.
  engine::Time::SetTimeScale(0);
}

engine::Routine GameDialogs::delaySel() {
  LoadingPannel->SetActive(true);
  co_await engine::WaitForSeconds(2.0f);
  LoadingPannel->SetActive(false);
  engine::Time::SetTimeScale(0);
}

void GameDialogs::Btn_Main() { PlayClip(buttonSound); }

void GameDialogs::Btn_Restart() {
  PlayClip(buttonSound);
  engine::Time::SetTimeScale(1);
}

void GameDialogs::Btn_Next() {
  if (engine::SceneManager::GetActiveScene().name() == kSharedLevelScene) {
    NextInSharedScene();
    return;
  }
  const int c = PlayerPrefs::GetInt(keys::CurrentLevel);
  // The stored level and the index may be anything (a scenario or a bound call can
  // set them); the largest one stays where it is rather than wrap.
  if (GlobalScripts::CurrLevelIndex < INT_MAX) GlobalScripts::CurrLevelIndex += 1;
  PlayerPrefs::SetInt(keys::CurrentLevel, c < INT_MAX ? c + 1 : c);
  PlayerPrefs::Save();
  engine::SceneManager::LoadScene("GamePlay 7");
  engine::Debug::Log("Next Press");
  PlayClip(buttonSound);
  const int next = PlayerPrefs::GetInt(keys::CurrentLevel);
  if (next >= 1 && next <= 10) {
    const int o = PlayerPrefs::GetInt(keys::LevelOpen);
    engine::Debug::Log("LevelOpen" + std::to_string(o));
    engine::Debug::Log("CurrentLevel" + std::to_string(c));
    // Unlock only when the finished level was the highest unlocked one.
    if (next - 1 == PlayerPrefs::GetInt(keys::LevelOpen)) {
      PlayerPrefs::SetInt(keys::LevelOpen, o + 1);
      engine::Debug::Log("LevelOpen Increment " +
                         std::to_string(PlayerPrefs::GetInt(keys::LevelOpen)));
      PlayerPrefs::Save();
    }
  }
  if (c == 10) {
    // The first mission is done: back to its level selection. This later
    // request wins over the one above.
    engine::SceneManager::LoadScene("Mission 1");
    PlayerPrefs::SetInt(keys::CurrentLevel, 1);
  }
}

void GameDialogs::NextInSharedScene() {
  const int index = std::max(GlobalScripts::CurrLevelIndex, 0);
  engine::Debug::Log("Next Press");
  PlayClip(buttonSound);
  if (index % kLevelsPerMission == kLevelsPerMission - 1) {
    // The mission's last level: back to the mission's level selection. The index
    // stays on the level just won; there is no level after it in this mission.
    engine::SceneManager::LoadScene("Mission " + std::to_string(index / kLevelsPerMission + 1));
    return;
  }
  // The largest index stays where it is rather than wrap.
  GlobalScripts::CurrLevelIndex = index < INT_MAX ? index + 1 : index;
  engine::SceneManager::LoadScene(kSharedLevelScene);
}

void GameDialogs::resetLevel() {
  engine::Debug::Log("Restet");
  engine::SceneManager::LoadScene("GamePlay");
  // The controller still loaded until the end of the frame starts play.
  if (GameManager1::instance) GameManager1::instance->StartGame();
}

}  // namespace ironvale
