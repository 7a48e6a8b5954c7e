/*
 * Draws the pause menu and applies its choices to the first-person player found through the main
 * camera. Start finds that player, makes the sound source, switches on the NPC group of the stored
 * map mode and then disables the component. While enabled, OnGUI lays out and handles the buttons,
 * building the styles on its first run. Resuming is only flagged there and finished in Update. The
 * toggles have no check mark: their text colour shows whether they are on.
 */
#include "menus/MainMunu.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/fps/CameraControl.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/PlayerWeapons.h"
#include "platform/packages/fps/WeaponPivot.h"

namespace ironvale {

namespace {

// Preference that carries the map mode across a restart: MapMode writes it and Start reads it back
// as an index into NpcGroups.
const char* const kGameType = "Game Type";
constexpr int kMapModes = 3;  // story, faction war, wave survival

// Font sizes from screen fractions: nearest integer, halves to the even one.
int RoundFont(float size) { return static_cast<int>(std::nearbyint(size)); }

}  // namespace

void MainMunu::Start() {
  // Each link may be missing, so null is passed down the chain and ends in one error line; the
  // later uses of player test for it.
  engine::Camera* cam = engine::Camera::main();
  engine::fps::CameraControl* control =
      cam ? cam->GetComponent<engine::fps::CameraControl>() : nullptr;
  player = control ? control->player() : nullptr;
  if (!player)
    engine::Debug::LogError(name() +
                            ": MainMunu found no player through the main camera's CameraControl");

  engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  // A spatial blend of 0 makes the sound two-dimensional, so its loudness does not depend on the
  // distance to the listener.
  source->spatialBlend = 0.0f;
  source->volume = 1.0f;
  aSource = source;

  // The thirst flag stands for both needs here, as the toggle sets hunger and thirst together.
  hungerThirstActive = player && player->usePlayerThirst;

  // The size test comes first to keep the three indexed reads in range. One missing group is
  // enough to turn off all the map modes.
  const bool groupsPresent =
      NpcGroups.size() >= kMapModes && NpcGroups[0] && NpcGroups[1] && NpcGroups[2];
  if (groupsPresent) {
    int mode = engine::PlayerPrefs::GetInt(kGameType, 0);
    // A stored mode the menu never writes falls back to the story groups.
    if (mode < 0 || mode >= static_cast<int>(NpcGroups.size()) ||
        !NpcGroups[static_cast<size_t>(mode)])
      mode = 0;
    // Everything is switched off first, so a group left active in the scene does not stay on
    // beside the chosen one.
    for (auto& group : NpcGroups)
      if (group) group->SetActive(false);
    NpcGroups[static_cast<size_t>(mode)]->SetActive(true);
  } else {
    npcGoupsNull = true;
  }
  SetEnabled(false);
}

// Finishes a resume requested in OnGUI: the time scale is set to the player's menuTime and both of
// its menu flags are cleared before the component disables itself. Without a player the menu still
// closes.
void MainMunu::Update() {
  if (!resumePress) return;
  if (player) {
    engine::Time::SetTimeScale(player->menuTime);
    player->paused = false;
    player->menuDisplayed = false;
  }
  resumePress = false;
  SetEnabled(false);
}

// Colours the normal, pressed and hover states alike, so pointing at a toggle does not hide
// whether it is on.
void MainMunu::SetToggle(engine::GUIStyle& style, bool on) const {
  const engine::Color c = on ? btnActiveTextColor : engine::Color::gray();
  style.normal.textColor = c;
  style.active.textColor = c;
  style.hover.textColor = c;
}

// The starting colours are taken from the player and weapon pivot at the first draw. Later changes
// made outside the menu do not recolour the toggles.
void MainMunu::InitStyles() {
  const engine::GUISkin& base = engine::GUI::skin ? *engine::GUI::skin : engine::GUI::DefaultSkin();
  toggleButtonStyle1 = base.button;
  toggleButtonStyle2 = base.button;
  toggleButtonStyle3 = base.button;
  mainButtonSyle = base.button;
  mapButtonStyle = base.button;
  titleStyle = base.box;

  engine::fps::WeaponPivot* pivot = Pivot();
  SetToggle(toggleButtonStyle1, player && player->invulnerable);
  SetToggle(toggleButtonStyle3, pivot && pivot->deadzoneZooming);
  SetToggle(toggleButtonStyle2, hungerThirstActive);
  // Grey matches MapMode, which only beeps when the groups are incomplete.
  if (npcGoupsNull) {
    SetToggle(mapButtonStyle, false);
  } else {
    mapButtonStyle.normal.textColor = btnTextColor;
    mapButtonStyle.active.textColor = btnTextColor;
    mapButtonStyle.hover.textColor = engine::Color::white();
  }
  skin_ = base;
  skin_.font = font;
  initSyles = true;
}

void MainMunu::OnGUI() {
  using engine::GUI;
  using engine::Rect;
  GUI::color = GuiTint;
  if (!initSyles) InitStyles();
  GUI::skin = &skin_;

  mainButtonSyle.normal.textColor = btnTextColor;
  mainButtonSyle.active.textColor = btnTextColor;
  mainButtonSyle.hover.textColor = engine::Color::white();

  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  int buttonFont = fontSize;
  int titleFont = titleFontSize;
  // Scaled sizes are fractions of the screen, worked out on each call so they follow a resize. At
  // 1920 by 1080 the default values give buttons of 595.2 by 81 and a font size of 48.
  if (scaleWithScreenSize) {
    buttonHeightAmt = buttonHeightScaled * sh;
    buttonWidthAmt = buttonWidthScaled * sw;
    buttonFont = RoundFont(fontSizeScaled * sw);
    titleFont = RoundFont(titleFontSizeScaled * sw);
  } else {
    buttonHeightAmt = buttonHeight;
    buttonWidthAmt = buttonWidth;
  }
  for (engine::GUIStyle* s : {&toggleButtonStyle1, &toggleButtonStyle2, &toggleButtonStyle3,
                              &mainButtonSyle, &mapButtonStyle})
    s->fontSize = buttonFont;
  titleStyle.fontSize = titleFont;
  titleStyle.normal.textColor = engine::Color::white();

  const float W = buttonWidthAmt, H = buttonHeightAmt, S = buttonSpacing;
  // Centres the two columns on menuPosH. With the default unscaled sizes on a screen 1920 wide,
  // the left column starts at 960 - 220 - 5 = 735 and the right one at 735 + 220 + 10 = 965.
  buttonH = menuPosH * sw - W - 0.5f * S;
  buttonV = menuPosV * sh;
  // The box begins one button height and one gap above the first row, which leaves room for the
  // title. With height 40 and spacing 10 it is 300 tall: the title strip, five rows and a gap of
  // 10 after each.
  const float boxX = buttonH - S, boxY = buttonV - H - S, boxW = 3 * S + 2 * W;
  GUI::Box(Rect(boxX, boxY, boxW, 6 * (S + H)), "");
  GUI::Box(Rect(boxX, boxY, boxW, H), "Ironvale - Main Menu", titleStyle);

  const float left = buttonH, right = buttonH + W + S;
  auto row = [&](int k) { return buttonV + static_cast<float>(k) * (H + S); };

  if (GUI::Button(Rect(left, row(0), W, H), "Resume Game", mainButtonSyle)) {
    resumePress = true;
    PlayButtonFx(buttonClickFx, buttonFxVol);
  }
  if (GUI::Button(Rect(left, row(1), W, H), "Restart Map", mainButtonSyle)) {
    if (player) player->RestartMap();
    PlayButtonFx(buttonClickFx, buttonFxVol);
    SetEnabled(false);
  }
  if (GUI::Button(Rect(left, row(2), W, H), "Story Mode", mapButtonStyle)) MapMode(0);
  if (GUI::Button(Rect(left, row(3), W, H), "Faction War", mapButtonStyle)) MapMode(1);
  if (GUI::Button(Rect(left, row(4), W, H), "Wave Survival", mapButtonStyle)) MapMode(2);

  if (GUI::Button(Rect(right, row(0), W, H), "Give All Weapons", mainButtonSyle)) {
    if (engine::fps::PlayerWeapons* weapons = Weapons()) weapons->GiveAllWeapons();
    PlayButtonFx(giveAllClickFx, giveAllFxVol);
  }
  // The button call stands before the player test, so without a player the button is still drawn
  // but does nothing.
  if (GUI::Button(Rect(right, row(1), W, H), "Invulnerable", toggleButtonStyle1) && player) {
    if (player->invulnerable) {
      PlayButtonFx(beepClickFx, beepFxVol);
      player->invulnerable = false;
      SetToggle(toggleButtonStyle1, false);
    } else {
      player->invulnerable = true;
      PlayButtonFx(invulClickFx, invulFxVol);
      SetToggle(toggleButtonStyle1, true);
    }
  }
  if (GUI::Button(Rect(right, row(2), W, H), "Hunger and Thirst", toggleButtonStyle2) && player) {
    if (hungerThirstActive) {
      hungerThirstActive = false;
      player->usePlayerHunger = false;
      player->usePlayerThirst = false;
      PlayButtonFx(beepClickFx, beepFxVol);
      SetToggle(toggleButtonStyle2, false);
    } else {
      PlayButtonFx(buttonClickFx, buttonFxVol);
      player->usePlayerHunger = true;
      player->usePlayerThirst = true;
      player->AdjustHunger(-player->maxHungerPoints);
      player->AdjustThirst(-player->maxThirstPoints);
      hungerThirstActive = true;
      SetToggle(toggleButtonStyle2, true);
    }
  }
  if (GUI::Button(Rect(right, row(3), W, H), "Free Aim Zooming", toggleButtonStyle3)) {
    engine::fps::WeaponPivot* pivot = Pivot();
    // The state is read back after the toggle, so colour and sound follow the pivot itself.
    // Without a pivot the button beeps and stays grey.
    if (pivot) pivot->ToggleDeadzoneZooming();
    if (pivot && pivot->deadzoneZooming) {
      PlayButtonFx(buttonClickFx, buttonFxVol);
      SetToggle(toggleButtonStyle3, true);
    } else {
      PlayButtonFx(beepClickFx, beepFxVol);
      SetToggle(toggleButtonStyle3, false);
    }
  }
  if (GUI::Button(Rect(right, row(4), W, H), "Exit Game", mainButtonSyle)) {
    // The preference outlives the program, so it is put back to story mode for the next start.
    engine::PlayerPrefs::SetInt(kGameType, 0);
    PlayButtonFx(buttonClickFx, buttonFxVol);
    engine::Application::Quit();
  }
}

// The mode is stored before the restart is requested, so Start can find it when the map comes up
// again.
void MainMunu::MapMode(int mode) {
  if (npcGoupsNull) {
    PlayButtonFx(beepClickFx, beepFxVol);
    return;
  }
  engine::PlayerPrefs::SetInt(kGameType, mode);
  if (player) player->RestartMap();
  PlayButtonFx(buttonClickFx, buttonFxVol);
  SetEnabled(false);
}

// All the menu sounds share one source, so a new one cuts off the one still playing. Before Start
// has made the source, the call does nothing.
void MainMunu::PlayButtonFx(const engine::AudioClip& clip, float vol) {
  if (!aSource) return;
  aSource->volume = vol;
  aSource->clip = clip;
  aSource->Play();
}

// Searched for on each call instead of being cached; `true` includes inactive children. Callers
// must handle null.
engine::fps::PlayerWeapons* MainMunu::Weapons() const {
  return player ? player->gameObject()->GetComponentInChildren<engine::fps::PlayerWeapons>(true)
                : nullptr;
}

engine::fps::WeaponPivot* MainMunu::Pivot() const {
  return player ? player->gameObject()->GetComponentInChildren<engine::fps::WeaponPivot>(true)
                : nullptr;
}

}  // namespace ironvale
