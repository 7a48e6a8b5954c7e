// The safe zone removes asteroids that enter it and only logs anything else.
#include <gtest/gtest.h>

#include "level/safezone.h"
#include "tests/level/LevelTestUtil.h"

using ironvale::safezone;

namespace {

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
  engine::Ref<engine::GameObject> ref(rock);
  zone->Enter(rock);
  EXPECT_EQ(te.log().Texts(), (std::vector<std::string>{"Rock", "Rock", "Rock"}));
  EXPECT_FALSE(rock->activeSelf());
  te.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(level_test::Named(te, "Dust"), nullptr);
}

TEST_F(SafeZone, AnythingElseIsOnlyLogged) {
  for (const char* name : {"Player", "Raider"}) {
    SCOPED_TRACE(name);
    te.log().Clear();
    zone->Enter(Obj(name));
    EXPECT_EQ(te.log().Texts(), (std::vector<std::string>{name}));
    te.Frames(1);
    ASSERT_NE(level_test::Named(te, name), nullptr);
    EXPECT_TRUE(Obj(name)->activeSelf());
  }
}

}  // namespace
