#pragma once
// The HUD of the flight levels: kill, health, ammunition and reload labels, the
// weapon icons following the player's weapon switches, an immediate-mode pause
// screen, and the player's death turned into the failure dialog.
#include <vector>

#include "level/Objectives.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/gui/GUISkin.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
class Text;
namespace flight {
class PlayerController;
class WeaponController;
}  // namespace flight
}  // namespace engine

namespace ironvale {

class GameManager;

class GameUI : public engine::Component {
 public:
  // Scene-set unless noted, in declaration order.
  engine::Ref<engine::Text> killedtext, healthtext, Reloadingtext, ammotext;
  // Kills needed in this level, shown after the slash; when it starts, set from
  // the level's objective list where the scene has one.
  int totalenemies = 0;
  engine::GUISkin skin;  // pause screen skin (optional)
  engine::Texture2D Logo;
  int Mode = 0;                   // 0 playing, 1 player dead, 2 paused; others draw nothing
  engine::Ref<GameManager> game;  // code: found at start
  engine::Ref<engine::flight::PlayerController> play;    // code: found at start and while missing
  engine::Ref<engine::flight::WeaponController> weapon;  // code: on the same object as play
  std::vector<engine::Ref<engine::GameObject>> weaponicons;  // weapon icons, slots 0-3
  engine::AudioClip buttonsound;
  int i = 1;  // code: the weapon slot the HUD expects next

  void Start() override;
  void OnGUI() override;

  // The failure dialog.
  void death();

  // The kills a level's objectives need: one per object of each Kill objective.
  static int ObjectiveKills(const Level& level);

 private:
  void FollowObjectives();
  void FindPlayer();
  void Playing();
  void Paused();
  void SetIcon(int slot, bool on);
  bool deathPending_ = false;  // a failure call is scheduled or done for this death
};

}  // namespace ironvale
