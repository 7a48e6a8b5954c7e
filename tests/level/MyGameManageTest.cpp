// The points mode: start point and label per level, success 3 s after the target,
// one label update per frame however many breaks it had, no success outside 1-10.
#include <gtest/gtest.h>

#include "level/GameDialogs.h"
#include "level/MyGameManage.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestUtil.h"

using ironvale::GameDialogs;
using ironvale::MyGameManage;

namespace {

// Each test loads the points scene through Play, feeds breaks of 500 points, then checks the
// label, the pending AfterGameOver call and the success panel. Simulated time moves only through
// te.Frames, so the delays are exact frame counts.
class Points : public level_test::LevelTest {
 protected:
  void Play(int level) {
    // Level 0 stores nothing, which gives the case of an absent key. It doesn't clear a level
    // stored earlier, so a test that wants the key absent must play 0 first.
    if (level != 0) engine::PlayerPrefs::SetInt("CurrentLevel", level);
    Load("points_level.json");
    te.Frames(1);
    // Fetched again on each Play, because loading the scene replaces the component and leaves the
    // old pointer stale.
    points = MyGameManage::ins.get();
    ASSERT_NE(points, nullptr);
  }
  std::string Label() { return points->ScoreText->text; }
  // Success dialog calls so far (each logs its analytics event).
  int SuccessCalls() { return te.log().Count("level  GamePlay_Success_Level"); }
  // Obj also finds inactive objects, so a closed panel reads as false and not as missing.
  bool SuccessShown() { return Obj("SuccessPanel")->activeSelf(); }
  // One break per frame.
  void Breaks(int n) {
    for (int i = 0; i < n; ++i) {
      // The frame after each break gives it its own label update and, from the target on, its own
      // success request.
      points->UpdatePoints(500);
      te.Frames(1, 0.1);
    }
  }
  MyGameManage* points = nullptr;
};

TEST_F(Points, LevelOneSucceedsThreeSecondsAfterTheTenthBreak) {
  Play(1);
  EXPECT_EQ(Label(), "0/5000");
  Breaks(9);
  EXPECT_EQ(Label(), "4500/5000");
  EXPECT_FALSE(points->IsInvoking("AfterGameOver"));

  Breaks(1);  // the tenth break's frame asks for the dialog in 3 s
  EXPECT_EQ(Label(), "5000/5000");
  EXPECT_FALSE(points->isGameOver);
  EXPECT_TRUE(points->IsInvoking("AfterGameOver"));
  // The checks at 2.9 s and 3.1 s straddle the 3 s delay, so neither depends on the exact frame it
  // falls due.
  te.Frames(29, 0.1);  // 2.9 s later
  EXPECT_FALSE(SuccessShown());
  te.Frames(2, 0.1);
  EXPECT_TRUE(SuccessShown());
  EXPECT_EQ(SuccessCalls(), 1);
}

TEST_F(Points, EveryBreakPastTheTargetAsksAgainAndTheDialogOpensOnce) {
  Play(1);
  Breaks(12);
  te.Frames(40, 0.1);
  // Breaks 10, 11 and 12 end their frames at 5000, 5500 and 6000, each at or past the target, so
  // three calls fall due.
  EXPECT_EQ(SuccessCalls(), 3);
  EXPECT_TRUE(SuccessShown());
  EXPECT_TRUE(GameDialogs::instance->diaCalled);
  EXPECT_EQ(Label(), "6000/5000");
}

TEST_F(Points, SeveralBreaksInOneFrameUpdateTheLabelOnce) {
  Play(1);
  Breaks(9);
  // No frame runs between these, so 4500 + 3 * 500 reaches the label in one step.
  for (int i = 0; i < 3; ++i) points->UpdatePoints(500);
  EXPECT_EQ(Label(), "4500/5000");  // not before the frame
  te.Frames(1, 0.1);
  EXPECT_EQ(Label(), "6000/5000");
  te.Frames(40, 0.1);
  EXPECT_EQ(SuccessCalls(), 1);  // one request for the one frame
}

TEST_F(Points, EachPointsLevelStartsAtItsPlaceWithItsTarget) {
  const char* suffixes[] = {"/5000",  "/7500",  "/10000", "/12500", "/15000",
                            "/17500", "/20000", "/22500", "/25000", "/30000"};
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    EXPECT_EQ(Label(), std::string("0") + suffixes[level - 1]);
    engine::Transform* player = Obj("Player")->transform();
    engine::Transform* start = Obj("Start" + std::to_string(level))->transform();
    EXPECT_EQ(player->position(), start->position());
    // The fixture's places differ by level, e.g. level 3 has yaw 30 and x 130, so a wrong start
    // point can't pass.
    EXPECT_NEAR(player->eulerAngles().y, 10.0f * static_cast<float>(level), 1e-3f);
    EXPECT_FLOAT_EQ(player->position().x, 100.0f + 10.0f * static_cast<float>(level));
  }
}

TEST_F(Points, LevelTenNeedsSixtyBreaks) {
  Play(10);
  // 59 * 500 = 29500, one break short of 30000.
  Breaks(59);
  EXPECT_FALSE(points->IsInvoking("AfterGameOver"));
  Breaks(1);
  EXPECT_EQ(Label(), "30000/30000");
  EXPECT_TRUE(points->IsInvoking("AfterGameOver"));
}

TEST_F(Points, OutsideThePointsLevelsNothingMovesAndSuccessNeverComes) {
  for (int level : {0, 12}) {  // absent, and a bottle level
    SCOPED_TRACE(level);
    Play(level);
    EXPECT_EQ(Label(), "scene score");
    EXPECT_EQ(Obj("Player")->transform()->position(), engine::Vector3(0, 1, 0));
    // 40 * 500 = 20000 would meet the targets of levels 1 to 7; the points still add up, but no
    // target applies.
    Breaks(40);
    EXPECT_EQ(points->points, 20000);
    EXPECT_EQ(Label(), "scene score");
    EXPECT_FALSE(points->IsInvoking("AfterGameOver"));
    te.Frames(40, 0.1);
    EXPECT_FALSE(SuccessShown());
    EXPECT_EQ(SuccessCalls(), 0);
  }
}

TEST_F(Points, TooFewStartPointsIsOneErrorLineAndTheLabelStillShows) {
  // With no level stored, the scene's own mode leaves player and label alone, so later changes
  // come from the second mode.
  Play(0);
  engine::GameObject* places = Obj("Locations");
  engine::DestroyImmediate(Obj("Start10"));
  engine::PlayerPrefs::SetInt("CurrentLevel", 10);
  // A second points mode over the same scene, started for level 10.
  engine::GameObject* go = engine::GameObject::Create("Points10");
  // Kept inactive until its references are set, so the component doesn't start with them empty.
  go->SetActive(false);
  auto* mode = go->AddComponent<MyGameManage>();
  mode->player = Obj("Player");
  mode->locations = places;
  mode->ScoreText = points->ScoreText;
  go->SetActive(true);
  te.Frames(1);
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("no start point for level 10"), std::string::npos);
  EXPECT_EQ(Obj("Player")->transform()->position(), engine::Vector3(0, 1, 0));
  // The missing place costs only the move: the target label is still written.
  EXPECT_EQ(Label(), "0/30000");
}

TEST_F(Points, PointsComeThroughTheBoundOperationAndReadAsFields) {
  Play(3);
  engine::Component& c = *points;
  // A bound operation takes its argument as text, and the field then reads back as a number.
  const std::string arg = "500";
  EXPECT_TRUE(engine::CallOperation(c, "UpdatePoints", &arg));
  EXPECT_EQ(engine::FindField(c, "points")->get(&c), 500);
  EXPECT_EQ(engine::Registry::Get().FindStatic("MyGameManage.ins")->get(), "Points");
}

}  // namespace
