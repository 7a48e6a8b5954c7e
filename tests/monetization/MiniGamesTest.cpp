// The prize-wheel mini-games package on its own: rounds, free rounds, colliders and
// the hooks, with hooks of the test's own in place of the game's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/packages/minigames/MiniGames.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace engine::minigames;
using Strings = std::vector<std::string>;

// A round that runs until the test ends it.
class ManualGame : public MiniGame_Controller {
 public:
  GameKind kind() const override { return GameKind::Slot; }
  void Finish() { EndRound(); }
  int begun = 0;

 protected:
  void BeginRound() override { ++begun; }
};

// Answers the two gate questions from its flags and keeps the calls in order, so a test can see
// how far a start got before it was refused.
class RecordingHooks : public MiniGameHooks {
 public:
  bool afford = true, permit = true;
  Strings calls;
  bool collidersOffAtStart = false;
  // MakeGame points this at the tap collider; the wheel, slot and treasure tests leave it null,
  // and collidersOffAtStart then stays false.
  engine::Collider* watched = nullptr;

  bool RoundAffordable(MiniGame_Controller&) override {
    calls.push_back("affordable");
    return afford;
  }
  bool RoundPermitted(MiniGame_Controller&) override {
    calls.push_back("permitted");
    return permit;
  }
  void RoundStarting(MiniGame_Controller&) override {
    calls.push_back("starting");
    // Sampled inside the hook, because once StartRound has returned nobody could tell whether the
    // colliders went off before or after this call.
    collidersOffAtStart = watched && !watched->enabled();
  }
  void GameReset(MiniGame_Controller&) override { calls.push_back("reset"); }
  void TreasureOpened(TreasureGame&, bool full) override {
    calls.push_back(full ? "full" : "empty");
  }
};

// Records the tags of the colliders that enter its trigger.
class TagRecorder : public engine::Component {
 public:
  // One entry per meeting, in order, so a sector that merely swept past the pointer would show up
  // as well.
  Strings tags;
  void OnTriggerEnter(engine::Collider* other) override { tags.push_back(other->tag()); }
};

class MiniGames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks object dies with the test, so the former hooks are kept and put back in TearDown;
    // otherwise the package would be left with a dangling pointer.
    previous_ = SetHooks(&hooks);
    eng->ResetToEmptyScene();
  }
  void TearDown() override { SetHooks(previous_); }
  // A quarter second is exact in binary, so eight frames add up to exactly the 2 s of a spin.
  void Frames(int n) { eng.Frames(n, 0.25); }

  ManualGame* MakeGame(int freeRounds) {
    engine::GameObject* go = engine::GameObject::Create("Game");
    auto* game = go->AddComponent<ManualGame>();
    // FreeRounds is the allowance that a reset restores, RoundsLeft the count that a round uses
    // up.
    game->FreeRounds = freeRounds;
    game->RoundsLeft = freeRounds;
    tap = engine::GameObject::Create("Tap", go->transform())->AddComponent<engine::BoxCollider>();
    game->Colliders = {engine::Ref<engine::Collider>(tap)};
    panel = engine::GameObject::Create("NoTries");
    panel->SetActive(false);
    game->NotEnoughTryPanel = engine::Ref<engine::GameObject>(panel);
    play = engine::GameObject::Create("Play")->AddComponent<engine::Button>();
    game->PlayButton = engine::Ref<engine::Button>(play);
    hooks.watched = tap;
    return game;
  }

  testing_support::TestEngine eng;
  RecordingHooks hooks;
  engine::BoxCollider* tap = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Button* play = nullptr;

 private:
  MiniGameHooks* previous_ = nullptr;
};

TEST_F(MiniGames, ARoundUsesAFreeRoundWithItsCollidersOffUntilItEnds) {
  ManualGame* g = MakeGame(3);
  g->StartRound();
  EXPECT_EQ(hooks.calls, (Strings{"affordable", "permitted", "starting"}));
  EXPECT_TRUE(hooks.collidersOffAtStart);
  EXPECT_EQ(g->begun, 1);
  EXPECT_EQ(g->RoundsLeft, 2);
  EXPECT_TRUE(g->RoundRunning);
  EXPECT_FALSE(tap->enabled());
  EXPECT_FALSE(play->interactable);
  g->StartRound();  // a tap while it runs
  EXPECT_EQ(g->begun, 1);
  EXPECT_EQ(g->RoundsLeft, 2);
  g->Finish();
  EXPECT_TRUE(tap->enabled());
  EXPECT_TRUE(play->interactable);
  EXPECT_FALSE(g->RoundRunning);
}

TEST_F(MiniGames, WithoutFreeRoundsThePanelShowsWithTheCollidersOnUntilAReset) {
  ManualGame* g = MakeGame(1);
  g->StartRound();
  g->Finish();
  // Switched off by hand, so that finding it on again below proves that the refused start itself
  // did it.
  tap->SetEnabled(false);
  hooks.calls.clear();
  g->StartRound();
  // Affordable is asked first, then the free rounds are looked at; with 0 left the start ends
  // there, without asking for permission.
  EXPECT_EQ(hooks.calls, Strings{"affordable"});
  EXPECT_EQ(g->begun, 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(tap->enabled());

  g->ResetGame();
  EXPECT_EQ(hooks.calls.back(), "reset");
  EXPECT_EQ(g->RoundsLeft, 1);
  EXPECT_FALSE(panel->activeSelf());
  g->StartRound();
  EXPECT_EQ(g->begun, 2);
}

TEST_F(MiniGames, RefusedRoundsCostNothing) {
  struct Case {
    bool afford, permit;
    Strings calls;
  };
  for (const Case& c :
       {Case{false, true, {"affordable"}}, Case{true, false, {"affordable", "permitted"}}}) {
    ManualGame* g = MakeGame(2);
    hooks.afford = c.afford;
    hooks.permit = c.permit;
    hooks.calls.clear();
    g->StartRound();
    // The first refusal ends the questions. RoundsLeft still at 2 shows that a round is taken only
    // after both agree, and the hidden panel that these refusals are not treated as running out of
    // rounds.
    EXPECT_EQ(hooks.calls, c.calls);
    EXPECT_EQ(g->begun, 0);
    EXPECT_EQ(g->RoundsLeft, 2);
    EXPECT_TRUE(tap->enabled());
    EXPECT_FALSE(panel->activeSelf());
  }
}

TEST_F(MiniGames, AGameThatIsNotShownIgnoresAReset) {
  ManualGame* g = MakeGame(1);
  g->StartRound();
  g->gameObject()->SetActive(false);
  hooks.calls.clear();
  g->ResetGame();
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(g->RoundsLeft, 0);
}

// A wheel in world space: sector j sits clockwise at 360 j / n from the top, where
// the pointer is.
struct WorldWheel {
  WheelGame* game = nullptr;
  TagRecorder* pointer = nullptr;
};
WorldWheel MakeWheel(int sectors) {
  WorldWheel w;
  engine::GameObject* root = engine::GameObject::Create("Wheel game");
  engine::GameObject* wheel = engine::GameObject::Create("Wheel", root->transform());
  wheel->AddComponent<engine::Rigidbody>()->isKinematic = true;  // it turns: its sectors meet the pointer
  for (int j = 0; j < sectors; ++j) {
    engine::GameObject* s =
        engine::GameObject::Create("Sector" + std::to_string(j), wheel->transform());
    // Sine for x and cosine for y turn the angle clockwise from the top: with 8 sectors, j = 2
    // gives 90 degrees and the place (2, 0), on the right.
    const float a = 2.0f * 3.14159265f * static_cast<float>(j) / static_cast<float>(sectors);
    s->transform()->SetLocalPosition(engine::Vector3(2 * std::sin(a), 2 * std::cos(a), 0));
    s->SetTag("S" + std::to_string(j));
    auto* c = s->AddComponent<engine::SphereCollider>();
    c->isTrigger = true;
    c->radius = 0.3f;
  }
  engine::GameObject* p = engine::GameObject::Create("Pointer", root->transform());
  p->transform()->SetLocalPosition(engine::Vector3(0, 2, 0));
  auto* pc = p->AddComponent<engine::SphereCollider>();
  pc->isTrigger = true;
  // Sector and pointer touch within 0.3 + 0.1 = 0.4. With 8 sectors on a circle of radius 2 the
  // centres lie about 1.53 apart, so a wheel at rest on one sector has no neighbour in reach.
  pc->radius = 0.1f;
  w.pointer = p->AddComponent<TagRecorder>();
  root->SetActive(false);  // set up as a scene file would, then shown
  w.game = root->AddComponent<WheelGame>();
  w.game->Wheels = {engine::Ref<engine::Transform>(wheel->transform())};
  w.game->Pointers = {engine::Ref<engine::Collider>(pc)};
  w.game->Sectors = sectors;
  w.game->SpinSeconds = 2.0f;
  root->SetActive(true);
  return w;
}

TEST_F(MiniGames, AWheelRestsOnTheDrawnSectorAndItsPointerMeetsOnlyThat) {
  WorldWheel w = MakeWheel(8);
  Frames(2);
  EXPECT_TRUE(w.pointer->tags.empty());  // at rest when shown: pays nothing
  Strings expected;
  for (int round = 0; round < 3; ++round) {
    w.game->StartRound();
    Frames(4);  // 1 s in
    EXPECT_TRUE(w.game->RoundRunning);
    Frames(5);
    ASSERT_FALSE(w.game->RoundRunning);
    expected.push_back("S" + std::to_string(w.game->Results[0]));
    // Turning by 45 x Results[0] degrees brings that clockwise sector up to the top: sector 3
    // rests at z = 135. Adding 720 keeps the fmod argument positive, since the difference can be
    // as low as -315.
    const float z = w.game->Wheels[0]->localEulerAngles().z;
    EXPECT_NEAR(std::fmod(z - 45.0f * w.game->Results[0] + 720.0f, 360.0f), 0.0f, 0.01f);
  }
  // One tag per round: sectors sweeping past during the spin must leave none, and a sector drawn
  // twice running must be met twice.
  EXPECT_EQ(w.pointer->tags, expected);
}

TEST_F(MiniGames, SlotWinsWhenEveryReelStopsOnOneSymbol) {
  // Seeds whose three first draws over four symbols are all alike, and not.
  uint64_t win = 0, lose = 0;
  // Zero means not found yet, so the seeds start at 1. The search ends once both kinds are known.
  for (uint64_t s = 1; s < 5000 && (!win || !lose); ++s) {
    engine::RandomGenerator g(s);
    // This relies on the slot drawing once per reel from the same sequence that InitState gives
    // for this seed.
    const int a = g.Range(0, 4), b = g.Range(0, 4), c = g.Range(0, 4);
    (a == b && b == c ? win : lose) = s;
  }
  for (auto [seed, wins] : {std::pair{win, true}, std::pair{lose, false}}) {
    SCOPED_TRACE(wins ? "win" : "lose");
    eng->ResetToEmptyScene();
    engine::GameObject* root = engine::GameObject::Create("Slot");
    auto* slot = root->AddComponent<SlotGame>();
    slot->Symbols = {"A", "B", "C", "D"};
    for (int i = 0; i < 3; ++i)
      slot->Reels.emplace_back(
          engine::GameObject::Create("Reel" + std::to_string(i))->AddComponent<engine::Text>());
    engine::GameObject* prize = engine::GameObject::Create("Prize");
    slot->WinObject = engine::Ref<engine::GameObject>(prize);
    Frames(1);
    EXPECT_FALSE(prize->activeSelf());
    // Seeded right before the start, so that no draw made in the set-up frame can shift the reels.
    engine::Random::InitState(seed);
    slot->StartRound();
    Frames(7);  // 1.75 s of 2
    EXPECT_TRUE(slot->RoundRunning);
    EXPECT_FALSE(prize->activeSelf());
    Frames(1);
    EXPECT_FALSE(slot->RoundRunning);
    EXPECT_EQ(prize->activeSelf(), wins);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(slot->Reels[static_cast<size_t>(i)]->text,
                slot->Symbols[static_cast<size_t>(slot->Results[static_cast<size_t>(i)])]);
  }
}

TEST_F(MiniGames, TreasureHidesItsRewardsAndOpensOneSlotPerRound) {
  engine::GameObject* root = engine::GameObject::Create("Treasure");
  auto* t = root->AddComponent<TreasureGame>();
  for (int i = 0; i < 4; ++i)
    t->Slots.emplace_back(
        engine::GameObject::Create("Slot" + std::to_string(i))->AddComponent<engine::Text>());
  t->FullSlots = 2;
  t->FreeRounds = 10;
  t->RoundsLeft = 10;
  Frames(1);
  // Opened stays at -1, its value while no slot is picked, because a pick needs a running round.
  t->Open(0);  // no round yet
  EXPECT_EQ(t->Opened, -1);

  for (int round = 0; round < 6; ++round) {
    hooks.calls.clear();
    t->StartRound();
    int full = 0;
    for (int i = 0; i < 4; ++i) full += t->IsFull(i);
    EXPECT_EQ(full, 2);
    // Six rounds pick 0, 1, 2, 3, 0, 1, so each slot is opened at least once.
    const int pick = round % 4;
    t->Open(pick);
    EXPECT_FALSE(t->RoundRunning);
    EXPECT_EQ(t->Opened, pick);
    EXPECT_EQ(hooks.calls.back(), t->IsFull(pick) ? "full" : "empty");
    EXPECT_EQ(t->Slots[static_cast<size_t>(pick)]->text, t->IsFull(pick) ? "Reward!" : "Empty");
    // The pick above already ended the round, so the neighbour stays shut; after pick 3 the one
    // tried is 0.
    t->Open((pick + 1) % 4);  // one slot per round
    EXPECT_EQ(t->Opened, pick);
    t->Open(9);
    EXPECT_EQ(t->Opened, pick);
  }
}

}  // namespace
