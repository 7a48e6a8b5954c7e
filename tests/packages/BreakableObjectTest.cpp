// The framework's breakable prop: hits lower its hit points, and the first time
// they run out it shows its break effect, stops catching shots and scores 500 once.
#include <gtest/gtest.h>

#include "level/MyGameManage.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/BreakableObject.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

using engine::fps::BreakableObject;

namespace {

class FpsBreakable : public ::testing::Test {
 protected:
  void SetUp() override {
    te->ResetToEmptyScene();
    auto* manager = engine::GameObject::Create("Points");
    points = manager->AddComponent<ironvale::MyGameManage>();  // no points level: no label
    prop = engine::GameObject::Create("Fridge");
    prop->transform()->SetPosition({0, 0, 10});
    body = engine::GameObject::Create("Door", prop->transform());
    body->AddComponent<engine::BoxCollider>();
    debris = engine::GameObject::Create("Fridge Debris", prop->transform());
    debris->SetActive(false);
    breakable = prop->AddComponent<BreakableObject>();
    breakable->hitPoints = 30;
    breakable->brokenObject = debris;
    breakable->breakParticles = prop->AddComponent<engine::ParticleSystem>();
    te.Frames(1);
  }
  // A shot as the framework's weapons deliver it: to the object hit and upwards.
  void Shoot(float damage) {
    engine::SendMessageUpwards(*body, "ApplyDamage", engine::OpArg{damage});
  }
  bool RayHitsProp() {
    engine::RaycastHit hit;
    return engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit) &&
           hit.collider->gameObject() == body;
  }

  testing_support::TestEngine te;
  ironvale::MyGameManage* points = nullptr;
  engine::GameObject* prop = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* debris = nullptr;
  BreakableObject* breakable = nullptr;
};

TEST_F(FpsBreakable, ScoresFiveHundredOnceWhenItsHitPointsRunOut) {
  Shoot(20);
  EXPECT_FALSE(breakable->broken);
  EXPECT_EQ(points->points, 0);
  EXPECT_TRUE(RayHitsProp());

  Shoot(10);  // exactly 0 breaks it
  EXPECT_TRUE(breakable->broken);
  EXPECT_EQ(points->points, 500);
  EXPECT_TRUE(debris->activeSelf());
  EXPECT_EQ(breakable->breakParticles->burstCount(), 1);
  EXPECT_FALSE(RayHitsProp());

  Shoot(50);  // hits after the break never score again
  Shoot(50);
  EXPECT_EQ(points->points, 500);
  EXPECT_EQ(breakable->breakParticles->burstCount(), 1);
}

TEST_F(FpsBreakable, OneOverkillHitBreaksItOnce) {
  Shoot(1000);
  EXPECT_TRUE(breakable->broken);
  EXPECT_EQ(points->points, 500);
}

TEST_F(FpsBreakable, BreaksWithoutAPointsModeInTheScene) {
  points->gameObject()->SetActive(false);
  Shoot(30);
  EXPECT_TRUE(breakable->broken);
  EXPECT_EQ(points->points, 0);
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST_F(FpsBreakable, SceneFilesPlaceItWithItsHitPoints) {
  const engine::TypeInfo* info = engine::Registry::Get().FindType("BreakableObject");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->FindOp("ApplyDamage", true), nullptr);
  ASSERT_NE(info->FindField("hitPoints"), nullptr);
  EXPECT_FALSE(info->FindField("broken")->sceneSettable);
}

}  // namespace
