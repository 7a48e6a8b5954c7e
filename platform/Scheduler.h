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
  void BeginFrame() { frameStartSeq_ = seq_; }
  // Step of the frame: run everything that is due.
  void RunDue();
  // Scene change: drop every pending call and routine.
  void Clear();
  size_t PendingCalls() const { return liveCalls_; }

 private:
  // A timed entry or a met condition: a call or a routine slot with the
  // generation it was queued for. Whether it was queued in this very frame
  // follows from its sequence number (see BeginFrame).
  static constexpr uint32_t kRoutineBit = 1u << 31;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  struct Key {
    double due;
    uint64_t seq;
    uint32_t id;  // a call's id, or a routine's slot with kRoutineBit
    uint32_t gen;
  };
  static_assert(sizeof(Key) == 24);

  // A delayed call's record: what firing a one-shot call reads, one cache line.
  // Owner, name and repeat interval sit apart (see CallOwner, CallExtra).
  enum : uint8_t { kLive = 1, kRunning = 2, kRepeating = 4, kNamed = 8 };
  struct alignas(64) Call {
    CallFn fn;
    const Life* life = nullptr;  // the owner's liveness; null without an owner
    uint32_t gen = 0;            // bumped whenever the call ends: older keys are stale
    uint8_t flags = 0;           // kRunning: being called, the slot waits for it
  };
  static_assert(sizeof(Call) == 64);
  // Kept when the slot is freed: the next call of the same owner in this slot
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
  // Calls live in fixed blocks, so a call runs in place while the calls it
  // schedules add blocks.
  static constexpr uint32_t kCallBlockBits = 8;
  static constexpr uint32_t kCallBlock = 1u << kCallBlockBits;
  Call& CallAt(uint32_t id) { return callBlocks_[id >> kCallBlockBits][id & (kCallBlock - 1)]; }
  const Call& CallAt(uint32_t id) const {
    return callBlocks_[id >> kCallBlockBits][id & (kCallBlock - 1)];
  }
  const std::string& CallName(uint32_t id) const;

  // A started routine, looked up by handle, owner or name; resuming needs none
  // of it (the promise holds what a resume checks).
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
  struct Timed {
    std::vector<Key> heap;
    std::vector<Key> fifo;
    size_t head = 0;  // first live entry of fifo
    void clear() {
      heap.clear();
      fifo.clear();
      head = 0;
    }
  };
  Key MakeKey(double due, uint32_t id, uint32_t gen) { return Key{due, seq_++, id, gen}; }
  void Push(Timed& timed, const Key& k);
  // Moves the due heap entries to due_ and compacts the fifo.
  void CollectTimed(Timed& timed, double now);
  // The sequence number of the first due fifo entry, or kNone.
  static constexpr uint64_t kNone = UINT64_MAX;
  uint64_t FifoSeq(const Timed& timed, double now) const {
    if (timed.head == timed.fifo.size()) return kNone;
    const Key& k = timed.fifo[timed.head];
    return k.due <= now && k.seq < frameStartSeq_ ? k.seq : kNone;
  }
  // Runs due fifo entries while their sequence number stays below `limit`.
  void RunFifo(Timed& timed, double now, uint64_t limit, uint64_t clears);
  void Execute(const Key& k) {
    if (k.id & kRoutineBit)
      ResumeIfCurrent(k.id & ~kRoutineBit, k.gen);
    else
      ExecuteCall(k);
  }
  void ExecuteCall(const Key& k);
  void ResumeIfCurrent(uint32_t slot, uint32_t gen) {
    if (slot < routines_.size() && routines_[slot].live && routines_[slot].gen == gen)
      Resume(routines_[slot].h);
  }
  void Resume(RoutinePromiseHandle h) {
    Routine::promise_type& p = h.promise();
    if (p.life && !p.life->alive) [[unlikely]] {
      FreeRoutine(p.slot);
      return;
    }
    p.flags = Routine::promise_type::kRunning;  // neither queued nor waiting now
    h.resume();
    const uint8_t flags = p.flags & ~Routine::promise_type::kRunning;
    p.flags = flags;
    if ((flags & (Routine::promise_type::kStopped | Routine::promise_type::kFailed)) || h.done())
        [[unlikely]]
      AfterResume(h);
  }
  // A routine that failed, finished or was stopped while it ran.
  void AfterResume(RoutinePromiseHandle h);
  void FreeRoutine(uint32_t slot);
  void ReleaseRoutineSlot(uint32_t slot);
  void DestroyFrame(RoutinePromiseHandle h);
  void ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot);
  uint64_t FrameSeq(size_t& f, size_t end) const {
    while (f < end && !frameRun_[f]) ++f;
    return f < end ? frameRun_[f].promise().seq : kNone;
  }
  void FreeCall(uint32_t id);
  void ReleaseCallSlot(uint32_t id);
  void ReportCallError(uint32_t id, const char* what);

  // Long runs fetch the records this many entries ahead: each resume or call
  // is long enough that the processor would not reach the next one's memory.
  static constexpr size_t kAhead = 8;
  void FetchCall(uint32_t id) const {
    if (id < callCount_) __builtin_prefetch(&CallAt(id));
  }

  const TimeState& time_;
  uint64_t frameStartSeq_ = 0;  // sequence number of the current frame's first entry
  uint64_t clears_ = 0;         // counts Clear(): a run that sees it change stops
  Timed scaled_;
  Timed unscaled_;
  std::vector<Condition> conditions_;
  std::vector<Condition> condScratch_;
  std::vector<Key> due_;
  std::vector<Key> dueRun_;
  std::vector<Key> held_;
  std::vector<std::unique_ptr<Call[]>> callBlocks_;
  std::vector<CallOwner> callOwners_;  // by call id
  std::vector<CallExtra> callExtras_;  // by call id
  uint32_t callCount_ = 0;
  std::vector<uint32_t> freeCalls_;
  std::vector<RoutineRec> routines_;
  std::vector<uint32_t> freeRoutines_;
  size_t liveRoutines_ = 0;
  size_t liveCalls_ = 0;
};

}  // namespace engine
