/*
 * Checks the main menu screen: the event and click of its button handlers, the change to the next
 * scene, the exit dialog and the store links. The fixture opens the menu before the test body
 * runs, and a scene change requested by a press takes effect when the frame ends, so tests look at
 * events and sounds first and step a frame before checking the active scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/MainMenu.h"
#include "tests/menus/MenuTestUtil.h"

namespace {

using ironvale::MainMenu;

class MainMenuScreen : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    eng->SetBuildList({{1, "MainMenu", menus_test::Fixture("main_menu.json")},
                       {2, "ModeSelection", menus_test::Fixture("next_screen.json")}});
    // Opened after the build list is set, because the scene is looked up there by name.
    Open("MainMenu");
  }
  MainMenu* menu() { return Screen<MainMenu>("Menu"); }

  // Which of the screen's objects are active, in a fixed order.
  std::vector<bool> Shown() {
    // The order matches the column heads in the exit test, so changing one means changing the
    // other.
    std::vector<bool> out;
    for (const char* n : {"DialogExit", "Play", "Rate", "Exit", "Continue", "More", "Title"})
      out.push_back(Active(n));
    return out;
  }
};

struct Handler {
  const char* name;
  void (MainMenu::*call)();
  // Null means that the handler must report nothing at all.
  const char* event;
};

TEST_F(MainMenuScreen, EachButtonReportsItsEventWithTheScreenNameAndClicksOnce) {
  const Handler handlers[] = {
      {"Play", &MainMenu::Play, "level_started_Play _MainMenu"},  // the space stays
      {"FeedBack", &MainMenu::FeedBack, "level_started_Rate _MainMenu"},
      {"moreapps", &MainMenu::moreapps, "level_started_More _MainMenu"},
      {"Exit", &MainMenu::Exit, "level_started_Exit_MainMenu"},
      {"ButtonYes", &MainMenu::ButtonYes, "level_started_Exit_Yes_MainMenu"},
      {"ButtonNo", &MainMenu::ButtonNo, "level_started_Exit_No_MainMenu"},
      {"Continue", &MainMenu::Continue, nullptr},
  };
  for (const Handler& h : handlers) {
    SCOPED_TRACE(h.name);
    // Reopened for each handler, since Play and Continue leave the menu and Exit changes which
    // objects are shown. A fresh scene also starts the click count at zero.
    Open("MainMenu");
    analytics.events.clear();
    (menu()->*h.call)();
    // Whole lists are compared, so a second event or an unexpected one fails as well as a missing
    // one.
    EXPECT_EQ(events(), h.event ? std::vector<std::string>{h.event} : std::vector<std::string>{});
    EXPECT_EQ(OneShots("Menu"), 1);
    Frames(1);  // lets a requested scene change happen before the next round
  }
}

TEST_F(MainMenuScreen, PlayReportsBeforeTheSceneChangesToTheNextBuildIndex) {
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Play"));
  // Sent at once; the scene changes at the end of the frame.
  EXPECT_EQ(events(), std::vector<std::string>{"level_started_Play _MainMenu"});
  EXPECT_TRUE(loads.empty());
  Frames(1);
  EXPECT_EQ(activeIndex(), 2);
}

TEST_F(MainMenuScreen, ContinueGoesOnWithoutAnEvent) {
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Continue"));
  Frames(1);
  EXPECT_EQ(activeIndex(), 2);
  EXPECT_TRUE(events().empty());
}

TEST_F(MainMenuScreen, ExitAsksAndNoRestoresExactlyTheThreeButtons) {
  using V = std::vector<bool>;
  //               dialog play  rate   exit   cont  more  title
  EXPECT_EQ(Shown(), (V{false, true, true, true, true, true, true}));
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Exit"));
  EXPECT_EQ(Shown(), (V{true, false, false, false, true, true, true}));
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "No"));
  EXPECT_EQ(Shown(), (V{false, true, true, true, true, true, true}));
  Frames(2);
  EXPECT_EQ(activeIndex(), 1);
  EXPECT_FALSE(eng->quitRequested());
}

TEST_F(MainMenuScreen, YesInTheDialogQuits) {
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Exit"));
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Yes"));
  EXPECT_TRUE(eng->quitRequested());
  // Opening the dialog has already reported its own event, so the one from Yes is the last in the
  // list.
  EXPECT_EQ(events().back(), "level_started_Exit_Yes_MainMenu");
}

TEST_F(MainMenuScreen, RateAndMoreGamesOpenTheStorePagesAndLeaveTheScreenAsItWas) {
  menu()->Exit();  // from the confirm-exit state too
  // Taken after Exit, so the comparison covers the state with the dialog open and the Play, Rate
  // and Exit buttons hidden.
  const std::vector<bool> before = Shown();
  menu()->FeedBack();
  menu()->moreapps();
  Frames(1);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(activeIndex(), 1);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_NE(links[0], links[1]);
  EXPECT_TRUE(eng.log().Has("RateUs"));
  EXPECT_TRUE(eng.log().Has("MoreApps"));
}

}  // namespace
