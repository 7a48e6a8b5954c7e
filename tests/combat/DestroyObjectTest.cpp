// DestroyObject: removal 6 s after it starts, the "died" clip slowed to 0.3.
#include <gtest/gtest.h>

#include "combat/DestroyObject.h"
#include "platform/media/Animation.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::DestroyObject;

namespace {

// Builds a corpse in code and steps it in quarter seconds to check when it is removed and how its
// clips are changed. Spawn only assembles the object; the component starts in the first frame run
// afterwards, and the six seconds count from there.
class DestroyObjectTest : public combat_test::CombatTest {
 protected:
  engine::GameObject* Spawn(bool withDiedClip) {
    engine::GameObject* go = engine::GameObject::Create("Corpse");
    auto* anim = go->AddComponent<engine::Animation>();
    engine::AnimationClip walk;
    walk.name = "walk";
    anim->AddClip(walk);
    if (withDiedClip) {
      engine::AnimationClip died;
      died.name = "died";
      // At speed 0.3 a 2 s clip needs about 6.7 s, so the object goes before one full playback
      // could end.
      died.length = 2.0f;
      anim->AddClip(died);
    }
    go->AddComponent<DestroyObject>();
    return go;
  }
};

TEST_F(DestroyObjectTest, SlowsTheDiedClipAndRemovesTheObjectSixSecondsAfterStart) {
  engine::GameObject* go = Spawn(true);
  te.Frames(1, 0.25);  // starts here
  auto* anim = go->GetComponent<engine::Animation>();
  EXPECT_EQ(go->GetComponent<DestroyObject>()->anim.get(), anim);
  EXPECT_FLOAT_EQ(anim->State("died")->speed, 0.3f);
  EXPECT_FLOAT_EQ(anim->State("walk")->speed, 1.0f);
  te.Frames(22, 0.25);  // 5.5 s after start
  EXPECT_FALSE(Gone("Corpse"));
  te.Frames(4, 0.25);  // 6.5 s
  EXPECT_TRUE(Gone("Corpse"));
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(DestroyObjectTest, WithoutADiedClipLogsOneErrorAndStillRemovesTheObject) {
  Spawn(false);
  te.Frames(28, 0.25);
  // One error over 28 frames: the missing clip is reported once, not every frame, and does not
  // stop the removal.
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_TRUE(Gone("Corpse"));
}

}  // namespace
