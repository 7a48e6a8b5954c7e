#include "platform/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

Scheduler::~Scheduler() { Clear(); }

Scheduler::Key Scheduler::MakeKey(double due, uint32_t id, uint32_t gen, Kind kind) {
  return Key{due, seq_++, id, gen, time_.frameCount, kind};
}

void Scheduler::Push(Timed& timed, const Key& k) {
  if (timed.head == timed.fifo.size() || timed.fifo.back().due <= k.due) {
    timed.fifo.push_back(k);
    return;
  }
  timed.heap.push_back(k);
  std::push_heap(timed.heap.begin(), timed.heap.end(), Later);
}

// ---- delayed calls ----

void Scheduler::ScheduleCall(Component* owner, std::function<void()> fn, const std::string& name,
                             double delay, double repeat) {
  uint32_t id;
  if (!freeCalls_.empty()) {
    id = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    id = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[id];
  c.fn = std::move(fn);
  if (!name.empty() || !c.name.empty()) c.name = name;
  c.owner = owner;
  c.ownerLife = owner ? owner->life() : nullptr;
  c.repeat = repeat;
  c.live = true;
  ++liveCalls_;
  Push(scaled_, MakeKey(time_.time + std::max(0.0, delay), id, c.gen, Kind::Call));
}

void Scheduler::FreeCall(uint32_t id) {
  Call& c = calls_[id];
  if (!c.live) return;
  c.live = false;
  c.fn = nullptr;
  c.ownerLife.reset();
  c.owner = nullptr;
  ++c.gen;
  freeCalls_.push_back(id);
  --liveCalls_;
}

void Scheduler::CancelCalls(const Component* owner, const std::string* name) {
  for (uint32_t id = 0; id < calls_.size(); ++id) {
    Call& c = calls_[id];
    if (c.live && c.owner == owner && (!name || c.name == *name)) FreeCall(id);
  }
}

bool Scheduler::HasCall(const Component* owner, const std::string& name) const {
  for (const Call& c : calls_)
    if (c.live && c.owner == owner && c.name == name) return true;
  return false;
}

size_t Scheduler::PendingCalls() const { return liveCalls_; }

// ---- routines ----

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string name) {
  RoutinePromiseHandle h = routine.Release();
  if (!h) return {};
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  RoutineRec& r = routines_[slot];
  r.h = h;
  r.owner = owner;
  r.ownerLife = owner ? owner->life() : nullptr;
  r.name = std::move(name);
  r.live = true;
  r.running = false;
  h.promise().slot = slot;
  h.promise().gen = r.gen;
  ++liveRoutines_;
  if (owner) owner->routines_.push_back(slot);
  RoutineHandle handle{slot, r.gen};
  Resume(slot);
  return handle;
}

bool Scheduler::Running(RoutineHandle h) const {
  return h.slot < routines_.size() && routines_[h.slot].live && routines_[h.slot].gen == h.gen;
}

void Scheduler::ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot) {
  if (r.owner && r.ownerLife && r.ownerLife->alive) {
    auto& v = r.owner->routines_;
    auto it = std::find(v.begin(), v.end(), slot);
    if (it != v.end()) v.erase(it);
  }
}

void Scheduler::FreeRoutine(uint32_t slot) {
  RoutineRec& r = routines_[slot];
  if (!r.live) return;
  ForgetRoutineOnOwner(r, slot);
  r.live = false;
  ++r.gen;  // every wait still queued for this slot is now stale
  --liveRoutines_;
  if (!r.running) {
    // A routine that stops itself keeps its frame until its resume returns.
    if (r.h) r.h.destroy();
    r.h = {};
    r.ownerLife.reset();
    r.owner = nullptr;
    freeRoutines_.push_back(slot);
  }
}

void Scheduler::Stop(RoutineHandle h) {
  if (Running(h)) FreeRoutine(h.slot);
}

void Scheduler::StopAll(Component* owner) {
  if (!owner) return;
  std::vector<uint32_t> slots = owner->routines_;
  for (uint32_t s : slots)
    if (s < routines_.size() && routines_[s].live && routines_[s].owner == owner) FreeRoutine(s);
  owner->routines_.clear();
}

void Scheduler::StopNamed(Component* owner, const std::string& name) {
  if (!owner) return;
  std::vector<uint32_t> slots = owner->routines_;
  for (uint32_t s : slots)
    if (s < routines_.size() && routines_[s].live && routines_[s].owner == owner &&
        routines_[s].name == name)
      FreeRoutine(s);
}

void Scheduler::Resume(uint32_t slot) {
  RoutineRec* r = &routines_[slot];
  if (!r->live || !r->h || r->h.done()) return;
  if (r->ownerLife && !r->ownerLife->alive) {
    FreeRoutine(slot);
    return;
  }
  RoutinePromiseHandle h = r->h;
  Component* owner = r->owner;
  r->running = true;
  h.resume();
  r = &routines_[slot];  // the table may have grown while the routine ran
  r->running = false;
  if (h.promise().error) {
    std::exception_ptr e = h.promise().error;
    h.promise().error = nullptr;
    const std::string label = r->name.empty() ? std::string("routine") : "routine " + r->name;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      ReportComponentError(owner, label, ex.what());
    } catch (...) {
      ReportComponentError(owner, label, "unknown error");
    }
    if (r->live) FreeRoutine(slot);
  } else if (h.done()) {
    if (r->live) FreeRoutine(slot);
  }
  if (!r->live && r->h) {
    // Stopped or finished: the frame can go now that it no longer runs.
    r->h.destroy();
    r->h = {};
    r->ownerLife.reset();
    r->owner = nullptr;
    freeRoutines_.push_back(slot);
  }
}

void Scheduler::OnRoutineSuspended(RoutinePromiseHandle h, uint32_t& slot, uint32_t& gen) const {
  slot = h.promise().slot;
  gen = h.promise().gen;
}

void Scheduler::WaitScaled(RoutinePromiseHandle h, double seconds) {
  uint32_t slot, gen;
  OnRoutineSuspended(h, slot, gen);
  Push(scaled_, MakeKey(time_.time + std::max(0.0, seconds), slot, gen, Kind::Routine));
}

void Scheduler::WaitUnscaled(RoutinePromiseHandle h, double seconds) {
  uint32_t slot, gen;
  OnRoutineSuspended(h, slot, gen);
  Push(unscaled_, MakeKey(time_.unscaledTime + std::max(0.0, seconds), slot, gen, Kind::Routine));
}

void Scheduler::WaitFrame(RoutinePromiseHandle h) {
  uint32_t slot, gen;
  OnRoutineSuspended(h, slot, gen);
  frameWaits_.push_back(MakeKey(0, slot, gen, Kind::Routine));
}

void Scheduler::WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition) {
  uint32_t slot, gen;
  OnRoutineSuspended(h, slot, gen);
  conditions_.push_back({MakeKey(0, slot, gen, Kind::Routine), std::move(condition)});
}

// ---- the frame step ----

void Scheduler::CollectTimed(Timed& timed, double now) {
  const int frame = time_.frameCount;
  // The queue is in sequence order, so the first entry scheduled in this very
  // frame ends the run: everything after it is from this frame too.
  std::vector<Key>& fifo = timed.fifo;
  while (timed.head < fifo.size() && fifo[timed.head].due <= now &&
         fifo[timed.head].frame < frame)
    due_.push_back(fifo[timed.head++]);
  if (timed.head == fifo.size()) {
    fifo.clear();
    timed.head = 0;
  } else if (timed.head > 64 && timed.head * 2 > fifo.size()) {
    fifo.erase(fifo.begin(), fifo.begin() + static_cast<std::ptrdiff_t>(timed.head));
    timed.head = 0;
  }
  std::vector<Key>& heap = timed.heap;
  if (heap.empty() || heap.front().due > now) return;
  held_.clear();
  while (!heap.empty() && heap.front().due <= now) {
    std::pop_heap(heap.begin(), heap.end(), Later);
    Key k = heap.back();
    heap.pop_back();
    if (k.frame >= frame)
      held_.push_back(k);  // scheduled in this very frame: next frame at the earliest
    else
      due_.push_back(k);
  }
  for (const Key& k : held_) {
    heap.push_back(k);
    std::push_heap(heap.begin(), heap.end(), Later);
  }
}

void Scheduler::RunDue() {
  const int frame = time_.frameCount;
  due_.clear();
  CollectTimed(scaled_, time_.time);
  CollectTimed(unscaled_, time_.unscaledTime);
  if (!frameWaits_.empty()) {
    size_t keep = 0;
    for (size_t i = 0; i < frameWaits_.size(); ++i) {
      if (frameWaits_[i].frame < frame)
        due_.push_back(frameWaits_[i]);
      else
        frameWaits_[keep++] = frameWaits_[i];
    }
    frameWaits_.resize(keep);
  }
  if (!conditions_.empty()) {
    // Swap out first: a condition may start routines that add conditions.
    condScratch_.swap(conditions_);
    conditions_.clear();
    for (Condition& c : condScratch_) {
      bool stale = c.key.id >= routines_.size() || !routines_[c.key.id].live ||
                   routines_[c.key.id].gen != c.key.gen;
      if (stale) continue;
      bool ready = false;
      if (c.key.frame < frame) {
        try {
          ready = c.condition();
        } catch (const std::exception& ex) {
          ReportComponentError(routines_[c.key.id].owner, "routine condition", ex.what());
          FreeRoutine(c.key.id);
          continue;
        }
      }
      if (ready)
        due_.push_back(c.key);
      else
        conditions_.push_back(std::move(c));
    }
    condScratch_.clear();
  }
  if (due_.empty()) return;
  // Frame waits, and calls of one delay, usually arrive in sequence already.
  auto bySeq = [](const Key& a, const Key& b) { return a.seq < b.seq; };
  if (due_.size() > 1 && !std::is_sorted(due_.begin(), due_.end(), bySeq))
    std::sort(due_.begin(), due_.end(), bySeq);
  // Execution may schedule more; those land in the heaps, never in due_.
  std::vector<Key> run;
  run.swap(due_);
  for (const Key& k : run) Execute(k);
  run.clear();
  if (due_.capacity() < run.capacity()) due_.swap(run);
}

void Scheduler::Execute(const Key& k) {
  if (k.kind == Kind::Routine) {
    if (k.id < routines_.size() && routines_[k.id].live && routines_[k.id].gen == k.gen)
      Resume(k.id);
    return;
  }
  if (k.id >= calls_.size()) return;
  Call& c = calls_[k.id];
  if (!c.live || c.gen != k.gen) return;
  if (c.ownerLife && !c.ownerLife->alive) {
    FreeCall(k.id);
    return;
  }
  Component* owner = c.owner;
  std::string label = c.name.empty() ? std::string("delayed call") : "Invoke(" + c.name + ")";
  const bool repeating = c.repeat >= 0;
  std::function<void()> fn;
  if (repeating) {
    fn = c.fn;  // the call may cancel itself while it runs
  } else {
    fn = std::move(c.fn);
    FreeCall(k.id);
  }
  try {
    fn();
  } catch (const std::exception& ex) {
    ReportComponentError(owner, label, ex.what());
  } catch (...) {
    ReportComponentError(owner, label, "unknown error");
  }
  if (!repeating) return;
  Call& after = calls_[k.id];
  if (!after.live || after.gen != k.gen) return;  // cancelled while running
  if (after.ownerLife && !after.ownerLife->alive) {
    FreeCall(k.id);
    return;
  }
  Push(scaled_, MakeKey(k.due + std::max(after.repeat, 1e-6), k.id, after.gen, Kind::Call));
}

void Scheduler::Clear() {
  scaled_.clear();
  unscaled_.clear();
  frameWaits_.clear();
  conditions_.clear();
  due_.clear();
  for (uint32_t id = 0; id < calls_.size(); ++id) FreeCall(id);
  for (uint32_t s = 0; s < routines_.size(); ++s) {
    RoutineRec& r = routines_[s];
    if (r.live) FreeRoutine(s);
  }
}

// ---- the wait objects ----

void WaitForSeconds::await_suspend(RoutinePromiseHandle h) const {
  Engine::Current().scheduler().WaitScaled(h, seconds);
}
void WaitForSecondsRealtime::await_suspend(RoutinePromiseHandle h) const {
  Engine::Current().scheduler().WaitUnscaled(h, seconds);
}
void NextFrame::await_suspend(RoutinePromiseHandle h) const {
  Engine::Current().scheduler().WaitFrame(h);
}
void WaitUntil::await_suspend(RoutinePromiseHandle h) {
  Engine::Current().scheduler().WaitCondition(h, std::move(condition));
}
bool RoutineRunning(RoutineHandle h) {
  Engine* e = Engine::CurrentOrNull();
  return e && e->scheduler().Running(h);
}

}  // namespace engine
