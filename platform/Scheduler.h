#pragma once
// Delayed calls and routine resumptions. Timed entries sit in heaps keyed by due
// time; all entries carry the frame they were scheduled in and a sequence number,
// so what is due runs in scheduling order and never in the frame that scheduled it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace engine {

class Component;

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();

  // Delayed calls. `name` is the operation name (empty for a member function).
  void ScheduleCall(Component* owner, std::function<void()> fn, const std::string& name,
                    double delay, double repeat);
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
  void WaitFrame(RoutinePromiseHandle h);
  void WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition);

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
  struct Call {
    std::function<void()> fn;
    std::string name;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    double repeat = -1;
    uint32_t gen = 0;
    bool live = false;
  };
  struct RoutineRec {
    RoutinePromiseHandle h;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::string name;
    uint32_t gen = 0;
    bool live = false;
    bool running = false;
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
  Key MakeKey(double due, uint32_t id, uint32_t gen, Kind kind);
  void Push(Timed& timed, const Key& k);
  void CollectTimed(Timed& timed, double now);
  void Execute(const Key& k);
  void Resume(uint32_t slot);
  void FreeRoutine(uint32_t slot);
  void ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot);
  void FreeCall(uint32_t id);
  void OnRoutineSuspended(RoutinePromiseHandle h, uint32_t& slot, uint32_t& gen) const;

  const TimeState& time_;
  uint64_t seq_ = 0;
  Timed scaled_;
  Timed unscaled_;
  std::vector<Key> frameWaits_;
  std::vector<Condition> conditions_;
  std::vector<Condition> condScratch_;
  std::vector<Key> due_;
  std::vector<Key> held_;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeCalls_;
  std::vector<RoutineRec> routines_;
  std::vector<uint32_t> freeRoutines_;
  size_t liveRoutines_ = 0;
  size_t liveCalls_ = 0;
};

}  // namespace engine
