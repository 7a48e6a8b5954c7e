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

namespace engine {

class Scheduler;

// Identifies a started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t gen = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    uint32_t slot = UINT32_MAX;
    uint32_t gen = 0;
    Scheduler* scheduler = nullptr;  // the one that started it; its waits queue there
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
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
  void await_suspend(RoutinePromiseHandle h) const;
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
