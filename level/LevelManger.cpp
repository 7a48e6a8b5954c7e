/*
 * Builds the level scene from the stored level number. Awake creates the environment and then
 * applies the statement, level object and sky, each step reading the number again and doing
 * nothing when it is not 1-24. Start publishes the component through Inatance, and the first
 * Update copies the enemy count from the objectives tracker once. Scene entries that are missing
 * are logged, and the rest of the set-up goes on where it can.
 */
#include "level/LevelManger.h"

#include <array>

#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/media/AudioSource.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace ironvale {

namespace {

// Sizes the statement table and bounds IsLevel, so the two cannot drift apart; a new level needs
// its statement added as well.
constexpr int kLastLevel = 24;
constexpr int kFirstBottleLevel = 11;
// Levels from here on switch on their own object in the scene.
constexpr int kFirstLevelWithObject = 9;
// The skies repeat every five levels: level 7 has slot 6 and takes sky 6 % 5 = 1, the same as
// level 2.
constexpr int kSkySlots = 5;

// Indexed by level - 1. The points statements name the targets of the points mode;
// the bottle counts must match the targets placed in each level object.
// ("applience" is how the game has always spelled it.)
const std::array<const char*, kLastLevel> kStatements = {
    "Get 5000 points by firing on home applience.",
    "Get 7500 points by firing on home applience.",
    "Get 10000 points by firing on home applience.",
    "Get 12500 points by firing on home applience.",
    "Get 15000 points by firing on home applience.",
    "Get 17500 points by firing on home applience.",
    "Get 20000 points by firing on home applience.",
    "Get 22500 points by firing on home applience.",
    "Get 25000 points by firing on home applience.",
    "Get 30000 points by firing on home applience.",
    "Shoot 4 bottles",
    "Shoot 6 bottles",
    "Shoot 10 bottles",
    "Shoot 6 bottles",
    "Shoot 10 bottles",
    "Shoot 4 bottles",
    "Shoot 6 bottles",
    "Shoot 10 bottles",
    "Shoot 8 bottles",
    "Shoot 5 bottles",
    "Shoot 5 bottles",
    "Shoot 4 bottles",
    "Shoot 10 bottles",
    "Shoot 4 bottles",
};

// Must hold before level - 1 is used as an index. Level 0 would otherwise turn into a huge size_t.
bool IsLevel(int level) { return level >= 1 && level <= kLastLevel; }

}  // namespace

std::string LevelManger::StatementOf(int level) {
  return IsLevel(level) ? kStatements[static_cast<size_t>(level - 1)] : "";
}

// The division is on the zero-based level: 5 gives 4 / 5 = 0, 6 gives 5 / 5 = 1 and 24 gives 23 /
// 5 = 4.
int LevelManger::EnvironmentSlotOf(int level) {
  // Five levels per environment; the last one holds 21-24.
  return IsLevel(level) ? (level - 1) / 5 : -1;
}

void LevelManger::Awake() {
  totalcheck = true;
  StartGame();
  Active_Levels();
}

void LevelManger::Start() {
  totalcheck = true;
  Inatance = this;
}

// totalcheck makes this a single copy: later changes of the tracker's count do not reach
// totalenemies unless the flag is set again.
void LevelManger::Update() {
  if (!totalcheck) return;
  // The tracker has started by the first frame; without one there is nothing to copy.
  if (ObjectiveHandler::instance) totalenemies = ObjectiveHandler::instance->Enemies;
  totalcheck = false;
}

void LevelManger::StartGame() {
  const int level = engine::PlayerPrefs::GetInt(keys::CurrentLevel);
  const int slot = EnvironmentSlotOf(level);
  if (slot < 0) return;
  // The size test comes first, so the slot is read only when it exists; an entry that exists but
  // is empty is reported the same way.
  if (slot >= static_cast<int>(Environments.size()) || !Environments[static_cast<size_t>(slot)]) {
    engine::Debug::LogError(name() + ": LevelManger has no environment in slot " +
                            std::to_string(slot) + " for level " + std::to_string(level));
    return;
  }
  engine::Instantiate(Environments[static_cast<size_t>(slot)].get(), engine::Vector3::zero(),
                      engine::Quaternion::identity());
}

void LevelManger::Active_Levels() {
  const int level = engine::PlayerPrefs::GetInt(keys::CurrentLevel);
  if (!IsLevel(level)) return;
  const size_t slot = static_cast<size_t>(level - 1);
  engine::GameObject* own = nullptr;
  // Levels 1-8 leave own null without a message; from level 9 a null own is logged and the
  // statement and sky are still set.
  if (level >= kFirstLevelWithObject) {
    own = slot < ActiveLevels.size() ? ActiveLevels[slot].get() : nullptr;
    if (!own)
      engine::Debug::LogError(name() + ": LevelManger has no level object in slot " +
                              std::to_string(slot) + " for level " + std::to_string(level));
  }
  // Levels 9 and 10 skip this step and only have their object switched on below.
  if (level >= kFirstBottleLevel && own)
    engine::Instantiate(own, engine::Vector3::zero(), engine::Quaternion::identity());
  textStatment->text = StatementOf(level);
  if (own) own->SetActive(true);
  const size_t sky = slot % kSkySlots;
  // The sky comes last, so returning here leaves the statement and the level object in place.
  if (sky >= skybox.size()) {
    engine::Debug::LogError(name() + ": LevelManger has no sky material in slot " +
                            std::to_string(sky) + " for level " + std::to_string(level));
    return;
  }
  engine::RenderSettings::skybox = skybox[sky].name;
  engine::RenderSettings::skyColor = skybox[sky].color;
}

void LevelManger::playSound() {
  // Looked up on each call, so the source has to be on this component's own object.
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Debug::LogError(name() + ": LevelManger has no audio source to play its clip");
    return;
  }
  source->PlayOneShot(clip);
}

}  // namespace ironvale
