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
// The queue of routines no scheduler started (resumed by hand): it keeps nothing.
FrameWaitQueue* NoFrameQueue();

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
  // What the scheduler keeps of a started routine sits in the promise, beside
  // the frame's resume pointer. Resuming a queued routine reads nothing else.
  struct promise_type {
    enum : uint8_t {
      kRunning = 1,  // resumed by Start (possibly inside another resume): stopping only marks it
      kStopped = 2,  // stopped while running: its frame goes when the resume returns
      kFailed = 4,   // `error` holds what it threw
    };
    FrameWaitQueue* scheduler = NoFrameQueue();  // the one that started it; its waits queue there
    const Life* life = nullptr;                  // the owner's liveness (checked in debug builds)
    uint32_t slot = UINT32_MAX;
    uint32_t gen = 0;
    // Where its last next-frame wait went; checked against the queue's entry, so
    // it needs no clearing once the wait is over.
    uint32_t queueIndex = UINT32_MAX;
    uint8_t flags = 0;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Finishing (or failing) tells the scheduler, so that a resume needs no
    // check of its own unless something happened.
    struct Final {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) const noexcept;
      void await_resume() const noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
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

// The scheduler's next-frame waits: a dense array of bare handles, written
// inline by the wait itself (the handle and its index, nothing else). Two arrays
// take turns: at the start of a frame the filling one becomes the run of this
// frame. A routine stopped while queued empties its entry and its frame goes at
// once; other queued work knows how many frame waits came before it, so the run
// keeps scheduling order without a sequence number per wait.
class FrameWaitQueue {
 public:
  void WaitFrame(RoutinePromiseHandle h) {
    const uint32_t n = waitCount_;
    if (n < waitCap_) [[likely]] {
      waits_[n] = h;
      waitCount_ = n + 1;
      h.promise().queueIndex = n;
    } else {
      WaitFrameGrowing(h);
    }
  }
  // Something a resume must look at happened: a routine finished, failed or was
  // stopped while it ran, or the scene went. The pass's run of frame waits ends
  // at passEnd_, so this also stops it right after the resume.
  void Attend() {
    attention_ = true;
    passEnd_ = 0;
  }

 protected:
  [[gnu::noinline]] void WaitFrameGrowing(RoutinePromiseHandle h);
  RoutinePromiseHandle* waits_ = nullptr;
  uint32_t waitCount_ = 0;
  uint32_t waitCap_ = 0;
  bool attention_ = false;
  uintptr_t passEnd_ = 0;                // the address the pass's run of frame waits ends at
  RoutinePromiseHandle* run_ = nullptr;  // this frame's run
  uint32_t runCount_ = 0;
  uint32_t runCap_ = 0;
  std::vector<RoutinePromiseHandle> stores_[2];  // the storage behind waits_ and run_
  uint8_t fillStore_ = 0;                        // which one is behind waits_
};

inline void Routine::promise_type::Final::await_suspend(
    std::coroutine_handle<promise_type> h) const noexcept {
  h.promise().scheduler->Attend();
}

inline FrameWaitQueue* NoFrameQueue() {
  static FrameWaitQueue none;
  return &none;
}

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
  void await_suspend(RoutinePromiseHandle h) const { h.promise().scheduler->WaitFrame(h); }
  void await_resume() const noexcept {}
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
