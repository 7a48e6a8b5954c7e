/*
 * Checks how DamageManager turns damage into a death: hit points drop, a dead handler is told, a
 * copy of the effect appears and the object is removed. The fixture builds a fresh scene with a
 * target, a shooter and an inactive effect template. Handlers attached by a test write what they
 * see into a shared list, which the test reads after calling ApplyDamage. Reports are there as
 * soon as that call returns, while removal is checked only after frames have run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/DeadHandler.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::flight::DamageManager;

// What a dead handler saw when it was called.
struct Report {
  std::string handler;
  std::string killer;
  bool objectAlive = false;
  bool objectActive = false;
  int hp = 0;
};
// Kept outside the handlers because they go away with the dying object; SetUp empties it so that
// no test sees another's reports.
std::vector<Report> reports;

class RecordingHandler : public engine::Component, public engine::flight::DeadHandler {
 public:
  std::string label = "first";
  void OnDead(GameObject* killer) override {
    // An hp of -1 stands for no DamageManager on the object, but a real overkill can also give -1.
    auto* dm = GetComponent<DamageManager>();
    reports.push_back({label, killer ? killer->name() : "none", gameObject()->alive(),
                       gameObject()->activeInHierarchy(), dm ? dm->HP : -1});
  }
};

class ThrowingHandler : public engine::Component, public engine::flight::DeadHandler {
 public:
  void OnDead(GameObject*) override { throw std::runtime_error("boom"); }
};

class DamageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    te->ResetToEmptyScene();
    effect = GameObject::Create("Wreck");
    effect->SetActive(false);
    target = GameObject::Create("Bomber");
    target->transform()->SetPosition({5, 60, -7});
    target->transform()->SetEulerAngles({0, 90, 0});
    dm = target->AddComponent<DamageManager>();
    dm->HP = 100;
    dm->Effect = effect;
    shooter = GameObject::Create("Ace");
    te.Frames(1);
  }
  // Matches by prefix, so a template and its copies count together. Objects already marked for
  // destruction are skipped even while the scene still lists them.
  int Count(const std::string& name) {
    int n = 0;
    for (auto& go : te->activeScene().objects())
      if (go->name().rfind(name, 0) == 0 && !go->destroyPending()) ++n;
    return n;
  }

  testing_support::TestEngine te;
  GameObject* effect = nullptr;
  GameObject* target = nullptr;
  GameObject* shooter = nullptr;
  DamageManager* dm = nullptr;
};

TEST_F(DamageManagerTest, DeathReportsTheKillerWhileTheObjectStillExistsThenRemovesIt) {
  target->AddComponent<RecordingHandler>();
  // Taken before the kill, since the raw target pointer can't tell whether the object is gone; the
  // Ref turns false once it is.
  engine::Ref<GameObject> ref(target);
  dm->ApplyDamage(60, shooter);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(dm->HP, 40);
  dm->ApplyDamage(45, shooter);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].killer, "Ace");
  EXPECT_TRUE(reports[0].objectAlive);
  EXPECT_TRUE(reports[0].objectActive);
  // 100 - 60 - 45 = -5: the handler sees the raw result, not one clamped to 0.
  EXPECT_EQ(reports[0].hp, -5);
  te.Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(DamageManagerTest, DiesWhenHitPointsFallBelowOne) {
  struct Case {
    int hp, damage;
    bool dies;
  };
  // The limit lies between 1 and 0: 10 - 9 leaves 1 and survives, 10 - 10 leaves 0 and dies. With
  // 0 hit points even a hit of 0 kills.
  for (Case c : {Case{10, 9, false}, Case{10, 10, true}, Case{10, 25, true}, Case{1, 0, false},
                 Case{0, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "hp " << c.hp << " damage " << c.damage);
    // Rebuilds the scene for each case, as a death in the previous one would leave a dead target,
    // an extra copy and a report behind.
    SetUp();
    target->AddComponent<RecordingHandler>();
    dm->HP = c.hp;
    dm->ApplyDamage(c.damage, nullptr);
    EXPECT_EQ(reports.size(), c.dies ? 1u : 0u);
    EXPECT_EQ(dm->dead(), c.dies);
    EXPECT_EQ(Count("Wreck"), c.dies ? 2 : 1);  // the template and its copy
  }
}

TEST_F(DamageManagerTest, DeathEffectAppearsAtTheDyingObjectsPose) {
  dm->ApplyDamage(100, shooter);
  te.Frames(1);
  GameObject* copy = nullptr;
  // The copy shares the template's name prefix, so the template is ruled out by its address.
  for (auto& go : te->activeScene().objects())
    if (go->name().rfind("Wreck", 0) == 0 && go.get() != effect) copy = go.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_LT(engine::Vector3::Distance(copy->transform()->position(), {5, 60, -7}), 1e-4f);
  EXPECT_LT(
      engine::Quaternion::Angle(copy->transform()->rotation(), engine::Quaternion::Euler(0, 90, 0)),
      1e-2f);
}

TEST_F(DamageManagerTest, DiesOnceHoweverManyHitsArriveBeforeTheRemoval) {
  target->AddComponent<RecordingHandler>();
  // No frame runs between the three hits, so the target is still there to receive the later ones.
  dm->ApplyDamage(150, shooter);
  dm->ApplyDamage(150, nullptr);
  dm->ApplyDamage(1, shooter);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Count("Wreck"), 2);
  te.Frames(2);
  EXPECT_EQ(Count("Bomber"), 0);
}

TEST_F(DamageManagerTest, OnlyTheFirstHandlerHearsAndAMissingKillerReadsAsNone) {
  target->AddComponent<RecordingHandler>()->label = "first";
  target->AddComponent<RecordingHandler>()->label = "second";
  dm->ApplyDamage(100, nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].handler, "first");
  EXPECT_EQ(reports[0].killer, "none");
}

TEST_F(DamageManagerTest, AFailingHandlerIsLoggedAndTheObjectStillDies) {
  target->AddComponent<ThrowingHandler>();
  engine::Ref<GameObject> ref(target);
  dm->ApplyDamage(100, shooter);
  te.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Count("Wreck"), 2);
  auto errors = te.log().Errors();
  // Exactly one error, carrying both the object's name and the exception's text.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Bomber"), std::string::npos);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(DamageManagerTest, WithoutHandlerOrEffectTheObjectIsJustRemoved) {
  dm->Effect = nullptr;
  engine::Ref<GameObject> ref(target);
  dm->ApplyDamage(100, shooter);
  te.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Count("Wreck"), 1);
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST_F(DamageManagerTest, ABulletMessageDamagesWithoutAKiller) {
  target->AddComponent<RecordingHandler>();
  // The message carries just an amount, so there is no shooter to pass on.
  engine::SendMessageUpwards(*target, "ApplyDamage", engine::OpArg{100.0f});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].killer, "none");
}

}  // namespace
