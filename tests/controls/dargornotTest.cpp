// The stick's layout switch: start puts the stick in fixed mode and records its x,
// the two buttons swap the mode, and newpos restores the saved fire-control place.
#include <gtest/gtest.h>

#include "controls/dargornot.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/packages/VirtualInput.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using ironvale::dargornot;
using testing_support::TestEngine;

namespace {

// The fixture puts the switch on the same object as the stick and runs one frame so that its start
// has happened before each test body. Tests then call the mode and position methods directly and
// check the stick's flag, the two buttons' active state, the local position and the stored
// preferences.
class DargornotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = ui_test::MakeCanvas("Canvas");
    GameObject* go = ui_test::MakeElement("Stick", canvas, {});
    go->AddComponent<engine::Image>();
    stick = go->AddComponent<engine::TouchStick>();
    stick->sticky = true;  // whatever the scene says, start makes it fixed
    fixedbtn = GameObject::Create("FixedBtn");
    dragablebtn = GameObject::Create("DragableBtn");
    fixedbtn->SetActive(true);  // the buttons keep their scene state at start
    dragablebtn->SetActive(false);
    // The buttons and the position are set before the first frame runs, so start already sees them
    // and records -420 as x.
    d = go->AddComponent<dargornot>();
    d->fixedbtn = fixedbtn;
    d->dragablebtn = dragablebtn;
    go->transform()->SetLocalPosition({-420, 130, 0});
    te.Frames(1);
  }
  Vector3 Local() const { return stick->transform()->localPosition(); }

  TestEngine te;
  GameObject* canvas = nullptr;
  engine::TouchStick* stick = nullptr;
  GameObject* fixedbtn = nullptr;
  GameObject* dragablebtn = nullptr;
  dargornot* d = nullptr;
};

TEST_F(DargornotTest, StartMakesTheStickFixedAndRecordsItsX) {
  EXPECT_FALSE(stick->sticky);
  EXPECT_EQ(dargornot::inst.get(), d);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("pos"), -420.0f);
  EXPECT_EQ(d->rectTransform(), stick->GetComponent<engine::RectTransform>());
  EXPECT_TRUE(fixedbtn->activeSelf());
  EXPECT_FALSE(dragablebtn->activeSelf());
}

TEST_F(DargornotTest, DragfunTwiceStaysStickyAndFixedfunGoesBack) {
  // The second pass shows that dragfun sets the mode instead of toggling it. The buttons already
  // had this state from the setup, so only fixedfun below shows them swapping.
  for (int n = 0; n < 2; ++n) {
    d->dragfun();
    EXPECT_TRUE(stick->sticky);
    EXPECT_TRUE(fixedbtn->activeSelf());
    EXPECT_FALSE(dragablebtn->activeSelf());
  }
  d->fixedfun();
  EXPECT_FALSE(stick->sticky);
  EXPECT_FALSE(fixedbtn->activeSelf());
  EXPECT_TRUE(dragablebtn->activeSelf());
}

TEST_F(DargornotTest, NewposWithNothingSavedGoesToTheParentsOrigin) {
  d->newpos();
  // The stick leaves (-420, 130) because the absent xx and yy read as 0; the x recorded under pos
  // at start is not used as a fallback.
  EXPECT_EQ(Local(), Vector3(0, 0, 0));
  EXPECT_TRUE(te.log().Has("ani k chal raha hn "));
}

TEST_F(DargornotTest, NewposRestoresTheSavedPlaceAndTheLayoutKeepsIt) {
  PlayerPrefs::SetFloat("xx", 250.5f);
  PlayerPrefs::SetFloat("yy", -80.0f);
  // Called by name through the registry, so this also fails if newpos is not registered as an
  // operation.
  EXPECT_TRUE(engine::CallOperation(*d, "newpos"));
  // Gives the canvas layout two frames in which it could overwrite the restored position.
  te.Frames(2);
  EXPECT_EQ(Local(), Vector3(250.5f, -80.0f, 0));
}

TEST(DargornotNoStickTest, MissingStickIsOneErrorLine) {
  TestEngine te;
  auto* d = GameObject::Create("Plain")->AddComponent<dargornot>();
  te.Frames(1);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  // The instance is set even though the stick is missing, so code reaching for it still finds this
  // component.
  EXPECT_EQ(dargornot::inst.get(), d);
}

}  // namespace
