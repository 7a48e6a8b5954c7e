#pragma once
// A slider: a value between minValue and maxValue, shown by a fill rectangle
// (stretched from the start to the value) and a handle (placed at the value) in
// the direction of `direction`. Pressing on it moves the value to the pointer, and
// dragging follows the pointer (from the first move) while it is interactable
// (its flag and every CanvasGroup above it). Each change of the value runs
// onValueChanged with the new value.
#include <functional>

#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  ValueEvent<float> onValueChanged;

  // Scene files may give these in any order: the value is clamped (and rounded
  // for wholeNumbers) when read, so a range set after it still applies.
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;

  // In [min, max], whole when wholeNumbers.
  float value() const { return Clamp(value_); }
  // onValueChanged runs (with the new value) when the value changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction 0-1 of the range (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  // Scene loading: kept as given, see above.
  void SetSerializedValue(float v) { value_ = v; }

  int AddListener(std::function<void(float)> fn) {
    return onValueChanged.AddListener(std::move(fn));
  }

  // Places the fill and handle for the current value.
  void UpdateVisuals();

  void OnEnable() override;
  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  int axis() const;
  bool reversed() const;
  bool MayDrag() const;
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screen);
  float value_ = 0.0f;
  Vector2 grabOffset_;  // pointer to handle centre when the press landed on the handle
};

}  // namespace engine
