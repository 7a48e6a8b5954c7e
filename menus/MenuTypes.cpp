/*
 * Registers the settings menu, its opening button and the environment switcher under string names.
 * Two reflect functions pair names with members for the settings components, while
 * ChangeEnviroment is registered without such a table. RegisterMenuTypes also registers the
 * settings applier, so it has to run before an engine is made for that engine to get the stored
 * settings.
 */
#include "menus/MenuTypes.h"

#include "menus/ChangeEnviroment.h"
#include "menus/SettingsApplier.h"
#include "menus/SettingsButton.h"
#include "menus/SettingsMenu.h"
#include "platform/Registry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

void ReflectSettingsMenu(engine::TypeBuilder<SettingsMenu>& t) {
  using M = SettingsMenu;
  // cover alone carries kCodeSet, the mark for members that code fills in; SettingsButton lists
  // its own cover as a plain field.
  t.Field("lookSlider", &M::lookSlider)
      .Field("lookValue", &M::lookValue)
      .Field("invertLabel", &M::invertLabel)
      .Field("masterSlider", &M::masterSlider)
      .Field("masterValue", &M::masterValue)
      .Field("musicSlider", &M::musicSlider)
      .Field("musicValue", &M::musicValue)
      .Field("effectsSlider", &M::effectsSlider)
      .Field("effectsValue", &M::effectsValue)
      .Field("fullscreenRow", &M::fullscreenRow)
      .Field("fullscreenLabel", &M::fullscreenLabel)
      .Field("fpsLabel", &M::fpsLabel)
      .Field("buttonSound", &M::buttonSound)
      .Field("cover", &M::cover, engine::kCodeSet);
  // These strings do not follow a rename of the C++ method, so both have to be changed together.
  t.Op("Open", &M::Open)
      .Op("Close", &M::Close)
      .Op("ToggleInvertY", &M::ToggleInvertY)
      .Op("ToggleFullscreen", &M::ToggleFullscreen)
      .Op("ToggleFps", &M::ToggleFps)
      .Op("SetLookSensitivity", &M::SetLookSensitivity)
      .Op("SetMasterVolume", &M::SetMasterVolume)
      .Op("SetMusicVolume", &M::SetMusicVolume)
      .Op("SetEffectsVolume", &M::SetEffectsVolume);
}

void ReflectSettingsButton(engine::TypeBuilder<SettingsButton>& t) {
  t.Field("panel", &SettingsButton::panel).Field("cover", &SettingsButton::cover);
  t.Op("Open", &SettingsButton::Open);
}

}  // namespace

void RegisterMenuTypes(engine::Registry& r) {
  r.Component<ChangeEnviroment>("ChangeEnviroment");
  r.Component<SettingsMenu>("SettingsMenu", &ReflectSettingsMenu);
  r.Component<SettingsButton>("SettingsButton", &ReflectSettingsButton);
  // Every engine made from here on carries the stored settings into its mix and window.
  SettingsApplier::Register();
}

}  // namespace ironvale
