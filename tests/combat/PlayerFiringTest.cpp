// PlayerFiring: the scripted four-shot sequence on scaled time and the single
// scene change that follows it.
#include <gtest/gtest.h>

#include "combat/PlayerFiring.h"
#include "platform/media/Animator.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::PlayerFiring;

namespace {

class PlayerFiringTest : public combat_test::CombatTest {
 protected:
  // Frames of a quarter second from the scene's first frame: the sequence starts
  // at 0.25 s and every check below sits half a second off its due time.
  void SetUp() override {
    te->SetBuildList({{7, "Mission 4", "next.json"}});
    te->SetTraceSink([this](const nlohmann::ordered_json& line) {
      if (line["kind"] == "scene") ++sceneLoads;
    });
    ASSERT_TRUE(te->LoadSceneNow("firing.json")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1, kStep);
    firing = Obj("Firing")->GetComponent<PlayerFiring>();
  }
  // Runs on to `seconds` after the sequence started.
  void At(double seconds) {
    const double now = te->time().time - kStep;
    te.Frames(static_cast<int>((seconds - now) / kStep + 0.5), kStep);
  }
  bool Animating(const std::string& name) {
    return Obj(name)->GetComponent<engine::Animator>()->enabled();
  }
  bool Shown(const std::string& name) { return Obj(name)->activeSelf(); }
  static constexpr double kStep = 0.25;
  PlayerFiring* firing = nullptr;
  int sceneLoads = 0;
};

TEST_F(PlayerFiringTest, FourShotsOneSecondApartAfterTheShooterAndThenThePlayerAnimate) {
  struct Step {
    double at;
    int count;
    bool shooter, player;
  };
  const Step timeline[] = {{0.5, 0, false, false},
                           {1.5, 0, true, false},
                           {2.5, 1, true, false},
                           {3.5, 2, true, true},
                           {4.5, 3, true, true}};
  for (const Step& s : timeline) {
    At(s.at);
    SCOPED_TRACE(s.at);
    EXPECT_EQ(firing->count, s.count);
    EXPECT_EQ(Animating("Shooter"), s.shooter);
    EXPECT_EQ(Animating("PlayerCharacter"), s.player);
    EXPECT_EQ(AllNamed("Bullet").size(), static_cast<size_t>(s.count));
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(Shown("Bottle" + std::to_string(i)), i > s.count) << "bottle " << i;
      EXPECT_EQ(Shown("Hitmark" + std::to_string(i)), i <= s.count) << "hit mark " << i;
    }
    EXPECT_FALSE(Shown("Hitmark0"));
  }
  // Each bullet leaves from its own muzzle point, turned as it is.
  std::vector<engine::GameObject*> bullets = AllNamed("Bullet");
  for (size_t i = 0; i < bullets.size(); ++i) {
    EXPECT_NEAR(bullets[i]->transform()->position().x, float(i + 1), 1e-5f);
    EXPECT_NEAR(bullets[i]->transform()->eulerAngles().y, 10.0f * float(i + 1), 1e-3f);
  }
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(PlayerFiringTest, SceneChangesOnceInTheFirstFrameWithFourShotsFired) {
  At(4.5);
  while (firing->count < 4) te.Frames(1, kStep);
  // The fourth shot came in this frame's delayed calls, after the frame updates.
  EXPECT_EQ(sceneLoads, 1);  // the fixture itself
  EXPECT_FALSE(te.log().Has("0000"));
  EXPECT_FALSE(Shown("Hitmark0"));
  EXPECT_TRUE(Shown("Hitmark4"));
  EXPECT_EQ(AllNamed("Bullet").size(), 4u);

  te.Frames(1, kStep);
  EXPECT_EQ(te.log().Count("0000"), 1);
  EXPECT_EQ(sceneLoads, 2);
  EXPECT_EQ(te->activeScene().buildIndex(), 7);
  EXPECT_NE(te.Object("NextSceneMarker"), nullptr);

  te.Frames(12, kStep);
  EXPECT_EQ(sceneLoads, 2);
  EXPECT_EQ(te.log().Count("0000"), 1);
}

TEST_F(PlayerFiringTest, RequestsTheSceneAndStopsTheShooterOnceEvenWhenTheSceneStays) {
  // Without index 7 in the build the request fails and the sequence's scene stays:
  // the step still runs only once, and the repeat past the fourth shot shows nothing.
  te->SetBuildList({});
  At(5.5);
  EXPECT_EQ(firing->count, 5);
  EXPECT_EQ(te.log().Count("0000"), 1);
  EXPECT_FALSE(Animating("Shooter"));
  At(9.5);
  EXPECT_EQ(te.log().Count("0000"), 1);
  EXPECT_FALSE(Shown("Hitmark0"));
  EXPECT_EQ(AllNamed("Bullet").size(), 4u);
}

TEST_F(PlayerFiringTest, TheSequenceHoldsWhileTheTimeScaleIsZero) {
  engine::Time::SetTimeScale(0.0f);
  te.Frames(40, kStep);
  EXPECT_EQ(firing->count, 0);
  EXPECT_FALSE(Animating("Shooter"));
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
