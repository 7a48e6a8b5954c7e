// The level set-up: for each stored "CurrentLevel" the environment copy, the
// statement, the level object (copied and/or switched on) and the sky; nothing
// for levels outside 1-24; the tracker's enemy count copied in the first frame.
#include <gtest/gtest.h>

#include <optional>

#include "level/LevelManger.h"
#include "level/ObjectiveHandler.h"
#include "platform/Registry.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestUtil.h"

using engine::GameObject;
using engine::RenderSettings;
using ironvale::LevelManger;
using ironvale::ObjectiveHandler;

namespace {

// What happens to the level's own object: left off, switched on where it stands, or switched on
// and also copied to the origin.
enum class Own { None, Activate, CopyAndActivate };

struct Row {
  std::optional<int> level;  // nullopt: the key is absent
  int environment;           // -1: none spawned
  // For levels 1 to 10 this is just the number of points, and the test puts the sentence around
  // it; from level 11 on it is the full text.
  const char* statement;     // nullptr: the scene text stays
  Own own;
  int sky;  // -1: unchanged
};

// Compared letter for letter with the label, so the leading space and the spelling have to match
// what the set-up writes.
const char* kPts = " points by firing on home applience.";

std::string Points(int n) { return "Get " + std::to_string(n) + kPts; }

// clang-format off
const Row kRows[] = {
    {std::nullopt, -1, nullptr, Own::None, -1},
    {0, -1, nullptr, Own::None, -1},
    {25, -1, nullptr, Own::None, -1},
    {-3, -1, nullptr, Own::None, -1},
    {1, 0, "5000", Own::None, 0},
    {2, 0, "7500", Own::None, 1},
    {3, 0, "10000", Own::None, 2},
    {4, 0, "12500", Own::None, 3},
    {5, 0, "15000", Own::None, 4},
    {6, 1, "17500", Own::None, 0},
    {7, 1, "20000", Own::None, 1},
    {8, 1, "22500", Own::None, 2},
    {9, 1, "25000", Own::Activate, 3},
    {10, 1, "30000", Own::Activate, 4},
    {11, 2, "Shoot 4 bottles", Own::CopyAndActivate, 0},
    {12, 2, "Shoot 6 bottles", Own::CopyAndActivate, 1},
    {13, 2, "Shoot 10 bottles", Own::CopyAndActivate, 2},
    {14, 2, "Shoot 6 bottles", Own::CopyAndActivate, 3},
    {15, 2, "Shoot 10 bottles", Own::CopyAndActivate, 4},
    {16, 3, "Shoot 4 bottles", Own::CopyAndActivate, 0},
    {17, 3, "Shoot 6 bottles", Own::CopyAndActivate, 1},
    {18, 3, "Shoot 10 bottles", Own::CopyAndActivate, 2},
    {19, 3, "Shoot 8 bottles", Own::CopyAndActivate, 3},
    {20, 3, "Shoot 5 bottles", Own::CopyAndActivate, 4},
    {21, 4, "Shoot 5 bottles", Own::CopyAndActivate, 0},
    {22, 4, "Shoot 4 bottles", Own::CopyAndActivate, 1},
    {23, 4, "Shoot 10 bottles", Own::CopyAndActivate, 2},
    {24, 4, "Shoot 4 bottles", Own::CopyAndActivate, 3},
};
// clang-format on

class LevelSetup : public level_test::LevelTest {};

// For levels 1 to 24 the table follows a pattern: the environment is (level - 1) / 5 and the sky
// (level - 1) % 5. Level 14 gives 13 / 5 = 2 and 13 % 5 = 3. Keep to it when adding rows.
TEST_F(LevelSetup, DressesTheSceneForEachStoredLevel) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.level ? std::to_string(*row.level) : std::string("absent"));
    // Clears the level stored by the row before, so the row with no level really runs without the
    // key.
    engine::PlayerPrefs::DeleteAll();
    if (row.level) engine::PlayerPrefs::SetInt("CurrentLevel", *row.level);
    Load("setup_level.json");
    te.Frames(1);
    EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());

    // Environment: one copy of its template at the origin, the template untouched.
    for (int slot = 0; slot < 5; ++slot) {
      const std::string name = "Env" + std::to_string(slot);
      std::vector<GameObject*> all = level_test::AllNamed(te, name);
      // A template that stands in the scene is found by name too, so a used slot counts two
      // objects and an unused one counts one. For the prefab slot these counts are 1 and 0.
      const size_t templates = slot == 2 ? 0 : 1;  // slot 2 is a prefab
      if (slot != row.environment) {
        EXPECT_EQ(all.size(), templates) << name;
        continue;
      }
      ASSERT_EQ(all.size(), templates + 1) << name;
      // Takes the last match as the copy, which relies on AllNamed listing the template before it.
      GameObject* copy = all.back();
      EXPECT_EQ(copy->transform()->parent(), nullptr);
      EXPECT_EQ(copy->transform()->position(), engine::Vector3::zero());
      EXPECT_NEAR(copy->transform()->eulerAngles().y, 0.0f, 1e-4f);
      if (templates) {
        // Templates stand away from the origin, slot 3 at (400, 0, 50) for example, so a copy at
        // zero shows that it did not keep its template's place.
        EXPECT_EQ(all.front()->transform()->position(),
                  engine::Vector3(100.0f * static_cast<float>(slot + 1), 0, 50));
      }
      if (slot == 2) {
        EXPECT_EQ(copy->transform()->childCount(), 1);
      }
    }

    // Statement.
    const std::string text = Obj("Statement")->GetComponent<engine::Text>()->text;
    // Also guards the branches below: the row without a level has no statement, so *row.level is
    // read there just when it holds a value.
    if (!row.statement) {
      EXPECT_EQ(text, "scene statement");
    } else if (*row.level <= 10) {
      EXPECT_EQ(text, "Get " + std::string(row.statement) + kPts);
    } else {
      EXPECT_EQ(text, row.statement);
    }

    // Level objects: only the level's own one is switched on; bottle levels also copy it.
    for (int n = 1; n <= 24; ++n) {
      const std::string name = "Level" + std::to_string(n);
      std::vector<GameObject*> all = level_test::AllNamed(te, name);
      // Tests for a value first; with the key absent no level object counts as the level's own,
      // and all 24 must stay off.
      const bool mine = row.level && *row.level == n;
      const bool copied = mine && row.own == Own::CopyAndActivate;
      ASSERT_EQ(all.size(), copied ? 2u : 1u) << name;
      EXPECT_EQ(all.front()->activeSelf(), mine && row.own != Own::None) << name;
      // The original keeps its place at x = n even when it is switched on or copied; just the copy
      // goes to the origin.
      EXPECT_EQ(all.front()->transform()->position(),
                engine::Vector3(static_cast<float>(n), 0, 20));
      if (copied) {
        EXPECT_EQ(all.back()->transform()->position(), engine::Vector3::zero());
      }
    }

    // Sky.
    if (row.sky < 0) {
      EXPECT_EQ(RenderSettings::skybox, "");
    } else {
      EXPECT_EQ(RenderSettings::skybox, "Sky" + std::to_string(row.sky));
      // Red differs by sky, 0.1 * (3 + 1) = 0.4 for sky 3, so a colour taken from the wrong
      // material fails here even if the name is right.
      EXPECT_FLOAT_EQ(RenderSettings::skyColor.r, 0.1f * static_cast<float>(row.sky + 1));
      EXPECT_FLOAT_EQ(RenderSettings::skyColor.b, 0.25f);
    }
  }
}

TEST_F(LevelSetup, StatementsAgreeWithThePointsTargets) {
  // Levels 1 and 10 are the two ends of the points range; 0 and 25 lie just outside the known
  // levels and give an empty text instead of an error.
  EXPECT_EQ(LevelManger::StatementOf(1), Points(5000));
  EXPECT_EQ(LevelManger::StatementOf(10), Points(30000));
  EXPECT_EQ(LevelManger::StatementOf(0), "");
  EXPECT_EQ(LevelManger::StatementOf(25), "");
}

TEST_F(LevelSetup, CopiesTheTrackersEnemyCountInTheFirstFrameOnly) {
  engine::PlayerPrefs::SetInt("CurrentLevel", 11);
  Load("setup_level.json");
  LevelManger* setup = Obj("LevelSetup")->GetComponent<LevelManger>();
  // True means that the copy is still to come. Loading runs the set-up but no frame yet, which
  // leaves room to change the tracker's count before it is read.
  EXPECT_TRUE(setup->totalcheck);
  ObjectiveHandler::instance->Enemies = 4;
  te.Frames(1);
  EXPECT_EQ(setup->totalenemies, 4);
  EXPECT_FALSE(setup->totalcheck);
  // Changed after the copy was made: totalenemies staying at 4 shows that later frames do not read
  // the tracker again.
  ObjectiveHandler::instance->Enemies = 2;
  te.Frames(3);
  EXPECT_EQ(setup->totalenemies, 4);
  // The static is looked up by a string, so the key must be spelled exactly as it is registered.
  EXPECT_EQ(engine::Registry::Get().FindStatic("LevelManger.Inatance")->get(), "LevelSetup");
}

TEST_F(LevelSetup, WithoutATrackerTheCopyIsSkipped) {
  engine::PlayerPrefs::SetInt("CurrentLevel", 3);
  Load("setup_level.json");
  // Gone after loading but before the first frame, which is when the copy would be made. The flag
  // is cleared all the same, so the set-up does not go on waiting for a tracker.
  engine::DestroyImmediate(Obj("Tracker"));
  te.Frames(2);
  LevelManger* setup = Obj("LevelSetup")->GetComponent<LevelManger>();
  EXPECT_EQ(setup->totalenemies, 0);
  EXPECT_FALSE(setup->totalcheck);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(LevelSetup, PlaySoundPlaysTheClipOnceOnItsOwnSource) {
  Load("setup_level.json");
  LevelManger* setup = Obj("LevelSetup")->GetComponent<LevelManger>();
  // Goes through the operation's name instead of a direct call, so the test also fails if that
  // name is no longer registered.
  EXPECT_TRUE(engine::CallOperation(*setup, "playSound"));
  const auto& history = setup->GetComponent<engine::AudioSource>()->history();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].clip, "tap");
  EXPECT_EQ(history[0].mode, "once");
}

TEST_F(LevelSetup, ShortArraysAreOneErrorLineEachAndTheRestStillHappens) {
  engine::PlayerPrefs::SetInt("CurrentLevel", 16);
  te->ResetToEmptyScene();
  GameObject* statement = GameObject::Create("Statement");
  auto* label = statement->AddComponent<engine::Text>();
  GameObject* go = GameObject::Create("LevelSetup");
  // Off while the fields are filled in. The set-up runs inside SetActive(true) below and has to
  // find the label and the arrays already in place.
  go->SetActive(false);
  auto* setup = go->AddComponent<LevelManger>();
  setup->textStatment = label;
  setup->Environments = {GameObject::Create("OnlyEnv")};    // slot 3 is needed
  setup->ActiveLevels = {GameObject::Create("OnlyLevel")};  // slot 15 is needed
  engine::Material sky;
  sky.name = "OnlySky";
  setup->skybox = {sky};  // slot 0 is there
  go->SetActive(true);
  // One line for the environment and one for the level object. Neither failure stops the steps
  // after it: the statement and the sky are still set.
  EXPECT_EQ(te.log().Errors().size(), 2u) << ::testing::PrintToString(te.log().Errors());
  EXPECT_EQ(label->text, "Shoot 4 bottles");
  EXPECT_EQ(RenderSettings::skybox, "OnlySky");
  // A count of 1 means that no copy was made from the entry that does exist; a short array does
  // not fall back to another slot.
  EXPECT_EQ(level_test::AllNamed(te, "OnlyEnv").size(), 1u);
  EXPECT_EQ(level_test::AllNamed(te, "OnlyLevel").size(), 1u);
}

TEST(SkyMaterial, ReadsAPathOrAnInlineObject) {
  using Traits = engine::FieldTraits<engine::Material>;
  engine::Material m;
  Traits::FromJson("@materials/Night.mat", m, nullptr);
  EXPECT_EQ(m.name, "Night");
  EXPECT_EQ(m.path, "materials/Night.mat");
  EXPECT_EQ(m.color, engine::Color::white());

  // Reads into the same material on purpose: the path from the first read must be cleared, not
  // carried over. Green is hex 80, which is 128 of 255.
  Traits::FromJson(engine::Json::parse(R"({"name": "Dusk", "color": "#FF8000"})"), m, nullptr);
  EXPECT_EQ(m.name, "Dusk");
  EXPECT_TRUE(m.path.empty());
  EXPECT_FLOAT_EQ(m.color.g, 128.0f / 255.0f);
  engine::Material back;
  // Writing and reading back must keep the name and colour of an inline material.
  Traits::FromJson(Traits::ToJson(m), back, nullptr);
  EXPECT_EQ(back.name, "Dusk");
  EXPECT_EQ(back.color, m.color);

  // A colour without a name is refused.
  EXPECT_THROW(Traits::FromJson(engine::Json::parse(R"({"color": [1, 0, 0]})"), m, nullptr),
               engine::FieldError);
  // An unknown key is an error even beside a valid name, so a misspelt field does not pass
  // unnoticed.
  EXPECT_THROW(
      Traits::FromJson(engine::Json::parse(R"({"name": "A", "tint": [1, 0, 0]})"), m, nullptr),
      engine::FieldError);
  // A bare number is neither a path nor an object.
  EXPECT_THROW(Traits::FromJson(3, m, nullptr), engine::FieldError);
}

}  // namespace
