// The weather in the level scene: the stored "Enviroment" clamped to 0-3 and shown
// as backdrop "SpaceScene1" ... "SpaceScene4"; and the backdrop switcher itself.
#include <gtest/gtest.h>

#include <optional>

#include "menus/ChangeEnviroment.h"
#include "platform/Registry.h"
#include "platform/media/RenderSettings.h"
#include "platform/packages/SpaceBackdrop.h"
#include "tests/level/LevelTestUtil.h"

using engine::RenderSettings;
using engine::SkyboxSwitcher;

namespace {

// `after` is optional so that an absent key and a stored 0 stay distinct. Both show "SpaceScene1",
// but in the absent case the scene must not create the key.
struct WeatherCase {
  std::optional<int> stored;  // nullopt: absent
  std::optional<int> after;   // nullopt: still absent
  const char* backdrop;
};

class Weather : public level_test::LevelTest, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(Weather, ClampsTheStoredValueAndShowsItsBackdrop) {
  const WeatherCase& c = GetParam();
  // Written before the scene loads, so its start-up code finds the value. An empty `stored` leaves
  // the key out altogether.
  if (c.stored) engine::PlayerPrefs::SetInt("Enviroment", *c.stored);
  Load("weather_level.json");
  te.Frames(1);
  if (c.after) {
    // The fallback 77 lies outside 0-3, so a missing key fails here and cannot pass for a clamped
    // value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Enviroment", 77), *c.after);
  } else {
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Enviroment"));
  }
  SkyboxSwitcher* sw = Obj("Backdrop")->GetComponent<SkyboxSwitcher>();
  // An absent key counts as index 0 for the backdrop checks below.
  const int e = c.after.value_or(0);
  EXPECT_EQ(sw->firstSkybox, e);
  EXPECT_EQ(sw->current, e);
  EXPECT_EQ(RenderSettings::backdrop, c.backdrop);
  EXPECT_EQ(RenderSettings::backdropColor,
            SkyboxSwitcher::DefaultBackdrops()[static_cast<size_t>(e)].color);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

// Values just past and far past the range end alike: 4 and 9 both become 3, and -5 becomes 0. The
// backdrop number is always one above the stored result.
INSTANTIATE_TEST_SUITE_P(
    Stored, Weather,
    ::testing::Values(WeatherCase{-5, 0, "SpaceScene1"},
                      WeatherCase{std::nullopt, std::nullopt, "SpaceScene1"},
                      WeatherCase{0, 0, "SpaceScene1"}, WeatherCase{1, 1, "SpaceScene2"},
                      WeatherCase{2, 2, "SpaceScene3"}, WeatherCase{3, 3, "SpaceScene4"},
                      WeatherCase{4, 3, "SpaceScene4"}, WeatherCase{9, 3, "SpaceScene4"}));

TEST(WeatherBackdrops, TheFourDefaultsDifferInColour) {
  std::vector<engine::SpaceBackdrop> d = SkyboxSwitcher::DefaultBackdrops();
  ASSERT_EQ(d.size(), 4u);
  // Names count from 1 while the index counts from 0. The inner loop looks only at earlier
  // entries, so each of the six pairs is compared once.
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].name, "SpaceScene" + std::to_string(i + 1));
    for (size_t j = 0; j < i; ++j) EXPECT_NE(d[i].color, d[j].color);
  }
}

class Switcher : public level_test::LevelTest {};

TEST_F(Switcher, StartsOnTheFirstBackdropAndSwitchesByName) {
  Load("weather_custom.json");
  te.Frames(1);
  EXPECT_EQ(RenderSettings::backdrop, "Aurora");
  EXPECT_FLOAT_EQ(RenderSettings::backdropColor.g, 192.0f / 255.0f);

  SkyboxSwitcher* sw = Obj("Backdrop")->GetComponent<SkyboxSwitcher>();
  const std::string name = "SpaceScene4";
  // The first switch goes through the operation's name with a text argument, the later one calls
  // the method directly.
  EXPECT_TRUE(engine::CallOperation(*sw, "SwitchTo", &name));
  EXPECT_EQ(RenderSettings::backdrop, "SpaceScene4");
  EXPECT_EQ(RenderSettings::backdropColor, engine::Color::white());
  // `current` is a position in this scene's own list and not the number in the name: "SpaceScene4"
  // sits at index 2 here.
  EXPECT_EQ(sw->current, 2);

  // A backdrop this switcher does not have: one error line, the sky stays.
  sw->SwitchTo("SpaceScene2");
  EXPECT_EQ(RenderSettings::backdrop, "SpaceScene4");
  EXPECT_EQ(sw->current, 2);
  EXPECT_EQ(te.log().Errors().size(), 1u);
}

// Clamping does not depend on a switcher being found: 9 is still stored as 3, and only the display
// step ends in an error line.
TEST_F(Switcher, WithoutASwitcherTheWeatherIsOneErrorLine) {
  engine::PlayerPrefs::SetInt("Enviroment", 9);
  Load("weather_no_switcher.json");
  te.Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Enviroment"), 3);  // still clamped
  EXPECT_EQ(RenderSettings::backdrop, "");
  EXPECT_EQ(te.log().Errors().size(), 1u);
}

}  // namespace
