/*
 * Registers the three desktop input components under string names, with the field lists written as
 * lambdas in place. The registered names are separate from the members they point to, so a renamed
 * member keeps its old field name until the string is changed too.
 */
#include "controls/DesktopInputTypes.h"

#include "controls/ControlsHint.h"
#include "controls/DesktopControls.h"
#include "controls/LookSettings.h"
#include "platform/Registry.h"

namespace ironvale {

void RegisterDesktopInputTypes(engine::Registry& r) {
  // captured is private state that Capture keeps in step with the cursor lock, so it is offered
  // through its getter only.
  r.Component<DesktopControls>("DesktopControls", [](engine::TypeBuilder<DesktopControls>& t) {
    t.Field("pauseButton", &DesktopControls::pauseButton)
        .Field("resumeButton", &DesktopControls::resumeButton)
        .Field("blockers", &DesktopControls::blockers)
        .Field("startButton", &DesktopControls::startButton)
        .Field("pKeyOwner", &DesktopControls::pKeyOwner)
        .Field("fireButton", &DesktopControls::fireButton)
        .Field("fireAs", &DesktopControls::fireAs)
        .Property<bool>(
            "captured", [](const DesktopControls& d) { return d.captured(); }, nullptr,
            engine::kCodeSet);
  });
  // The empty lambda lists no fields for this type.
  r.Component<LookSettings>("LookSettings", [](engine::TypeBuilder<LookSettings>&) {});
  r.Component<ControlsHint>("ControlsHint", [](engine::TypeBuilder<ControlsHint>& t) {
    t.Field("phoneText", &ControlsHint::phoneText).Field("desktopText", &ControlsHint::desktopText);
  });
}

}  // namespace ironvale
