/*
 * Repairs the stored choice first, then reads it back from the preferences, so the switcher's
 * starting index and the backdrop name both come from the clamped value.
 */
#include "menus/ChangeEnviroment.h"

#include "platform/Engine.h"
#include "platform/packages/SpaceBackdrop.h"
#include "state/Keys.h"

namespace ironvale {

namespace {
int StoredEnviroment() { return engine::PlayerPrefs::GetInt(keys::Enviroment, 0); }
}  // namespace

void ChangeEnviroment::Start() {
  // A stored -2 becomes 0 and a stored 7 becomes 3. This is written back before the switcher
  // lookup, so the repair stays even when that fails.
  if (StoredEnviroment() < 0) engine::PlayerPrefs::SetInt(keys::Enviroment, 0);
  if (StoredEnviroment() >= 4) engine::PlayerPrefs::SetInt(keys::Enviroment, 3);
  engine::SkyboxSwitcher* switcher = GetComponent<engine::SkyboxSwitcher>();
  if (!switcher) {
    engine::Debug::LogError(name() + ": ChangeEnviroment has no SkyboxSwitcher on its object");
    return;
  }
  switcher->firstSkybox = StoredEnviroment();
  if (StoredEnviroment() == 0) switcher->SwitchTo("SpaceScene1");
  if (StoredEnviroment() == 1) switcher->SwitchTo("SpaceScene2");
  if (StoredEnviroment() == 2) switcher->SwitchTo("SpaceScene3");
  if (StoredEnviroment() == 3) switcher->SwitchTo("SpaceScene4");
}

}  // namespace ironvale
