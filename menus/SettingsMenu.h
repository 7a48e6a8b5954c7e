#pragma once
// The settings screen: look sensitivity, invert Y, the three volumes, fullscreen
// (desktop only), the frame-rate readout and the graphics quality (Low / High). It sits on the root
// of the settings panel prefab; opening the panel shows the stored values, and every change is
// stored and applied at once (volumes in the mix, fullscreen in the window, the
// readout by the developer overlays). Closing saves the store and hides the panel,
// uncovering whatever was under it (the pause panel stays paused).
//
// Damaged stored values show as their clamped defaults (PlayerSettings clamps
// every read), and the sliders take their ranges from the same limits.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace ironvale {

class SettingsMenu : public engine::Component {
 public:
  engine::Ref<engine::Slider> lookSlider;
  engine::Ref<engine::Text> lookValue;
  engine::Ref<engine::Text> invertLabel;  // "On" / "Off" on the invert Y button
  engine::Ref<engine::Slider> masterSlider;
  engine::Ref<engine::Text> masterValue;
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Text> musicValue;
  engine::Ref<engine::Slider> effectsSlider;
  engine::Ref<engine::Text> effectsValue;
  engine::Ref<engine::GameObject> fullscreenRow;  // hidden on phones
  engine::Ref<engine::Text> fullscreenLabel;
  engine::Ref<engine::Text> fpsLabel;
  // The graphics row: its button (kGraphicsButton under the panel) gets the toggle
  // as a listener, its label (the button's Text child) shows "Low" / "High".
  static constexpr const char* kGraphicsButton = "GraphicsButton";
  engine::Ref<engine::Text> graphicsLabel;
  engine::AudioClip buttonSound;
  // What the panel stands in for while open (the pause panel), hidden on Open and
  // shown again on Close, so nothing under the panel answers keys meanwhile.
  engine::Ref<engine::GameObject> cover;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Escape goes back, like the Back button. After every Update, so the key cannot
  // also reach the screen the panel uncovers.
  void LateUpdate() override;

  // Shows the panel (with the stored values) and clicks.
  void Open();
  // Saves the store, clicks and hides the panel.
  void Close();
  void ToggleInvertY();
  void ToggleFullscreen();
  void ToggleFps();
  // Low <-> High, stored and applied at once.
  void ToggleGraphics();
  void SetLookSensitivity(float v);
  void SetMasterVolume(float v);
  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);

  // Stored values into the controls, without storing anything back.
  void Refresh();

 private:
  void ClickSound();
};

}  // namespace ironvale
