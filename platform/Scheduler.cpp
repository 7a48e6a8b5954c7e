#include "platform/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Push(Timed& timed, const Key& k) {
  if (timed.head == timed.fifo.size() || timed.fifo.back().due <= k.due) {
    timed.fifo.push_back(k);
    return;
  }
  timed.heap.push_back(k);
  std::push_heap(timed.heap.begin(), timed.heap.end(), Later);
}

// ---- delayed calls ----

void Scheduler::ScheduleCall(Component* owner, CallFn fn, const std::string& name, double delay,
                             double repeat) {
  uint32_t id;
  if (!freeCalls_.empty()) {
    id = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    id = callCount_++;
    if ((id >> kCallBlockBits) >= callBlocks_.size())
      callBlocks_.push_back(std::make_unique<Call[]>(kCallBlock));
  }
  Call& c = CallAt(id);
  c.fn = std::move(fn);
  if (!name.empty() || !c.name.empty()) c.name = name;
  c.owner = owner;
  if (!owner)
    c.ownerLife.reset();
  else if (c.ownerLife != owner->life())
    c.ownerLife = owner->life();
  c.repeat = repeat;
  c.live = true;
  ++liveCalls_;
  Push(scaled_, MakeKey(time_.time + std::max(0.0, delay), id, c.gen, Kind::Call));
}

void Scheduler::FreeCall(uint32_t id) {
  Call& c = CallAt(id);
  if (!c.live) return;
  c.live = false;
  ++c.gen;  // every key still queued for this slot is now stale
  --liveCalls_;
  if (!c.running) ReleaseCallSlot(id);  // a running call is released when it returns
}

void Scheduler::ReleaseCallSlot(uint32_t id) {
  Call& c = CallAt(id);
  c.fn.Reset();
  freeCalls_.push_back(id);
}

void Scheduler::CancelCalls(const Component* owner, const std::string* name) {
  for (uint32_t id = 0; id < callCount_; ++id) {
    Call& c = CallAt(id);
    if (c.live && c.owner == owner && (!name || c.name == *name)) FreeCall(id);
  }
}

bool Scheduler::HasCall(const Component* owner, const std::string& name) const {
  for (uint32_t id = 0; id < callCount_; ++id) {
    const Call& c = CallAt(id);
    if (c.live && c.owner == owner && c.name == name) return true;
  }
  return false;
}

size_t Scheduler::PendingCalls() const { return liveCalls_; }

void Scheduler::ReportCallError(const Call& c, const char* what) {
  // The call may have destroyed its own component: then the line names no object.
  const Component* owner = (c.ownerLife && c.ownerLife->alive) ? c.owner : nullptr;
  if (c.name.empty())
    ReportComponentError(owner, "delayed call", what);
  else
    ReportComponentError(owner, "Invoke(" + c.name + ")", what);
}

void Scheduler::ExecuteCall(const Key& k) {
  if (k.id >= callCount_) return;
  Call& c = CallAt(k.id);
  if (!c.live || c.gen != k.gen) return;
  if (c.ownerLife && !c.ownerLife->alive) {
    FreeCall(k.id);
    return;
  }
  const bool repeating = c.repeat >= 0;
  if (!repeating) {
    // Done as far as everyone else is concerned; the slot waits for the call.
    c.live = false;
    ++c.gen;
    --liveCalls_;
  }
  // In place: blocks never move, and the slot is not reused while it runs.
  c.running = true;
  try {
    c.fn();
  } catch (const std::exception& ex) {
    ReportCallError(c, ex.what());
  } catch (...) {
    ReportCallError(c, "unknown error");
  }
  c.running = false;
  if (!c.live) {  // a one-shot, or cancelled while it ran
    ReleaseCallSlot(k.id);
    return;
  }
  if (c.ownerLife && !c.ownerLife->alive) {
    FreeCall(k.id);
    return;
  }
  Push(scaled_, MakeKey(k.due + std::max(c.repeat, 1e-6), k.id, c.gen, Kind::Call));
}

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
  h.promise().scheduler = this;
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
    RoutinePromiseHandle h = std::exchange(r.h, {});
    r.ownerLife.reset();
    r.owner = nullptr;
    freeRoutines_.push_back(slot);
    if (h) h.destroy();  // last: the frame's locals may call back into the scheduler
  }
}

void Scheduler::Stop(RoutineHandle h) {
  if (Running(h)) FreeRoutine(h.slot);
}

void Scheduler::StopAll(Component* owner) {
  if (!owner) return;
  // From the back, one at a time: ending a routine may touch the list.
  auto& slots = owner->routines_;
  while (!slots.empty()) {
    const uint32_t s = slots.back();
    slots.pop_back();
    if (s < routines_.size() && routines_[s].live && routines_[s].owner == owner) FreeRoutine(s);
  }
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
  r->running = true;
  h.resume();
  r = &routines_[slot];  // the table may have grown while the routine ran
  r->running = false;
  if (h.promise().error) [[unlikely]] {
    std::exception_ptr e = std::exchange(h.promise().error, nullptr);
    // The routine may have destroyed its own component: then the line names no object.
    const Component* owner = (r->ownerLife && r->ownerLife->alive) ? r->owner : nullptr;
    const std::string label = r->name.empty() ? std::string("routine") : "routine " + r->name;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      ReportComponentError(owner, label, ex.what());
    } catch (...) {
      ReportComponentError(owner, label, "unknown error");
    }
    r = &routines_[slot];
    if (r->live) FreeRoutine(slot);
  } else if (h.done()) {
    if (r->live) FreeRoutine(slot);
  }
  r = &routines_[slot];
  if (!r->live && r->h) {
    // Stopped or finished: the frame can go now that it no longer runs.
    r->h = {};
    r->ownerLife.reset();
    r->owner = nullptr;
    freeRoutines_.push_back(slot);
    h.destroy();
  }
}

void Scheduler::WaitScaled(RoutinePromiseHandle h, double seconds) {
  const Routine::promise_type& p = h.promise();
  Push(scaled_, MakeKey(time_.time + std::max(0.0, seconds), p.slot, p.gen, Kind::Routine));
}

void Scheduler::WaitUnscaled(RoutinePromiseHandle h, double seconds) {
  const Routine::promise_type& p = h.promise();
  Push(unscaled_,
       MakeKey(time_.unscaledTime + std::max(0.0, seconds), p.slot, p.gen, Kind::Routine));
}

void Scheduler::WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition) {
  const Routine::promise_type& p = h.promise();
  conditions_.push_back({MakeKey(0, p.slot, p.gen, Kind::Routine), std::move(condition)});
}

// ---- the frame step ----

size_t Scheduler::CollectTimed(Timed& timed, double now) {
  const int frame = time_.frameCount;
  std::vector<Key>& fifo = timed.fifo;
  if (timed.head == fifo.size()) {
    fifo.clear();
    timed.head = 0;
  } else if (timed.head > 64 && timed.head * 2 > fifo.size()) {
    fifo.erase(fifo.begin(), fifo.begin() + static_cast<std::ptrdiff_t>(timed.head));
    timed.head = 0;
  }
  // The queue is in sequence order, so the first entry scheduled in this very
  // frame ends the run: everything after it is from this frame too.
  size_t end = timed.head;
  while (end < fifo.size() && fifo[end].due <= now && fifo[end].frame < frame) ++end;
  std::vector<Key>& heap = timed.heap;
  if (heap.empty() || heap.front().due > now) return end;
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
  return end;
}

void Scheduler::RunDue() {
  const int frame = time_.frameCount;
  due_.clear();
  const size_t scaledEnd = CollectTimed(scaled_, time_.time);
  const size_t unscaledEnd = CollectTimed(unscaled_, time_.unscaledTime);
  // Frame waits: the due ones, scheduled before this frame began, are a prefix;
  // the rest stay queued ahead of whatever the run adds.
  frameRun_.clear();
  frameRun_.swap(frameWaits_);
  size_t framesEnd = frameRun_.size();
  while (framesEnd > 0 && frameRun_[framesEnd - 1].seq >= frameStartSeq_) --framesEnd;
  frameWaits_.insert(frameWaits_.end(), frameRun_.begin() + static_cast<std::ptrdiff_t>(framesEnd),
                     frameRun_.end());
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
  // Heap entries and met conditions, in sequence order.
  auto bySeq = [](const Key& a, const Key& b) { return a.seq < b.seq; };
  if (due_.size() > 1 && !std::is_sorted(due_.begin(), due_.end(), bySeq))
    std::sort(due_.begin(), due_.end(), bySeq);
  dueRun_.clear();
  dueRun_.swap(due_);

  // Four queues, each in sequence order, merged by sequence number. What runs
  // now may schedule more: that lands behind the collected ends (fifo entries by
  // index, as the fifo may grow) or in the heaps, never in this run.
  const uint64_t clears = clears_;
  size_t f = 0, d = 0;
  constexpr uint64_t kNone = UINT64_MAX;
  for (;;) {
    const uint64_t s1 = scaled_.head < scaledEnd ? scaled_.fifo[scaled_.head].seq : kNone;
    const uint64_t s2 = unscaled_.head < unscaledEnd ? unscaled_.fifo[unscaled_.head].seq : kNone;
    const uint64_t s3 = f < framesEnd ? frameRun_[f].seq : kNone;
    const uint64_t s4 = d < dueRun_.size() ? dueRun_[d].seq : kNone;
    const uint64_t low = std::min(std::min(s1, s2), std::min(s3, s4));
    if (low == kNone) break;
    if (low == s3) {
      // The steady case of many routines each waiting a frame: a tight run
      // while nothing else comes first.
      const uint64_t next = std::min(std::min(s1, s2), s4);
      do {
        if (f + kAhead < framesEnd) {
          const FrameWait& later = frameRun_[f + kAhead];
          if (later.slot < routines_.size()) __builtin_prefetch(&routines_[later.slot]);
          __builtin_prefetch(later.h.address());
        }
        const FrameWait w = frameRun_[f++];
        ResumeIfCurrent(w.slot, w.gen);
        if (clears_ != clears) break;
      } while (f < framesEnd && frameRun_[f].seq < next);
    } else if (low == s1) {
      const uint64_t next = std::min(std::min(s2, s3), s4);
      do {
        if (scaled_.head + kAhead < scaledEnd) {
          const Key& later = scaled_.fifo[scaled_.head + kAhead];
          if (later.kind == Kind::Call)
            FetchCall(later.id);
          else if (later.id < routines_.size())
            __builtin_prefetch(&routines_[later.id]);
        }
        const Key k = scaled_.fifo[scaled_.head++];
        Execute(k);
        if (clears_ != clears) break;
      } while (scaled_.head < scaledEnd && scaled_.fifo[scaled_.head].seq < next);
    } else if (low == s2) {
      const Key k = unscaled_.fifo[unscaled_.head++];
      Execute(k);
    } else {
      Execute(dueRun_[d++]);
    }
    if (clears_ != clears) break;  // the scene went: the rest is stale
  }
  frameRun_.clear();
  dueRun_.clear();
}

void Scheduler::Execute(const Key& k) {
  if (k.kind == Kind::Routine)
    ResumeIfCurrent(k.id, k.gen);
  else
    ExecuteCall(k);
}

void Scheduler::Clear() {
  ++clears_;
  scaled_.clear();
  unscaled_.clear();
  frameWaits_.clear();
  conditions_.clear();
  due_.clear();
  for (uint32_t id = 0; id < callCount_; ++id) {
    FreeCall(id);
    Call& c = CallAt(id);
    if (!c.running) {
      c.ownerLife.reset();
      c.owner = nullptr;
    }
  }
  for (uint32_t s = 0; s < routines_.size(); ++s) {
    RoutineRec& r = routines_[s];
    if (r.live) FreeRoutine(s);
  }
}

// ---- the wait objects ----

namespace {
Scheduler& SchedulerOf(RoutinePromiseHandle h) {
  Scheduler* s = h.promise().scheduler;
  return s ? *s : Engine::Current().scheduler();
}
}  // namespace

void WaitForSeconds::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitScaled(h, seconds);
}
void WaitForSecondsRealtime::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitUnscaled(h, seconds);
}
void NextFrame::await_suspend(RoutinePromiseHandle h) const { SchedulerOf(h).WaitFrame(h); }
void WaitUntil::await_suspend(RoutinePromiseHandle h) {
  SchedulerOf(h).WaitCondition(h, std::move(condition));
}
bool RoutineRunning(RoutineHandle h) {
  Engine* e = Engine::CurrentOrNull();
  return e && e->scheduler().Running(h);
}

}  // namespace engine
