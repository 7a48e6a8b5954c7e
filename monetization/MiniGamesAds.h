#pragma once
// The prize-wheel mini-games' interstitial: a loading cover goes up in front of
// everything, the interstitial shows behind it, and the cover comes down again.
// Needs a Canvas on its own object; its sorting order puts the cover in front
// (100) or behind everything (-1).
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace ironvale {

class MiniGamesAds : public engine::Component {
 public:
  static constexpr int kBehind = -1;
  static constexpr int kInFront = 100;

  engine::Ref<engine::GameObject> loadingPanal;

  void Start() override;
  // Called by the mini-games.
  void ShowInterstitial();
  // 2.5 s of game time under the cover, the interstitial, 0.5 s more, cover down.
  engine::Routine ShowAd();

 private:
  void SetSortingOrder(int order);
};

}  // namespace ironvale
