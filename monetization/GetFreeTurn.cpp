/*
 * Mirrors the panel's enabled state in a static flag, which other code can test without a
 * reference to the component, and loads scenes by index.
 */
#include "monetization/GetFreeTurn.h"

#include "platform/Engine.h"

namespace ironvale {

void GetFreeTurn::OnEnable() {
  IsGetFreeTurn = true;
  engine::Debug::Log("IsGetFreeTurn Enabled  ");
}

void GetFreeTurn::OnDisable() { IsGetFreeTurn = false; }

void GetFreeTurn::LoadScene(int index) { engine::SceneManager::LoadScene(index); }

}  // namespace ironvale
