#pragma once
// Sits on the touch-controls package's movable stick and switches it between a
// fixed mode and a drag-along (sticky) mode with two buttons, each shown only in
// the mode it leaves. Every start returns the stick to fixed mode (the mode is not
// saved), records the stick's x in "pos", and newpos can put the stick back where
// the objectives tracker saved the fire control ("xx", "yy").
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace engine {
class RectTransform;
}

namespace ironvale {

class dargornot : public engine::Component {
 public:
  engine::Ref<engine::GameObject> fixedbtn;     // shown while the stick is sticky
  engine::Ref<engine::GameObject> dragablebtn;  // shown while the stick is fixed

 private:
  engine::Ref<engine::RectTransform> m_RectTransform;

 public:
  // The most recently started instance.
  static inline engine::Ref<dargornot> inst;

  void Start() override;
  void dragfun();
  void fixedfun();
  void newpos();

  engine::RectTransform* rectTransform() const { return m_RectTransform.get(); }

 private:
  // The sticky flag of the stick on this object (one error line when there is none).
  void SetSticky(bool on);
};

}  // namespace ironvale
