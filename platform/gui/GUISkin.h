#pragma once
// The styles GUI controls use when given none. A skin field in a scene component
// is "assigned" once the scene file sets it (to an object; null leaves it unset).
#include "platform/Registry.h"
#include "platform/gui/GUIStyle.h"

namespace engine {

struct GUISkin {
  Font font;
  GUIStyle box;
  GUIStyle button;
  GUIStyle label;
  GUIStyle horizontalSlider;
  GUIStyle horizontalSliderThumb;

  bool assigned() const { return assigned_; }
  void SetAssigned(bool on) { assigned_ = on; }
  // The built-in look: white text, centred buttons, boxes titled at the top.
  static GUISkin Default();

 private:
  bool assigned_ = false;
};

template <>
struct FieldTraits<GUISkin> {
  static void FromJson(const Json& j, GUISkin& v, FieldContext* ctx) {
    if (j.is_null()) {
      v = GUISkin{};
      return;
    }
    const TypeInfo* info = FindRecordInfo(typeid(GUISkin));
    if (!info) throw FieldError("record type GUISkin is not registered");
    GUISkin fresh = GUISkin::Default();
    RecordFromJson(*info, j, &fresh, ctx);
    fresh.SetAssigned(true);
    v = std::move(fresh);
  }
  static Json ToJson(const GUISkin& v) {
    const TypeInfo* info = FindRecordInfo(typeid(GUISkin));
    if (!v.assigned() || !info) return nullptr;
    return RecordToJson(*info, &v);
  }
  static void Remap(GUISkin&, const RefRemap&) {}
};

}  // namespace engine
