// Every dialog of both level scenes, opened the way the game opens it, can be read
// on every screen shape the game meets: landscape phones from 800x480 to the
// tall 2340x1080, desktop sizes, a 4:3 tablet. No text over another, texts inside
// their buttons, banners and panels, nothing drawn over them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/GameDialogs.h"
#include "level/TimeController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/Readability.h"
#include "tests/support/TestEngine.h"

namespace {

using ironvale::GameDialogs;

struct Size {
  int w, h;
};
const std::vector<Size> kScreens = {{800, 480},   {1280, 720},  {1920, 1080},
                                    {2340, 1080}, {2560, 1440}, {2048, 1536}};

struct Dialog {
  const char* name;
  std::function<void(testing_support::TestEngine&)> open;
  std::vector<std::string> mustShow;  // texts a player must be able to read
};

const std::vector<Dialog>& AllDialogs() {
  static const std::vector<Dialog> dialogs = {
      {"success",
       [](testing_support::TestEngine& te) {
         GameDialogs::instance->Dia_Success();
         te.Frames(2);
       },
       {"Level Complete!", "Next", "Restart", "Main"}},
      {"time-up",
       [](testing_support::TestEngine& te) {
         // The countdown runs out: banner first, the failure dialog on the next update.
         auto* timer = engine::FindObjectOfType<ironvale::TimeController>();
         ASSERT_NE(timer, nullptr);
         timer->timeToCompleteLevel = 0.01f;
         te.Frames(4);
       },
       {"Time's Up You Are Late ", "Level Failed", "Restart", "Main"}},
      {"failure",
       [](testing_support::TestEngine& te) {
         GameDialogs::instance->Dia_Failed();
         te.Frames(2);
       },
       {"Level Failed", "Restart", "Main"}},
      {"pause",
       [](testing_support::TestEngine& te) {
         ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PauseBtn"));
         te.Frames(2);
       },
       {"Loading..."}},  // the pause button's commercial break shows its loading first
      {"pause, after the loading",
       [](testing_support::TestEngine& te) {
         ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PauseBtn"));
         te.Frames(4 * 60);
       },
       {"Paused", "Resume", "Restart", "Main"}},
      {"commercial break",
       [](testing_support::TestEngine& te) {
         GameDialogs::instance->Dia_CommercialBreak();
         te.Frames(4 * 60);
       },
       {"Commercial break", "Continue"}},
      {"loading",
       [](testing_support::TestEngine& te) {
         GameDialogs::instance->ShowAdd();
         te.Frames(2);
       },
       {"Loading..."}},
      {"ads close panel",
       [](testing_support::TestEngine& te) {
         te.Object("CAdd")->SetActive(true);
         te.Frames(2);
       },
       {"More games", "Close"}},
  };
  return dialogs;
}

class DialogLayout : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(te->LoadBuildList()); }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  testing_support::TestEngine te;
};

TEST_P(DialogLayout, EveryDialogIsReadableOnEveryScreen) {
  for (const Dialog& d : AllDialogs()) {
    SCOPED_TRACE(d.name);
    engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, 2);
    ironvale::GlobalScripts::CurrLevelIndex = 1;
    te->SetScreenSize(1280, 720);
    engine::Time::SetTimeScale(1);  // the last dialog may have frozen the game
    ASSERT_TRUE(te->LoadSceneNow(GetParam()));
    te.Frames(40);  // past the half-second freeze
    ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PlayButton"));
    te.Frames(60);
    ASSERT_NE(GameDialogs::instance.get(), nullptr);
    d.open(te);
    if (HasFatalFailure()) return;
    for (const Size& s : kScreens) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      te->SetScreenSize(s.w, s.h);
      const testing_support::Readability r = testing_support::CheckReadability(*te);
      EXPECT_EQ(r.problems, std::vector<std::string>{});
      for (const std::string& text : d.mustShow) EXPECT_TRUE(Shows(r, text)) << '"' << text << '"';
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, DialogLayout, ::testing::Values("GamePlay 7", "GamePlay"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::erase(n, ' ');
                           return n;
                         });

}  // namespace
