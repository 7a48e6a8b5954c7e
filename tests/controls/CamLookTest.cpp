// The camera roll on the scroll wheel: clamped to 45 degrees either way, written as
// the negative local z angle, the other two angles kept.
#include <gtest/gtest.h>

#include "controls/CamLook.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "tests/support/TestEngine.h"

using engine::Quaternion;
using engine::Vector3;
using ironvale::CamLook;
using testing_support::TestEngine;

namespace {

// Same rotation (q and -q included).
void ExpectRotation(const Quaternion& actual, const Quaternion& expected) {
  // The absolute dot of two unit quaternions is the cosine of half the angle between them, so 1
  // means the same rotation; the 1e-5 tolerance lets through a difference of about half a degree.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
}

class CamLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = engine::GameObject::Create("Camera");
    // Tilted on all three axes so that the level check after the first frame can't pass by chance:
    // the component itself has to reset the rotation.
    go->transform()->SetRotation(Quaternion::Euler(30, 40, 50));
    look = go->AddComponent<CamLook>();
  }
  void Scroll(float v) {
    te->inputFeed().SetAxis("Mouse ScrollWheel", v);
    te.Frames(1);
  }
  TestEngine te;
  CamLook* look = nullptr;
};

TEST_F(CamLookTest, StartsLevelAndClampsTheRoll) {
  Scroll(0);
  ExpectRotation(look->transform()->rotation(), Quaternion::identity());
  Scroll(+1);  // 0 + 50 -> 45
  EXPECT_FLOAT_EQ(look->rotationZ, 45);
  ExpectRotation(look->transform()->localRotation(), Quaternion::Euler(0, 0, -45));
  // The sum goes on from the clamped 45; had the raw 50 been kept, this step would end at 0.
  Scroll(-1);  // 45 - 50 = -5
  EXPECT_FLOAT_EQ(look->rotationZ, -5);
  ExpectRotation(look->transform()->localRotation(), Quaternion::Euler(0, 0, 5));
  Scroll(-2);  // -5 - 100 -> -45
  EXPECT_FLOAT_EQ(look->rotationZ, -45);
}

TEST_F(CamLookTest, SensitivityScalesTheWheelAndPitchAndYawStay) {
  look->sensitivityZ = 1;
  // Lets the levelling of the first frame run now; it would otherwise wipe the pitch and yaw set
  // next.
  Scroll(0);
  look->transform()->SetLocalEulerAngles({10, 20, 0});
  Scroll(0.5f);  // 0.5 * 1 * 10
  EXPECT_FLOAT_EQ(look->rotationZ, 5);
  ExpectRotation(look->transform()->localRotation(), Quaternion::Euler(10, 20, -5));
}

}  // namespace
