#pragma once
// Layout check: two immediate-GUI sliders (-50..50) that move the anchored
// position of the object's own UI rectangle. The element is moved only in a pass
// where one of the sliders changed, so the initial 0.5 / 0.5 is never applied by
// itself.
#include "platform/Component.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

struct DressingReflect;

class Example : public engine::Component {
 public:
  void Start() override;
  void OnGUI() override;

  engine::RectTransform* rectTransform() const { return m_RectTransform.get(); }
  float xAxis() const { return m_XAxis; }
  float yAxis() const { return m_YAxis; }

 private:
  friend struct DressingReflect;
  engine::Ref<engine::RectTransform> m_RectTransform;
  float m_XAxis = 0.0f;
  float m_YAxis = 0.0f;
};

}  // namespace ironvale
