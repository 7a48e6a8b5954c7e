/*
 * Defines the storage behind the shared game state and publishes it to the registry under text
 * names. The fields here start at zero or false, and RegisterStateTypes then hands over their
 * addresses together with those of three MainMenu statics.
 */
#include "state/GlobalScripts.h"

#include "menus/MainMenu.h"
#include "platform/Registry.h"

namespace ironvale {

int GlobalScripts::CurrLevelIndex = 0;
int GlobalScripts::mainmenu_checkbt = 0;
// GameReady is enumerator 0, so this field too starts at zero.
GlobalScripts::GameState GlobalScripts::gameState = GlobalScripts::GameState::GameReady;
float GlobalScripts::damage_player = 0.0f;
bool GlobalScripts::HeadShot = false;
bool GlobalScripts::isreset = false;
int GlobalScripts::DimndCount = 0;
bool GlobalScripts::currIndex = false;
int GlobalScripts::countBottle = 0;
bool GlobalScripts::playerPassed = false;
int GlobalScripts::Try = 0;

void RegisterStateTypes(engine::Registry& r) {
  using GS = GlobalScripts;
  r.Enum<GS::GameState>("GlobalScripts.GameState", {{"GameReady", GS::GameState::GameReady},
                                                    {"GamePlaying", GS::GameState::GamePlaying}});
  // The address is passed, not the current value, so the name is tied to the live variable. The
  // text is separate from the C++ identifier: renaming the field leaves the registered name as it
  // was.
  r.StaticField("GlobalScripts.CurrLevelIndex", &GS::CurrLevelIndex);
  r.StaticField("GlobalScripts.mainmenu_checkbt", &GS::mainmenu_checkbt);
  r.StaticField("GlobalScripts.gameState", &GS::gameState);
  r.StaticField("GlobalScripts.damage_player", &GS::damage_player);
  r.StaticField("GlobalScripts.HeadShot", &GS::HeadShot);
  r.StaticField("GlobalScripts.isreset", &GS::isreset);
  r.StaticField("GlobalScripts.DimndCount", &GS::DimndCount);
  r.StaticField("GlobalScripts.currIndex", &GS::currIndex);
  r.StaticField("GlobalScripts.countBottle", &GS::countBottle);
  r.StaticField("GlobalScripts.playerPassed", &GS::playerPassed);
  r.StaticField("GlobalScripts.Try", &GS::Try);

  r.StaticField("MainMenu.ads", &MainMenu::ads);
  r.StaticField("MainMenu.mainmenufirst", &MainMenu::mainmenufirst);
  r.StaticField("MainMenu.adsalternative", &MainMenu::adsalternative);
}

}  // namespace ironvale
