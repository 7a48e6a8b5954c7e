// What the window shows of the plane levels: every enemy placed in "GamePlay" has
// a body of primitives under it, the soldiers' Run and Idle clips move their
// parts, and the flight HUD covers the middle of the screen with no bare
// rectangle (an Image without a sprite is drawn as a plain white square).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/Enemy.h"
#include "level/GameManager1.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animation.h"
#include "platform/media/MeshRenderer.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Transform;

namespace {

constexpr int kFirstPlaneLevel = 30;  // the fourth mission's ten levels fly the plane
constexpr int kLastPlaneLevel = 39;

// Enabled mesh renderers strictly below `t` whose objects are switched on relative to
// `t` (the enemy itself may still be waiting for its objective to switch it on).
int VisibleParts(const Transform* t) {
  int n = 0;
  for (int i = 0; i < t->childCount(); ++i) {
    const Transform* c = t->GetChild(i);
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* mr = c->gameObject()->GetComponent<engine::MeshRenderer>(); mr && mr->enabled()) ++n;
    n += VisibleParts(c);
  }
  return n;
}

void CollectDamageable(Transform* t, std::vector<GameObject*>& out) {
  if (t->gameObject()->GetComponent<engine::flight::DamageManager>())
    out.push_back(t->gameObject());
  for (int i = 0; i < t->childCount(); ++i) CollectDamageable(t->GetChild(i), out);
}

class PlaneEnemyLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList());
    ironvale::GlobalScripts::CurrLevelIndex = kFirstPlaneLevel;
    ASSERT_TRUE(te->LoadSceneNow("GamePlay")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }

  // Every placed enemy of the plane levels: the targets of each level's objectives
  // and everything that can be shot under the target groups, each once.
  std::vector<GameObject*> PlacedEnemies() {
    std::vector<GameObject*> all;
    std::set<GameObject*> seen;
    auto add = [&](GameObject* go) {
      if (go && go->GetComponent<engine::flight::DamageManager>() && seen.insert(go).second)
        all.push_back(go);
    };
    auto* tracker = ironvale::ObjectiveHandler::instance.get();
    EXPECT_NE(tracker, nullptr);
    if (tracker) {
      EXPECT_GT(static_cast<int>(tracker->AllObjectives.size()), kLastPlaneLevel);
      for (int level = kFirstPlaneLevel;
           level <= kLastPlaneLevel && level < static_cast<int>(tracker->AllObjectives.size());
           ++level)
        for (const ironvale::Objective& o : tracker->AllObjectives[level].All)
          for (const ironvale::AssociatedObject& a : o.AsociatedObjects) add(a.AObject.get());
    }
    for (const char* group : {"Air Targets", "Ground Targets"}) {
      GameObject* g = te.Object(group);
      EXPECT_NE(g, nullptr) << group;
      if (!g) continue;
      std::vector<GameObject*> found;
      CollectDamageable(g->transform(), found);
      for (GameObject* go : found) add(go);
    }
    return all;
  }

  testing_support::TestEngine te;
};

TEST_F(PlaneEnemyLooks, EveryPlacedEnemyHasAVisibleBody) {
  const std::vector<GameObject*> enemies = PlacedEnemies();
  // Three gunships, three fighters and three soldiers at least.
  EXPECT_GE(enemies.size(), 9u);
  for (GameObject* go : enemies) {
    SCOPED_TRACE(go->name());
    EXPECT_GE(VisibleParts(go->transform()), 3) << "a body of a few parts";
  }
}

TEST_F(PlaneEnemyLooks, PlacedSoldiersRunAndStandWithCurvesThatReachTheirParts) {
  int soldiers = 0;
  for (GameObject* go : PlacedEnemies()) {
    auto* enemy = go->GetComponent<ironvale::Enemy>();
    if (!enemy) continue;
    ++soldiers;
    SCOPED_TRACE(go->name());
    GameObject* model = enemy->Myself ? enemy->Myself.get() : go;
    auto* anim = model->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    for (const std::string& clipName : {enemy->RunPose, enemy->IdlePose}) {
      SCOPED_TRACE(clipName);
      const engine::AnimationClip* clip = nullptr;
      for (const engine::AnimationClip& c : anim->clips)
        if (c.name == clipName) clip = &c;
      ASSERT_NE(clip, nullptr);
      EXPECT_FALSE(clip->curves.empty());
      int limbs = 0;
      for (const engine::ClipCurve& curve : clip->curves) {
        if (curve.path.empty()) continue;
        ++limbs;
        EXPECT_NE(model->transform()->Find(curve.path), nullptr) << curve.path;
      }
      EXPECT_GE(limbs, 2) << "the clip moves the soldier's limbs, not only the whole body";
    }
  }
  EXPECT_GE(soldiers, 3);
}

TEST_F(PlaneEnemyLooks, NoBareRectangleCoversTheMiddleOfTheFlightScreen) {
  ASSERT_TRUE(ironvale::GameManager1::instance);
  ironvale::GameManager1::instance->StartGame();
  for (int f = 0; f < 20 && engine::Time::timeScale() < 1; ++f) te.Frames(1);
  te.Frames(2);
  GameObject* hud = te.Object("Flight HUD");
  ASSERT_TRUE(hud && hud->activeInHierarchy());
  const float cx = engine::Screen::width() * 0.5f, cy = engine::Screen::height() * 0.5f;
  std::set<std::string> hudNames;
  for (engine::RectTransform* rt : hud->GetComponentsInChildren<engine::RectTransform>())
    hudNames.insert(rt->gameObject()->name());
  int hudImages = 0;
  for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(*te)) {
    if (item.kind != engine::UiDrawItem::Kind::Image || !hudNames.count(item.object)) continue;
    ++hudImages;
    const bool bare = item.sprite.empty() && !item.pixels;
    const bool covers = item.rect.x <= cx && cx <= item.rect.x + item.rect.width &&
                        item.rect.y <= cy && cy <= item.rect.y + item.rect.height;
    EXPECT_FALSE(bare && covers && item.color.a > 0.5f)
        << item.object << " is a plain rectangle over the middle of the screen";
  }
  EXPECT_GT(hudImages, 0);
}

}  // namespace
