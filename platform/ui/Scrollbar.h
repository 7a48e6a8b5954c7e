#pragma once
// A scrollbar: a handle covering `size` (0-1) of its track, placed by `value`
// (0-1; with numberOfSteps > 1 the value snaps to that many evenly spaced
// steps). Dragging moves the handle with the pointer (from the first move); a
// press on the track beside the handle first moves it one handle size towards
// the pointer. It
// acts only while interactable (its flag and every CanvasGroup above it). Each
// change of the value runs onValueChanged with the new value. A ScrollView keeps
// its scrollbars in step with its content.
#include <functional>

#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable,
                  public IPointerDownHandler,
                  public IInitializePotentialDragHandler,
                  public IDragHandler {
 public:
  Ref<RectTransform> handleRect;  // its parent is the track
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  ValueEvent<float> onValueChanged;

  // 0-1, on a step when numberOfSteps > 1.
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  int numberOfSteps() const { return steps_; }
  // 0 or 1: continuous. The value snaps on its next read; no event.
  void SetNumberOfSteps(int n);

  int AddListener(std::function<void(float)> fn) {
    return onValueChanged.AddListener(std::move(fn));
  }

  // Places the handle for the current value and size.
  void UpdateVisuals();

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  int axis() const;
  bool reversed() const;
  bool MayDrag() const;
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screen);
  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  Vector2 grabOffset_;
};

}  // namespace engine
