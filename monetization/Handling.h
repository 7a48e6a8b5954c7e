#pragma once
// The prize wheel's welcome panel and its way out: GO hides the panel, Cancel and the
// back buttons load another scene by build index.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace ironvale {

class Handling : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Animator> anim;

  void Start() override;
  void swtich(int index);
  void swtichCancel(int index);
  void on_go();
};

}  // namespace ironvale
