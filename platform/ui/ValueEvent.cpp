/*
 * Names a control for error lines and runs one binding of a value event, filling in the control's
 * float where the binding has no argument and its operation takes one.
 */
#include "platform/ui/ValueEvent.h"

#include <cstdio>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace engine {

std::string ControlName(const Component* owner) { return owner ? owner->name() : std::string("?"); }

bool InvokeValueBinding(const UiBinding& b, const std::string& where, const float* value) {
  // When a lookup below finds nothing, the binding goes to InvokeBinding unchanged.
  if (value && b.argument.empty() && b.component != "GameObject") {
    GameObject* target = b.target.get();
    Component* c = target ? target->GetComponent(b.component) : nullptr;
    const TypeInfo* info = c ? c->componentType().info : nullptr;
    const OpInfo* op = info ? info->FindOp(b.operation, true) : nullptr;
    if (op && op->arg == ArgKind::Float) {
      char text[32];
      // Nine significant digits restore any finite float exactly: 0.1f becomes "0.100000001".
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*value));
      UiBinding withValue = b;
      withValue.argument = text;
      return InvokeBinding(withValue, where);
    }
  }
  return InvokeBinding(b, where);
}

}  // namespace engine
