/*
 * Runs what is bound to a control's event: scene bindings are looked up by component and operation
 * name at call time, code listeners are called directly. Invoke goes through the bindings and then
 * the listeners, and InvokeBinding turns the broken cases it detects into a log line and false. An
 * exception from a listener is logged and the next listener still runs.
 */
#include "platform/ui/UiEvent.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace engine {

bool InvokeBinding(const UiBinding& b, const std::string& where) {
  GameObject* target = b.target.get();
  if (!target) {
    log::Error(where + ": the target object is " + (b.target.assigned() ? "destroyed" : "not set"));
    return false;
  }
  // This name stands for the object itself, so it is handled before the component lookup.
  if (b.component == "GameObject") {
    if (b.operation != "SetActive") {
      log::Error(where + ": GameObject has no operation \"" + b.operation + "\"");
      return false;
    }
    try {
      target->SetActive(std::get<bool>(ParseOpArg(ArgKind::Bool, b.argument)));
    } catch (const FieldError& e) {
      log::Error(where + ": " + e.what());
      return false;
    }
    return true;
  }
  Component* c = target->GetComponent(b.component);
  if (!c) {
    log::Error(where + ": " + target->name() + " has no component " + b.component);
    return false;
  }
  const OpInfo* op = FindOperation(*c, b.operation);
  // An empty argument normally means none and passes nullptr, but an operation that takes a string
  // gets the empty text itself.
  const bool pass = !b.argument.empty() || (op && op->arg == ArgKind::String);
  return CallOperation(*c, b.operation, pass ? &b.argument : nullptr);
}

void UiEvent::Invoke(Component* owner, const char* eventName) const {
  Ref<Component> self(owner);
  const std::string ownerName = owner ? owner->name() : std::string("?");
  // Copies: a handler may change the control, or destroy it.
  const std::vector<UiBinding> bs = bindings;
  const std::vector<std::function<void()>> ls = listeners_;
  for (size_t i = 0; i < bs.size(); ++i) {
    const UiBinding& b = bs[i];
    InvokeBinding(b, ownerName + ": " + eventName + "[" + std::to_string(i) + "] " + b.component +
                         "." + b.operation);
  }
  for (auto& fn : ls) {
    try {
      fn();
    } catch (const std::exception& e) {
      log::Error(ownerName + ": " + eventName + " listener failed: " + e.what());
    } catch (...) {
      log::Error(ownerName + ": " + eventName + " listener failed: unknown error");
    }
  }
}

}  // namespace engine
