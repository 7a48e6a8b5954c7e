#pragma once
// Delayed calls and routine resumptions. Timed entries sit in heaps keyed by due
// time; all entries carry a sequence number, so what is due runs in scheduling
// order and never in the frame that scheduled it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace engine {

class Component;

// A void() callable that keeps captures of up to kInline bytes in place, so the
// lambdas handed to Invoke and friends are scheduled without heap work. Larger
// ones go to the heap. Move-only; 48 bytes, so a call's record is one cache line.
class CallFn {
 public:
  static constexpr size_t kInline = 40;  // a `this` and a std::function fit

  CallFn() = default;
  CallFn(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>>
  requires(!std::is_same_v<D, CallFn> && std::is_invocable_r_v<void, D&>)
      CallFn(F&& f) {  // NOLINT: converts like std::function
    if constexpr (std::is_same_v<D, std::function<void()>> || std::is_pointer_v<D> ||
                  std::is_member_pointer_v<D>) {
      if (!f) return;  // an empty function stays empty
    }
    if constexpr (kFits<D>) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      D* heap = new D(std::forward<F>(f));
      std::memcpy(buf_, &heap, sizeof heap);
      ops_ = &kHeapOps<D>;
    }
  }
  CallFn(CallFn&& o) noexcept { MoveFrom(o); }
  CallFn& operator=(CallFn&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  CallFn(const CallFn&) = delete;
  CallFn& operator=(const CallFn&) = delete;
  ~CallFn() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() { ops_->invoke(buf_); }
  void Reset() {
    if (ops_ && ops_->manage) ops_->manage(buf_, nullptr);
    ops_ = nullptr;
  }

 private:
  // manage(self, nullptr) destroys self's target; manage(to, from) moves from's
  // target into to's storage and destroys what is left in from. Null for targets
  // that are copied as bytes and need no destruction.
  struct Ops {
    void (*invoke)(void*);
    void (*manage)(void* self, void* from);
  };
  template <class D>
  static constexpr bool kFits =
      sizeof(D) <= kInline &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static void InvokeInline(void* p) {
    (*static_cast<D*>(p))();
  }
  template <class D>
  static void ManageInline(void* self, void* from) {
    if (from) {
      ::new (self) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    } else {
      static_cast<D*>(self)->~D();
    }
  }
  template <class D>
  static void InvokeHeap(void* p) {
    D* d;
    std::memcpy(&d, p, sizeof d);
    (*d)();
  }
  template <class D>
  static void ManageHeap(void* self, void* from) {
    if (from) {
      std::memcpy(self, from, sizeof(D*));
    } else {
      D* d;
      std::memcpy(&d, self, sizeof d);
      delete d;
    }
  }
  template <class D>
  static constexpr Ops kInlineOps{
      &InvokeInline<D>, (std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>)
                            ? nullptr
                            : &ManageInline<D>};
  template <class D>
  static constexpr Ops kHeapOps{&InvokeHeap<D>, &ManageHeap<D>};

  void MoveFrom(CallFn& o) noexcept {
    ops_ = o.ops_;
    if (ops_) {
      if (ops_->manage)
        ops_->manage(buf_, o.buf_);
      else
        std::memcpy(buf_, o.buf_, kInline);
    }
    o.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[kInline];
  const Ops* ops_ = nullptr;
};

struct SchedulerProbe;  // tests reach the call generations through it

class Scheduler : public FrameWaitQueue {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls. `name` is the operation name (empty for a member function).
  void ScheduleCall(Component* owner, CallFn&& fn, const std::string& name, double delay,
                    double repeat);
  void CancelCalls(const Component* owner, const std::string* name);
  bool HasCall(const Component* owner, const std::string& name) const;

  // Routines.
  RoutineHandle Start(Component* owner, Routine routine, std::string name);
  void Stop(RoutineHandle h);
  void StopAll(Component* owner);
  void StopNamed(Component* owner, const std::string& name);
  bool Running(RoutineHandle h) const;
  size_t RoutineCount() const { return liveRoutines_; }

  // Called by the wait objects from inside a suspended routine (next-frame waits
  // go straight into the queue, see FrameWaitQueue).
  void WaitScaled(RoutinePromiseHandle h, double seconds);
  void WaitUnscaled(RoutinePromiseHandle h, double seconds);
  void WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition);

  // Start of a frame (the engine calls it right after counting the frame): frame
  // waits from now on are for the next one, and nothing scheduled from now on is
  // due in this frame.
  void BeginFrame();
  // Step of the frame: run everything that is due.
  void RunDue();
  // Scene change: drop every pending call and routine.
  void Clear();
  size_t PendingCalls() const { return liveCalls_; }

 private:
  friend struct SchedulerProbe;
  static constexpr uint32_t kRoutineBit = 1u << 31;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // A timed entry or a met condition in a heap: a call or a routine slot with
  // the generation it was queued for. Whether it was queued in this very frame
  // follows from its sequence number (see BeginFrame); where it stands among the
  // frame waits, from `framePos` (see FrameLimit).
  struct Key {
    double due;
    uint64_t seq;
    uint32_t id;  // a call's id, or a routine's slot with kRoutineBit
    uint32_t gen;
    uint32_t framePos;
  };
  // An entry of a clock's in-order queue: a key, or a one-shot call with its
  // callable held in place, so firing it reads this entry, the call's
  // generation and its owner's liveness, nothing else.
  struct Entry {
    CallFn fn;                   // empty for a key
    const Life* life = nullptr;  // an in-place call's owner liveness; null without an owner
    double due = 0;
    uint64_t seq = 0;
    uint32_t id = 0;
    uint32_t gen = 0;
    uint32_t framePos = 0;
    Entry(CallFn&& f, const Life* l, const Key& k)
        : fn(std::move(f)),
          life(l),
          due(k.due),
          seq(k.seq),
          id(k.id),
          gen(k.gen),
          framePos(k.framePos) {}
    explicit Entry(const Key& k)
        : due(k.due), seq(k.seq), id(k.id), gen(k.gen), framePos(k.framePos) {}
    Entry(Entry&&) noexcept = default;
    Entry& operator=(Entry&&) noexcept = default;
  };

  // Per call id, dense. A call's generation is odd while it is pending and is
  // bumped whenever it ends: an entry or key holding an older one is stale.
  enum : uint8_t { kRunning = 1, kRepeating = 2, kNamed = 4, kHeld = 8 };
  static bool Live(uint32_t gen) { return gen & 1; }
  // A slot whose generation got this far is retired rather than wrapping round
  // to generations that stale keys may still hold.
  static constexpr uint32_t kRetireGen = UINT32_MAX - 2;
  // Kept when the id is freed: the next call of the same owner with this id
  // then needs no reference-count traffic.
  struct CallOwner {
    Component* owner = nullptr;
    std::shared_ptr<Life> life;
  };
  // Only calls by name or repeating ones write here.
  struct CallExtra {
    double repeat = -1;
    std::string name;
  };
  // Repeating calls and calls out of order keep their callable in a record
  // (kHeld); records live in fixed blocks, so a call runs in place while the
  // calls it schedules add blocks.
  struct HeldCall {
    CallFn fn;
    const Life* life = nullptr;
  };
  static constexpr uint32_t kCallBlockBits = 8;
  static constexpr uint32_t kCallBlock = 1u << kCallBlockBits;
  HeldCall& HeldAt(uint32_t id);
  const std::string& CallName(uint32_t id) const;
  uint32_t NewCallId();

  // A started routine, looked up by handle, owner or name; resuming needs none
  // of it.
  struct RoutineRec {
    RoutinePromiseHandle h;  // kept while a stopped routine still runs
    uint32_t gen = 0;
    uint32_t ownerIndex = 0;  // where the owner's list holds it
    bool live = false;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::string name;
  };
  struct Condition {
    Key key;
    std::function<bool()> condition;
  };

  static bool Later(const Key& a, const Key& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
  // Timed entries of one clock. Most arrive in order of due time (one delay used
  // again and again, a routine waiting the same time each round): those queue up
  // in `fifo`, already in due and sequence order; the others go to the heap.
  // What a pass schedules waits in `pending` and joins the fifo when the pass
  // ends, so calls run in place in the fifo while they schedule more.
  struct Timed {
    std::vector<Key> heap;
    std::vector<Entry> fifo;
    std::vector<Entry> pending;
    size_t head = 0;  // first live entry of fifo
    bool InOrder(double due) const {
      if (!pending.empty()) return pending.back().due <= due;
      return head == fifo.size() || fifo.back().due <= due;
    }
  };
  Key MakeKey(double due, uint32_t id, uint32_t gen) {
    return Key{due, seq_++, id, gen, waitCount_};
  }
  void Push(Timed& timed, const Key& k);
  std::vector<Entry>& FifoTail(Timed& timed) { return inPass_ ? timed.pending : timed.fifo; }
  static bool HeapDue(const Timed& timed, double now) {
    return !timed.heap.empty() && timed.heap.front().due <= now;
  }
  // Moves the due heap entries to due_.
  void CollectTimed(Timed& timed, double now);
  // After a pass: drops the fifo's run part and appends what the pass scheduled.
  void SettleFifo(Timed& timed);
  void DropTimed(Timed& timed);
  // The sequence number of the first due fifo entry, or kNone.
  static constexpr uint64_t kNone = UINT64_MAX;
  uint64_t FifoSeq(const Timed& timed, double now) const {
    if (timed.head == timed.fifo.size()) return kNone;
    const Entry& e = timed.fifo[timed.head];
    return e.due <= now && e.seq < frameStartSeq_ ? e.seq : kNone;
  }
  // How many of this frame's run of frame waits come before an entry made with
  // this sequence number and frame position.
  uint32_t FrameLimit(uint64_t seq, uint32_t framePos) const;
  // Runs the frame waits [f, limit); returns where it stopped, or kCleared.
  static constexpr uint32_t kCleared = UINT32_MAX;
  uint32_t RunFrames(uint32_t f, uint32_t limit, uint64_t clears);
  // Runs due fifo entries while their sequence number stays below `limit` and
  // no frame wait of the run comes first.
  void RunFifo(Timed& timed, double now, uint64_t limit, uint32_t f, uint32_t framesEnd,
               uint64_t clears);
  void ExecuteEntry(Entry& e);
  void ExecuteKey(const Key& k) {
    if (k.id & kRoutineBit)
      ResumeIfCurrent(k.id & ~kRoutineBit, k.gen);
    else
      ExecuteHeld(k.id, k.gen, k.due);
  }
  void FireInPlace(Entry& e);
  void ExecuteHeld(uint32_t id, uint32_t gen, double due);
  void ResumeIfCurrent(uint32_t slot, uint32_t gen);
  // A resume by Start, which may sit inside another routine's resume.
  void ResumeStarted(RoutinePromiseHandle h);
  // A routine that failed, finished or was stopped while it ran.
  void CheckAfterResume(RoutinePromiseHandle h) {
    const uint8_t flags = h.promise().flags;
    if ((flags & (Routine::promise_type::kStopped | Routine::promise_type::kFailed)) || h.done())
      AfterResume(h);
  }
  void AfterResume(RoutinePromiseHandle h);
  void FreeRoutine(uint32_t slot);
  void ReleaseRoutineSlot(uint32_t slot);
  void DestroyFrame(RoutinePromiseHandle h);
  static RoutinePromiseHandle Idle();
  void ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot);
  void FreeCall(uint32_t id);
  void ReleaseCallId(uint32_t id);
  void SweepCancelledInPlace();
  void ReportCallError(uint32_t id, const char* what);

  struct RunEpoch {
    uint64_t startSeq;  // sequence numbers from here on were made while it filled
    uint32_t offset;    // where its waits start in the run
  };

  const TimeState& time_;
  uint64_t seq_ = 0;
  uint64_t frameStartSeq_ = 0;         // sequence number of the current frame's first entry
  uint64_t fillStartSeq_ = 0;          // sequence number when the filling frame queue started
  uint64_t clears_ = 0;                // counts Clear(): a run that sees it change stops
  RoutinePromiseHandle running_;       // the routine a pass is resuming
  uint32_t runningCall_ = UINT32_MAX;  // the in-place call a pass is firing
  bool inPass_ = false;
  uint64_t runStartSeq_ = 0;           // the run's first epoch (see RunEpoch)
  std::vector<RunEpoch> laterEpochs_;  // more, when a frame had no step
  Timed scaled_;
  Timed unscaled_;
  std::vector<Condition> conditions_;
  std::vector<Condition> condScratch_;
  std::vector<Key> due_;
  std::vector<Key> dueRun_;
  std::vector<Key> held_;
  std::vector<uint32_t> callGens_;                       // by call id
  std::vector<uint8_t> callFlags_;                       // by call id
  std::vector<CallOwner> callOwners_;                    // by call id
  std::vector<CallExtra> callExtras_;                    // by call id
  std::vector<std::unique_ptr<HeldCall[]>> heldBlocks_;  // made when first needed
  uint32_t callCount_ = 0;
  std::vector<uint32_t> freeCalls_;
  std::vector<RoutineRec> routines_;
  std::vector<uint32_t> freeRoutines_;
  size_t liveRoutines_ = 0;
  size_t liveCalls_ = 0;
};

}  // namespace engine
