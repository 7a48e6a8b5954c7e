/*
 * Start brings the stored progress into range and caches it in levelOpen, which Update applies to
 * the buttons. A level button swaps the screen for the loading panel, records the chosen level in
 * GlobalScripts::CurrLevelIndex and leaves the scene change to a delayed NextScene.
 */
#include "menus/LevelSelectionFamily.h"

#include "menus/LevelButtons.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "state/GlobalScripts.h"

namespace ironvale {

using engine::PlayerPrefs;

void LevelSelectionFamily::Start() {
  const char* key = settings_.progressKey;
  engine::Debug::Log(settings_.logPrefix + std::to_string(PlayerPrefs::GetInt(key)));
  // The corrected value is written back, so a count of 0 or below is stored as 1.
  if (PlayerPrefs::GetInt(key) <= 0) PlayerPrefs::SetInt(key, 1);
  if (PlayerPrefs::GetInt(key) >= kLevelsPerMission) PlayerPrefs::SetInt(key, kLevelsPerMission);
  levelOpen = PlayerPrefs::GetInt(key);
}

void LevelSelectionFamily::Update() { UnlockLevelButtons(levelsContent, levelOpen); }

void LevelSelectionFamily::ClickSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

void LevelSelectionFamily::OnBtnLevel(int button) {
  ClickSound();
  OnLoading();
  // Set after the load is scheduled but long before it fires, so the level scene finds the new
  // index.
  GlobalScripts::CurrLevelIndex = GlobalLevelIndex(settings_.mission, button);
}

void LevelSelectionFamily::OnBtnBack() {
  ClickSound();
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() -
                                  settings_.backStep);
}

void LevelSelectionFamily::OnLoading() {
  backBtn->SetActive(false);
  back->SetActive(false);
  loading->SetActive(true);
  Invoke("NextScene", kLoadDelay);
}

void LevelSelectionFamily::NextScene() { engine::SceneManager::LoadScene("GamePlay"); }

}  // namespace ironvale
