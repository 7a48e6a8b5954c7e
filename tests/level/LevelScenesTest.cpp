// The game's own scene files, loaded through the build list of the source tree:
// every scene loads without an error line, every button binding reaches an
// operation that exists, and the two level scenes hold the content their
// components index into (objective lists, time table, level objects, start
// points), so a level never runs into a missing slot.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "combat/AS_BulletHiter.h"
#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/LevelIntro.h"
#include "level/LevelManger.h"
#include "level/MyGameManage.h"
#include "level/ObjectiveHandler.h"
#include "level/TimeController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using ironvale::GameDialogs;
using ironvale::GameManager1;
using ironvale::LevelManger;
using ironvale::MyGameManage;
using ironvale::ObjectiveHandler;
using ironvale::ObjectiveTypes;
using ironvale::TimeController;

class LevelScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList()) << ::testing::PrintToString(te.log().Errors());
  }
  void TearDown() override {
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::AS_BulletHiter::chek = true;
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(te->LoadSceneNow(scene)) << ::testing::PrintToString(te.log().Errors());
  }

  // Error lines, less the push-messaging client's "ready" line, which it writes at error
  // level on purpose (the demo scene has the client).
  std::vector<std::string> Failures() {
    std::vector<std::string> out;
    for (const std::string& e : te.log().Errors())
      if (e != "Push messaging is ready") out.push_back(e);
    return out;
  }

  // Objects of the active scene, inactive ones included.
  std::vector<GameObject*> Objects() {
    std::vector<GameObject*> out;
    for (auto& go : te->activeScene().objects())
      if (!go->destroyPending()) out.push_back(go.get());
    return out;
  }
  GameObject* Obj(const std::string& name) {
    for (GameObject* go : Objects())
      if (go->name() == name) return go;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  template <class T>
  T* Only() {
    T* found = nullptr;
    int n = 0;
    for (GameObject* go : Objects())
      if (T* c = go->GetComponent<T>()) {
        found = c;
        ++n;
      }
    EXPECT_EQ(n, 1) << "components of that type in the scene";
    return found;
  }
  template <class T>
  bool Has() {
    for (GameObject* go : Objects())
      if (go->GetComponent<T>()) return true;
    return false;
  }

  testing_support::TestEngine te;
};

// The count in a bottle level's statement ("Shoot 6 bottles" -> 6).
int BottlesInStatement(int level) {
  std::smatch m;
  const std::string s = LevelManger::StatementOf(level);
  if (!std::regex_match(s, m, std::regex("Shoot (\\d+) bottles"))) return -1;
  return std::stoi(m[1]);
}

int BottlesOn(GameObject* stand) {
  int n = 0;
  for (int i = 0; i < stand->transform()->childCount(); ++i) {
    GameObject* child = stand->transform()->GetChild(i)->gameObject();
    if (child->name().rfind("Bottle", 0) == 0 && child->GetComponent<engine::MeshRenderer>()) ++n;
  }
  return n;
}

TEST_F(LevelScenes, TheBuildListHasTheScenesTheMenusAndDialogsNavigateTo) {
  const std::map<int, std::string> expected = {
      {0, "Consent"},   {1, "Mainmenu"},   {2, "ModeSelection"},
      {3, "Mission 1"}, {4, "GamePlay 7"}, {5, "Mission 2"},
      {6, "Mission 3"}, {7, "Mission 4"},  {8, "CharacterSelection"},
      {9, "GamePlay"},  {10, "SpinWheel"}, {11, "Demo"},
      {12, "ScriptedFiring"}, {13, "Sandbox"}};
  ASSERT_EQ(te->buildList().size(), expected.size());
  for (const auto& [index, name] : expected) {
    const engine::BuildEntry* e = te->FindBuildEntry(index);
    ASSERT_NE(e, nullptr) << index;
    EXPECT_EQ(e->name, name) << index;
  }
}

TEST_F(LevelScenes, EverySceneLoadsCleanlyAndEveryButtonBindingReachesAnOperation) {
  const engine::Registry& r = engine::Registry::Get();
  for (const engine::BuildEntry& entry : te->buildList()) {
    SCOPED_TRACE(entry.name);
    te.log().Clear();
    Load(entry.name);
    te.Frames(2);
    EXPECT_EQ(Failures(), std::vector<std::string>{});
    for (GameObject* go : Objects()) {
      auto* button = go->GetComponent<engine::Button>();
      if (!button) continue;
      for (const engine::UiBinding& b : button->onClick.bindings) {
        const std::string where = go->name() + " -> " + b.component + "." + b.operation;
        ASSERT_TRUE(b.target) << where;
        if (b.component == "GameObject") {
          EXPECT_EQ(b.operation, "SetActive") << where;
          EXPECT_TRUE(b.argument == "true" || b.argument == "false") << where;
          continue;
        }
        engine::Component* c = b.target->GetComponent(b.component);
        ASSERT_NE(c, nullptr) << where << ": no such component on " << b.target->name();
        const engine::TypeInfo* type = r.FindType(b.component);
        ASSERT_NE(type, nullptr) << where;
        const engine::OpInfo* op = type->FindOp(b.operation, !b.argument.empty());
        ASSERT_NE(op, nullptr) << where;
        if (b.argument.empty()) {
          EXPECT_TRUE(op->arg == engine::ArgKind::None || op->arg == engine::ArgKind::String)
              << where;
        } else {
          EXPECT_NO_THROW(engine::ParseOpArg(op->arg, b.argument)) << where;
        }
      }
    }
  }
}

// Both level scenes: the controllers find every object their operations touch.
TEST_F(LevelScenes, TheLevelScenesWireThePlayControllerDialogsAndTimer) {
  for (const char* scene : {"GamePlay 7", "GamePlay"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    GameManager1* gm = Only<GameManager1>();
    ASSERT_NE(gm, nullptr);
    for (auto* ref :
         {&gm->PlayButton, &gm->AttemptImage, &gm->CAdd, &gm->obj1, &gm->cf2, &gm->guide})
      EXPECT_TRUE(*ref);
    EXPECT_FALSE(gm->PlayButton->activeSelf()) << "Play shows only once the scene froze";
    EXPECT_FALSE(gm->cf2->activeSelf()) << "the touch rig comes half a second after Play";
    EXPECT_NE(gm->GetComponent<engine::AudioSource>(), nullptr);

    GameDialogs* d = Only<GameDialogs>();
    ASSERT_NE(d, nullptr);
    for (auto* ref :
         {&d->successPanel, &d->failedPanel, &d->pausedPanel, &d->GameControls, &d->commercialpanel,
          &d->LoadingPannel, &d->PauseBtn, &d->mobileControls, &d->RccCanvas})
      ASSERT_TRUE(*ref);
    for (auto* panel : {&d->successPanel, &d->failedPanel, &d->pausedPanel, &d->commercialpanel,
                        &d->LoadingPannel})
      EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name();
    EXPECT_NE(d->GetComponent<engine::AudioSource>(), nullptr);
    // The pause button lives on the HUD, which the freeze hides and Play shows.
    EXPECT_EQ(d->PauseBtn->transform()->parent()->gameObject(), d->RccCanvas.get());

    TimeController* timer = Only<TimeController>();
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer->timeToCompleteLevels.size(), 10u);
    for (int limit : timer->timeToCompleteLevels) EXPECT_GE(limit, 60);
    ASSERT_TRUE(timer->timecounterText);
    ASSERT_TRUE(timer->TimeUptext);
    GameObject* banner = timer->TimeUptext->transform()->parent()->gameObject();
    EXPECT_FALSE(banner->activeSelf()) << "the time-up banner waits for time-up";

    // The level music plays on the main camera, where the failure dialog stops it.
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_NE(GameObject::FindWithTag("Player"), nullptr);

    ObjectiveHandler* tracker = Only<ObjectiveHandler>();
    ASSERT_NE(tracker, nullptr);
    ASSERT_TRUE(tracker->toFade);
    ASSERT_TRUE(tracker->lastcheckpointtext);
    ASSERT_TRUE(tracker->fbtn);
    EXPECT_NE(tracker->fbtn->GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_NE(tracker->lastcheckpointtext->transform()->parent(), nullptr);
  }
}

TEST_F(LevelScenes, GamePlayHasAnObjectiveListForEveryIndexItCanBeGiven) {
  Load("GamePlay");
  EXPECT_FALSE(Has<LevelManger>());
  EXPECT_FALSE(Has<MyGameManage>());
  ObjectiveHandler* tracker = Only<ObjectiveHandler>();
  ASSERT_NE(tracker, nullptr);
  ASSERT_GE(tracker->AllObjectives.size(), 40u);
  for (int index = 0; index < 40; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    // The fourth mission's levels (30-39) switch the plane rig on; they are checked in
    // a scene loaded for one of them.
    if (index == 30) {
      ironvale::GlobalScripts::CurrLevelIndex = 30;
      Load("GamePlay");
      tracker = Only<ObjectiveHandler>();
      ASSERT_NE(tracker, nullptr);
    }
    const ironvale::Level& level = tracker->AllObjectives[static_cast<size_t>(index)];
    ASSERT_FALSE(level.All.empty());
    for (size_t k = 0; k < level.All.size(); ++k) {
      const ironvale::Objective& o = level.All[k];
      // Nothing in the scene completes a Secure or Rescue objective yet.
      EXPECT_EQ(o.type, ObjectiveTypes::Kill) << "objective " << k;
      EXPECT_FALSE(o.AsociatedObjects.empty()) << "objective " << k;
      for (const ironvale::AssociatedObject& a : o.AsociatedObjects) {
        ASSERT_TRUE(a.AObject) << "objective " << k;
        // The tracker leaves the first objective's objects as the scene placed them and
        // shows each later one's at its swap: a later enemy standing there from the
        // start could be shot without counting.
        EXPECT_EQ(a.AObject->activeInHierarchy(), k == 0)
            << a.AObject->name() << " of objective " << k;
      }
    }
  }
  // Free battle plays index 10.
  EXPECT_GE(tracker->AllObjectives[10].All.size(), 2u);

  auto* intro = Only<ironvale::LevelIntro>();
  ASSERT_NE(intro, nullptr);
  EXPECT_FALSE(intro->ToEnable.empty());
  EXPECT_GT(intro->delay, 0.0f);
}

TEST_F(LevelScenes, GamePlay7HoldsTheFirstMissionsSkiesEnvironmentsLevelObjectsAndStarts) {
  Load("GamePlay 7");
  LevelManger* setup = Only<LevelManger>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->skybox.size(), 5u);
  ASSERT_EQ(setup->Environments.size(), 5u);
  for (auto& env : setup->Environments) EXPECT_TRUE(env);
  ASSERT_EQ(setup->ActiveLevels.size(), 24u);
  std::set<GameObject*> distinct;
  for (int level = 1; level <= 24; ++level) {
    GameObject* own = setup->ActiveLevels[static_cast<size_t>(level - 1)].get();
    ASSERT_NE(own, nullptr) << level;
    distinct.insert(own);
    EXPECT_FALSE(own->activeSelf()) << "level " << level << " object starts switched off";
    if (level >= 11) {
      EXPECT_EQ(BottlesOn(own), BottlesInStatement(level)) << "level " << level;
    }
  }
  EXPECT_EQ(distinct.size(), 24u);

  MyGameManage* points = Only<MyGameManage>();
  ASSERT_NE(points, nullptr);
  ASSERT_TRUE(points->locations);
  EXPECT_EQ(points->locations->transform()->childCount(), 10);
  EXPECT_EQ(points->player.get(), GameObject::FindWithTag("Player"));
  ASSERT_TRUE(points->ScoreText);

  // Level L counts against the list of index L - 1. The points levels' lists count no
  // kills (the appliances' hit reports must not complete them); bottle level L kills
  // the stand's bottles.
  ObjectiveHandler* tracker = Only<ObjectiveHandler>();
  ASSERT_NE(tracker, nullptr);
  ASSERT_EQ(tracker->AllObjectives.size(), 24u);
  for (int i = 0; i < 24; ++i) {
    const ironvale::Level& level = tracker->AllObjectives[static_cast<size_t>(i)];
    ASSERT_EQ(level.All.size(), 1u) << i;
    EXPECT_EQ(level.All[0].type, i < 10 ? ObjectiveTypes::Secure : ObjectiveTypes::Kill) << i;
    if (i >= 10) {
      EXPECT_EQ(static_cast<int>(level.All[0].AsociatedObjects.size()), BottlesInStatement(i + 1))
          << i;
    }
  }
}

// Objects the player can break in a points level: the appliances of the spawned
// environment and of the level's own object.
int ActiveAppliances(const std::vector<GameObject*>& objects) {
  static const std::regex kind("(.* )?(Fridge|Microwave|TV|Washer|Toaster|Kettle) \\d+");
  int n = 0;
  for (GameObject* go : objects)
    if (go->activeInHierarchy() && go->GetComponent<engine::MeshRenderer>() &&
        std::regex_match(go->name(), kind))
      ++n;
  return n;
}

// Every level the first mission's scene can be dressed for, played up to the end of
// the intro: no error line, the level's statement, and for points levels enough
// appliances to reach the target from the level's own start point; bottle levels
// start the tracker with the stand's bottle count.
TEST_F(LevelScenes, GamePlay7DressesEveryLevelWithoutAnError) {
  for (int level = 1; level <= 24; ++level) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(level));
    te.log().Clear();
    engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, level);
    // Level L is played with index L - 1.
    ironvale::GlobalScripts::CurrLevelIndex = level - 1;
    Load("GamePlay 7");
    te.Frames(40);  // past the half-second freeze
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PlayButton"));
    te.Frames(180);
    EXPECT_EQ(Failures(), std::vector<std::string>{});
    EXPECT_EQ(Obj("Statement")->GetComponent<engine::Text>()->text,
              LevelManger::StatementOf(level));
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    ASSERT_NE(tracker, nullptr);
    if (level <= 10) {
      EXPECT_GE(ActiveAppliances(Objects()) * 500, MyGameManage::TargetOf(level));
      GameObject* start = Obj("Start" + std::to_string(level));
      EXPECT_EQ(GameObject::FindWithTag("Player")->transform()->position(),
                start->transform()->position());
      EXPECT_FALSE(tracker->Started) << "points levels count points, not kills";
      EXPECT_EQ(tracker->Enemies, 0);
    } else {
      EXPECT_TRUE(tracker->Started);
      EXPECT_EQ(tracker->Enemies, BottlesInStatement(level));
    }
  }
}

}  // namespace

namespace {

// The level's sky material and the chosen weather's backdrop are separate layers:
// neither overwrites the other.
TEST_F(LevelScenes, GamePlay7ShowsTheLevelsSkyAndTheChosenBackdrop) {
  engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, 4);
  engine::PlayerPrefs::SetInt(ironvale::keys::Enviroment, 2);
  ironvale::GlobalScripts::CurrLevelIndex = 3;
  Load("GamePlay 7");
  te.Frames(2);
  auto* setup = engine::FindObjectOfType<LevelManger>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(engine::RenderSettings::skybox, setup->skybox[3].name);
  EXPECT_EQ(engine::RenderSettings::skyColor, setup->skybox[3].color);
  EXPECT_EQ(engine::RenderSettings::backdrop, "SpaceScene3");
}

}  // namespace
