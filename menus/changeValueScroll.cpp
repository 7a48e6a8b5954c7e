/*
 * Tests the platform before looking for the list, so an object without a ScrollView throws on
 * mobile and goes unnoticed elsewhere.
 */
#include "menus/changeValueScroll.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/ScrollView.h"

namespace ironvale {

void changeValueScroll::Start() {
  if (!engine::Application::isMobilePlatform()) return;
  auto* list = GetComponent<engine::ScrollView>();
  if (!list) throw std::runtime_error("no ScrollView on this object to tune");
  list->scrollSensitivity = 0.5f;
  list->elasticity = 0.05f;
  list->decelerationRate = 0.2f;
  engine::Debug::Log("mobile");
}

}  // namespace ironvale
