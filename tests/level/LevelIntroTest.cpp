// The level intro: camera alignment, intro objects shown for `delay` seconds of
// game time, then hidden, the tracker started and the intro removed.
#include <gtest/gtest.h>

#include "level/LevelIntro.h"
#include "level/ObjectiveHandler.h"
#include "platform/media/Camera.h"
#include "tests/level/LevelTestUtil.h"

using engine::GameObject;
using ironvale::LevelIntro;
using ironvale::ObjectiveHandler;

namespace {

// Tests change the intro's fields first and then switch its object on, because the camera
// alignment and the showing of the objects happen inside SetActive(true), before any frame runs.
class Intro : public level_test::LevelTest {
 protected:
  void SetUp() override {
    Load("intro_space.json");
    te.Frames(1);  // the tracker starts
    intro = Obj("Intro")->GetComponent<LevelIntro>();
    ASSERT_NE(intro, nullptr);
  }
  bool Showing() { return Obj("IntroA")->activeSelf() && Obj("IntroB")->activeSelf(); }
  // Not the opposite of Showing: with one object on and one off both return false, so a half-done
  // change fails either check.
  bool Hidden() { return !Obj("IntroA")->activeSelf() && !Obj("IntroB")->activeSelf(); }
  float CamYaw() { return Obj("MainCam")->transform()->eulerAngles().y; }
  LevelIntro* intro = nullptr;
};

TEST_F(Intro, ShowsItsObjectsForTheDelayThenStartsTheTrackerAndGoes) {
  ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
  Obj("Intro")->SetActive(true);
  EXPECT_TRUE(Showing());
  EXPECT_NEAR(CamYaw(), 45.0f, 1e-3f);
  EXPECT_NEAR(Obj("MainCam")->transform()->eulerAngles().x, 10.0f, 1e-3f);
  EXPECT_EQ(Obj("MainCam")->transform()->position(), engine::Vector3::zero());

  te.Frames(19, 0.1);  // 1.9 s
  EXPECT_TRUE(Showing());
  EXPECT_FALSE(tracker->Started);
  // 2.1 s in all, which brackets the end of the delay between the two checks.
  te.Frames(2, 0.1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(tracker->Started);
  EXPECT_EQ(tracker->Enemies, 2);
  // The component is removed while its object stays active.
  EXPECT_EQ(Obj("Intro")->GetComponent<LevelIntro>(), nullptr);
  EXPECT_TRUE(Obj("Intro")->activeSelf());

  // Switching the object on again finds no intro to run.
  Obj("Intro")->SetActive(false);
  Obj("Intro")->SetActive(true);
  te.Frames(30, 0.1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(Intro, WaitsWhileTheSceneIsFrozen) {
  engine::Time::SetTimeScale(0);
  Obj("Intro")->SetActive(true);
  // 30 s of frames at scale 0 use up none of the delay; the full wait follows once the scale is 1
  // again.
  te.Frames(300, 0.1);
  EXPECT_TRUE(Showing());
  engine::Time::SetTimeScale(1);
  te.Frames(21, 0.1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(ObjectiveHandler::instance->Started);
}

TEST_F(Intro, ADelayOfZeroEndsOnTheNextUpdate) {
  intro->delay = 0;
  Obj("Intro")->SetActive(true);
  EXPECT_TRUE(Showing());
  // Even a zero delay is not finished inside SetActive, so the objects are shown until this first
  // update.
  te.Frames(1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(ObjectiveHandler::instance->Started);
}

TEST_F(Intro, WithoutDontRotateTheCameraKeepsItsRotation) {
  // Here false is the value that leaves the camera alone; the alignment to 45 degrees in the first
  // test needs the flag set.
  intro->DontRotate = false;
  Obj("Intro")->SetActive(true);
  EXPECT_NEAR(CamYaw(), 0.0f, 1e-3f);
  EXPECT_TRUE(Showing());
}

TEST_F(Intro, WithoutACamDummieTheCameraKeepsItsRotation) {
  // A missing dummy skips the alignment quietly, without an error line.
  intro->CamDummie = nullptr;
  Obj("Intro")->SetActive(true);
  EXPECT_NEAR(CamYaw(), 0.0f, 1e-3f);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(Intro, WithoutATrackerTheIntroStillEndsWithOneErrorLine) {
  // Removed at once, so the tracker is already gone when the intro ends. The error must not stop
  // the hiding or the removal of the component.
  engine::DestroyImmediate(Obj("Tracker"));
  intro->delay = 0;
  Obj("Intro")->SetActive(true);
  te.Frames(1);
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(te.log().Errors().size(), 1u) << ::testing::PrintToString(te.log().Errors());
  EXPECT_EQ(Obj("Intro")->GetComponent<LevelIntro>(), nullptr);
}

}  // namespace
