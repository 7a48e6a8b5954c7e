#pragma once
// Delayed calls and routine resumptions. Timed entries sit in heaps keyed by due
// time; all entries carry the frame they were scheduled in and a sequence number,
// so what is due runs in scheduling order and never in the frame that scheduled it.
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
// ones go to the heap. Move-only.
class CallFn {
 public:
  static constexpr size_t kInline = 48;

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
      invoke_ = [](void* p) { (*static_cast<D*>(p))(); };
      if constexpr (!(std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>))
        manage_ = &ManageInline<D>;
    } else {
      D* heap = new D(std::forward<F>(f));
      std::memcpy(buf_, &heap, sizeof heap);
      invoke_ = [](void* p) {
        D* d;
        std::memcpy(&d, p, sizeof d);
        (*d)();
      };
      manage_ = &ManageHeap<D>;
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

  explicit operator bool() const { return invoke_ != nullptr; }
  void operator()() { invoke_(buf_); }
  void Reset() {
    if (manage_) manage_(buf_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  template <class D>
  static constexpr bool kFits =
      sizeof(D) <= kInline &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  // manage(self, nullptr) destroys self's target; manage(to, from) moves from's
  // target into to's storage and destroys what is left in from.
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
  static void ManageHeap(void* self, void* from) {
    if (from) {
      std::memcpy(self, from, sizeof(D*));
    } else {
      D* d;
      std::memcpy(&d, self, sizeof d);
      delete d;
    }
  }
  void MoveFrom(CallFn& o) noexcept {
    invoke_ = o.invoke_;
    manage_ = o.manage_;
    if (manage_)
      manage_(buf_, o.buf_);
    else if (invoke_)
      std::memcpy(buf_, o.buf_, kInline);
    o.invoke_ = nullptr;
    o.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buf_[kInline];
  void (*invoke_)(void*) = nullptr;
  void (*manage_)(void* self, void* from) = nullptr;
};

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls. `name` is the operation name (empty for a member function).
  void ScheduleCall(Component* owner, CallFn fn, const std::string& name, double delay,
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

  // Called by the wait objects from inside a suspended routine.
  void WaitScaled(RoutinePromiseHandle h, double seconds);
  void WaitUnscaled(RoutinePromiseHandle h, double seconds);
  void WaitFrame(RoutinePromiseHandle h) {
    const Routine::promise_type& p = h.promise();
    frameWaits_.push_back(FrameWait{seq_++, h, p.slot, p.gen});
  }
  void WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition);

  // Start of a frame (the engine calls it right after counting the frame): frame
  // waits from now on are for the next one.
  void BeginFrame() { frameStartSeq_ = seq_; }
  // Step of the frame: run everything that is due.
  void RunDue();
  // Scene change: drop every pending call and routine.
  void Clear();
  size_t PendingCalls() const;

 private:
  enum class Kind : uint8_t { Call, Routine };
  struct Key {
    double due;
    uint64_t seq;
    uint32_t id;
    uint32_t gen;
    int frame;
    Kind kind;
  };
  // A routine waiting for the next frame. They arrive in sequence and frame
  // order, so the due ones are always a prefix of the list.
  struct FrameWait {
    uint64_t seq;
    RoutinePromiseHandle h;  // only to fetch the frame ahead; the slot says if it is current
    uint32_t slot;
    uint32_t gen;
  };
  // What firing reads comes first (two cache lines with the function).
  struct Call {
    uint32_t gen = 0;
    bool live = false;
    bool running = false;  // its function is being called: the slot waits for it
    double repeat = -1;
    // Kept when the slot is freed: the next call of the same owner in this slot
    // then needs no reference-count traffic.
    std::shared_ptr<Life> ownerLife;
    Component* owner = nullptr;
    CallFn fn;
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
  // What a resume reads comes first.
  struct RoutineRec {
    RoutinePromiseHandle h;
    std::shared_ptr<Life> ownerLife;
    uint32_t gen = 0;
    bool live = false;
    bool running = false;
    Component* owner = nullptr;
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
  Key MakeKey(double due, uint32_t id, uint32_t gen, Kind kind) {
    return Key{due, seq_++, id, gen, time_.frameCount, kind};
  }
  void Push(Timed& timed, const Key& k);
  // Due entries of the fifo are [head, return value); heap entries go to due_.
  size_t CollectTimed(Timed& timed, double now);
  void Execute(const Key& k);
  void ExecuteCall(const Key& k);
  void ResumeIfCurrent(uint32_t slot, uint32_t gen) {
    if (slot < routines_.size() && routines_[slot].live && routines_[slot].gen == gen) Resume(slot);
  }
  void Resume(uint32_t slot);
  void FreeRoutine(uint32_t slot);
  void ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot);
  void FreeCall(uint32_t id);
  void ReleaseCallSlot(uint32_t id);
  void ReportCallError(const Call& c, const char* what);

  // Long runs fetch the records this many entries ahead: each resume or call
  // is long enough that the processor would not reach the next one's memory.
  static constexpr size_t kAhead = 8;
  void FetchCall(uint32_t id) const {
    if (id < callCount_) {
      const char* p = reinterpret_cast<const char*>(&CallAt(id));
      __builtin_prefetch(p);
      __builtin_prefetch(p + 64);
    }
  }

  const TimeState& time_;
  uint64_t seq_ = 0;
  uint64_t frameStartSeq_ = 0;  // sequence number of the current frame's first entry
  uint64_t clears_ = 0;         // counts Clear(): a run that sees it change stops
  Timed scaled_;
  Timed unscaled_;
  std::vector<FrameWait> frameWaits_;
  std::vector<FrameWait> frameRun_;
  std::vector<Condition> conditions_;
  std::vector<Condition> condScratch_;
  std::vector<Key> due_;
  std::vector<Key> dueRun_;
  std::vector<Key> held_;
  std::vector<std::unique_ptr<Call[]>> callBlocks_;
  uint32_t callCount_ = 0;
  std::vector<uint32_t> freeCalls_;
  std::vector<RoutineRec> routines_;
  std::vector<uint32_t> freeRoutines_;
  size_t liveRoutines_ = 0;
  size_t liveCalls_ = 0;
};

}  // namespace engine
