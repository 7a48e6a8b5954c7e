#pragma once
namespace engine {
class Registry;
// The GUIStyleState, GUIStyle and GUISkin records and the GUI static fields.
void RegisterGuiTypes(Registry& r);
}  // namespace engine
