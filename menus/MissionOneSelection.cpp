/*
 * Runs a level selection screen from the stored progress to the level load. Start brings the
 * stored unlock count into 1-10 and copies it to levelOpen, which Update applies to the buttons
 * every frame. ChangeScene shows the loading panel, stores the level and schedules the load, while
 * the shared loadcheck flag makes Update animate the panel. setGlobalIndex is a separate call:
 * ChangeScene does not touch the global index.
 */
#include "menus/MissionOneSelection.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "menus/LevelButtons.h"
#include "monetization/CustomAnalytics.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

using engine::Debug;
using engine::PlayerPrefs;

bool MissionOneSelection::loadcheck = false;
std::string MissionOneSelection::levelLoaded;

namespace {

// A whole number in decimal text, blanks around it and a sign allowed; none
// for anything else (the buttons are meant to pass "1"-"10").
std::optional<int> ParseLevelNumber(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(blanks);
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars accepts a minus sign but no plus, so a plus is skipped by hand: " +7 " is trimmed
  // to "+7" and parsed as "7".
  if (*begin == '+') ++begin;
  int value = 0;
  auto [stop, err] = std::from_chars(begin, end, value);
  // stop has to reach end, so "7a" is refused although a 7 was read. An empty range or a number
  // too large for int sets err.
  if (err != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

}  // namespace

void MissionOneSelection::Start() {
  // The loading bar and the load delay count game time, so a scale of 0 left by an earlier scene
  // would stall both.
  engine::Time::SetTimeScale(1);
  Debug::Log("Levlssss" + std::to_string(PlayerPrefs::GetInt(keys::LevelOpen)));
  if (!PlayerPrefs::HasKey(keys::CurrentLevel)) PlayerPrefs::SetInt(keys::CurrentLevel, 1);
  // The limits are written back to the store: 0 becomes 1 and 14 becomes 10. levelOpen is read
  // only after both checks.
  if (PlayerPrefs::GetInt(keys::LevelOpen) <= 0) PlayerPrefs::SetInt(keys::LevelOpen, 1);
  if (PlayerPrefs::GetInt(keys::LevelOpen) >= 11)
    PlayerPrefs::SetInt(keys::LevelOpen, kLevelsPerMission);
  levelOpen = PlayerPrefs::GetInt(keys::LevelOpen);
  Debug::Log(std::to_string(levelOpen));
  PlayerPrefs::Save();
}

void MissionOneSelection::Update() {
  UnlockLevelButtons(levelsContent, levelOpen);
  if (loadcheck) AnimateLoading();
}

float MissionOneSelection::DeltaTime() const {
  return useTimeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
}

void MissionOneSelection::AnimateLoading() {
  // The bar fills in about ten seconds of game time; the level loads after five.
  loadingSlider->SetValue(loadingSlider->value() + engine::Time::deltaTime() * kBarFillRate);
  // A bar value of 0.504 gives 50.4 and is shown as 50.
  const double percent = std::round(static_cast<double>(loadingSlider->value()) * 100.0);
  LoadingText->text = "<size=15>" + std::to_string(static_cast<long long>(percent)) + "</size>";
  // At 300 degrees per second a frame of 0.02 seconds turns the circles by 6 degrees, the first
  // one against the other two.
  const float turn = DeltaTime() * LoadingCircleSpeed;
  LoadingCircle->transform()->Rotate(engine::Vector3(0, 0, -turn));
  LoadingCircle1->transform()->Rotate(engine::Vector3(0, 0, turn));
  LoadingCircle2->transform()->Rotate(engine::Vector3(0, 0, turn));
}

void MissionOneSelection::OnLoading() {
  loadcheck = true;
  button_back->SetActive(false);
  loading->SetActive(true);
  back->SetActive(false);
}

void MissionOneSelection::ChangeScene(std::string sceneName) {
  OnLoading();
  levelLoaded = sceneName;
  const std::optional<int> level = ParseLevelNumber(sceneName);
  if (!level) {
    // Nothing is stored and no level loads; the loading panel stays, as for a
    // number outside 1-10.
    Debug::LogError("MissionOneSelection: level \"" + engine::log::Printable(sceneName) +
                    "\" is not a whole number");
    return;
  }
  PlayerPrefs::SetInt(keys::CurrentLevel, *level);
  PlayerPrefs::Save();
  if (*level >= 1 && *level <= kLevelsPerMission) {
    engine::Time::SetTimeScale(1);
    // The method is found by this string, so renaming waiting means changing the text too.
    Invoke("waiting", kLoadDelay);
  }
}

void MissionOneSelection::setGlobalIndex(int temp) {
  // Reports the index the player had before this choice.
  CustomAnalytics::logLevelStarted("Level_No", std::to_string(GlobalScripts::CurrLevelIndex));
  GlobalScripts::CurrLevelIndex = temp;
}

void MissionOneSelection::OnBtnBack() {
  CustomAnalytics::logLevelStarted("Back", "Main_Menu");
  // Relies on the build order: from index 3 this reaches the mode selection at 2.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() - 1);
}

void MissionOneSelection::waiting() { engine::SceneManager::LoadScene(kLevelSceneIndex); }

}  // namespace ironvale
