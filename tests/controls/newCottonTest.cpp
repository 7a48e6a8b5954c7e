// newCotton: a press on the object's collider (the nearest one under the pointer)
// picks the object up; it then follows the pointer 50 units in front of the main
// camera until the button or finger lifts.
#include <gtest/gtest.h>

#include "controls/newCotton.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using ironvale::newCotton;
using testing_support::TestEngine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class NewCottonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cam = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // A 4 x 4 x 4 box straight ahead, 50 units away: the screen centre is on it.
    GameObject* go = GameObject::Create("Cotton");
    go->transform()->SetPosition({0, 0, 50});
    go->AddComponent<engine::BoxCollider>()->size = {4, 4, 4};
    cotton = go->AddComponent<newCotton>();
    te.Frames(1);
  }
  void Mouse(Vector2 p, bool held) {
    te->inputFeed().SetMousePosition(p);
    te->inputFeed().SetMouseButton(0, held);
    te.Frames(1);
  }
  Vector3 Pos() const { return cotton->transform()->position(); }
  Vector3 At(Vector2 screen) const { return cam->ScreenToWorldPoint({screen.x, screen.y, 50}); }

  TestEngine te;  // 1280 x 720
  engine::Camera* cam = nullptr;
  newCotton* cotton = nullptr;
};

TEST_F(NewCottonTest, MouseDragMovesTheObjectUntilRelease) {
  Mouse({640, 360}, true);
  EXPECT_TRUE(cotton->dragged());
  Mouse({700, 400}, true);
  ExpectNear(Pos(), At({700, 400}));
  EXPECT_EQ(cotton->mousePosition, Vector3(700, 400, 50));
  ExpectNear(cotton->objPosition, Pos());
  Mouse({700, 400}, false);
  EXPECT_FALSE(cotton->dragged());
  const Vector3 dropped = Pos();
  Mouse({100, 100}, false);
  EXPECT_EQ(Pos(), dropped);
}

TEST_F(NewCottonTest, APressBesideTheObjectDoesNotPickItUp) {
  Mouse({100, 100}, true);
  Mouse({640, 360}, true);  // sliding onto it while held is no press on it
  EXPECT_FALSE(cotton->dragged());
  EXPECT_EQ(Pos(), Vector3(0, 0, 50));
}

TEST_F(NewCottonTest, AColliderInFrontTakesThePress) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 0, 20});
  wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 1};
  te.Frames(1);
  Mouse({640, 360}, true);
  Mouse({700, 400}, true);
  EXPECT_FALSE(cotton->dragged());
  EXPECT_EQ(Pos(), Vector3(0, 0, 50));
}

TEST_F(NewCottonTest, OneFingerDragsAndASecondFingerEndsIt) {
  te->inputFeed().SetTouch(0, TouchPhase::Began, {640, 360});
  te.Frames(1);
  EXPECT_TRUE(cotton->dragged());
  te->inputFeed().SetTouch(0, TouchPhase::Moved, {600, 300});
  te.Frames(1);
  ExpectNear(Pos(), At({600, 300}));
  te->inputFeed().SetTouch(1, TouchPhase::Began, {100, 100});
  te.Frames(1);
  EXPECT_FALSE(cotton->dragged());
}

}  // namespace
