#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/flight/FlightAI.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::flight::FlightAI;

TEST(FlightAI, TakesTheFirstActiveBattleCenterAndPatrolsAroundIt) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/battle.json"))
      << ::testing::PrintToString(te.log().Errors());
  te.Frames(1);
  auto* ai = te.Object("Enemy Jet")->GetComponent<FlightAI>();
  EXPECT_EQ(ai->battleCenter(), te.Object("Battle Center"));
  const engine::Vector3 c{1000, 200, -500};
  for (int f = 0; f < 3000; ++f) {
    te.Frames(1, 0.05);
    const engine::Vector3 w = ai->waypoint();
    ASSERT_LE(std::fabs(w.x - c.x), 150.0f + 1e-3f);
    ASSERT_LE(std::fabs(w.z - c.z), 150.0f + 1e-3f);
    ASSERT_GE(w.y, c.y - 1e-3f);
    ASSERT_LE(w.y, c.y + 60.0f + 1e-3f);
  }
  // After a while of turning at 90 degrees/s it stays in the neighbourhood.
  const engine::Vector3 p = te.Object("Enemy Jet")->transform()->position();
  EXPECT_LT(engine::Vector3::Distance(p, c), 600.0f);
}

TEST(FlightAI, WithoutABattleCenterItCirclesWhereItStarted) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/lone_ai.json"));
  te.Frames(1);
  auto* ai = te.Object("Enemy Jet")->GetComponent<FlightAI>();
  EXPECT_EQ(ai->battleCenter(), nullptr);
  EXPECT_LT(engine::Vector3::Distance(ai->center(), {40, 80, 40}), 1e-3f);
  EXPECT_TRUE(te.log().Errors().empty());
}

}  // namespace
