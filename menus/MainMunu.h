#pragma once
// The sandbox's pause menu, drawn with the immediate GUI: resume, restart, the
// three map modes, the cheats, the survival and free-aim options and quitting.
// The first-person player opens and closes it on its menu input; it starts closed.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/gui/GUISkin.h"
#include "platform/gui/GUIStyle.h"
#include "platform/media/Assets.h"
#include "platform/packages/fps/PauseMenu.h"

namespace engine {
class AudioSource;
class GameObject;
namespace fps {
class FPSPlayer;
class PlayerWeapons;
class WeaponPivot;
}  // namespace fps
}  // namespace engine

namespace ironvale {

class MainMunu : public engine::fps::PauseMenu {
 public:
  // useMainMenu comes first, from the framework's pause menu.
  bool scaleWithScreenSize = false;
  std::vector<engine::Ref<engine::GameObject>> NpcGroups;  // none, or one per map mode
  engine::Font font;
  engine::Color GuiTint = engine::Color::white();
  engine::Color btnTextColor = engine::Color::white();
  engine::Color btnActiveTextColor{1.0f, 0.8f, 0.2f, 1.0f};
  float fontSizeScaled = 0.025f;
  float titleFontSizeScaled = 0.03f;
  int fontSize = 14;
  int titleFontSize = 14;
  float menuPosV = 0.3f;
  float menuPosH = 0.5f;
  float buttonHeight = 40.0f;
  float buttonWidth = 220.0f;
  float buttonHeightScaled = 0.075f;
  float buttonWidthScaled = 0.31f;
  float buttonSpacing = 10.0f;
  engine::AudioClip buttonClickFx;
  float buttonFxVol = 1.0f;
  engine::AudioClip invulClickFx;
  float invulFxVol = 1.0f;
  engine::AudioClip giveAllClickFx;
  float giveAllFxVol = 1.0f;
  engine::AudioClip beepClickFx;
  float beepFxVol = 1.0f;

  // Set by code.
  engine::Ref<engine::fps::FPSPlayer> player;
  bool initSyles = false;
  float buttonHeightAmt = 0.0f;
  float buttonWidthAmt = 0.0f;
  float buttonV = 0.0f;
  float buttonH = 0.0f;
  bool resumePress = false;
  engine::Ref<engine::AudioSource> aSource;
  engine::GUIStyle toggleButtonStyle1;  // Invulnerable
  engine::GUIStyle toggleButtonStyle2;  // Hunger and Thirst
  engine::GUIStyle toggleButtonStyle3;  // Free Aim Zooming
  engine::GUIStyle mainButtonSyle;
  engine::GUIStyle mapButtonStyle;
  engine::GUIStyle titleStyle;
  bool npcGoupsNull = false;
  bool hungerThirstActive = false;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Plays `clip` from the start on the menu's own source at `vol`.
  void PlayButtonFx(const engine::AudioClip& clip, float vol);

 private:
  void InitStyles();
  void SetToggle(engine::GUIStyle& style, bool on) const;
  void MapMode(int mode);
  engine::fps::PlayerWeapons* Weapons() const;
  engine::fps::WeaponPivot* Pivot() const;
  // The skin this menu draws with: the GUI's skin with the menu's font, kept here
  // so the shared built-in skin is left as it is.
  engine::GUISkin skin_;
};

}  // namespace ironvale
