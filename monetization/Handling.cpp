/*
 * Requests the big top-left banner at start and provides the panel's button actions, of which
 * cancelling and going on also send an analytics event.
 */
#include "monetization/Handling.h"

#include "monetization/CustomAnalytics.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/Animator.h"

namespace ironvale {

void Handling::Start() { OrvellaAds::Instance()->ShowBigBannerTopLeft(); }

void Handling::swtich(int index) {
  engine::SceneManager::LoadScene(index);
  if (anim) anim->SetEnabled(true);
}

void Handling::swtichCancel(int index) {
  swtich(index);
  // Sends "level_started_Spin_Cancel", where on_go sends "level_started_Spin_GO".
  CustomAnalytics::logLevelStarted("Spin", "Cancel");
}

void Handling::on_go() {
  if (panel) panel->SetActive(false);
  CustomAnalytics::logLevelStarted("Spin", "GO");
}

}  // namespace ironvale
