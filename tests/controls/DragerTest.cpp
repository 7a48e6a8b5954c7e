// Drager: the first touch puts the object at that point of the main camera's
// viewport; without touches nothing moves and nothing is logged.
#include <gtest/gtest.h>

#include "controls/Drager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector3;
using ironvale::Drager;
using testing_support::TestEngine;

namespace {

class DragerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drager = GameObject::Create("Dragged")->AddComponent<Drager>();
    drager->transform()->SetPosition({3, 4, 5});
  }
  TestEngine te;  // 1280 x 720
  Drager* drager = nullptr;
};

TEST_F(DragerTest, NoTouchesLeaveTheObjectAndLogNothing) {
  // With a camera present, the missing touch is the one reason left for the object to stay put.
  GameObject::Create("Cam")->AddComponent<engine::Camera>();
  te.Frames(3);
  EXPECT_EQ(drager->transform()->position(), Vector3(3, 4, 5));
  EXPECT_FALSE(te.log().Has("I am running "));
}

TEST_F(DragerTest, FirstTouchGivesTheViewportPoint) {
  GameObject::Create("Cam")->AddComponent<engine::Camera>();
  // Ids 4 and 7 show that the touch is taken by its order, not by an id of 0. 320 / 1280 = 0.25
  // and 540 / 720 = 0.75; the second finger would give about 0.78 and 0.14.
  te->inputFeed().SetTouch(4, TouchPhase::Began, {320, 540});
  te->inputFeed().SetTouch(7, TouchPhase::Began, {1000, 100});
  te.Frames(1);
  const Vector3 p = drager->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0.25f);
  EXPECT_FLOAT_EQ(p.y, 0.75f);
  // The viewport point replaces the whole position, so the old z of 5 goes too.
  EXPECT_FLOAT_EQ(p.z, 0.0f);
  EXPECT_EQ(te.log().Count("I am running "), 1);
}

TEST_F(DragerTest, WithoutACameraOneErrorLineAndTheObjectStays) {
  te->inputFeed().SetTouch(0, TouchPhase::Began, {320, 540});
  // Three frames with the touch set still allow a single error line, so the failure must not be
  // logged again every frame.
  te.Frames(3);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_EQ(drager->transform()->position(), Vector3(3, 4, 5));
}

TEST_F(DragerTest, MytoggleInvertsWork) {
  EXPECT_FALSE(drager->work());
  // Called by name here and directly below; both routes must flip the same flag.
  EXPECT_TRUE(engine::CallOperation(*drager, "mytoggle"));
  EXPECT_TRUE(drager->work());
  drager->mytoggle();
  EXPECT_FALSE(drager->work());
}

}  // namespace
