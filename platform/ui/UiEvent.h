#pragma once
// An event of a UI control (a button's onClick): the bindings set in the scene
// file, then the listeners added by code, called in that order.
//
//   "onClick": [{"target": "#gm", "component": "GameManager1", "operation": "OnTapPause"},
//               {"target": "#panel", "component": "GameObject", "operation": "SetActive",
//                "argument": "false"}]
//
// A binding calls the bound operation of the first component of that type on the
// target (the pseudo-type "GameObject" offers SetActive). A broken binding logs
// one error line; the others still run.
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace engine {

class Component;
class GameObject;

struct UiBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  std::string argument;  // text of the argument; empty for none
};

class UiEvent {
 public:
  std::vector<UiBinding> bindings;

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  // Code listeners only; scene bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // `owner` names the control in error lines.
  void Invoke(Component* owner, const char* eventName) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Runs one binding; false (after its one error line) when it is broken.
bool InvokeBinding(const UiBinding& b, const std::string& where);

}  // namespace engine
