#pragma once
// Wait-and-resume routines as C++20 coroutines:
//
//   Routine Countdown() {
//     co_await WaitForSeconds(1.0f);   // scaled time: held while the time scale is 0
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//   }
//   StartCoroutine(Countdown());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Scheduler;
class FrameWaitQueue;
struct Life;

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t gen = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

// A component's started routines (their slots), kept by the scheduler. A routine
// that ends leaves a hole, closed up once holes are the majority, so ending one
// costs no search.
struct OwnedRoutines {
  std::vector<uint32_t> slots;
  size_t holes = 0;
};

class Routine {
 public:
  // What a resume checks sits in the promise, beside the frame's resume pointer,
  // so resuming a queued routine reads nothing but its own frame.
  struct promise_type {
    enum : uint8_t {
      kRunning = 1,  // inside resume(): stopping it only marks it
      kStopped = 2,  // stopped while running: its frame goes when the resume returns
      kFailed = 4,   // `error` holds what it threw
      kQueued = 8,   // its handle sits in a next-frame queue at `queueIndex`
      kParity = 16,  // which of the two next-frame queues (see FrameWaitQueue)
    };
    FrameWaitQueue* scheduler = nullptr;  // the one that started it; its waits queue there
    const Life* life = nullptr;           // the owner's liveness; null without an owner
    uint64_t seq = 0;                     // sequence number of its next-frame wait
    uint32_t slot = UINT32_MAX;
    uint32_t gen = 0;
    uint32_t queueIndex = 0;
    uint8_t flags = 0;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      error = std::current_exception();
      flags |= kFailed;
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

using RoutinePromiseHandle = std::coroutine_handle<Routine::promise_type>;

// The scheduler's next-frame waits: one dense array of handles, filled inline by
// the wait itself. Two arrays take turns: the one being run and the one filling
// for the next frame; a queued promise knows its array (by parity) and index, so
// a routine stopped while queued leaves an empty entry and its frame goes at once.
class FrameWaitQueue {
 public:
  void WaitFrame(RoutinePromiseHandle h) {
    Routine::promise_type& p = h.promise();
    p.seq = seq_++;
    p.queueIndex = static_cast<uint32_t>(frameWaits_.size());
    // Waits come from a running routine, whose resume cleared the queue bits.
    p.flags |= static_cast<uint8_t>(Routine::promise_type::kQueued | parity_);
    frameWaits_.push_back(h);
  }

 protected:
  uint64_t seq_ = 0;
  uint8_t parity_ = 0;  // 0 or kParity: the parity of frameWaits_
  std::vector<RoutinePromiseHandle> frameWaits_;
  std::vector<RoutinePromiseHandle> frameRun_;  // the waits this pass runs
};

// Waits. Each is due in the next frame at the earliest.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutinePromiseHandle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutinePromiseHandle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutinePromiseHandle h) const {
    if (FrameWaitQueue* q = h.promise().scheduler) [[likely]]
      q->WaitFrame(h);
    else
      WaitFrameOfCurrent(h);
  }
  void await_resume() const noexcept {}
  static void WaitFrameOfCurrent(RoutinePromiseHandle h);  // one resumed by hand, not started
};

// Resumes in the first frame (from the next one on) in which the condition holds;
// checked after the frame updates.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutinePromiseHandle h);
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// An operation that completes over several frames (scene load, file fetch).
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

struct WaitForAsync : WaitUntil {
  explicit WaitForAsync(std::shared_ptr<AsyncOperation> op)
      : WaitUntil([op = std::move(op)] { return !op || op->isDone; }) {}
};
inline WaitForAsync operator co_await(std::shared_ptr<AsyncOperation> op) {
  return WaitForAsync(std::move(op));
}

// Waits until another routine has ended.
bool RoutineRunning(RoutineHandle h);
inline WaitUntil operator co_await(RoutineHandle h) {
  return WaitUntil([h] { return !RoutineRunning(h); });
}

}  // namespace engine
