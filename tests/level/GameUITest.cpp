/*
 * Runs the flight HUD inside a loaded scene and compares what it shows with the state of the
 * score, the player and the weapons. The fixture loads "Flight" and runs one frame, in which the
 * HUD finds those objects; a test then changes them, or the HUD's own fields, runs more frames and
 * reads the labels, icons, sounds, GUI commands and analytics events. Time scale and level index
 * are static and outlive a test, so TearDown puts them back. The last test needs no scene and
 * calls the kill count directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/GameDialogs.h"
#include "level/GameManager.h"
#include "level/GameUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/gui/GuiModule.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/PlayerController.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "platform/sdk/AnalyticsClient.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Time;
using engine::flight::WeaponLauncher;
using ironvale::GameManager;
using ironvale::GameUI;

class GameUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    te->SetBuildList({{1, "Mainmenu", "tests/fixtures/flight/menu.json"},
                      {2, "Flight", "tests/fixtures/flight/hud.json"}});
    ASSERT_TRUE(te->LoadSceneNow("Flight")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
    ui = Obj("HUD")->GetComponent<GameUI>();
    game = Obj("Score")->GetComponent<GameManager>();
    weapons = Obj("Player Jet")->GetComponent<engine::flight::WeaponController>();
  }
  void TearDown() override {
    // The pause test can return early from a failed ASSERT while the scale is still 0; without
    // this line the tests after it would run with frozen game time.
    Time::SetTimeScale(1);
    ironvale::GlobalScripts::CurrLevelIndex = 0;
  }
  // A missing name is recorded as a failure but null is still returned, because ASSERT cannot be
  // used in a function that returns a value. Callers that use the result at once need the name to
  // exist.
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
  }
  engine::Text* Label(const std::string& name) { return Obj(name)->GetComponent<engine::Text>(); }
  WeaponLauncher* Launcher(const std::string& name) {
    return Obj(name)->GetComponent<WeaponLauncher>();
  }
  std::vector<bool> Icons() {
    std::vector<bool> on;
    for (int s = 0; s < 4; ++s) on.push_back(Obj("Icon" + std::to_string(s))->activeSelf());
    return on;
  }
  // Counts over the source's whole history, so the result grows through a test and is compared
  // with a running total.
  int Clicks() {
    int n = 0;
    for (auto& e : Obj("HUD")->GetComponent<engine::AudioSource>()->history())
      n += e.mode == "once" && e.clip == "click";
    return n;
  }
  int FailureEvents() const {
    return static_cast<int>(
        std::count_if(analytics.events.begin(), analytics.events.end(),
                      [](const std::string& e) { return e.find("Fail") != std::string::npos; }));
  }
  // Searches the latest GUI pass and returns a pointer into it, or null when nothing matches. Copy
  // whatever is needed after further frames, as the pause test does with menuRect.
  const engine::GuiCommand* Drawn(engine::GuiCommandKind kind, const std::string& text) {
    for (const auto& c : engine::gui::LastGuiPass())
      if (c.kind == kind && c.text == text) return &c;
    return nullptr;
  }
  // GUI rectangles measure y from the top and the mouse from the bottom, so the centre is flipped.
  // On a screen 720 high, a button at y 410 with height 40 has its centre at 430 and is clicked at
  // 290. The frames let the click take effect before the caller checks anything.
  void Click(const engine::Rect& r) {
    const float h = static_cast<float>(engine::Screen::height());
    te->inputFeed().ClickMouse(0, {r.x + r.width / 2, h - (r.y + r.height / 2)});
    te.Frames(2);
  }

  testing_support::TestEngine te;
  engine::sdk::RecordingAnalyticsClient analytics;
  // Has to stay below analytics, which it is built from. Members are destroyed in reverse order,
  // so the scope ends while the recorder still exists.
  engine::sdk::ScopedAnalyticsClient scopedAnalytics{analytics};
  GameUI* ui = nullptr;
  GameManager* game = nullptr;
  engine::flight::WeaponController* weapons = nullptr;
};

TEST_F(GameUITest, StartFindsTheScoreThePlayerAndItsWeapons) {
  EXPECT_EQ(ui->game.get(), game);
  EXPECT_EQ(ui->play.get(), Obj("Player Jet")->GetComponent<engine::flight::PlayerController>());
  EXPECT_EQ(ui->weapon.get(), weapons);
  // i is the weapon index the HUD waits for next, one ahead of the current one, so it is 1 while
  // weapon 0 is selected.
  EXPECT_EQ(ui->i, 1);
  EXPECT_TRUE(ui->play->Active);
  EXPECT_EQ(Label("HealthLabel")->text, "80");
  EXPECT_EQ(Label("KillLabel")->text, "0/10");
  EXPECT_EQ(Label("AmmoLabel")->text, "7");
  EXPECT_FALSE(Label("ReloadLabel")->enabled());
}

TEST_F(GameUITest, KillLabelStopsAtTheLevelsTotal) {
  // Goes two kills past the level's total. At kill 12 the label still reads 10/10, while Killed
  // reaches 12 and Score 12 * 250 = 3000: the limit belongs to the label, not to the count.
  for (int k = 1; k <= 12; ++k) {
    game->AddScore(250);
    te.Frames(1);
    EXPECT_EQ(Label("KillLabel")->text, std::to_string(std::min(k, 10)) + "/10") << k;
  }
  EXPECT_EQ(game->Killed, 12);
  EXPECT_EQ(game->Score, 3000);
}

TEST_F(GameUITest, HealthLabelFollowsThePlayersHitPoints) {
  // The label starts at 80, so 35 points of damage leave 45.
  Obj("Player Jet")->GetComponent<engine::flight::DamageManager>()->ApplyDamage(35, nullptr);
  te.Frames(1);
  EXPECT_EQ(Label("HealthLabel")->text, "45");
}

TEST_F(GameUITest, WeaponIconsFollowTheSwitchesAndWrapAfterSlotThree) {
  te.Frames(3);
  EXPECT_EQ(ui->i, 1);  // index 0 is not the slot the HUD expects
  EXPECT_EQ(Clicks(), 0);

  struct Step {
    int i;  // the HUD's slot after the switch
    std::vector<bool> icons;
  };
  // The HUD reacts when the weapon index equals i, lights the icon of that index and moves i on by
  // one, wrapping at 4. The first switch selects index 1 while i is 1: Icon1 lights and i becomes
  // 2. The third selects index 3, so i wraps to 0, and the fourth comes back to index 0 and Icon0.
  const std::vector<Step> steps = {{2, {false, true, false, false}},
                                   {3, {false, false, true, false}},
                                   {0, {false, false, false, true}},
                                   {1, {true, false, false, false}},
                                   {2, {false, true, false, false}}};
  int n = 0;
  for (const Step& s : steps) {
    weapons->SwitchWeapon();
    te.Frames(1);
    EXPECT_EQ(ui->i, s.i) << "switch " << n;
    EXPECT_EQ(Icons(), s.icons) << "switch " << n;
    EXPECT_EQ(Clicks(), ++n);
    te.Frames(2);  // no new switch, nothing more
    EXPECT_EQ(Clicks(), n);
  }
}

TEST_F(GameUITest, SlotZeroTurnsOffIconThree) {
  // Builds by hand the state left by slot three, so the wrap is tested without the switches before
  // it. The icon to turn off is the previous one, and for slot 0 that is 3, not -1.
  Obj("Icon3")->SetActive(true);
  Obj("Icon0")->SetActive(false);
  ui->i = 0;
  te.Frames(1);  // index 0 with i 0
  EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(ui->i, 1);
}

TEST_F(GameUITest, ReloadLabelShowsTheReloadAndHidesFromNinetySevenPercent) {
  WeaponLauncher* gun = Launcher("Gun");
  // Seven shots use up the ammunition the label showed at the start, and the empty launcher begins
  // to reload.
  for (int s = 0; s < 7; ++s) ASSERT_TRUE(gun->Shoot());
  ASSERT_TRUE(gun->reloading());
  Time::SetTimeScale(0);  // the reload stands still; the HUD keeps drawing
  struct Case {
    float reloadTime;  // against the 0.5 s still to run
    const char* text;
    bool shown;
  };
  // The percentage is the finished share of the reload, cut to a whole number: with 0.5 s left of
  // 8 s it is 1 - 0.0625 = 93.75, shown as 93. With 25 s it is 98, which is past the limit, so the
  // label is hidden although its text is still written.
  for (Case c : {Case{0.5f, "Reloading 0%", true}, Case{2, "Reloading 75%", true},
                 Case{8, "Reloading 93%", true}, Case{25, "Reloading 98%", false}}) {
    gun->ReloadTime = c.reloadTime;
    te.Frames(1);
    EXPECT_EQ(Label("ReloadLabel")->text, c.text);
    EXPECT_EQ(Label("ReloadLabel")->enabled(), c.shown) << c.text;
  }

  // A reload time of 1 would read 50%, so the old 98% below shows that the text is not written at
  // all while ammunition is infinite.
  gun->ReloadTime = 1;
  gun->InfinityAmmo = true;
  te.Frames(1);
  EXPECT_FALSE(Label("ReloadLabel")->enabled());
  EXPECT_EQ(Label("ReloadLabel")->text, "Reloading 98%");  // left as it was
  gun->InfinityAmmo = false;

  Time::SetTimeScale(1);
  // Six steps of 0.1 s outlast the 0.5 s that were left, so the reload ends and the count is back
  // at 7.
  te.Frames(6, 0.1);
  EXPECT_FALSE(gun->reloading());
  EXPECT_EQ(Label("AmmoLabel")->text, "7");
  EXPECT_TRUE(Label("AmmoLabel")->enabled());
  EXPECT_FALSE(Label("ReloadLabel")->enabled());
}

TEST_F(GameUITest, InfiniteAmmunitionHidesTheAmmoLabel) {
  // Sets the index directly instead of switching: the ammo label follows whichever weapon is
  // current, hidden for this one and showing 4 for weapon 1.
  weapons->CurrentWeapon = 3;
  te.Frames(1);
  EXPECT_FALSE(Label("AmmoLabel")->enabled());
  weapons->CurrentWeapon = 1;
  te.Frames(1);
  EXPECT_TRUE(Label("AmmoLabel")->enabled());
  EXPECT_EQ(Label("AmmoLabel")->text, "4");
}

TEST_F(GameUITest, PlayerDeathOpensTheFailureDialogTwoSecondsLaterOnce) {
  game->GameOver();
  EXPECT_EQ(ui->Mode, 1);
  // 1.9 s of game time, then 2.1 s after the next two frames. The checks stay clear of exactly
  // 2.0, where rounding of the summed steps would decide the result.
  te.Frames(19, 0.1);
  EXPECT_FALSE(Obj("FailedPanel")->activeSelf());
  EXPECT_EQ(FailureEvents(), 0);
  te.Frames(2, 0.1);
  EXPECT_TRUE(Obj("FailedPanel")->activeSelf());
  // Five more seconds in the same mode must not report the failure a second time.
  te.Frames(50, 0.1);
  EXPECT_EQ(FailureEvents(), 1);
}

TEST_F(GameUITest, DeathWaitsForGameTime) {
  game->GameOver();
  Time::SetTimeScale(0);
  // These 50 frames add no game time at scale 0, so the whole two seconds still lie ahead when the
  // scale returns to 1.
  te.Frames(50, 0.1);
  EXPECT_FALSE(Obj("FailedPanel")->activeSelf());
  Time::SetTimeScale(1);
  te.Frames(21, 0.1);
  EXPECT_TRUE(Obj("FailedPanel")->activeSelf());
  EXPECT_EQ(FailureEvents(), 1);
}

TEST_F(GameUITest, PauseScreenFreezesAndItsButtonsResumeOrLeave) {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // Locked beforehand so that the unlocking done by the pause screen can be seen.
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  ui->Mode = 2;
  te.Frames(1);
  EXPECT_FALSE(ui->play->Active);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);

  const engine::GuiCommand* title = Drawn(engine::GuiCommandKind::Label, "Pause");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->rect, engine::Rect(0, h / 2 + 10, w, 30));
  const engine::GuiCommand* resume = Drawn(engine::GuiCommandKind::Button, "Resume");
  const engine::GuiCommand* menu = Drawn(engine::GuiCommandKind::Button, "Main menu");
  ASSERT_NE(resume, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(resume->rect, engine::Rect(w / 2 - 150, h / 2 + 50, 300, 40));
  // Kept by value because it is clicked during the second pause, after later passes have replaced
  // the commands that menu points into.
  const engine::Rect menuRect = menu->rect;
  EXPECT_EQ(menuRect, engine::Rect(w / 2 - 150, h / 2 + 100, 300, 40));

  Click(resume->rect);
  EXPECT_EQ(ui->Mode, 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  te.Frames(1);  // the next pass plays again
  EXPECT_TRUE(ui->play->Active);
  EXPECT_EQ(Drawn(engine::GuiCommandKind::Label, "Pause"), nullptr);

  ui->Mode = 2;
  te.Frames(1);
  Click(menuRect);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Mainmenu");
}

TEST_F(GameUITest, AnyOtherModeDrawsAndChangesNothing) {
  ui->Mode = 7;
  // Normal play would set Active back to true and move the label to 1/10. Both staying as they are
  // shows that mode 7 runs neither the play branch nor the pause branch.
  ui->play->Active = false;
  game->AddScore(100);
  te.Frames(3);
  EXPECT_FALSE(ui->play->Active);
  EXPECT_EQ(Label("KillLabel")->text, "0/10");
  EXPECT_TRUE(engine::gui::LastGuiPass().empty());
}

}  // namespace

namespace {

TEST_F(GameUITest, APlayerThatIsGoneIsLookedForAgainAndNothingElseIsTouched) {
  engine::Destroy(Obj("Player Jet"));
  te.Frames(1);  // removed at the end of this frame
  // Added after the player has gone: if the pass went on beyond the search, the label would change
  // to 1/10.
  game->AddScore(100);
  te.Frames(3);
  EXPECT_FALSE(ui->play);
  EXPECT_FALSE(ui->weapon);
  EXPECT_EQ(Label("KillLabel")->text, "0/10");  // the pass ends at the search
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

}  // namespace

namespace {

// The count after the slash is the kills a level's objectives need: only Kill
// objectives count, one kill per object they name.
TEST(GameUIObjectiveKills, CountsOneKillPerObjectOfEachKillObjective) {
  // The objects are default-made entries, so the count depends on how many there are and not on
  // what they refer to.
  auto objective = [](ironvale::ObjectiveTypes type, size_t objects) {
    ironvale::Objective o;
    o.type = type;
    o.AsociatedObjects.resize(objects);
    return o;
  };
  using ironvale::ObjectiveTypes;
  struct Case {
    std::vector<ironvale::Objective> all;
    int kills;
  };
  // The third row adds 3 and 4 from its two Kill objectives and leaves out the other two. The last
  // row shows that a level without Kill objectives gives 0, like an empty one.
  const Case cases[] = {
      {{}, 0},
      {{objective(ObjectiveTypes::Kill, 3)}, 3},
      {{objective(ObjectiveTypes::Kill, 3), objective(ObjectiveTypes::Secure, 2),
        objective(ObjectiveTypes::Kill, 4), objective(ObjectiveTypes::Rescue, 1)},
       7},
      {{objective(ObjectiveTypes::Secure, 5)}, 0},
  };
  for (const Case& c : cases) {
    ironvale::Level level;
    level.All = c.all;
    EXPECT_EQ(GameUI::ObjectiveKills(level), c.kills);
  }
}

}  // namespace
