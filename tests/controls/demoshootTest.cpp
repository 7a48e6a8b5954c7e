// demoshoot switches its fire effect on when called from the UI.
#include <gtest/gtest.h>

#include "controls/demoshoot.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

TEST(DemoshootTest, PaticleShowsTheFireEffect) {
  TestEngine te;
  engine::GameObject* fire = engine::GameObject::Create("Fire");
  fire->SetActive(false);
  auto* shoot = engine::GameObject::Create("Shoot")->AddComponent<ironvale::demoshoot>();
  shoot->ParticleFire = fire;
  te.Frames(1);
  // The fire was set inactive above, so the last check cannot pass on its initial state. Calling
  // by name also makes the test fail if no operation answers to that name.
  EXPECT_TRUE(engine::CallOperation(*shoot, "paticle"));
  EXPECT_TRUE(fire->activeSelf());
}
