#include "menus/HorseSelection.h"

#include <string>

#include "menus/MainMenu.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace ironvale {

using engine::PlayerPrefs;

namespace {

// An entry that was never set or is gone is skipped: the carousel still works
// with the others.
void SetEntryActive(const engine::Ref<engine::GameObject>& entry, bool on) {
  if (engine::GameObject* go = entry.get()) go->SetActive(on);
}

}  // namespace

void HorseSelection::ClickSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

void HorseSelection::Start() {
  MainMenu::mainmenufirst = true;
  PlayerPrefs::SetInt(keys::SelectedHorse, 0);
  engine::Time::SetTimeScale(1.0f);
  for (const auto& entry : GOList) SetEntryActive(entry, false);
  // The unlock count is kept to 0-3: anything below 1 becomes 0, above 2 becomes 3.
  if (PlayerPrefs::GetInt(keys::Playerselect1) < 1) PlayerPrefs::SetInt(keys::Playerselect1, 0);
  if (PlayerPrefs::GetInt(keys::Playerselect1) > 2) PlayerPrefs::SetInt(keys::Playerselect1, 3);
  levelOpen = PlayerPrefs::GetInt(keys::Playerselect1);
  ShowID(0);
}

void HorseSelection::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) {
    ShowNext();
    ClickSound();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) {
    ClickSound();
    ShowPrevious();
  }
}

void HorseSelection::ShowID(int ID) {
  const int count = static_cast<int>(GOList.size());
  if (count == 0) {
    engine::Debug::LogError(name() + ": HorseSelection has no entries in GOList to show");
    return;
  }
  // The buttons step one past either end: one past the last shows the first, and
  // anything below 0 shows the last. A bound call may pass more than one past the
  // end; that wraps round by modulo.
  int n = ID;
  if (n == count)
    n = 0;
  else if (n < 0)
    n = count - 1;
  else if (n > count)
    n %= count;
  if (_currentID >= 0 && _currentID < count) SetEntryActive(GOList[_currentID], false);
  _currentID = n;
  if (n <= levelOpen) {
    // A locked entry leaves the Continue button and the text as they were.
    if (nextbtn) nextbtn->SetActive(true);
    if (textselect) textselect->text = "";
  }
  SetEntryActive(GOList[_currentID], true);
  PlayerPrefs::SetInt(keys::SelectedHorse, _currentID);
  engine::Debug::Log(std::to_string(PlayerPrefs::GetInt(keys::SelectedHorse)));
}

void HorseSelection::ShowNext() {
  ClickSound();
  ShowID(_currentID + 1);
}

void HorseSelection::ShowPrevious() {
  ClickSound();
  ShowID(_currentID - 1);
}

void HorseSelection::ButtonBack() {
  ClickSound();
  LoadNeighbour(-1);
}

void HorseSelection::ButtonNexLevel() {
  ClickSound();
  LoadNeighbour(+1);
}

void HorseSelection::LoadNeighbour(int step) {
  const int from = engine::SceneManager::GetActiveScene().buildIndex();
  const int to = from + step;
  // A scene outside the build order (index -1) has no neighbours: going on from it
  // would land on the consent screen.
  if (from < 0 || !engine::Engine::Current().FindBuildEntry(to)) {
    engine::Debug::LogError(name() + ": HorseSelection: no scene at build index " +
                            std::to_string(to) + " next to this one (" + std::to_string(from) +
                            ")");
    return;
  }
  engine::SceneManager::LoadSceneAsync(to);
}

}  // namespace ironvale
