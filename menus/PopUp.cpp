/*
 * Shows the panel and rewrites its label on every enable.
 */
#include "menus/PopUp.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace ironvale {

void PopUp::OnEnable() {
  pop_up_panel->SetActive(true);
  pop_up_text->text = text_to_show;
}

}  // namespace ironvale
