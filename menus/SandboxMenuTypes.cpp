/*
 * Registers the sandbox menu component and links the first-person framework to the game's level
 * objects. The framework side is four static slots in GameHooks, each filled with a lambda that
 * captures nothing and looks up its target when called. The slots therefore hold no pointer into a
 * scene and stay usable after a scene change. When the target is absent, a call does nothing or
 * returns 0.
 */
#include "menus/SandboxMenuTypes.h"

#include "level/GameDialogs.h"
#include "level/MyGameManage.h"
#include "level/ObjectiveHandler.h"
#include "menus/MainMunu.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/FpsHooks.h"
#include "platform/packages/fps/PauseMenu.h"

namespace ironvale {

namespace {

// The first-person framework reaches the level's dialogs, tracker and points
// mode only through these slots.
void InstallFrameworkHooks() {
  using engine::fps::GameHooks;
  GameHooks::failLevel = [] {
    // Searches the scene on each call; with no GameDialogs present the failure is dropped.
    if (GameDialogs* dialogs = engine::FindObjectOfType<GameDialogs>()) dialogs->Dia_Failed();
  };
  GameHooks::remainingEnemies = [] {
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    // A level without a tracker gives the same answer as one whose count has reached 0, so the
    // caller cannot tell them apart.
    return tracker ? tracker->Enemies : 0;
  };
  GameHooks::reportKill = [] {
    // Goes through the tracker's static instance instead of a scene search; without one the kill
    // is not counted.
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) tracker->EnemyKilled();
  };
  GameHooks::addPoints = [](int points) {
    if (MyGameManage* manage = engine::FindObjectOfType<MyGameManage>())
      manage->UpdatePoints(points);
  };
}

void ReflectMainMunu(engine::TypeBuilder<MainMunu>& t) {
  using engine::kCodeSet;
  // The fields up to beepFxVol are plain ones; from player on they carry kCodeSet, as values that
  // code fills in. A new member belongs in the group that matches who sets it. The strings repeat
  // the member spellings exactly, including initSyles and npcGoupsNull, and have to be changed
  // along with anything that refers to them by name.
  t.Field("scaleWithScreenSize", &MainMunu::scaleWithScreenSize)
      .Field("NpcGroups", &MainMunu::NpcGroups)
      .Field("font", &MainMunu::font)
      .Field("GuiTint", &MainMunu::GuiTint)
      .Field("btnTextColor", &MainMunu::btnTextColor)
      .Field("btnActiveTextColor", &MainMunu::btnActiveTextColor)
      .Field("fontSizeScaled", &MainMunu::fontSizeScaled)
      .Field("titleFontSizeScaled", &MainMunu::titleFontSizeScaled)
      .Field("fontSize", &MainMunu::fontSize)
      .Field("titleFontSize", &MainMunu::titleFontSize)
      .Field("menuPosV", &MainMunu::menuPosV)
      .Field("menuPosH", &MainMunu::menuPosH)
      .Field("buttonHeight", &MainMunu::buttonHeight)
      .Field("buttonWidth", &MainMunu::buttonWidth)
      .Field("buttonHeightScaled", &MainMunu::buttonHeightScaled)
      .Field("buttonWidthScaled", &MainMunu::buttonWidthScaled)
      .Field("buttonSpacing", &MainMunu::buttonSpacing)
      .Field("buttonClickFx", &MainMunu::buttonClickFx)
      .Field("buttonFxVol", &MainMunu::buttonFxVol)
      .Field("invulClickFx", &MainMunu::invulClickFx)
      .Field("invulFxVol", &MainMunu::invulFxVol)
      .Field("giveAllClickFx", &MainMunu::giveAllClickFx)
      .Field("giveAllFxVol", &MainMunu::giveAllFxVol)
      .Field("beepClickFx", &MainMunu::beepClickFx)
      .Field("beepFxVol", &MainMunu::beepFxVol)
      .Field("player", &MainMunu::player, kCodeSet)
      .Field("initSyles", &MainMunu::initSyles, kCodeSet)
      .Field("buttonHeightAmt", &MainMunu::buttonHeightAmt, kCodeSet)
      .Field("buttonWidthAmt", &MainMunu::buttonWidthAmt, kCodeSet)
      .Field("buttonV", &MainMunu::buttonV, kCodeSet)
      .Field("buttonH", &MainMunu::buttonH, kCodeSet)
      .Field("resumePress", &MainMunu::resumePress, kCodeSet)
      .Field("aSource", &MainMunu::aSource, kCodeSet)
      .Field("toggleButtonStyle1", &MainMunu::toggleButtonStyle1, kCodeSet)
      .Field("toggleButtonStyle2", &MainMunu::toggleButtonStyle2, kCodeSet)
      .Field("toggleButtonStyle3", &MainMunu::toggleButtonStyle3, kCodeSet)
      .Field("mainButtonSyle", &MainMunu::mainButtonSyle, kCodeSet)
      .Field("mapButtonStyle", &MainMunu::mapButtonStyle, kCodeSet)
      .Field("titleStyle", &MainMunu::titleStyle, kCodeSet)
      .Field("npcGoupsNull", &MainMunu::npcGoupsNull, kCodeSet)
      .Field("hungerThirstActive", &MainMunu::hungerThirstActive, kCodeSet);
}

}  // namespace

void RegisterSandboxMenuTypes(engine::Registry& r) {
  r.Component<MainMunu, engine::fps::PauseMenu>("MainMunu", &ReflectMainMunu);
  // The slots are assigned, not added to, so a later assignment elsewhere would replace these
  // hooks.
  InstallFrameworkHooks();
}

}  // namespace ironvale
