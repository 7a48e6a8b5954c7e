// The rotators: which own axis each turns about, by how much per physics step,
// per frame or per second of game time, and that the turn is applied to the
// object's current local orientation (so a tilted object under a turned parent
// keeps spinning about its own axis).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "tests/support/TestEngine.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

const Vector3 kX = Vector3::right(), kY = Vector3::up(), kZ = Vector3::forward();
const Vector3 kNone{0, 0, 0};

// Same orientation (q and -q are the same turn), to about a hundredth of a degree.
::testing::AssertionResult SameTurn(const Quaternion& a, const Quaternion& b) {
  auto diff = [&](float s) {
    return std::fmax(std::fmax(std::fabs(a.x - s * b.x), std::fabs(a.y - s * b.y)),
                     std::fmax(std::fabs(a.z - s * b.z), std::fabs(a.w - s * b.w)));
  };
  if (std::fmin(diff(1), diff(-1)) < 1e-4f) return ::testing::AssertionSuccess();
  const Vector3 ea = a.eulerAngles(), eb = b.eulerAngles();
  return ::testing::AssertionFailure()
         << "euler (" << ea.x << ", " << ea.y << ", " << ea.z << ") instead of (" << eb.x << ", "
         << eb.y << ", " << eb.z << ")";
}

class Rotators : public ::testing::Test {
 protected:
  // A rotator of that type on a tilted child of a turned parent, with its scene
  // fields set from JSON the way a scene file sets them. One frame of no time
  // runs its Start, so it is in the update and physics lists.
  engine::Component* Make(const std::string& type, const nlohmann::json& fields) {
    engine::GameObject* parent = engine::GameObject::Create("Stand");
    parent->transform()->SetLocalEulerAngles({0, 70, 15});
    engine::GameObject* go = engine::GameObject::Create("Prop", parent->transform());
    go->transform()->SetLocalEulerAngles({20, 30, 40});
    engine::Component* c = go->AddComponent(type);
    EXPECT_NE(c, nullptr) << type;
    if (!c) return nullptr;
    for (auto& [name, value] : fields.items()) {
      const engine::FieldInfo* f = engine::FindField(*c, name);
      EXPECT_NE(f, nullptr) << type << "." << name;
      if (f) f->set(c, value, nullptr);
    }
    te.Frames(1, 0.0);
    return c;
  }
  // Runs `frames` frames of `dt` and checks the prop's local rotation turned by
  // `degrees` about its own `axis` (a zero axis: not at all).
  void ExpectTurn(engine::Component* c, int frames, double dt, Vector3 axis, float degrees) {
    ASSERT_NE(c, nullptr);
    const Quaternion before = c->transform()->localRotation();
    te.Frames(frames, dt);
    const Quaternion expected =
        axis == kNone ? before : before * Quaternion::AngleAxis(degrees, axis);
    EXPECT_TRUE(SameTurn(c->transform()->localRotation(), expected))
        << degrees << " degrees expected";
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
  TestEngine te;
};

// ---- per frame: the same angle every frame, whatever the frame time or time scale ----

struct PerFrameCase {
  const char* name;
  const char* type;
  nlohmann::json fields;
  Vector3 axis;
  float degreesPerFrame;
};
void PrintTo(const PerFrameCase& c, std::ostream* os) { *os << c.name; }

const PerFrameCase kPerFrame[] = {
    {"rotater", "rotater", {}, kY, 15},
    {"rotation", "rotation", {{"speed", 7}}, kY, 7},
    {"rotation1", "rotation1", {{"speed", 7}}, kX, 7},
    {"rotation2", "rotation2", {{"speed", 7}}, kZ, 7},
    {"rotationNegative", "rotation", {{"speed", -4.5}}, kY, -4.5f},
    {"rotationDefault", "rotation", {}, kNone, 0},
    {"rotation1Default", "rotation1", {}, kNone, 0},
    {"rotation2Default", "rotation2", {}, kNone, 0},
    {"FanRotateX", "FanRotate", {{"speed", 3}, {"RotateAxis", "X"}}, kX, 3},
    {"FanRotateY", "FanRotate", {{"speed", 3}, {"RotateAxis", "Y"}}, kY, 3},
    {"FanRotateZ", "FanRotate", {{"speed", 3}, {"RotateAxis", "Z"}}, kZ, 3},
    {"FanRotateAxisDefaultsToX", "FanRotate", {{"speed", 3}}, kX, 3},
    {"FanRotateOutOfRangeTurnsAboutX", "FanRotate", {{"speed", 3}, {"RotateAxis", 7}}, kX, 3},
    {"FanRotateNegativeAxisTurnsAboutX", "FanRotate", {{"speed", 3}, {"RotateAxis", -1}}, kX, 3},
    {"FanRotateDefault", "FanRotate", {{"RotateAxis", "Y"}}, kNone, 0},
    {"Cube_Totator", "Cube_Totator", {}, kNone, 0},
    {"TerrainRand", "TerrainRand", {{"count", 5}, {"randomRotationY", 90}}, kNone, 0},
};

class PerFrameRotators : public Rotators, public ::testing::WithParamInterface<PerFrameCase> {};

TEST_P(PerFrameRotators, TurnTheirAngleEveryFrameAboutTheirOwnAxis) {
  const PerFrameCase& c = GetParam();
  engine::Component* r = Make(c.type, c.fields);
  ExpectTurn(r, 3, 1.0 / 60.0, c.axis, 3 * c.degreesPerFrame);
  ExpectTurn(r, 2, 0.25, c.axis, 2 * c.degreesPerFrame);  // slow frames: the same per frame
  engine::Time::SetTimeScale(0);
  ExpectTurn(r, 2, 1.0 / 60.0, c.axis, 2 * c.degreesPerFrame);  // frozen game time too
}

INSTANTIATE_TEST_SUITE_P(Table, PerFrameRotators, ::testing::ValuesIn(kPerFrame),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotators, RotaterTurns900DegreesASecondAtSixtyFrames) {
  ExpectTurn(Make("rotater", {}), 60, 1.0 / 60.0, kY, 900);
}

// ---- per second of game time ----

struct PerSecondCase {
  const char* name;
  const char* type;
  nlohmann::json fields;
  float timeScale;
  double dt;
  int frames;
  Vector3 axis;
  float degrees;  // over all the frames
};
void PrintTo(const PerSecondCase& c, std::ostream* os) { *os << c.name; }

const PerSecondCase kPerSecond[] = {
    {"ObjectRotaionOneDegreeAtTwentyMs", "ObjectRotaion", {}, 1, 0.02, 1, kY, 1},
    {"ObjectRotaionOneSecond", "ObjectRotaion", {}, 1, 0.05, 20, kY, 50},
    {"ObjectRotaionHalfSpeed", "ObjectRotaion", {}, 0.5f, 0.1, 10, kY, 25},
    {"ObjectRotaionFrozen", "ObjectRotaion", {}, 0, 0.1, 10, kNone, 0},
    {"imagerotate", "imagerotate", {{"speed", 90}}, 1, 0.02, 10, kZ, 18},
    {"imagerotateNegative", "imagerotate", {{"speed", -90}}, 1, 0.02, 10, kZ, -18},
    {"imagerotateFrozen", "imagerotate", {{"speed", 90}}, 0, 0.02, 10, kNone, 0},
    {"imagerotateDefault", "imagerotate", {}, 1, 0.02, 10, kNone, 0},
    {"planetrotate", "planetrotate", {{"speed", 45}}, 1, 0.1, 4, kZ, 18},
    {"planetrotateSlowFrames", "planetrotate", {{"speed", 45}}, 1, 0.25, 4, kZ, 45},
    {"planetrotateFrozen", "planetrotate", {{"speed", 45}}, 0, 0.1, 4, kNone, 0},
};

class PerSecondRotators : public Rotators, public ::testing::WithParamInterface<PerSecondCase> {};

TEST_P(PerSecondRotators, TurnByGameTime) {
  const PerSecondCase& c = GetParam();
  engine::Component* r = Make(c.type, c.fields);
  engine::Time::SetTimeScale(c.timeScale);
  ExpectTurn(r, c.frames, c.dt, c.axis, c.degrees);
}

INSTANTIATE_TEST_SUITE_P(Table, PerSecondRotators, ::testing::ValuesIn(kPerSecond),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotators, WholeNumberSpeedsOnly) {
  // imagerotate and planetrotate hold whole degrees a second; a scene cannot give
  // them a fraction.
  engine::GameObject* go = engine::GameObject::Create("Badge");
  engine::Component* c = go->AddComponent("imagerotate");
  ASSERT_NE(c, nullptr);
  EXPECT_THROW(engine::FindField(*c, "speed")->set(c, 2.5, nullptr), engine::FieldError);
}

// ---- per physics step: Rotator ----

struct PerStepCase {
  const char* name;
  nlohmann::json fields;
  float timeScale;
  double dt;
  int frames;
  float degrees;  // about z, over all the frames
};
void PrintTo(const PerStepCase& c, std::ostream* os) { *os << c.name; }

// The physics step is 0.02 s of game time.
const PerStepCase kPerStep[] = {
    {"DefaultsTurnTwoDegreesAStep", {{"rotate", true}}, 1, 0.02, 5, 10},
    {"OffNeverTurns", {{"rotationSpeed", 30}}, 1, 0.02, 5, 0},
    {"OffByDefault", {}, 1, 0.02, 5, 0},
    {"SlowFramesRunSeveralSteps", {{"rotate", true}, {"rotationSpeed", 3}}, 1, 0.05, 4, 30},
    {"FastFramesShareSteps", {{"rotate", true}}, 1, 0.01, 10, 10},
    {"HalfTimeScaleHalfTheSteps", {{"rotate", true}}, 0.5f, 0.02, 10, 10},
    {"FrozenTimeNoSteps", {{"rotate", true}}, 0, 0.02, 10, 0},
};

class PerStepRotator : public Rotators, public ::testing::WithParamInterface<PerStepCase> {};

TEST_P(PerStepRotator, TurnsAboutItsForwardAxisEachPhysicsStep) {
  const PerStepCase& c = GetParam();
  engine::Component* r = Make("Rotator", c.fields);
  engine::Time::SetTimeScale(c.timeScale);
  ExpectTurn(r, c.frames, c.dt, c.degrees == 0 ? kNone : kZ, c.degrees);
}

INSTANTIATE_TEST_SUITE_P(Table, PerStepRotator, ::testing::ValuesIn(kPerStep),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotators, RotatorSwitchedOnAndOffByItsFlag) {
  engine::Component* r = Make("Rotator", {{"rotate", true}});
  ExpectTurn(r, 2, 0.02, kZ, 4);
  engine::FindField(*r, "rotate")->set(r, false, nullptr);
  ExpectTurn(r, 5, 0.02, kNone, 0);
}

// A Rotator that comes with a scene starts before the scene's first physics step
// and turns in it.
TEST_F(Rotators, RotatorFromASceneTurnsInItsFirstPhysicsStep) {
  ASSERT_TRUE(te->LoadSceneNow(
      (testing_support::FixturesDir() / "dressing" / "rotator.json").string()))
      << ::testing::PrintToString(te.log().Errors());
  engine::GameObject* prop = te.Object("Prop");
  ASSERT_NE(prop, nullptr);
  const Quaternion placed = prop->transform()->localRotation();
  te.Frames(1, 0.02);
  EXPECT_TRUE(SameTurn(prop->transform()->localRotation(), placed * Quaternion::AngleAxis(2, kZ)));
  te.Frames(1, 0.02);
  EXPECT_TRUE(SameTurn(prop->transform()->localRotation(), placed * Quaternion::AngleAxis(4, kZ)));
  EXPECT_TRUE(te.log().Errors().empty());
}

// ---- the scene-facing fields: names, declaration order, defaults ----

struct FieldsCase {
  const char* type;
  const char* fields;  // a fresh component's fields, in order, as JSON
};
void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.type; }

const FieldsCase kFields[] = {
    {"Rotator", R"({"rotationSpeed": 2.0, "rotate": false})"},
    {"rotater", R"({"cube1": null})"},
    {"rotation", R"({"speed": 0.0})"},
    {"rotation1", R"({"speed": 0.0})"},
    {"rotation2", R"({"speed": 0.0})"},
    {"imagerotate", R"({"speed": 0})"},
    {"planetrotate", R"({"speed": 0})"},
    {"ObjectRotaion", R"({})"},
    {"FanRotate", R"({"speed": 0.0, "RotateAxis": "X"})"},
    {"Cube_Totator", R"({})"},
    {"TerrainRand",
     R"({"prefab": null, "count": 1000, "randomRotationX": 0.0, "randomRotationY": 0.0,
         "randomRotationZ": 0.0})"},
};

class RotatorFields : public Rotators, public ::testing::WithParamInterface<FieldsCase> {};

TEST_P(RotatorFields, InDeclarationOrderWithTheirDefaults) {
  const FieldsCase& c = GetParam();
  engine::Component* comp = engine::GameObject::Create("Prop")->AddComponent(c.type);
  ASSERT_NE(comp, nullptr);
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(c.fields), actual;
  for (const engine::FieldInfo* f : comp->componentType().info->AllFields())
    actual[f->name] = f->get(comp);
  if (expected.empty()) expected = nlohmann::ordered_json::object();
  if (actual.is_null()) actual = nlohmann::ordered_json::object();
  EXPECT_EQ(actual.dump(), expected.dump());
}

INSTANTIATE_TEST_SUITE_P(Table, RotatorFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
