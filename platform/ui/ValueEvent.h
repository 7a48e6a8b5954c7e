#pragma once
// An event of a UI control that carries a value (a slider's onValueChanged): the
// bindings set in the scene file, then the listeners added by code.
//
//   "onValueChanged": [{"target": "#menu", "component": "SliderMenu", "operation": "ContentDrag"},
//                      {"target": "#scope", "component": "Zoom", "operation": "SetLevel"}]
//
// A binding without an argument whose operation takes a float gets the new value
// (float events only); one with an argument gets that argument; others are
// called without one. Broken bindings log one error line, as for onClick.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// Runs one binding of a value event; `value` (when given) goes to an operation
// taking a float if the binding has no argument of its own.
bool InvokeValueBinding(const UiBinding& b, const std::string& where, const float* value);

template <class T>
class ValueEvent {
 public:
  using Listener = std::function<void(T)>;
  std::vector<UiBinding> bindings;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Code listeners only; scene bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // `owner` names the control in error lines.
  void Invoke(Component* owner, const char* eventName, T value) const;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

std::string ControlName(const Component* owner);

template <class T>
void ValueEvent<T>::Invoke(Component* owner, const char* eventName, T value) const {
  const std::string ownerName = ControlName(owner);
  // Copies: a handler may change the control, or destroy it.
  const std::vector<UiBinding> bs = bindings;
  const std::vector<Entry> ls = listeners_;
  for (size_t i = 0; i < bs.size(); ++i) {
    const std::string where = ownerName + ": " + eventName + "[" + std::to_string(i) + "] " +
                              bs[i].component + "." + bs[i].operation;
    if constexpr (std::is_same_v<T, float>)
      InvokeValueBinding(bs[i], where, &value);
    else
      InvokeValueBinding(bs[i], where, nullptr);
  }
  for (const Entry& e : ls) {
    try {
      e.fn(value);
    } catch (const std::exception& ex) {
      log::Error(ownerName + ": " + eventName + " listener failed: " + ex.what());
    } catch (...) {
      log::Error(ownerName + ": " + eventName + " listener failed: unknown error");
    }
  }
}

}  // namespace engine
