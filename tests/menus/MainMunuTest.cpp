// The sandbox menu: its layout from the screen size, the NPC groups picked by the
// stored map mode, the grey map buttons without groups, the survival toggle, resume
// and exit.
#include <gtest/gtest.h>

#include <string>

#include "menus/MainMunu.h"
#include "platform/gui/GuiModule.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/fps/LevelLoadFade.h"
#include "platform/packages/fps/WeaponPivot.h"
#include "tests/packages/FpsTestUtil.h"

namespace {

using ironvale::MainMunu;

// Builds a clip without loading it here; the name is what LastSound compares against.
engine::AudioClip Clip(const std::string& name) {
  engine::AudioClip c;
  c.path = "sounds/" + name + ".wav";
  c.name = name;
  return c;
}

// Runs the sandbox menu inside the FPS test level. Start loads the level and lets a test adjust
// the menu, Open shows it, Press clicks a label, and Command and the sound helpers read back what
// was drawn and played.
class SandboxMenu : public fps_test::FpsLevel {
 protected:
  // Loads the level; `setUp` may change the menu before it starts.
  template <class F>
  void Start(F setUp) {
    Load();
    menu = Obj("Menu")->GetComponent<MainMunu>();
    // Distinct names let a test tell from the sound history which branch of a button ran.
    menu->buttonClickFx = Clip("click");
    menu->beepClickFx = Clip("beep");
    menu->invulClickFx = Clip("invul");
    menu->giveAllClickFx = Clip("giveall");
    // Must come before the first frame, in which the menu starts and picks its NPC groups; a
    // change made later would miss that.
    setUp(*menu);
    te.Frames(1);
  }
  void Start() {
    Start([](MainMunu&) {});
  }
  // Opens the menu by the menu input and draws it once.
  void Open() {
    te->inputFeed().PressKey(engine::KeyCode::Escape);
    te.Frames(2);
    ASSERT_TRUE(menu->enabled());
  }
  // The click completes in the second frame's GUI pass; the third frame runs the
  // menu's update and draws what the press changed.
  void Press(const std::string& label) {
    // A failed assertion here returns from this helper, not from the test, so the checks after a
    // Press still run.
    ASSERT_TRUE(engine::gui::QueuePressLabel(label)) << label;
    te.Frames(3);
  }
  // Finds the first command with exactly this text in the latest GUI pass, or null if it was not
  // drawn. The pointer refers into that pass, so look the command up again after a Press.
  const engine::GuiCommand* Command(const std::string& text) {
    for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
      if (c.text == text) return &c;
    return nullptr;
  }
  // Gives an empty string while nothing has been played.
  std::string LastSound() {
    const auto& h = menu->aSource->history();
    return h.empty() ? "" : h.back().clip;
  }
  size_t Sounds() { return menu->aSource->history().size(); }
  MainMunu* menu = nullptr;
};

TEST_F(SandboxMenu, StartsClosedWithAQuietTwoDimensionalSource) {
  Start();
  EXPECT_FALSE(menu->enabled());
  ASSERT_TRUE(menu->aSource);
  EXPECT_FLOAT_EQ(menu->aSource->spatialBlend, 0);
  EXPECT_FALSE(menu->aSource->playOnAwake);
  EXPECT_EQ(menu->player.get(), player);
  te.Frames(2);
  EXPECT_EQ(Command("Resume Game"), nullptr);  // nothing drawn while closed
}

TEST_F(SandboxMenu, ScaledToAFullHdScreenButtonsAre595By81WithFont48) {
  te->SetScreenSize(1920, 1080);
  Start([](MainMunu& m) {
    m.scaleWithScreenSize = true;
    m.titleFontSizeScaled = 0.03125f;  // 60 on 1920
  });
  Open();
  EXPECT_FLOAT_EQ(menu->buttonWidthAmt, 595.2f);
  EXPECT_FLOAT_EQ(menu->buttonHeightAmt, 81.0f);
  // Two columns sit around the middle at 960 with 5 pixels on either side. The left one starts at
  // 359.8, and adding 595.2 + 10 puts the right one at 965. A row is 81 high plus a gap of 10, so
  // the fifth row lies 4 * 91 below the top.
  const float left = 960 - 595.2f - 5, top = 324;
  struct Place {
    const char* label;
    float x, y;
  } places[] = {{"Resume Game", left, top},
                {"Wave Survival", left, top + 4 * 91},
                {"Give All Weapons", left + 605.2f, top},
                {"Exit Game", left + 605.2f, top + 4 * 91}};
  for (const Place& p : places) {
    const engine::GuiCommand* b = Command(p.label);
    ASSERT_NE(b, nullptr) << p.label;
    EXPECT_NEAR(b->rect.x, p.x, 0.01f) << p.label;
    EXPECT_NEAR(b->rect.y, p.y, 0.01f) << p.label;
    EXPECT_NEAR(b->rect.width, 595.2f, 0.01f) << p.label;
    EXPECT_NEAR(b->rect.height, 81.0f, 0.01f) << p.label;
    EXPECT_EQ(b->style.fontSize, 48) << p.label;
  }
  const engine::GuiCommand* title = Command("Ironvale - Main Menu");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->kind, engine::GuiCommandKind::Box);
  EXPECT_EQ(title->style.fontSize, 60);
  // The title starts 10 pixels left of the buttons and one row above them, at 324 - 91 = 233. Its
  // width is both columns, the 10 between them and 10 at each side: 1220.4.
  EXPECT_NEAR(title->rect.x, left - 10, 0.01f);
  EXPECT_NEAR(title->rect.y, top - 91, 0.01f);
  EXPECT_NEAR(title->rect.width, 30 + 2 * 595.2f, 0.01f);
  EXPECT_NEAR(title->rect.height, 81, 0.01f);
  const engine::GuiCommand* back = Command("");
  ASSERT_NE(back, nullptr);
  // The back panel spans six rows of 91, which is 546.
  EXPECT_NEAR(back->rect.height, 6 * 91, 0.01f);
}

TEST_F(SandboxMenu, ScaledFontsRoundHalvesToEven) {
  // The 1552 case tells the rounding rules apart: 48.5 goes to the even 48, where rounding halves
  // up would give 49. The 49.5 case gives 50 under both rules.
  struct Case {
    int width;
    int font;
  } cases[] = {{1552, 48}, {1584, 50}, {1568, 49}};  // 48.5, 49.5 and 49 at 1/32 of the width
  for (const Case& c : cases) {
    te->SetScreenSize(c.width, 900);
    // Started again for each width, so every round has a freshly loaded menu to lay out.
    Start([](MainMunu& m) {
      m.scaleWithScreenSize = true;
      m.fontSizeScaled = 0.03125f;
      m.titleFontSizeScaled = 0.03125f;
    });
    Open();
    EXPECT_EQ(Command("Restart Map")->style.fontSize, c.font) << c.width;
    EXPECT_EQ(Command("Ironvale - Main Menu")->style.fontSize, c.font) << c.width;
  }
}

TEST_F(SandboxMenu, UnscaledSizesAreTheEditorValues) {
  Start([](MainMunu& m) {
    m.buttonWidth = 200;
    m.buttonHeight = 30;
    m.fontSize = 18;
    m.titleFontSize = 22;
  });
  Open();
  const engine::GuiCommand* b = Command("Faction War");
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->rect.width, 200);
  EXPECT_FLOAT_EQ(b->rect.height, 30);
  // The middle here is 640, so the left column starts at 435. With 30 high buttons a row is 40,
  // which puts the fourth row at 216 + 120 = 336.
  EXPECT_FLOAT_EQ(b->rect.x, 640 - 200 - 5);
  EXPECT_FLOAT_EQ(b->rect.y, 216 + 3 * 40);
  EXPECT_EQ(b->style.fontSize, 18);
  EXPECT_EQ(Command("Ironvale - Main Menu")->style.fontSize, 22);
}

TEST_F(SandboxMenu, TheStoredMapModeActivatesOnlyItsGroup) {
  struct Case {
    int gameType;
    bool story, faction, wave;
  } cases[] = {{2, false, false, true},
               {1, false, true, false},
               {0, true, false, false},
               {7, true, false, false}};  // a value the menu never stores: the story groups
  for (const Case& c : cases) {
    // Stored before the menu starts, because that is when it reads the mode and switches the
    // groups.
    engine::PlayerPrefs::SetInt("Game Type", c.gameType);
    Start();
    EXPECT_FALSE(menu->npcGoupsNull);
    EXPECT_EQ(Obj("Story Group")->activeSelf(), c.story) << c.gameType;
    EXPECT_EQ(Obj("Faction Group")->activeSelf(), c.faction) << c.gameType;
    EXPECT_EQ(Obj("Wave Group")->activeSelf(), c.wave) << c.gameType;
  }
}

TEST_F(SandboxMenu, WithoutNpcGroupsTheMapButtonsAreGreyAndOnlyBeep) {
  engine::PlayerPrefs::SetInt("Game Type", 1);
  // Clearing the list before the start is what makes the menu set npcGoupsNull.
  Start([](MainMunu& m) { m.NpcGroups.clear(); });
  EXPECT_TRUE(menu->npcGoupsNull);
  EXPECT_TRUE(Obj("Faction Group")->activeSelf());  // the groups are left as the scene has them
  Open();
  for (const char* label : {"Story Mode", "Faction War", "Wave Survival"}) {
    const engine::GuiCommand* b = Command(label);
    ASSERT_NE(b, nullptr) << label;
    EXPECT_EQ(b->style.normal.textColor, engine::Color::gray()) << label;
    EXPECT_EQ(b->style.hover.textColor, engine::Color::gray()) << label;
    // The count is needed besides the name: from the second label on, the last sound is already a
    // beep from the round before.
    const size_t before = Sounds();
    Press(label);
    EXPECT_EQ(Sounds(), before + 1) << label;
    EXPECT_EQ(LastSound(), "beep") << label;
    EXPECT_TRUE(menu->enabled()) << label;
  }
  // Still the 1 stored at the top: a working story button would have written 0 and the wave button
  // 2.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Game Type"), 1);
  // No fade object means that no map restart was begun.
  EXPECT_EQ(engine::FindObjectOfType<engine::fps::LevelLoadFade>(), nullptr);
  // The rest of the menu still works.
  Press("Invulnerable");
  EXPECT_TRUE(player->invulnerable);
}

TEST_F(SandboxMenu, AMapButtonStoresItsModeAndRestartsTheMap) {
  Start();
  Open();
  EXPECT_EQ(Command("Wave Survival")->style.normal.textColor, menu->btnTextColor);
  Press("Wave Survival");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Game Type"), 2);
  EXPECT_EQ(LastSound(), "click");
  EXPECT_FALSE(menu->enabled());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // The restart goes through a fade, so right after the press the fade object exists and the level
  // has yet to be reloaded.
  ASSERT_NE(engine::FindObjectOfType<engine::fps::LevelLoadFade>(), nullptr);
  // Forty frames of 0.05 are two seconds, enough for the fade and the reload.
  te.Frames(40, 0.05);  // the reload starts the wave groups
  EXPECT_TRUE(Obj("Wave Group")->activeSelf());
  EXPECT_FALSE(Obj("Story Group")->activeSelf());
}

TEST_F(SandboxMenu, HungerAndThirstOnEmptiesTheMetersAndOffLeavesThem) {
  Start();
  // Values other than zero show that switching on is what empties the meters.
  player->hungerPoints = 40;
  player->thirstPoints = 60;
  Open();
  EXPECT_EQ(Command("Hunger and Thirst")->style.normal.textColor, engine::Color::gray());
  Press("Hunger and Thirst");
  EXPECT_TRUE(menu->hungerThirstActive);
  EXPECT_TRUE(player->usePlayerHunger);
  EXPECT_TRUE(player->usePlayerThirst);
  EXPECT_FLOAT_EQ(player->hungerPoints, 0);
  EXPECT_FLOAT_EQ(player->thirstPoints, 0);
  EXPECT_EQ(LastSound(), "click");
  EXPECT_EQ(Command("Hunger and Thirst")->style.normal.textColor, menu->btnActiveTextColor);

  // Switching on left both meters at zero, so new values are needed to see that switching off does
  // not touch them.
  player->hungerPoints = 30;
  player->thirstPoints = 35;
  Press("Hunger and Thirst");
  EXPECT_FALSE(menu->hungerThirstActive);
  EXPECT_FALSE(player->usePlayerHunger);
  EXPECT_FALSE(player->usePlayerThirst);
  EXPECT_FLOAT_EQ(player->hungerPoints, 30);
  EXPECT_FLOAT_EQ(player->thirstPoints, 35);
  EXPECT_EQ(LastSound(), "beep");
}

TEST_F(SandboxMenu, TogglesMirrorThePlayerAndThePivot) {
  Start();
  auto* pivot = Obj("Weapon Pivot")->GetComponent<engine::fps::WeaponPivot>();
  player->invulnerable = true;  // before the first draw: the toggle starts on
  Open();
  EXPECT_EQ(Command("Invulnerable")->style.normal.textColor, menu->btnActiveTextColor);
  Press("Invulnerable");
  EXPECT_FALSE(player->invulnerable);
  // Switching off beeps, while switching on plays the invulnerability clip; the zoom toggle below
  // uses the plain click for on.
  EXPECT_EQ(LastSound(), "beep");
  EXPECT_EQ(Command("Invulnerable")->style.normal.textColor, engine::Color::gray());
  Press("Invulnerable");
  EXPECT_TRUE(player->invulnerable);
  EXPECT_EQ(LastSound(), "invul");

  Press("Free Aim Zooming");
  EXPECT_TRUE(pivot->deadzoneZooming);
  EXPECT_EQ(LastSound(), "click");
  EXPECT_EQ(Command("Free Aim Zooming")->style.normal.textColor, menu->btnActiveTextColor);
  Press("Free Aim Zooming");
  EXPECT_FALSE(pivot->deadzoneZooming);
  EXPECT_EQ(LastSound(), "beep");

  // Taken away first, so the button has a weapon to give; the clip must come filled with it.
  pistol->haveWeapon = false;
  Press("Give All Weapons");
  EXPECT_TRUE(pistol->haveWeapon);
  EXPECT_EQ(pistol->bulletsLeft, pistol->bulletsPerClip);
  EXPECT_EQ(LastSound(), "giveall");
}

TEST_F(SandboxMenu, ResumeClosesOnTheNextFrameAndGivesBackTheSavedTimeScale) {
  Start();
  // A scale other than 1 separates giving back the saved value from simply resetting to normal
  // speed.
  engine::Time::SetTimeScale(0.75f);
  Open();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  // Press steps three frames, enough for the update that acts on resumePress, clears it and closes
  // the menu.
  Press("Resume Game");
  EXPECT_FALSE(menu->enabled());
  EXPECT_FALSE(menu->resumePress);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
  EXPECT_FALSE(player->paused);
  EXPECT_FALSE(player->menuDisplayed);
  EXPECT_EQ(LastSound(), "click");
}

TEST_F(SandboxMenu, ExitGameAlwaysLeavesStoryModeForTheNextStart) {
  // Starts from wave mode, so the 0 found after the press must have been written by Exit Game.
  engine::PlayerPrefs::SetInt("Game Type", 2);
  Start();
  Open();
  Press("Exit Game");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Game Type"), 0);
  EXPECT_TRUE(te->quitRequested());
  EXPECT_EQ(LastSound(), "click");
}

}  // namespace
