/*
 * Keeps three currency balances in PlayerPrefs and no copy in memory, so reads and additions go
 * straight to the store. The static record of the one manager is filled by Instance or Awake and
 * cleared in OnDestroy.
 */
#include "monetization/PlayerPrefManager.h"

#include "monetization/Coins_manager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ironvale {

using engine::PlayerPrefs;

namespace {
// The amount is a change, not a new balance: the Set methods pass it here, and AddBalance combines
// it with the stored value.
void Add(const char* key, int amount) {
  PlayerPrefs::SetInt(key, AddBalance(PlayerPrefs::GetInt(key), amount));
}
}  // namespace

engine::Ref<PlayerPrefManager> PlayerPrefManager::Instance() {
  if (!_instance)
    _instance = engine::Ref<PlayerPrefManager>(engine::FindObjectOfType<PlayerPrefManager>());
  return _instance;
}

void PlayerPrefManager::Awake() {
  // Instance() may have recorded this object before its Awake, so only a different manager removes
  // its object.
  if (!_instance) {
    _instance = engine::Ref<PlayerPrefManager>(this);
  } else if (_instance.get() != this) {
    engine::Destroy(gameObject());
  }
}

void PlayerPrefManager::Start() { engine::Debug::Log("initialized PlayerPrefManager"); }

void PlayerPrefManager::OnDestroy() {
  // A departing duplicate must not clear the record of the manager that stays.
  if (_instance.get() == this) _instance.reset();
}

void PlayerPrefManager::SetGameCoins(int coins) { Add("Coins", coins); }
void PlayerPrefManager::SetGameDiamonds(int diamond) { Add("Diamonds", diamond); }
void PlayerPrefManager::SetGameGems(int Gems) { Add("Gems", Gems); }

void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
  SetGameCoins(coins);
  SetGameDiamonds(diamond);
  SetGameGems(Gems);
}

int PlayerPrefManager::GetGameCoins() { return PlayerPrefs::GetInt("Coins"); }
int PlayerPrefManager::GetGameDiamonds() { return PlayerPrefs::GetInt("Diamonds"); }
int PlayerPrefManager::GetGameGems() { return PlayerPrefs::GetInt("Gems"); }

}  // namespace ironvale
