/*
 * StartRound checks the hooks and the free rounds, locks the controls and hands over to the game's
 * BeginRound, which draws the outcome before anything is shown. The wheel and the slot then
 * animate toward that outcome in Update, while the treasure game waits for Open. All three finish
 * through EndRound, which clears RoundRunning and unlocks the controls. Rules particular to the
 * game are reached through one process-wide hooks pointer.
 */
#include "platform/packages/minigames/MiniGames.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine::minigames {
namespace {

MiniGameHooks& DefaultHooks() {
  static MiniGameHooks none;
  return none;
}
MiniGameHooks* g_hooks = nullptr;

// Empty entries and colliders that are gone are skipped.
void SetAllColliders(std::vector<Ref<Collider>>& list, bool on) {
  for (auto& c : list)
    if (Collider* col = c.get()) col->SetEnabled(on);
}

// Slows to a stop: full speed at the start, none at the end.
float EaseOut(float t) {
  // Half of the time gives 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way.
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

}  // namespace

// The pointer is kept without taking ownership, so the hooks object must outlive its installation.
// The returned pointer lets a caller put the former set back.
MiniGameHooks* SetHooks(MiniGameHooks* hooks) {
  MiniGameHooks* before = g_hooks;
  g_hooks = hooks;
  return before;
}
MiniGameHooks& Hooks() { return g_hooks ? *g_hooks : DefaultHooks(); }

// ---- controller ----

void MiniGame_Controller::Awake() { RoundsLeft = FreeRounds; }

void MiniGame_Controller::SetColliders(bool on) { SetAllColliders(Colliders, on); }

// The checks run in a fixed order: affordability, free rounds, then permission. A refusal by
// either hook leaves the round count and the colliders as they were.
void MiniGame_Controller::StartRound() {
  if (RoundRunning) return;
  MiniGameHooks& hooks = Hooks();
  if (!hooks.RoundAffordable(*this)) return;
  if (RoundsLeft < 1) {
    if (GameObject* panel = NotEnoughTryPanel.get()) panel->SetActive(true);
    SetColliders(true);
    return;
  }
  if (!hooks.RoundPermitted(*this)) return;
  SetColliders(false);
  // The hook still sees the count before this round is taken off, and RoundRunning still false.
  hooks.RoundStarting(*this);
  RoundsLeft -= 1;
  RoundRunning = true;
  if (Button* b = PlayButton.get()) b->interactable = false;
  // Last, because the game's own start may rely on the round being marked as running.
  BeginRound();
}

void MiniGame_Controller::EndRound() {
  RoundRunning = false;
  SetColliders(true);
  if (Button* b = PlayButton.get()) b->interactable = true;
}

void MiniGame_Controller::ResetGame() {
  // Tested before anything changes, so an inactive game keeps its used-up count and sends no
  // GameReset.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  RoundsLeft = FreeRounds;
  if (GameObject* panel = NotEnoughTryPanel.get()) panel->SetActive(false);
  SetColliders(true);
  Hooks().GameReset(*this);
}

// ---- wheel ----

void WheelGame::Awake() {
  // The base call fills RoundsLeft; without it the first request would find no free rounds.
  MiniGame_Controller::Awake();
  // A wheel at rest when the scene opens has paid nothing: the pointers wait for a
  // round. Off before the first physics step, which comes before any Start.
  SetAllColliders(Pointers, false);
}

void WheelGame::BeginRound() {
  // The last round left the pointers on; turning wheels would sweep sectors past them.
  SetAllColliders(Pointers, false);
  // At least one sector, which keeps the division and the random range valid.
  const int sectors = std::max(1, Sectors);
  const float step = 360.0f / static_cast<float>(sectors);
  from_.assign(Wheels.size(), 0.0f);
  to_.assign(Wheels.size(), 0.0f);
  Results.assign(Wheels.size(), 0);
  for (size_t i = 0; i < Wheels.size(); ++i) {
    // The upper bound is exclusive, so k runs from 0 to sectors - 1.
    const int k = Random::Range(0, sectors);
    Results[i] = k;
    const float now = Wheels[i] ? Wheels[i]->localEulerAngles().z : 0.0f;
    // Clockwise (decreasing angle) to the next rest at k * step, then whole turns more.
    float d = std::fmod(now - static_cast<float>(k) * step, 360.0f);
    // fmod keeps the sign of its first argument. From 10 degrees to sector 1 of 8, at 45, d is -35
    // and becomes 325.
    if (d < 0) d += 360.0f;
    from_[i] = now;
    // With 4 turns the same example ends at 10 - 325 - 1440 = -1755, which is 45 degrees after
    // whole turns are removed.
    to_[i] = now - d - 360.0f * static_cast<float>(std::max(0, Turns));
  }
  elapsed_ = 0;
}

void WheelGame::Update() {
  if (!RoundRunning) return;
  elapsed_ += Time::deltaTime();
  // Keeps the division below valid when the spin time is zero or negative.
  const float seconds = std::max(SpinSeconds, 1e-4f);
  const float t = elapsed_ / seconds;
  const float eased = EaseOut(t);
  // The second bound skips wheels added to the list after the round began.
  for (size_t i = 0; i < Wheels.size() && i < to_.size(); ++i) {
    Transform* w = Wheels[i].get();
    if (!w) continue;
    Vector3 e = w->localEulerAngles();
    // The angle is worked out from the stored start, not from last frame's, so errors do not build
    // up, and the last frame lands exactly on the target.
    e.z = t >= 1.0f ? to_[i] : Mathf::LerpUnclamped(from_[i], to_[i], eased);
    w->SetLocalEulerAngles(e);
  }
  if (t < 1.0f) return;
  // At rest: the pointers meet their sectors in the next physics step.
  SetAllColliders(Pointers, true);
  EndRound();
}

// ---- slot ----

void SlotGame::Start() {
  if (WinObject) WinObject->SetActive(false);
}

void SlotGame::BeginRound() {
  if (WinObject) WinObject->SetActive(false);
  const int n = static_cast<int>(Symbols.size());
  Results.assign(Reels.size(), 0);
  // The result is settled here; the spinning only delays showing it.
  for (int& r : Results) r = n > 0 ? Random::Range(0, n) : 0;
  elapsed_ = 0;
}

void SlotGame::Update() {
  if (!RoundRunning) return;
  elapsed_ += Time::deltaTime();
  const size_t reels = Reels.size();
  const int n = static_cast<int>(Symbols.size());
  bool allStopped = true;
  for (size_t i = 0; i < reels; ++i) {
    // Reel i stops at its share of the spin time, the last one at SpinSeconds.
    const float stopAt = SpinSeconds * static_cast<float>(i + 1) / static_cast<float>(reels);
    Text* label = Reels[i].get();
    int shown = Results[i];
    // With 3 reels and 2 seconds the stops fall at about 0.67, 1.33 and 2 seconds.
    if (elapsed_ < stopAt) {
      allStopped = false;
      const int steps = static_cast<int>(elapsed_ / std::max(StepSeconds, 1e-3f));
      // Symbols run forward from the one after the result. With 5 symbols, result 3 and 0.2 s at
      // 0.08 s per step, steps is 2 and symbol (3 + 2 + 1) % 5 = 1 shows.
      shown = n > 0 ? (Results[i] + steps + 1) % n : 0;
    }
    if (label && n > 0) label->text = Symbols[static_cast<size_t>(shown)];
  }
  if (!allStopped) return;
  // No reels or no symbols can never win, while a single reel always matches itself.
  bool win = reels > 0 && n > 0;
  for (size_t i = 1; i < reels && win; ++i) win = Results[i] == Results[0];
  EndRound();
  if (win && WinObject) WinObject->SetActive(true);
}

// ---- treasure ----

void TreasureGame::Start() {
  full_.assign(Slots.size(), false);
  for (auto& s : Slots)
    if (Text* t = s.get()) t->text = ClosedText;
}

void TreasureGame::BeginRound() {
  const int n = static_cast<int>(Slots.size());
  full_.assign(Slots.size(), false);
  // A partial shuffle: the first FullSlots picks are distinct slots.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // Asking for more rewards than there are slots fills every slot.
  const int full = std::clamp(FullSlots, 0, n);
  for (int i = 0; i < full; ++i) {
    // Drawing from i onward leaves earlier picks alone. With 4 slots and a first draw of 2, the
    // order becomes 2, 1, 0, 3 and the next draw chooses among 1, 0 and 3.
    const int j = Random::Range(i, n);
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    full_[static_cast<size_t>(order[static_cast<size_t>(i)])] = true;
  }
  for (auto& s : Slots)
    if (Text* t = s.get()) t->text = ClosedText;
  Opened = -1;
  Armed = true;
}

bool TreasureGame::IsFull(int index) const {
  return index >= 0 && static_cast<size_t>(index) < full_.size() &&
         full_[static_cast<size_t>(index)];
}

void TreasureGame::Open(int index) {
  // Armed admits one opening per round; clearing it at once makes further taps do nothing.
  if (!Armed || index < 0 || static_cast<size_t>(index) >= Slots.size()) return;
  Armed = false;
  Opened = index;
  const bool full = IsFull(index);
  if (Text* t = Slots[static_cast<size_t>(index)].get()) t->text = full ? FullText : EmptyText;
  EndRound();
  // Called after EndRound, so the hook finds the round finished and may start another without it
  // being ignored.
  Hooks().TreasureOpened(*this, full);
}

// ---- registration ----

namespace {

// StartRound and ResetGame are listed only here; the three games are registered with this class as
// their base.
void ReflectController(TypeBuilder<MiniGame_Controller>& t) {
  using C = MiniGame_Controller;
  t.Field("FreeRounds", &C::FreeRounds)
      .Field("NotEnoughTryPanel", &C::NotEnoughTryPanel)
      .Field("Colliders", &C::Colliders)
      .Field("PlayButton", &C::PlayButton)
      .Field("RoundsLeft", &C::RoundsLeft, kCodeSet)
      .Field("RoundRunning", &C::RoundRunning, kCodeSet)
      .Op("StartRound", &C::StartRound)
      .Op("ResetGame", &C::ResetGame);
}

void ReflectWheel(TypeBuilder<WheelGame>& t) {
  using W = WheelGame;
  t.Field("Wheels", &W::Wheels)
      .Field("Pointers", &W::Pointers)
      .Field("Sectors", &W::Sectors)
      .Field("Turns", &W::Turns)
      .Field("SpinSeconds", &W::SpinSeconds)
      .Field("Results", &W::Results, kCodeSet);
}

void ReflectSlot(TypeBuilder<SlotGame>& t) {
  using S = SlotGame;
  t.Field("Reels", &S::Reels)
      .Field("Symbols", &S::Symbols)
      .Field("SpinSeconds", &S::SpinSeconds)
      .Field("StepSeconds", &S::StepSeconds)
      .Field("WinObject", &S::WinObject)
      .Field("Results", &S::Results, kCodeSet);
}

void ReflectTreasure(TypeBuilder<TreasureGame>& t) {
  using T = TreasureGame;
  t.Field("Slots", &T::Slots)
      .Field("FullSlots", &T::FullSlots)
      .Field("ClosedText", &T::ClosedText)
      .Field("FullText", &T::FullText)
      .Field("EmptyText", &T::EmptyText)
      .Field("Armed", &T::Armed, kCodeSet)
      .Field("Opened", &T::Opened, kCodeSet)
      .Op("Open", &T::Open);
}

}  // namespace

void RegisterMiniGameComponents(Registry& r) {
  r.Component<MiniGame_Controller>("MiniGame_Controller", ReflectController);
  r.Component<WheelGame, MiniGame_Controller>("WheelGame", ReflectWheel);
  r.Component<SlotGame, MiniGame_Controller>("SlotGame", ReflectSlot);
  r.Component<TreasureGame, MiniGame_Controller>("TreasureGame", ReflectTreasure);
}

}  // namespace engine::minigames
