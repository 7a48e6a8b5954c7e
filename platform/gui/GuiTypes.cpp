/*
 * Describes the GUI style types to the registry, so that skins and styles can be read from and
 * written to JSON by field name. Each Reflect function lists one record's fields, and
 * RegisterGuiTypes hands them over from the innermost type outwards.
 */
#include "platform/gui/GuiTypes.h"

#include "platform/Registry.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GUISkin.h"
#include "platform/gui/GUIStyle.h"
#include "platform/ui/UiTypes.h"

namespace engine {

namespace {

void ReflectState(TypeBuilder<GUIStyleState>& t) {
  t.Field("textColor", &GUIStyleState::textColor).Field("background", &GUIStyleState::background);
}

void ReflectStyle(TypeBuilder<GUIStyle>& t) {
  t.Field("name", &GUIStyle::name)
      .Field("normal", &GUIStyle::normal)
      .Field("hover", &GUIStyle::hover)
      .Field("active", &GUIStyle::active)
      .Field("alignment", &GUIStyle::alignment)
      .Field("fontSize", &GUIStyle::fontSize)
      .Field("font", &GUIStyle::font)
      .Field("wordWrap", &GUIStyle::wordWrap);
}

// The assigned flag is not a field here; FieldTraits<GUISkin>::FromJson sets it after reading.
void ReflectSkin(TypeBuilder<GUISkin>& t) {
  t.Field("font", &GUISkin::font)
      .Field("box", &GUISkin::box)
      .Field("button", &GUISkin::button)
      .Field("label", &GUISkin::label)
      .Field("horizontalSlider", &GUISkin::horizontalSlider)
      .Field("horizontalSliderThumb", &GUISkin::horizontalSliderThumb);
}

}  // namespace

void RegisterGuiTypes(Registry& r) {
  RegisterTextAnchor(r);
  r.Record<GUIStyleState>("GUIStyleState", &ReflectState);
  r.Record<GUIStyle>("GUIStyle", &ReflectStyle);
  // Without this record, loading a non-null skin throws FieldError and saving one writes null.
  r.Record<GUISkin>("GUISkin", &ReflectSkin);
  r.StaticField("GUI.changed", &GUI::changed);
  r.StaticField("GUI.enabled", &GUI::enabled);
  r.StaticField("GUI.color", &GUI::color);
}

}  // namespace engine
