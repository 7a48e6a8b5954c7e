// The weather chosen on the mode selection screen shows in both level scenes: each
// "Enviroment" 0-3 gives the sky, sun, ambient light and fog its backdrop gives in
// the scene file, the four differ from each other, and the level's own set-up and
// first seconds of play leave them as the weather set them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Light.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Color;
using engine::RenderSettings;
using engine::Vector3;

// Holds one weather's look, either as the scene file describes it or as the running scene shows
// it. Both are built by position in a braced list, so reordering the fields means changing both
// lists; two swapped floats would still compile.
struct Look {
  Color sky, horizon, ambient, sun, fogColor;
  float sunIntensity = 0, fogDensity = 0;
  bool fog = false;
  Vector3 sunForward;
};

// Expects at least three numbers. The fourth, alpha, is optional and becomes 1 when left out.
Color ColorOf(const nlohmann::json& j) {
  return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() > 3 ? j[3].get<float>() : 1.0f);
}

// The scene file's backdrop for weather `e`, read from the file itself.
Look FromFile(const std::string& file, int e) {
  // Parsed straight from the content directory, without the engine's scene loader, so the expected
  // values do not depend on the code under test.
  std::ifstream in(testing_support::SourceContentDir() / file);
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& o : scene["objects"]) {
    if (o["name"] != "Weather") continue;
    for (const auto& c : o["components"]) {
      if (c["type"] != "SkyboxSwitcher") continue;
      const auto& b = c["backdrops"].at(static_cast<size_t>(e));
      // Weathers count from 0 but backdrop names from 1: weather 2 is "SpaceScene3". The check
      // ties the array's order to the names.
      EXPECT_EQ(b["name"], "SpaceScene" + std::to_string(e + 1));
      const auto& a = b["sunAngles"];
      // The sun's angles become a direction by rotating (0, 0, 1), because different Euler angles
      // can describe the same rotation. The result compares directly with the light's forward().
      Look l{ColorOf(b["color"]),
             ColorOf(b["horizon"]),
             ColorOf(b["ambientLight"]),
             ColorOf(b["sunColor"]),
             ColorOf(b["fogColor"]),
             b["sunIntensity"].get<float>(),
             b["fogDensity"].get<float>(),
             b["fog"].get<bool>(),
             engine::Quaternion::Euler(
                 Vector3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>())) *
                 Vector3(0, 0, 1)};
      return l;
    }
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and an empty Look goes back to the caller.
  ADD_FAILURE() << file << " has no Weather switcher";
  return {};
}

// Alpha is left out of the comparison.
void ExpectColor(const Color& a, const Color& b, const char* what) {
  EXPECT_NEAR(a.r, b.r, 1e-4) << what;
  EXPECT_NEAR(a.g, b.g, 1e-4) << what;
  EXPECT_NEAR(a.b, b.b, 1e-4) << what;
}

// Sum of the channel differences, without alpha: (1, 0.5, 0) against (0.8, 0.5, 0.1) gives 0.2 + 0
// + 0.1 = 0.3.
float Distance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct LevelScene {
  const char* name;
  const char* file;
};

class WeatherLook : public ::testing::TestWithParam<LevelScene> {
 protected:
  // The level index is static and the test sets it to 10; without the reset it would carry over
  // into later tests in the same process.
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
};

TEST_P(WeatherLook, EachWeatherShowsTheSkyAndLightItsSceneGives) {
  const LevelScene& s = GetParam();
  std::vector<Look> seen;
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE("Enviroment " + std::to_string(e));
    // Each weather gets its own engine. The preferences and level index are set before the scene
    // loads, so its start-up code finds them.
    testing_support::TestEngine t;
    ASSERT_TRUE(t->LoadBuildList());
    engine::PlayerPrefs::SetInt(ironvale::keys::Enviroment, e);
    engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, 6);  // a level with its own sky
    ironvale::GlobalScripts::CurrLevelIndex = 10;
    ASSERT_TRUE(t->LoadSceneNow(s.name));
    // 60 frames before Play and 120 after it give the level's set-up and early play the chance to
    // overwrite the look before it is read.
    t.Frames(60);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*t, "PlayButton"));
    t.Frames(120);

    engine::GameObject* sunObject = t.Object("Directional Light");
    ASSERT_NE(sunObject, nullptr);
    const engine::Light* sun = sunObject->GetComponent<engine::Light>();
    // Copied out now, because RenderSettings is static and the next pass loads another weather
    // over it.
    Look now{RenderSettings::backdropColor,    RenderSettings::backdropHorizon,
             RenderSettings::ambientLight,     sun->color,
             RenderSettings::fogColor,         sun->intensity,
             RenderSettings::fogDensity,       RenderSettings::fog,
             sunObject->transform()->forward()};
    const Look want = FromFile(s.file, e);
    EXPECT_EQ(RenderSettings::backdrop, "SpaceScene" + std::to_string(e + 1));
    ExpectColor(now.sky, want.sky, "sky");
    ExpectColor(now.horizon, want.horizon, "horizon");
    ExpectColor(now.ambient, want.ambient, "ambient light");
    ExpectColor(now.sun, want.sun, "sun colour");
    ExpectColor(now.fogColor, want.fogColor, "fog colour");
    EXPECT_NEAR(now.sunIntensity, want.sunIntensity, 1e-4);
    EXPECT_NEAR(now.fogDensity, want.fogDensity, 1e-5);
    EXPECT_EQ(now.fog, want.fog);
    // The dot product of two unit vectors is 1 when they point the same way; a tolerance of 0.001
    // allows about 2.5 degrees.
    EXPECT_NEAR(Vector3::Dot(now.sunForward, want.sunForward), 1.0f, 1e-3) << "sun angle";
    EXPECT_TRUE(testing_support::Faults(t.log()).empty()) << ::testing::PrintToString(testing_support::Faults(t.log()));
    seen.push_back(now);
  }
  // Four weathers a player tells apart: sky, sun and ambient light all differ.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      // j stays below i, so the four looks make six pairs, each compared once.
      SCOPED_TRACE("weathers " + std::to_string(j) + " and " + std::to_string(i));
      EXPECT_GT(Distance(seen[i].sky, seen[j].sky), 0.1f);
      // Brightness counts along with colour: two suns of equal colour at intensities 1.0 and 0.5
      // differ by 0.5 and pass.
      EXPECT_GT(Distance(seen[i].sun, seen[j].sun) +
                    std::abs(seen[i].sunIntensity - seen[j].sunIntensity),
                0.1f);
      EXPECT_GT(Distance(seen[i].ambient, seen[j].ambient), 0.02f);
    }
  // Night stays playable: lit well enough to see the targets.
  const Look& night = seen[2];
  // Adds the ambient channels to half the sun's, scaled by intensity. Ambient 0.2 per channel with
  // a sun of 0.5 per channel at intensity 0.6 would give 0.6 + 0.6 * 1.5 / 2 = 1.05, just enough.
  // Indexing seen is valid here because a failed ASSERT in the loop leaves the test before this
  // point.
  EXPECT_GT(night.ambient.r + night.ambient.g + night.ambient.b +
                night.sunIntensity * (night.sun.r + night.sun.g + night.sun.b) / 2,
            1.0f);
  // Storm's fog is the heaviest.
  for (int e : {0, 1, 2})
    EXPECT_GT(seen[3].fogDensity, 2 * seen[static_cast<size_t>(e)].fogDensity);
}

INSTANTIATE_TEST_SUITE_P(Levels, WeatherLook,
                         ::testing::Values(LevelScene{"GamePlay 7", "scenes/gameplay7.json"},
                                           LevelScene{"GamePlay", "scenes/gameplay.json"}),
                         [](const ::testing::TestParamInfo<LevelScene>& i) {
                           // Test names may not contain spaces, so "GamePlay 7" cannot serve as
                           // one; the 7 in the file name picks the label instead.
                           return std::string(i.param.file).find('7') != std::string::npos
                                      ? std::string("FirstMission")
                                      : std::string("Battle");
                         });

}  // namespace
