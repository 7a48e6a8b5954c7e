// The soldier prefabs' bodies: playing "Run" swings the legs and arms from the
// hips and shoulders, "Idle" keeps them still and only breathes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/Enemy.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animation.h"
#include "platform/media/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace {

// The turn of a transform about its local x axis, in degrees (-180..180].
float TurnX(const engine::Transform* t) {
  const engine::Quaternion q = t->localRotation();
  return 2.0f * std::atan2(q.x, q.w) * engine::Mathf::Rad2Deg;
}

struct Range {
  float lo = 1e9f, hi = -1e9f;
  void Add(float v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  float span() const { return hi - lo; }
};

class SoldierAnimation : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadSceneNow(GetParam())) << ::testing::PrintToString(te.log().Errors());
    enemy = engine::FindObjectOfType<ironvale::Enemy>();
    ASSERT_NE(enemy, nullptr);
    model = enemy->transform()->Find("SoldierModel");
    ASSERT_NE(model, nullptr);
    for (const char* part : {"Left Hip", "Right Hip", "Left Shoulder", "Right Shoulder", "Torso"}) {
      ASSERT_NE(model->Find(part), nullptr) << part;
      ASSERT_TRUE(model->Find(part)->childCount() > 0 ||
                  model->Find(part)->gameObject()->GetComponent<engine::MeshRenderer>())
          << part << " has nothing to show";
    }
    te.Frames(1);  // the first frame decides
  }
  // Holds the soldier in one state for a long while, as a decision would.
  void Hold(int state) {
    enemy->state = state;
    enemy->timethink = 100000;
  }
  testing_support::TestEngine te;
  ironvale::Enemy* enemy = nullptr;
  engine::Transform* model = nullptr;
};

TEST_P(SoldierAnimation, RunSwingsTheLegsAndArmsInTurnAndIdleHoldsThemStill) {
  Hold(0);
  te.Frames(30);  // past the 0.3 s cross-fade
  Range leftHip, rightHip, leftShoulder;
  bool opposite = true;
  for (int f = 0; f < 48; ++f) {  // one 0.8 s stride
    te.Frames(1);
    const float l = TurnX(model->Find("Left Hip")), r = TurnX(model->Find("Right Hip"));
    leftHip.Add(l);
    rightHip.Add(r);
    leftShoulder.Add(TurnX(model->Find("Left Shoulder")));
    if (std::fabs(l) > 10 && l * r >= 0) opposite = false;
  }
  EXPECT_GT(leftHip.span(), 50.0f);
  EXPECT_GT(rightHip.span(), 50.0f);
  EXPECT_GT(leftShoulder.span(), 40.0f);
  EXPECT_TRUE(opposite) << "the legs swing in turn";

  Hold(1);
  te.Frames(30);
  Range idleHip, idleShoulder, chest;
  for (int f = 0; f < 150; ++f) {  // more than one 2.4 s breath
    te.Frames(1);
    idleHip.Add(TurnX(model->Find("Left Hip")));
    idleShoulder.Add(TurnX(model->Find("Left Shoulder")));
    chest.Add(model->Find("Torso")->localScale().y);
  }
  EXPECT_LT(std::max(std::fabs(idleHip.lo), std::fabs(idleHip.hi)), 0.5f);
  EXPECT_LT(std::max(std::fabs(idleShoulder.lo), std::fabs(idleShoulder.hi)), 0.5f);
  EXPECT_GT(chest.span(), 0.005f);  // it breathes...
  EXPECT_LT(chest.span(), 0.05f);   // ...slightly
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

INSTANTIATE_TEST_SUITE_P(Prefabs, SoldierAnimation,
                         ::testing::Values("assets/prefabs/soldiers/soldier.json",
                                           "assets/prefabs/flight/ground_soldier.json"));

}  // namespace
