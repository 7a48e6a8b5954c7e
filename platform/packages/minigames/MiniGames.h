#pragma once
// The prize-wheel mini-games: a physics wheel, a slot and a treasure game.
//
// Every game is a MiniGame_Controller. A round uses up one of its free rounds; while
// it runs, the game's tap colliders are off and its play button is greyed, and both
// come back when the round ends. With no free round left the not-enough-try panel
// shows (and the colliders are on, so the player can try again after a reset).
//
// The game adds its own rules through MiniGameHooks: who may start a round and what
// it costs, what a reset does, what an opened treasure slot pays. The hooks are
// process-wide; the game installs its one set when it registers its types.
//
// How a game pays is the scene's business: a wheel's pointers meet the sector they
// rest on (trigger enter, the sector's tag names the prize); the slot shows its
// WinObject when every reel stops on one symbol; the treasure game hands the opened
// slot to the hooks.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Button;
class Collider;
class GameObject;
class Registry;
class Text;
class Transform;
}  // namespace engine

namespace engine::minigames {

enum class GameKind { Wheel, Slot, Treasure };

class MiniGame_Controller;
class TreasureGame;

class MiniGameHooks {
 public:
  virtual ~MiniGameHooks() = default;
  // Asked first when a round is requested; false refuses it (the hook says why).
  virtual bool RoundAffordable(MiniGame_Controller&) { return true; }
  // Asked after the free-round check; false refuses the round.
  virtual bool RoundPermitted(MiniGame_Controller&) { return true; }
  // The round is allowed and its colliders are off; it starts right after this.
  virtual void RoundStarting(MiniGame_Controller&) {}
  // The game got its free rounds back.
  virtual void GameReset(MiniGame_Controller&) {}
  // A treasure slot was opened; fullReward when it held the reward.
  virtual void TreasureOpened(TreasureGame&, bool /*fullReward*/) {}
};

// nullptr puts back the hooks that allow everything and add nothing. Returns the
// hooks set before (nullptr for those).
MiniGameHooks* SetHooks(MiniGameHooks* hooks);
MiniGameHooks& Hooks();

class MiniGame_Controller : public Component {
 public:
  // Editor-set.
  int FreeRounds = 3;                    // rounds the game gives before a reset
  Ref<GameObject> NotEnoughTryPanel;     // shown when a round is asked for with none left
  std::vector<Ref<Collider>> Colliders;  // tap targets, off while a round runs
  Ref<Button> PlayButton;                // greyed while a round runs (optional)

  // Code-set.
  int RoundsLeft = 0;
  bool RoundRunning = false;

  virtual GameKind kind() const = 0;

  void Awake() override;
  // Bound to the game's play button. Ignored while a round runs.
  void StartRound();
  // Free rounds back to FreeRounds, the panel hidden, the colliders on. A game that
  // is not active in the scene has no round to reset and ignores it (a shared
  // free-turn button may call every game's reset).
  void ResetGame();

 protected:
  virtual void BeginRound() = 0;
  // The round is over: colliders and play button back.
  void EndRound();
  void SetColliders(bool on);
};

// One or more wheels turned to a random resting sector each, with an eased stop.
// The pointers are off while the wheels turn and come on when they rest, so each
// pointer meets exactly the sector it points at, once per round.
class WheelGame : public MiniGame_Controller {
 public:
  std::vector<Ref<Transform>> Wheels;
  std::vector<Ref<Collider>> Pointers;
  int Sectors = 8;  // equal sectors; sector k rests at k * 360 / Sectors degrees
  int Turns = 4;    // whole turns before the stop
  float SpinSeconds = 3.0f;

  // Code-set: the sector each wheel was sent to in the last round.
  std::vector<int> Results;

  GameKind kind() const override { return GameKind::Wheel; }
  void Awake() override;
  void Update() override;

 protected:
  void BeginRound() override;

 private:
  std::vector<float> from_, to_;
  float elapsed_ = 0;
};

// Reels of symbols spun one after another; a round wins when every reel stops on
// the same symbol, and the WinObject shows until the next round.
class SlotGame : public MiniGame_Controller {
 public:
  std::vector<Ref<Text>> Reels;
  std::vector<std::string> Symbols;
  float SpinSeconds = 2.0f;   // the last reel stops after this
  float StepSeconds = 0.08f;  // a turning reel shows the next symbol this often
  Ref<GameObject> WinObject;

  // Code-set: the symbol index each reel stopped on.
  std::vector<int> Results;

  GameKind kind() const override { return GameKind::Slot; }
  void Start() override;
  void Update() override;

 protected:
  void BeginRound() override;

 private:
  float elapsed_ = 0;
};

// Slots that hide a reward: a round hides FullSlots rewards among the Slots, and the
// player opens one (Open with its index; each slot's button is bound to it).
class TreasureGame : public MiniGame_Controller {
 public:
  std::vector<Ref<Text>> Slots;  // the label on each slot
  int FullSlots = 1;
  std::string ClosedText = "?";
  std::string FullText = "Reward!";
  std::string EmptyText = "Empty";

  // Code-set.
  bool Armed = false;  // a round waits for a slot to be opened
  int Opened = -1;     // the slot opened last

  GameKind kind() const override { return GameKind::Treasure; }
  void Start() override;
  // Opens slot `index` of the running round; ignored without one or out of range.
  void Open(int index);
  bool IsFull(int index) const;

 protected:
  void BeginRound() override;

 private:
  std::vector<bool> full_;
};

void RegisterMiniGameComponents(Registry& r);

}  // namespace engine::minigames
