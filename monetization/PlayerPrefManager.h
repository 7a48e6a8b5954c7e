#pragma once
// Store helpers for the prize-wheel currencies: add to or read "Coins", "Diamonds"
// and "Gems". One per scene: a second one removes its own object.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class PlayerPrefManager : public engine::Component {
 public:
  static inline engine::Ref<PlayerPrefManager> _instance;
  // The recorded manager, else the first one in the loaded scene (recorded); none
  // when the scene has none.
  static engine::Ref<PlayerPrefManager> Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetGameCoins(int coins);
  void SetGameDiamonds(int diamond);
  void SetGameGems(int Gems);
  void SetGameReward(int coins, int diamond, int Gems);
  int GetGameCoins();
  int GetGameDiamonds();
  int GetGameGems();
};

}  // namespace ironvale
