// The backdrop switcher's clouds and stars: read from the scene file, set on every
// switch whether or not the backdrop brings its own light, and in the two level
// scenes a weather of its own each.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/RenderSettings.h"
#include "platform/packages/SpaceBackdrop.h"
#include "tests/support/TestEngine.h"

using engine::RenderSettings;
using engine::SkyboxSwitcher;
using testing_support::TestEngine;

namespace {

struct SkyCase {
  int index;
  const char* name;
  float clouds, stars;
};

class BackdropSky : public ::testing::TestWithParam<SkyCase> {};

TEST_P(BackdropSky, SwitchingSetsTheCloudsAndStarsTheSceneGives) {
  const SkyCase& c = GetParam();
  TestEngine te(testing_support::FixtureContent("packages"));
  ASSERT_TRUE(te->LoadSceneNow("sky_backdrops.json"));
  te.Frames(1);
  SkyboxSwitcher* sw = te.Object("Sky")->GetComponent<SkyboxSwitcher>();
  ASSERT_NE(sw, nullptr);
  // Start each case from a backdrop that differs from it.
  sw->SwitchToIndex(c.index == 1 ? 2 : 1);
  sw->SwitchToIndex(c.index);
  EXPECT_EQ(RenderSettings::backdrop, c.name);
  EXPECT_FLOAT_EQ(RenderSettings::cloudCover, c.clouds);
  EXPECT_FLOAT_EQ(RenderSettings::starDensity, c.stars);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());

  RenderSettings::Reset();
  EXPECT_EQ(RenderSettings::cloudCover, 0.0f);
  EXPECT_EQ(RenderSettings::starDensity, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Backdrops, BackdropSky,
                         ::testing::Values(SkyCase{0, "Day", 0.3f, 0.0f},
                                           SkyCase{1, "Night", 0.0f, 0.8f},
                                           SkyCase{2, "Storm", 1.0f, 0.0f},  // kept to 0..1
                                           SkyCase{3, "Plain", 0.0f, 0.0f}));

TEST(BackdropSky, TheDefaultsShowNoCloudsOrStars) {
  for (const engine::SpaceBackdrop& b : SkyboxSwitcher::DefaultBackdrops()) {
    EXPECT_EQ(b.clouds, 0.0f) << b.name;
    EXPECT_EQ(b.stars, 0.0f) << b.name;
  }
}

class LevelWeatherSky : public ::testing::TestWithParam<const char*> {};

// Day and sunset under some clouds, a starry night without, a storm all but covered.
TEST_P(LevelWeatherSky, EachWeatherHasItsOwnSky) {
  TestEngine te;
  ASSERT_TRUE(te->LoadBuildList());
  ASSERT_TRUE(te->LoadSceneNow(GetParam()));
  te.Frames(1);
  engine::GameObject* weather = te.Object("Weather");
  ASSERT_NE(weather, nullptr);
  SkyboxSwitcher* sw = weather->GetComponent<SkyboxSwitcher>();
  ASSERT_NE(sw, nullptr);
  ASSERT_EQ(sw->backdrops.size(), 4u);
  float clouds[4], stars[4];
  for (int e = 0; e < 4; ++e) {
    sw->SwitchToIndex(e);
    clouds[e] = RenderSettings::cloudCover;
    stars[e] = RenderSettings::starDensity;
  }
  for (int e : {0, 1}) {
    EXPECT_GT(clouds[e], 0.1f) << e;
    EXPECT_LT(clouds[e], 0.7f) << e;
    EXPECT_EQ(stars[e], 0.0f) << e;
  }
  EXPECT_GT(clouds[1], clouds[0]);  // the sunset's clouds catch its light
  EXPECT_EQ(clouds[2], 0.0f);
  EXPECT_GE(stars[2], 0.5f);
  EXPECT_GE(clouds[3], 0.9f);
  EXPECT_EQ(stars[3], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelWeatherSky, ::testing::Values("GamePlay", "GamePlay 7"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param) == "GamePlay" ? std::string("Battle")
                                                                     : std::string("FirstMission");
                         });

}  // namespace
