/*
 * Carries settings between the player's store, the engine and the panel's controls. Refresh goes
 * one way, from stored values to sliders and labels. The setters and toggles go the other way:
 * they write PlayerSettings, let SettingsApplier push volumes, fullscreen or graphics into the
 * engine, then read the result back for the label. The write has to come first, because the
 * applier takes its values from the store.
 */
#include "menus/SettingsMenu.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/DesktopControls.h"
#include "menus/SettingsApplier.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace ironvale {

namespace {

// An unset reference is skipped without a word here; Awake has already named it in the log.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}

// A notifying set could run the slider's change handler, and merely showing a value would then
// store it again.
void ShowSlider(const engine::Ref<engine::Slider>& s, float v) {
  if (engine::Slider* slider = s.get()) slider->SetValueWithoutNotify(v);
}

std::string OnOff(bool on) { return on ? "On" : "Off"; }

std::string QualityName(engine::GraphicsQuality q) {
  return q == engine::GraphicsQuality::High ? "High" : "Low";
}

// The first object of that name at or below `t`.
engine::Transform* FindBelow(engine::Transform* t, const std::string& name) {
  if (!t) return nullptr;
  // An object is tested before its children and each child's whole subtree before the next child,
  // so a deep match under the first child wins over a direct child further on.
  if (t->gameObject()->name() == name) return t;
  for (int i = 0; i < t->childCount(); ++i)
    if (engine::Transform* found = FindBelow(t->GetChild(i), name)) return found;
  return nullptr;
}

// Rounds to the nearest whole percent: 0.456 gives 45.6 and shows "46%", where a bare cast would
// cut it to 45.
std::string Percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// One decimal, so 1.26 shows as "1.3x". snprintf cuts a text that would not fit the buffer.
std::string Times(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(v));
  return buf;
}

void Range(const engine::Ref<engine::Slider>& s, float lo, float hi) {
  if (engine::Slider* slider = s.get()) {
    slider->minValue = lo;
    slider->maxValue = hi;
    // With whole numbers on, a volume slider from 0 to 1 could stand at its two ends and nowhere
    // between.
    slider->wholeNumbers = false;
  }
}

}  // namespace

void SettingsMenu::Awake() {
  // One line for everything the panel lacks; the rest of it still works.
  std::vector<std::string> missing;
  auto need = [&missing](bool ok, const char* field) {
    if (!ok) missing.push_back(field);
  };
  need(lookSlider.get(), "lookSlider");
  need(lookValue.get(), "lookValue");
  need(invertLabel.get(), "invertLabel");
  need(masterSlider.get(), "masterSlider");
  need(masterValue.get(), "masterValue");
  need(musicSlider.get(), "musicSlider");
  need(musicValue.get(), "musicValue");
  need(effectsSlider.get(), "effectsSlider");
  need(effectsValue.get(), "effectsValue");
  need(fullscreenRow.get(), "fullscreenRow");
  need(fullscreenLabel.get(), "fullscreenLabel");
  need(fpsLabel.get(), "fpsLabel");
  engine::Button* graphics = nullptr;
  if (engine::Transform* t = FindBelow(transform(), kGraphicsButton)) {
    graphics = t->gameObject()->GetComponent<engine::Button>();
    // A label set in the scene is kept. Otherwise the first direct child of the button that has a
    // Text is taken; deeper ones are not searched.
    if (!graphicsLabel.get())
      for (int i = 0; i < t->childCount(); ++i)
        if (auto* label = t->GetChild(i)->gameObject()->GetComponent<engine::Text>()) {
          graphicsLabel = engine::Ref<engine::Text>(label);
          break;
        }
  }
  need(graphics, kGraphicsButton);
  need(graphicsLabel.get(), "graphicsLabel");
  if (graphics) {
    // The listener holds a Ref and tests it at each click; a bare this would dangle if the button
    // outlived the menu.
    engine::Ref<SettingsMenu> self(this);
    graphics->AddListener([self] {
      if (SettingsMenu* m = self.get()) m->ToggleGraphics();
    });
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    engine::Debug::LogError(name() + ": SettingsMenu is missing " + list +
                            "; those settings are not shown");
  }
  // The sliders' ranges are the settings' own, whatever the panel says.
  Range(lookSlider, PlayerSettings::kMinLookSensitivity, PlayerSettings::kMaxLookSensitivity);
  // The volumes are fractions, shown by Percent as 0% to 100%.
  Range(masterSlider, 0, 1);
  Range(musicSlider, 0, 1);
  Range(effectsSlider, 0, 1);
}

void SettingsMenu::OnEnable() {
  // Over a pause that has not frozen yet the level still runs: the mouse stays free.
  DesktopControls::KeepCursorFree(this, true);
  Refresh();
}

// Gives back the hold taken in OnEnable. Both calls pass this as the holder, so they must stay a
// pair.
void SettingsMenu::OnDisable() { DesktopControls::KeepCursorFree(this, false); }

void SettingsMenu::Refresh() {
  const float look = PlayerSettings::LookSensitivity();
  ShowSlider(lookSlider, look);
  SetText(lookValue, Times(look));
  SetText(invertLabel, OnOff(PlayerSettings::InvertY()));
  const float master = PlayerSettings::MasterVolume();
  const float music = PlayerSettings::MusicVolume();
  const float effects = PlayerSettings::EffectsVolume();
  ShowSlider(masterSlider, master);
  SetText(masterValue, Percent(master));
  ShowSlider(musicSlider, music);
  SetText(musicValue, Percent(music));
  ShowSlider(effectsSlider, effects);
  SetText(effectsValue, Percent(effects));
  // A phone has no window to switch.
  if (engine::GameObject* row = fullscreenRow.get())
    row->SetActive(engine::Application::platform() == engine::RuntimePlatform::Desktop);
  // Shows the engine's live flag and not the stored choice: the window's own key changes the flag
  // first, and the store follows a frame later.
  SetText(fullscreenLabel, OnOff(engine::Screen::fullScreen()));
  SetText(fpsLabel, OnOff(PlayerSettings::ShowFps()));
  SetText(graphicsLabel, QualityName(PlayerSettings::GraphicsQuality()));
}

void SettingsMenu::ClickSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

void SettingsMenu::Open() {
  if (engine::GameObject* c = cover.get()) c->SetActive(false);
  gameObject()->SetActive(true);
  // Enabling an inactive panel refreshes it through OnEnable; this call also covers a panel that
  // was already active.
  Refresh();
  ClickSound();
}

void SettingsMenu::Close() {
  ClickSound();
  // The setters and toggles here do not call Save themselves, so closing is the point where this
  // menu has the store written.
  engine::PlayerPrefs::Save();
  gameObject()->SetActive(false);
  if (engine::GameObject* c = cover.get()) c->SetActive(true);
}

void SettingsMenu::LateUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

void SettingsMenu::ToggleInvertY() {
  PlayerSettings::SetInvertY(!PlayerSettings::InvertY());
  SetText(invertLabel, OnOff(PlayerSettings::InvertY()));
  ClickSound();
}

void SettingsMenu::ToggleFullscreen() {
  // Flips what the window shows now, so a press has a visible effect even if the stored choice
  // differs.
  const bool on = !engine::Screen::fullScreen();
  PlayerSettings::SetFullscreen(on);
  SettingsApplier::ApplyFullscreen();
  SetText(fullscreenLabel, OnOff(engine::Screen::fullScreen()));
  ClickSound();
}

void SettingsMenu::ToggleFps() {
  // The developer overlays show or hide the readout from this in the same frame.
  PlayerSettings::SetShowFps(!PlayerSettings::ShowFps());
  SetText(fpsLabel, OnOff(PlayerSettings::ShowFps()));
  ClickSound();
}

void SettingsMenu::ToggleGraphics() {
  // Whatever is not High turns to High, which matches QualityName showing it as "Low".
  const bool high = PlayerSettings::GraphicsQuality() == engine::GraphicsQuality::High;
  PlayerSettings::SetGraphicsQuality(high ? engine::GraphicsQuality::Low
                                          : engine::GraphicsQuality::High);
  SettingsApplier::ApplyGraphicsQuality();
  // Read from the engine's level after applying, so the label tells what is in force.
  SetText(graphicsLabel, QualityName(engine::QualitySettings::level));
  ClickSound();
}

void SettingsMenu::SetLookSensitivity(float v) {
  PlayerSettings::SetLookSensitivity(v);
  // The label uses the value read back, which PlayerSettings clamps, and not the raw v. No applier
  // call is needed, as the look settings are read where they are used.
  SetText(lookValue, Times(PlayerSettings::LookSensitivity()));
}

void SettingsMenu::SetMasterVolume(float v) {
  PlayerSettings::SetMasterVolume(v);
  // Pushes the three volumes together from the store, so the new one must already be stored.
  SettingsApplier::ApplyVolumes();
  SetText(masterValue, Percent(PlayerSettings::MasterVolume()));
}

void SettingsMenu::SetMusicVolume(float v) {
  PlayerSettings::SetMusicVolume(v);
  SettingsApplier::ApplyVolumes();
  SetText(musicValue, Percent(PlayerSettings::MusicVolume()));
}

void SettingsMenu::SetEffectsVolume(float v) {
  PlayerSettings::SetEffectsVolume(v);
  SettingsApplier::ApplyVolumes();
  SetText(effectsValue, Percent(PlayerSettings::EffectsVolume()));
}

}  // namespace ironvale
