/*
 * Drives the mode selection screen and leaves the player's choices in the store for the next
 * scene. Awake limits the stored progress to 1-3, and Update enables that many mission entries.
 * Start resets the mode to 0, so only FreeBattle, which sets it to 2, leaves this screen with
 * another mode. Missions merely swaps panels, while ChangeScene and OnBtnBack load a scene
 * directly.
 */
#include "menus/MissionSelection.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

using engine::Debug;
using engine::PlayerPrefs;

std::string MissionSelection::levelLoaded;

namespace {
// The first level selection reads the same key as its count of unlocked levels;
// cutting it back to 3 here is how the game has always behaved.
constexpr int kMaxMissionEntries = 3;
}  // namespace

void MissionSelection::Awake() {
  Debug::Log("Levlssss" + std::to_string(PlayerPrefs::GetInt(keys::LevelOpen, 0)));
  // The store itself is changed, not just levelOpen: 0 becomes 1 and 7 becomes 3.
  if (PlayerPrefs::GetInt(keys::LevelOpen) <= 0) PlayerPrefs::SetInt(keys::LevelOpen, 1);
  if (PlayerPrefs::GetInt(keys::LevelOpen) >= kMaxMissionEntries)
    PlayerPrefs::SetInt(keys::LevelOpen, kMaxMissionEntries);
  levelOpen = PlayerPrefs::GetInt(keys::LevelOpen);
  Debug::Log(std::to_string(levelOpen));
}

void MissionSelection::Start() { PlayerPrefs::SetInt(keys::Mode, 0); }

void MissionSelection::Update() {
  // A negative count is raised to 0 before the cast, which would turn -1 into a huge unsigned
  // number. With levelOpen 3 and two entries, open is 2.
  const size_t open = std::min(levelsContent.size(), static_cast<size_t>(std::max(levelOpen, 0)));
  for (size_t i = 0; i < open; ++i) {
    auto* button = levelsContent[i]->GetComponent<engine::Button>();
    if (!button)
      throw std::runtime_error("mission entry " + std::to_string(i) + " (" +
                               levelsContent[i]->name() + ") has no Button");
    button->interactable = true;
  }
}

void MissionSelection::ClickSound() {
  // Without an AudioSource on this object the click is silent.
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

void MissionSelection::SelectWeather(int sneneNumber) {
  PlayerPrefs::SetInt(keys::Enviroment, sneneNumber);
  Debug::Log(std::to_string(PlayerPrefs::GetInt(keys::Enviroment)));
}

void MissionSelection::Missions() {
  scroll->SetActive(true);
  missions->SetActive(false);
  freebattle->SetActive(false);
}

void MissionSelection::FreeBattle() {
  ClickSound();
  PlayerPrefs::SetInt(keys::Mode, 2);
  GlobalScripts::CurrLevelIndex = kFreeBattleLevelIndex;
  // Replaces whatever SelectWeather stored, so the weather choice has no effect on Free Battle.
  PlayerPrefs::SetInt(keys::Enviroment, 3);
  OnLoading1();
  Debug::Log(std::to_string(PlayerPrefs::GetInt(keys::Mode)));
}

void MissionSelection::ChangeScene(std::string sceneName) {
  ClickSound();
  levelLoaded = std::move(sceneName);
  // Loads from the static copy because sceneName has been moved from.
  engine::SceneManager::LoadScene(levelLoaded);
}

void MissionSelection::OnBtnBack() {
  ClickSound();
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() - 1);
}

void MissionSelection::OnLoading1() {
  missions->SetActive(false);
  freebattle->SetActive(false);
  bg->SetActive(false);
  scroll->SetActive(false);
  // Takes the weather and navigation buttons away for the whole delay.
  btns->SetActive(false);
  loading->SetActive(true);
  Invoke("NextScene", kFreeBattleDelay);
}

void MissionSelection::NextScene() { engine::SceneManager::LoadScene("GamePlay"); }

}  // namespace ironvale
