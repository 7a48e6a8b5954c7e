#pragma once
namespace engine {
class Registry;
// RectTransform, Canvas, CanvasGroup, Graphic, Image, Text, Selectable, Button,
// Slider, Scrollbar, ScrollView (also as ScrollRect), the UiBinding record and
// the enumerations TextAnchor, SliderDirection, ScrollbarDirection, MovementType.
void RegisterUiTypes(Registry& r);
// The TextAnchor enumeration alone (the GUI styles use it too).
void RegisterTextAnchor(Registry& r);
}  // namespace engine
