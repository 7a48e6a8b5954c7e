// A touch zone of the mobile input follows its picture: the zone is the picture's
// screen rectangle (top-left based) at any screen size, and leaves the screen while
// the picture is hidden or covered by other UI; a missing controller is one error.
// The safe area keeps its element a share of the short side inside every edge.
#include <gtest/gtest.h>

#include "controls/FPSInputControllerMobile.h"
#include "controls/SafeArea.h"
#include "controls/ZonePicture.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using engine::GameObject;
using ironvale::FPSInputControllerMobile;
using ironvale::ZonePicture;

struct Size {
  int w, h;
  float scale;  // of a 1280 x 720 canvas matching half width, half height
};

TEST(ZonePictureTest, TheZoneIsThePictureAtEverySizeAndLeavesWhenThePictureCannotBeReached) {
  for (Size s : {Size{1280, 720, 1}, Size{2560, 1440, 2}, Size{1920, 1080, 1.5f}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine::EngineConfig config;
    config.screenWidth = s.w;
    config.screenHeight = s.h;
    testing_support::TestEngine te(config);
    GameObject* canvas = ui_test::MakeCanvas("Controls", 1);
    ui_test::RectSetup r;  // 180 x 180 units, centred 115 units in from the bottom-right
    r.anchorMin = r.anchorMax = {1, 0};
    r.pos = {-115, 115};
    r.size = {180, 180};
    GameObject* fire = ui_test::MakeElement("FireButton", canvas, r);
    fire->AddComponent<engine::Image>();
    fire->SetActive(false);
    auto* picture = fire->AddComponent<ZonePicture>();
    auto* input = GameObject::Create("Player")->AddComponent<FPSInputControllerMobile>();
    picture->controller = input;
    picture->zone = "touchShoot";
    fire->SetActive(true);
    te.Frames(2);

    const float side = 180 * s.scale, middle = 115 * s.scale;
    const engine::Rect want{s.w - middle - side / 2, s.h - middle - side / 2, side, side};
    const engine::Rect& got = input->touchShoot.AreaTouch;
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);

    // A dialog over it: the zone goes; the dialog gone, the zone is back.
    GameObject* dialog = ui_test::MakeCanvas("Dialog", 2);
    ui_test::RectSetup full;
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.size = {0, 0};
    ui_test::MakeElement("Panel", dialog, full)->AddComponent<engine::Image>();
    te.Frames(1);
    EXPECT_EQ(input->touchShoot.AreaTouch.x, ZonePicture::OffScreen().x);
    dialog->SetActive(false);
    te.Frames(1);
    EXPECT_NEAR(input->touchShoot.AreaTouch.x, want.x, 0.01f);

    fire->SetActive(false);
    EXPECT_EQ(input->touchShoot.AreaTouch.x, ZonePicture::OffScreen().x);
  }
}

TEST(ZonePictureTest, AMissingControllerOrZoneNameIsOneErrorLine) {
  testing_support::TestEngine te;
  GameObject* canvas = ui_test::MakeCanvas("Controls");
  GameObject* go = ui_test::MakeElement("ScopeButton", canvas, {});
  go->AddComponent<engine::Image>();
  go->AddComponent<ZonePicture>()->zone = "touchZoom";
  te.Frames(5);
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("ScopeButton: ZonePicture needs"), std::string::npos);
}

TEST(SafeAreaTest, KeepsAShareOfTheShortSideClearOnEveryEdge) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{2340, 1080}, std::pair{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    testing_support::TestEngine te(config);
    GameObject* canvas = ui_test::MakeCanvas("Controls");
    GameObject* area = ui_test::MakeElement("Safe", canvas, {});
    area->AddComponent<ironvale::SafeArea>()->margin = 0.05f;
    te.Frames(1);
    engine::Vector3 c[4];
    area->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    const float m = 0.05f * h;  // the short side of a landscape screen
    EXPECT_NEAR(c[0].x, m, 0.01f);
    EXPECT_NEAR(c[0].y, m, 0.01f);
    EXPECT_NEAR(c[2].x, w - m, 0.01f);
    EXPECT_NEAR(c[2].y, h - m, 0.01f);
  }
}

}  // namespace
