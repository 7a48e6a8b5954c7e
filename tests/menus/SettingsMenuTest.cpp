// The settings screen, driven the way a player drives it: the Settings button and
// the panel's controls are clicked with the mouse or tapped, and each change is
// stored and heard or seen at once (the mix's volumes, the window's fullscreen
// flag, the frame-rate readout, the graphics quality). Damaged stored values show
// as clamped defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "menus/SettingsButton.h"
#include "menus/SettingsMenu.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/gui/GuiModule.h"
#include "platform/media/AudioMix.h"
#include "platform/media/AudioSource.h"
#include "platform/media/QualitySettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "state/Keys.h"
#include "state/PlayerSettings.h"
#include "tests/support/Readability.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::AudioGroup;
using engine::AudioMix;
using engine::Vector2;
using ironvale::PlayerSettings;
namespace keys = ironvale::keys;
using testing_support::TestEngine;

constexpr const char* kFixture = "tests/fixtures/menus/settings_screen.json";

// Sets no data directory. A test whose engines must share one store puts the directory into the
// returned config itself, before it builds the engine.
engine::EngineConfig Config(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop,
                            int w = 1280, int h = 720) {
  engine::EngineConfig c;
  c.platform = platform;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

// Holds no engine. Each test builds its own and hands it to the helpers, so it can pick the
// platform, screen size and data directory, and store settings before the screen opens.
class SettingsScreen : public ::testing::Test {
 protected:
  void Open(TestEngine& te) {
    ASSERT_TRUE(te->LoadSceneNow(kFixture)) << ::testing::PrintToString(te.log().Errors());
    // Click reads the button's rectangle at once, so the scene gets its frames first.
    te.Frames(2);
    Click(te, "Settings");
    ASSERT_NE(Panel(te), nullptr);
    ASSERT_TRUE(Panel(te)->activeInHierarchy());
  }
  // Looked up by name on each call, so no pointer is kept across the frames that open and close
  // the panel.
  static engine::GameObject* Panel(TestEngine& te) { return te.Object("SettingsPanel"); }
  // A missing object is reported as a non-fatal failure and yields an empty rectangle, so the
  // caller goes on without touching a null pointer. ASSERT macros can't be used here because the
  // function returns a value.
  static engine::Rect RectOf(TestEngine& te, const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? engine::ui::GeometryOf(go->transform()).rect : engine::Rect();
  }
  // A pointer press and release at a fraction of the element's width, at its
  // middle height: the mouse on a desktop, finger 0 on a phone.
  void Click(TestEngine& te, const std::string& name, float along = 0.5f) {
    // Measured at the moment of the click, so the pointer follows the layout as it is now, at
    // whatever screen size the test chose.
    const engine::Rect r = RectOf(te, name);
    // 0 is the left edge and 1 the right. On a slider 400 wide that starts at x = 100, a fraction
    // of 0.25 presses at x = 200.
    const Vector2 p(r.x + r.width * along, r.y + r.height / 2);
    if (te->platform() == engine::RuntimePlatform::Android) {
      // Press and release go in separate frames, so the engine sees the finger down before it sees
      // it lifted.
      te->inputFeed().SetTouch(0, engine::TouchPhase::Began, p);
      te.Frames(1);
      te->inputFeed().SetTouch(0, engine::TouchPhase::Ended, p);
      te.Frames(2);
    } else {
      // One call feeds the whole click. Three frames follow, as many as the touch branch runs in
      // all, so both leave the screen the same time to react.
      te->inputFeed().ClickMouse(0, p);
      te.Frames(3);
    }
  }
  // When the object or its Text is missing, the returned string carries the name. The comparison
  // then fails with a message that tells which label was not found.
  static std::string TextOf(TestEngine& te, const std::string& name) {
    engine::GameObject* go = te.Object(name);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
  }
  // A missing slider reads as -1, which no volume can be, so the comparison fails instead of a
  // null pointer being read.
  static float SliderValue(TestEngine& te, const std::string& name) {
    engine::GameObject* go = te.Object(name);
    auto* s = go ? go->GetComponent<engine::Slider>() : nullptr;
    return s ? s->value() : -1;
  }
  // Searches the labels of the last GUI pass, not the state of an object, so it tells whether the
  // readout was really drawn. It returns the first label with " ms (" in it, or an empty string
  // when there is none.
  static std::string ReadoutText() {
    for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
      if (c.kind == engine::GuiCommandKind::Label && c.text.find(" ms (") != std::string::npos)
        return c.text;
    return "";
  }
};

// The values are set after the engine has started but before the panel opens, so the panel has to
// read them on opening. The three volumes differ from one another, so a slider bound to the wrong
// setting shows up.
TEST_F(SettingsScreen, OpeningShowsTheStoredValues) {
  TestEngine te(Config());
  PlayerSettings::SetLookSensitivity(2.5f);
  PlayerSettings::SetInvertY(true);
  PlayerSettings::SetMasterVolume(0.5f);
  PlayerSettings::SetMusicVolume(0.25f);
  PlayerSettings::SetEffectsVolume(0.75f);
  PlayerSettings::SetShowFps(true);
  Open(te);
  // This slider holds the sensitivity itself and its label adds an "x". The volume sliders hold 0
  // to 1 and are labelled in percent, so 0.25 reads "25%".
  EXPECT_NEAR(SliderValue(te, "LookSlider"), 2.5f, 1e-5);
  EXPECT_EQ(TextOf(te, "LookValue"), "2.5x");
  EXPECT_EQ(TextOf(te, "InvertButton Label"), "On");
  EXPECT_NEAR(SliderValue(te, "MasterSlider"), 0.5f, 1e-5);
  EXPECT_EQ(TextOf(te, "MasterValue"), "50%");
  EXPECT_NEAR(SliderValue(te, "MusicSlider"), 0.25f, 1e-5);
  EXPECT_EQ(TextOf(te, "MusicValue"), "25%");
  EXPECT_NEAR(SliderValue(te, "EffectsSlider"), 0.75f, 1e-5);
  EXPECT_EQ(TextOf(te, "EffectsValue"), "75%");
  EXPECT_EQ(TextOf(te, "FullscreenButton Label"), "Off");
  EXPECT_EQ(TextOf(te, "FpsButton Label"), "On");
  EXPECT_TRUE(te.Object("FullscreenRow")->activeInHierarchy());  // a desktop has a window
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(SettingsScreen, AVolumeSliderStoresAndIsHeardAtOnce) {
  TestEngine te(Config());
  Open(te);
  auto* music = te.Object("Music")->GetComponent<engine::AudioSource>();
  auto* effect = te.Object("Effect")->GetComponent<engine::AudioSource>();
  // Nothing is stored yet, so master and group are both at 1 and the source's own volume of 0.8 is
  // what is heard. The product further down builds on this 0.8.
  EXPECT_NEAR(music->effectiveVolume(), 0.8f, 1e-5);

  // The value comes from where the pointer lands on the slider, not from a setter, so the checks
  // on it allow 0.01.
  Click(te, "MasterSlider", 0.25f);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat(keys::MasterVolume), 0.25f, 0.01f);
  EXPECT_NEAR(AudioMix::master(), 0.25f, 0.01f);
  EXPECT_EQ(TextOf(te, "MasterValue"), "25%");
  Click(te, "MusicSlider", 0.5f);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat(keys::MusicVolume), 0.5f, 0.01f);
  Click(te, "EffectsSlider", 0.0f);
  EXPECT_NEAR(engine::PlayerPrefs::GetFloat(keys::EffectsVolume), 0.0f, 0.01f);
  // Source x master x its group.
  EXPECT_NEAR(music->effectiveVolume(), 0.8f * 0.25f * 0.5f, 0.01f);
  EXPECT_NEAR(effect->effectiveVolume(), 0.0f, 0.01f);

  // The right end of the slider stands for the greatest sensitivity, not for 1.
  Click(te, "LookSlider", 1.0f);
  EXPECT_NEAR(PlayerSettings::LookSensitivity(), PlayerSettings::kMaxLookSensitivity, 0.05f);
  EXPECT_EQ(TextOf(te, "LookValue"), "5.0x");
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

// Choosing Android is what makes Click send touches instead of mouse clicks.
TEST_F(SettingsScreen, TogglesByTouchStoreAndApplyAtOnce) {
  TestEngine te(Config(engine::RuntimePlatform::Android));
  Open(te);
  // A phone has no window to switch.
  EXPECT_FALSE(te.Object("FullscreenRow")->activeInHierarchy());

  Click(te, "InvertButton");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::InvertY), 1);
  EXPECT_EQ(TextOf(te, "InvertButton Label"), "On");
  // The second press must store an explicit 0 and bring the label back, so the button is shown to
  // flip the present value and not just to switch on.
  Click(te, "InvertButton");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::InvertY), 0);
  EXPECT_EQ(TextOf(te, "InvertButton Label"), "Off");

  // No label is drawn until the readout is switched on, so the text found after the press comes
  // from that press.
  EXPECT_EQ(ReadoutText(), "");
  Click(te, "FpsButton");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ShowFps), 1);
  EXPECT_TRUE(te.Object("FpsReadout")->activeInHierarchy());
  EXPECT_NE(ReadoutText(), "");
  Click(te, "FpsButton");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::ShowFps), 0);
  EXPECT_FALSE(te.Object("FpsReadout")->activeInHierarchy());
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

// Covers both directions: the button changes the engine's flag and the store, then a change of the
// flag alone reaches the store. The first half leaves 1 stored, so the 0 read at the end can only
// come from a new write.
TEST_F(SettingsScreen, FullscreenTogglesTheWindowsFlagAndTheWindowsKeyIsStoredToo) {
  TestEngine te(Config());
  Open(te);
  Click(te, "FullscreenButton");
  EXPECT_TRUE(te->fullScreen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Fullscreen), 1);
  EXPECT_EQ(TextOf(te, "FullscreenButton Label"), "On");
  // The window's F11 flips the engine's flag; the next frame stores it.
  te->SetFullScreen(false);
  te.Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Fullscreen), 0);
}

TEST_F(SettingsScreen, BackSavesTheStoreAndUncoversTheScreen) {
  TestEngine te(Config());
  Open(te);
  Click(te, "InvertButton");
  Click(te, "SettingsBack");
  EXPECT_FALSE(Panel(te)->activeInHierarchy());
  // On disk, not only in memory.
  engine::SettingsStore disk(te.dataDir() / "settings.ivs");
  disk.Load();
  // A second store object reads the file itself, past the values the running engine holds. The
  // fallback of 0 differs from the expected 1, so a key that was never saved fails here.
  EXPECT_EQ(disk.GetInt(keys::InvertY, 0), 1);
  // The same panel opens again, with the new value.
  Click(te, "Settings");
  EXPECT_TRUE(Panel(te)->activeInHierarchy());
  EXPECT_EQ(TextOf(te, "InvertButton Label"), "On");
  // Objects waiting to be destroyed are still in the scene's list and are skipped. A count of 1
  // shows that reopening did not leave a second panel beside the first.
  int panels = 0;
  for (auto& go : te->activeScene().objects())
    if (go->name() == "SettingsPanel" && !go->destroyPending()) ++panels;
  EXPECT_EQ(panels, 1);
  // Escape goes back too.
  te->inputFeed().PressKey(engine::KeyCode::Escape);
  te.Frames(2);
  EXPECT_FALSE(Panel(te)->activeInHierarchy());
}

// What a damaged or hand-edited store holds, and what the screen shows for it.
struct Damage {
  // Also becomes the suffix of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  // The same value goes into all four float settings.
  float stored;
  // Kept apart because the two ranges differ: a stored -3 shows as the least sensitivity but as a
  // volume of 0.
  float look, volume;  // shown
};
// GoogleTest finds this overload through the type's namespace, so it must stay beside Damage.
// Failures then show the case's name instead of the raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// SettingsScreen already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SettingsDamage : public SettingsScreen, public ::testing::WithParamInterface<Damage> {};

TEST_P(SettingsDamage, ShowsTheClampedDefaultAndMixesWithIt) {
  const Damage& d = GetParam();
  const auto data = testing_support::MakeTempDir("settings-damage");
  {
    // Written straight into the store, as a damaged file would load.
    engine::SettingsStore store(data / "settings.ivs");
    for (const char* k :
         {keys::LookSensitivity, keys::MasterVolume, keys::MusicVolume, keys::EffectsVolume})
      store.SetFloat(k, d.stored);
    // Saved inside the inner scope, so the writing store is gone before the engine reads the same
    // file.
    ASSERT_TRUE(store.Save());
  }
  engine::EngineConfig c = Config();
  // Must be set before the engine is built, because the mix is checked before any scene is loaded.
  c.dataDir = data;
  TestEngine te(c);
  // The engine starts with the mix the store allows.
  EXPECT_NEAR(AudioMix::master(), d.volume, 1e-5);
  // A group's gain is master times group. Both were stored with the same value, hence the square.
  EXPECT_NEAR(AudioMix::Gain(AudioGroup::Music), d.volume * d.volume, 1e-5);
  Open(te);
  EXPECT_NEAR(SliderValue(te, "LookSlider"), d.look, 1e-5);
  EXPECT_NEAR(SliderValue(te, "MasterSlider"), d.volume, 1e-5);
  EXPECT_NEAR(SliderValue(te, "MusicSlider"), d.volume, 1e-5);
  EXPECT_NEAR(SliderValue(te, "EffectsSlider"), d.volume, 1e-5);
  // The cast cuts off decimals, which is harmless while the table's volumes are just 0 and 1,
  // giving "0%" and "100%".
  EXPECT_EQ(TextOf(te, "MasterValue"), std::to_string(static_cast<int>(d.volume * 100)) + "%");
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

// Values that are not finite fall back to the defaults, while finite ones go to the nearer end of
// the range. Infinity therefore shows a sensitivity of 1, not the maximum that 1e30 gives.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsDamage,
    ::testing::Values(Damage{"NaN", std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f},
                      Damage{"Infinity", std::numeric_limits<float>::infinity(), 1.0f, 1.0f},
                      Damage{"Negative", -3.0f, PlayerSettings::kMinLookSensitivity, 0.0f},
                      Damage{"Huge", 1e30f, PlayerSettings::kMaxLookSensitivity, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs two engines one after the other on one data directory. The settings screen is never opened,
// so the choices must be applied by the start of the game itself.
TEST_F(SettingsScreen, TheStoredChoicesApplyWhenTheGameStarts) {
  const auto data = testing_support::MakeTempDir("settings-start");
  {
    engine::EngineConfig c = Config();
    c.dataDir = data;
    TestEngine first(c);
    PlayerSettings::SetMasterVolume(0.4f);
    PlayerSettings::SetEffectsVolume(0.5f);
    PlayerSettings::SetFullscreen(true);
    PlayerSettings::SetShowFps(true);
    // Written out before the scope ends, so the next engine finds the values on disk.
    engine::PlayerPrefs::Save();
  }
  engine::EngineConfig c = Config();
  c.dataDir = data;
  TestEngine te(c);
  EXPECT_NEAR(AudioMix::master(), 0.4f, 1e-5);
  // 0.4 x 0.5 = 0.2. The music group was never set and stays at 1, so its gain is the master's
  // 0.4.
  EXPECT_NEAR(AudioMix::Gain(AudioGroup::Effects), 0.2f, 1e-5);
  EXPECT_NEAR(AudioMix::Gain(AudioGroup::Music), 0.4f, 1e-5);
  // Checked before the scene loads: the flag comes from the engine's start, not from an object in
  // the scene.
  EXPECT_TRUE(te->fullScreen());
  ASSERT_TRUE(te->LoadSceneNow(kFixture));
  te.Frames(2);
  EXPECT_TRUE(te.Object("FpsReadout")->activeInHierarchy());

  // On a phone the flag stays off whatever the store says.
  engine::EngineConfig phone = Config(engine::RuntimePlatform::Android);
  // The same directory still holds the fullscreen choice made by the first engine.
  phone.dataDir = data;
  TestEngine p(phone);
  EXPECT_FALSE(p->fullScreen());
}

// The menu sits on an object with no controls at all, yet the log must hold a single line for it.
// The later count of 1 shows that using the menu adds no further line.
TEST_F(SettingsScreen, APanelWithoutItsControlsSaysSoInOneLineAndStillOpens) {
  TestEngine te(Config());
  engine::GameObject* go = engine::GameObject::Create("Bare");
  go->AddComponent<ironvale::SettingsMenu>();
  te.Frames(1);
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("SettingsMenu is missing lookSlider"), std::string::npos);
  go->GetComponent<ironvale::SettingsMenu>()->ToggleInvertY();  // still stores
  EXPECT_TRUE(PlayerSettings::InvertY());
  EXPECT_EQ(te.log().Errors().size(), 1u);

  auto* b = engine::GameObject::Create("NoPanel")->AddComponent<ironvale::SettingsButton>();
  // Called directly with no frame run in between, so the error must be in the log by the time the
  // call returns.
  b->Open();
  ASSERT_EQ(te.log().Errors().size(), 2u);
  EXPECT_NE(te.log().Errors()[1].find("SettingsButton has no panel"), std::string::npos);
}

// The panel fits and reads on every screen the game meets, phones to tablets.
TEST_F(SettingsScreen, ReadableOnEveryScreen) {
  struct Size {
    int w, h;
  };
  // The shapes run from 4:3 (2048x1536) to about 2.17:1 (2340x1080), so both a tall and a very
  // wide layout are covered.
  for (const Size s : {Size{800, 480}, Size{1280, 720}, Size{1920, 1080}, Size{2340, 1080},
                       Size{2560, 1440}, Size{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    // A desktop at each size, because a phone hides the fullscreen row that the lists below
    // expect. The new engine also starts from the default settings.
    TestEngine te(Config(engine::RuntimePlatform::Desktop, s.w, s.h));
    Open(te);
    const testing_support::Readability r = testing_support::CheckReadability(*te);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    // The last entries are the values of untouched settings: "High" is the desktop's default
    // quality, "100%" a full volume and "1.0x" the default sensitivity.
    for (const char* text :
         {"Settings", "Back", "Look sensitivity", "Invert Y", "Master volume", "Music volume",
          "Effects volume", "Fullscreen", "Frame rate", "Graphics", "High", "100%", "1.0x", "Off"})
      EXPECT_TRUE(Shows(r, text)) << '"' << text << '"';
    // Every control lies on the screen.
    for (const char* name :
         {"SettingsBack", "LookSlider", "InvertButton", "MasterSlider", "MusicSlider",
          "EffectsSlider", "FullscreenButton", "FpsButton", "GraphicsButton"}) {
      // A missing control gives an empty rectangle that would pass these bounds, but RectOf has
      // already reported the failure.
      const engine::Rect rc = RectOf(te, name);
      EXPECT_GE(rc.x, 0) << name;
      EXPECT_GE(rc.y, 0) << name;
      EXPECT_LE(rc.x + rc.width, s.w) << name;
      EXPECT_LE(rc.y + rc.height, s.h) << name;
    }
  }
}

// ---- graphics quality ----

using engine::GraphicsQuality;
using engine::QualitySettings;

struct QualityDefault {
  // Used as the test's name suffix too, so it must be unique and alphanumeric.
  const char* name;
  engine::RuntimePlatform platform;
  GraphicsQuality expected;
};

const QualityDefault kQualityDefaults[] = {
    {"DesktopHigh", engine::RuntimePlatform::Desktop, GraphicsQuality::High},
    {"PhoneLow", engine::RuntimePlatform::Android, GraphicsQuality::Low},
};

class GraphicsDefault : public SettingsScreen,
                        public ::testing::WithParamInterface<QualityDefault> {};

// The quality level is static and outlives an engine. It is first set to the opposite of what is
// expected, so the check passes only if the new engine sets it.
TEST_P(GraphicsDefault, NeverChosenItIsThePlatformsAndTheScreenSaysSo) {
  const QualityDefault& q = GetParam();
  // Whatever an earlier engine left behind.
  QualitySettings::level =
      q.expected == GraphicsQuality::High ? GraphicsQuality::Low : GraphicsQuality::High;
  TestEngine te(Config(q.platform));
  // The key must be absent both before and after the panel opens. Showing a default must not turn
  // it into a stored choice.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerSettings::kGraphicsQualityKey));
  EXPECT_EQ(QualitySettings::level, q.expected);
  EXPECT_EQ(PlayerSettings::GraphicsQuality(), q.expected);
  Open(te);
  EXPECT_EQ(TextOf(te, "GraphicsButton Label"),
            q.expected == GraphicsQuality::High ? "High" : "Low");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerSettings::kGraphicsQualityKey));  // only shown
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

INSTANTIATE_TEST_SUITE_P(Table, GraphicsDefault, ::testing::ValuesIn(kQualityDefaults),
                         [](const auto& info) { return std::string(info.param.name); });

class GraphicsToggle : public SettingsScreen,
                       public ::testing::WithParamInterface<engine::RuntimePlatform> {};

// Starts from the platform's default and presses twice. A desktop goes High, Low, High and stores
// 0 then 1; a phone goes the other way and stores 1 then 0.
TEST_P(GraphicsToggle, TheButtonStoresAndAppliesAtOnce) {
  TestEngine te(Config(GetParam()));
  Open(te);
  const GraphicsQuality first = QualitySettings::level;
  const GraphicsQuality other =
      first == GraphicsQuality::High ? GraphicsQuality::Low : GraphicsQuality::High;
  auto name = [](GraphicsQuality q) { return q == GraphicsQuality::High ? "High" : "Low"; };
  Click(te, "GraphicsButton");
  EXPECT_EQ(QualitySettings::level, other);
  // The fallback of -1 is neither of the stored codes, so a missing key can't pass for Low.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerSettings::kGraphicsQualityKey, -1),
            other == GraphicsQuality::High ? 1 : 0);
  EXPECT_EQ(TextOf(te, "GraphicsButton Label"), name(other));
  Click(te, "GraphicsButton");
  EXPECT_EQ(QualitySettings::level, first);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerSettings::kGraphicsQualityKey, -1),
            first == GraphicsQuality::High ? 1 : 0);
  EXPECT_EQ(TextOf(te, "GraphicsButton Label"), name(first));
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

INSTANTIATE_TEST_SUITE_P(Platforms, GraphicsToggle,
                         ::testing::Values(engine::RuntimePlatform::Desktop,
                                           engine::RuntimePlatform::Android),
                         [](const auto& info) {
                           return info.param == engine::RuntimePlatform::Android ? "Phone"
                                                                                 : "Desktop";
                         });

TEST_F(SettingsScreen, AStoredGraphicsChoiceAppliesWhenTheGameStarts) {
  // One directory serves all the engines below, so the second step has to overwrite the choice
  // saved by the first.
  const auto data = testing_support::MakeTempDir("graphics-start");
  struct Step {
    engine::RuntimePlatform platform;
    GraphicsQuality stored;
  };
  // Against each platform's default.
  for (const Step step : {Step{engine::RuntimePlatform::Desktop, GraphicsQuality::Low},
                          Step{engine::RuntimePlatform::Android, GraphicsQuality::High}}) {
    {
      engine::EngineConfig c = Config(step.platform);
      c.dataDir = data;
      TestEngine first(c);
      PlayerSettings::SetGraphicsQuality(step.stored);
      engine::PlayerPrefs::Save();
    }
    // Sets the static level to the wrong value between the two engines, so a level left over from
    // the first can't satisfy the check.
    QualitySettings::level =
        step.stored == GraphicsQuality::High ? GraphicsQuality::Low : GraphicsQuality::High;
    engine::EngineConfig c = Config(step.platform);
    c.dataDir = data;
    TestEngine te(c);
    EXPECT_EQ(QualitySettings::level, step.stored);
  }
  // A damaged value reads as Low, the cheap choice.
  engine::EngineConfig c = Config();
  c.dataDir = data;
  TestEngine te(c);
  // The last step left a valid High in this store, and 7 replaces it.
  engine::PlayerPrefs::SetInt(PlayerSettings::kGraphicsQualityKey, 7);
  // This is a desktop, whose default is High, so Low shows that a damaged value is not treated
  // like a missing one.
  EXPECT_EQ(PlayerSettings::GraphicsQuality(), GraphicsQuality::Low);
}

}  // namespace
