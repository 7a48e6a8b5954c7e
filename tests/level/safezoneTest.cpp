// The safe zone removes asteroids that enter it and only logs anything else.
#include <gtest/gtest.h>

#include "level/safezone.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"
#include "tests/level/LevelTestUtil.h"

using ironvale::safezone;

namespace {

// Each test loads the scene afresh, so a rock destroyed in one test is there again in the next.
class SafeZone : public level_test::LevelTest {
 protected:
  void SetUp() override {
    Load("intro_space.json");
    zone = Obj("SafeZone")->GetComponent<safezone>();
  }
  safezone* zone = nullptr;
};

TEST_F(SafeZone, AnAsteroidIsSwitchedOffAndDestroyed) {
  engine::GameObject* rock = Obj("Rock");
  // The Ref turns false once the object is destroyed. The raw pointer must not be used after the
  // frame below.
  engine::Ref<engine::GameObject> ref(rock);
  zone->Enter(rock);
  EXPECT_EQ(te.log().Texts(), (std::vector<std::string>{"Rock", "Rock", "Rock"}));
  // Checked before any frame runs: switching off takes effect at once, while the destruction shows
  // after the next frame.
  EXPECT_FALSE(rock->activeSelf());
  te.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(level_test::Named(te, "Dust"), nullptr);
}

TEST_F(SafeZone, AnythingElseIsOnlyLogged) {
  for (const char* name : {"Player", "Raider"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the exact comparison below sees the lines of one entry.
    te.log().Clear();
    zone->Enter(Obj(name));
    EXPECT_EQ(te.log().Texts(), (std::vector<std::string>{name}));
    te.Frames(1);
    // Fatal on failure, since the next line dereferences the object found by this name.
    ASSERT_NE(level_test::Named(te, name), nullptr);
    EXPECT_TRUE(Obj(name)->activeSelf());
  }
}

}  // namespace

namespace {

// Through the physics layer: an asteroid flying into the zone's trigger volume is
// removed; a raider flying in stays.
TEST(SafeZonePhysics, ATriggerEntryReachesTheZone) {
  testing_support::TestEngine te;
  auto* zone = engine::GameObject::Create("SafeZone");
  zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
  // A cube of side 4 at the origin reaches from -2 to 2 on each axis. The bodies, of radius 0.5,
  // start at x = 10 and -10, well outside, and later move to 1 and -1, well inside.
  zone->GetComponent<engine::BoxCollider>()->size = {4, 4, 4};
  zone->AddComponent<safezone>();
  auto* rock = engine::GameObject::Create("Rock");
  rock->SetTag("Asteroid");
  rock->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  rock->AddComponent<engine::Rigidbody>()->isKinematic = true;  // flown, so it meets triggers
  rock->transform()->SetPosition({10, 0, 0});
  auto* raider = engine::GameObject::Create("Raider");
  raider->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  raider->AddComponent<engine::Rigidbody>()->isKinematic = true;
  raider->transform()->SetPosition({-10, 0, 0});
  engine::Ref<engine::GameObject> rockRef(rock);
  te.Frames(3, 0.02);
  // Still alive after three frames outside, so the later removal comes from the entry.
  EXPECT_TRUE(rockRef);
  rock->transform()->SetPosition({1, 0, 0});
  raider->transform()->SetPosition({-1, 0, 0});
  te.Frames(3, 0.02);
  EXPECT_FALSE(rockRef);
  EXPECT_TRUE(raider->activeSelf());
  // Three lines are what a single Enter logs for an asteroid, so three frames inside count as one
  // entry. The raider's single line shows the same.
  EXPECT_EQ(te.log().Count("Rock"), 3);
  EXPECT_EQ(te.log().Count("Raider"), 1);
}

}  // namespace
