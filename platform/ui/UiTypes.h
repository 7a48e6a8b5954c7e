#pragma once
namespace engine {
class Registry;
// RectTransform, Canvas, CanvasGroup, Graphic, Image, Text, Selectable, Button,
// the UiBinding record and the TextAnchor enumeration.
void RegisterUiTypes(Registry& r);
// The TextAnchor enumeration alone (the GUI styles use it too).
void RegisterTextAnchor(Registry& r);
}  // namespace engine
