/*
 * Turns a trigger contact into prizes, then counts the spin and may show an interstitial. Prizes
 * are paid through the Coins_manager singleton; without it the hit is dropped before anything is
 * counted. The count itself is kept on the wheel manager, so it outlasts this call.
 */
#include "monetization/Spin_wheel_1.h"

#include "monetization/Coins_manager.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/MiniGamesAds.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace ironvale {

using engine::Debug;

void Spin_wheel_1::OnTriggerEnter(engine::Collider* other) {
  if (other) SectorHit(other->tag());
}

void Spin_wheel_1::SectorHit(const std::string& T) {
  Coins_manager* cm = Coins_manager::instance.get();
  if (!cm) {
    Debug::LogError("Spin_wheel_1: no Coins_manager in the scene");
    return;
  }
  FortuneWheelManager* wheel = cm->FortuneWheelManager.get();
  // Without a wheel manager the count starts at 0 on every hit and is not stored.
  int spins = wheel ? wheel->SpinCount : 0;
  Debug::Log("Spin Count  " + std::to_string(spins) + " " + T);

  if (random_spinwheel) {
    if (T == "Coins") {
      Debug::Log("You Won Coins");
      cm->OnWinCoins();
    } else {
      Debug::Log("Better Luck Next Time");
    }
  }
  if (diamonds_Spin_wheel) {
    if (T == "10") {
      Debug::Log("You Won");
      cm->OnWin10Diamonds();
    } else if (T == "Diamonds") {
      Debug::Log("You Won");
      cm->OnWinDiamonds();
    } else if (T == "Jewels") {
      Debug::Log("You Won");
      cm->OnWinGems();
    } else if (T == "Coins") {
      Debug::Log("You Won coins");
      cm->OnWinCoins();
    } else {
      Debug::Log("Better Luck Next Time");
    }
  }
  if (WheelStar) {
    if (T == "Empty") {
      Debug::Log("Better Luck Next Time");
    } else if (T == "Coins") {
      Debug::Log("You Won coins");
      cm->OnWinCoins();
    } else {
      // Any tag other than "Empty" and "Coins" lands here and pays all three prizes.
      Debug::Log("You Won coins");
      cm->OnWinCoins();
      cm->OnWin10Diamonds();
      cm->OnWinGems();
    }
  }

  spins += 1;
  if (wheel) wheel->SpinCount = spins;
  const int no = cm->no;
  bool show = false;
  // The count already includes this spin: no 2 shows an ad on spins 3, 6 and 9, while no 5 and no
  // 7 do on spins 1, 3 and 5.
  if (no == 2 && spins % 3 == 0) show = true;
  if (no == 5 && spins % 2 == 1) show = true;
  if (no == 7 && spins % 2 == 1) {
    Debug::Log("Count " + std::to_string(no));
    show = true;
  }
  if (show)
    if (MiniGamesAds* ads = engine::FindObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
}

}  // namespace ironvale
