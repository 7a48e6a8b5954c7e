#pragma once
// A pop-up that fills in its message every time it is shown: showing the object
// shows the panel and writes text_to_show into the label.
//
// Scene wiring: pop_up_panel (the panel object, often the pop-up's own object or a
// child), pop_up_text (a Text) and text_to_show. Show the pop-up by activating the
// object that carries this component.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace ironvale {

class PopUp : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pop_up_panel;
  std::string text_to_show;
  engine::Ref<engine::Text> pop_up_text;

  void OnEnable() override;
};

}  // namespace ironvale
