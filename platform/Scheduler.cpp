#include "platform/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

using Promise = Routine::promise_type;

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

void Scheduler::ScheduleCall(Component* owner, CallFn&& fn, const std::string& name, double delay,
                             double repeat) {
  uint32_t id;
  if (!freeCalls_.empty()) {
    id = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    id = callCount_++;
    if ((id >> kCallBlockBits) >= callBlocks_.size()) {
      callBlocks_.push_back(std::make_unique<Call[]>(kCallBlock));
      callOwners_.resize(callBlocks_.size() * kCallBlock);
      callExtras_.resize(callBlocks_.size() * kCallBlock);
    }
  }
  Call& c = CallAt(id);
  c.fn = std::move(fn);
  CallOwner& o = callOwners_[id];
  if (o.owner != owner) o.owner = owner;
  if (!owner) {
    if (o.life) o.life.reset();
    c.life = nullptr;
  } else {
    const std::shared_ptr<Life>& life = owner->life();
    if (o.life != life) o.life = life;
    c.life = life.get();
  }
  uint8_t flags = kLive;
  if (repeat >= 0 || !name.empty()) [[unlikely]] {
    CallExtra& x = callExtras_[id];
    x.repeat = repeat;
    if (repeat >= 0) flags |= kRepeating;
    if (!name.empty()) {
      x.name = name;
      flags |= kNamed;
    }
  }
  c.flags = flags;
  ++liveCalls_;
  Push(scaled_, MakeKey(time_.time + std::max(0.0, delay), id, c.gen));
}

const std::string& Scheduler::CallName(uint32_t id) const {
  static const std::string kNone;
  return (CallAt(id).flags & kNamed) ? callExtras_[id].name : kNone;
}

void Scheduler::FreeCall(uint32_t id) {
  Call& c = CallAt(id);
  if (!(c.flags & kLive)) return;
  c.flags &= ~kLive;
  ++c.gen;  // every key still queued for this slot is now stale
  --liveCalls_;
  if (!(c.flags & kRunning)) ReleaseCallSlot(id);  // a running call is released when it returns
}

[[gnu::always_inline]] inline void Scheduler::ReleaseCallSlot(uint32_t id) {
  Call& c = CallAt(id);
  c.fn.Reset();
  if (c.flags & kNamed) [[unlikely]]
    callExtras_[id].name.clear();
  c.flags = 0;
  freeCalls_.push_back(id);
}

void Scheduler::CancelCalls(const Component* owner, const std::string* name) {
  for (uint32_t id = 0; id < callCount_; ++id) {
    if ((CallAt(id).flags & kLive) && callOwners_[id].owner == owner &&
        (!name || CallName(id) == *name))
      FreeCall(id);
  }
}

bool Scheduler::HasCall(const Component* owner, const std::string& name) const {
  for (uint32_t id = 0; id < callCount_; ++id) {
    if ((CallAt(id).flags & kLive) && callOwners_[id].owner == owner && CallName(id) == name)
      return true;
  }
  return false;
}

void Scheduler::ReportCallError(uint32_t id, const char* what) {
  // The call may have destroyed its own component: then the line names no object.
  const CallOwner& o = callOwners_[id];
  const Component* owner = (o.life && o.life->alive) ? o.owner : nullptr;
  const std::string& name = CallName(id);
  if (name.empty())
    ReportComponentError(owner, "delayed call", what);
  else
    ReportComponentError(owner, "Invoke(" + name + ")", what);
}

void Scheduler::ExecuteCall(const Key& k) {
  assert(k.id < callCount_);
  Call& c = CallAt(k.id);
  // Every end of a call bumps its generation: a matching key is a live call.
  if (c.gen != k.gen) return;
  if (c.life && !c.life->alive) [[unlikely]] {
    FreeCall(k.id);
    return;
  }
  const uint8_t flags = c.flags;
  if (!(flags & kRepeating)) [[likely]] {
    // Done as far as everyone else is concerned; the slot waits for the call.
    ++c.gen;
    --liveCalls_;
    c.flags = static_cast<uint8_t>((flags & ~kLive) | kRunning);
  } else {
    c.flags = flags | kRunning;
  }
  // In place: blocks never move, and the slot is not reused while it runs.
  try {
    c.fn();
  } catch (const std::exception& ex) {
    ReportCallError(k.id, ex.what());
  } catch (...) {
    ReportCallError(k.id, "unknown error");
  }
  const uint8_t after = c.flags & ~kRunning;
  c.flags = after;
  if (!(after & kLive)) [[likely]] {  // a one-shot, or cancelled while it ran
    ReleaseCallSlot(k.id);
    return;
  }
  if (c.life && !c.life->alive) {
    FreeCall(k.id);
    return;
  }
  Push(scaled_, MakeKey(k.due + std::max(callExtras_[k.id].repeat, 1e-6), k.id, c.gen));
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
  Promise& p = h.promise();
  p.scheduler = this;
  p.life = r.ownerLife.get();
  p.slot = slot;
  p.gen = r.gen;
  p.flags = 0;
  ++liveRoutines_;
  if (owner) {
    r.ownerIndex = static_cast<uint32_t>(owner->routines_.slots.size());
    owner->routines_.slots.push_back(slot);
  }
  RoutineHandle handle{slot, r.gen};
  Resume(h);
  return handle;
}

bool Scheduler::Running(RoutineHandle h) const {
  return h.slot < routines_.size() && routines_[h.slot].live && routines_[h.slot].gen == h.gen;
}

void Scheduler::ForgetRoutineOnOwner(RoutineRec& r, uint32_t slot) {
  if (!r.owner || !r.ownerLife || !r.ownerLife->alive) return;
  OwnedRoutines& o = r.owner->routines_;
  if (r.ownerIndex >= o.slots.size() || o.slots[r.ownerIndex] != slot) return;
  o.slots[r.ownerIndex] = kNoSlot;
  ++o.holes;
  while (!o.slots.empty() && o.slots.back() == kNoSlot) {
    o.slots.pop_back();
    --o.holes;
  }
  if (o.holes > 16 && o.holes * 2 > o.slots.size()) {
    // Close up in order: StopAll ends the newest first.
    size_t n = 0;
    for (uint32_t s : o.slots) {
      if (s == kNoSlot) continue;
      routines_[s].ownerIndex = static_cast<uint32_t>(n);
      o.slots[n++] = s;
    }
    o.slots.resize(n);
    o.holes = 0;
  }
}

void Scheduler::FreeRoutine(uint32_t slot) {
  RoutineRec& r = routines_[slot];
  if (!r.live) return;
  ForgetRoutineOnOwner(r, slot);
  r.live = false;
  ++r.gen;  // every timed wait still queued for this slot is now stale
  --liveRoutines_;
  const RoutinePromiseHandle h = r.h;
  if (h.promise().flags & Promise::kRunning) {
    // A routine that stops itself keeps its frame and slot until its resume returns.
    h.promise().flags |= Promise::kStopped;
    return;
  }
  ReleaseRoutineSlot(slot);
  DestroyFrame(h);  // last: the frame's locals may call back into the scheduler
}

void Scheduler::ReleaseRoutineSlot(uint32_t slot) {
  RoutineRec& r = routines_[slot];
  r.h = {};
  r.ownerLife.reset();
  r.owner = nullptr;
  freeRoutines_.push_back(slot);
}

void Scheduler::DestroyFrame(RoutinePromiseHandle h) {
  Promise& p = h.promise();
  if (p.flags & Promise::kQueued) {
    // Its queue entry goes empty, so the frame can go now.
    std::vector<RoutinePromiseHandle>& q =
        (p.flags & Promise::kParity) == parity_ ? frameWaits_ : frameRun_;
    assert(p.queueIndex < q.size() && q[p.queueIndex] == h);
    q[p.queueIndex] = {};
  }
  h.destroy();
}

void Scheduler::AfterResume(RoutinePromiseHandle h) {
  Promise& p = h.promise();
  const uint32_t slot = p.slot;
  if (p.flags & Promise::kFailed) {
    p.flags &= ~Promise::kFailed;
    std::exception_ptr e = std::exchange(p.error, nullptr);
    const RoutineRec& r = routines_[slot];
    // The routine may have destroyed its own component: then the line names no object.
    const Component* owner = (r.ownerLife && r.ownerLife->alive) ? r.owner : nullptr;
    const std::string label = r.name.empty() ? std::string("routine") : "routine " + r.name;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      ReportComponentError(owner, label, ex.what());
    } catch (...) {
      ReportComponentError(owner, label, "unknown error");
    }
  }
  RoutineRec& r = routines_[slot];
  if (r.live) {
    if (h.done()) FreeRoutine(slot);  // finished or failed: the frame goes now
    return;
  }
  // Stopped while it ran: the frame can go now that it no longer runs.
  if (r.h == h) {
    ReleaseRoutineSlot(slot);
    DestroyFrame(h);
  }
}

void Scheduler::Stop(RoutineHandle h) {
  if (Running(h)) FreeRoutine(h.slot);
}

void Scheduler::StopAll(Component* owner) {
  if (!owner) return;
  // From the back, one at a time: ending a routine may touch the list.
  OwnedRoutines& o = owner->routines_;
  while (!o.slots.empty()) {
    const uint32_t s = o.slots.back();
    o.slots.pop_back();
    if (s == kNoSlot) {
      --o.holes;
      continue;
    }
    if (s < routines_.size() && routines_[s].live && routines_[s].owner == owner) FreeRoutine(s);
  }
  o.holes = 0;
}

void Scheduler::StopNamed(Component* owner, const std::string& name) {
  if (!owner) return;
  const std::vector<uint32_t> slots = owner->routines_.slots;
  for (uint32_t s : slots)
    if (s != kNoSlot && s < routines_.size() && routines_[s].live && routines_[s].owner == owner &&
        routines_[s].name == name)
      FreeRoutine(s);
}

void Scheduler::WaitScaled(RoutinePromiseHandle h, double seconds) {
  const Promise& p = h.promise();
  Push(scaled_, MakeKey(time_.time + std::max(0.0, seconds), p.slot | kRoutineBit, p.gen));
}

void Scheduler::WaitUnscaled(RoutinePromiseHandle h, double seconds) {
  const Promise& p = h.promise();
  Push(unscaled_,
       MakeKey(time_.unscaledTime + std::max(0.0, seconds), p.slot | kRoutineBit, p.gen));
}

void Scheduler::WaitCondition(RoutinePromiseHandle h, std::function<bool()> condition) {
  const Promise& p = h.promise();
  conditions_.push_back({MakeKey(0, p.slot | kRoutineBit, p.gen), std::move(condition)});
}

// ---- the frame step ----

void Scheduler::CollectTimed(Timed& timed, double now) {
  std::vector<Key>& fifo = timed.fifo;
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
    if (k.seq >= frameStartSeq_)
      held_.push_back(k);  // scheduled in this very frame: next frame at the earliest
    else
      due_.push_back(k);
  }
  for (const Key& k : held_) {
    heap.push_back(k);
    std::push_heap(heap.begin(), heap.end(), Later);
  }
}

void Scheduler::RunFifo(Timed& timed, double now, uint64_t limit, uint64_t clears) {
  // The fifo is in due and sequence order, so the first entry that is not due
  // yet, or was scheduled in this very frame, ends the run; so does an entry of
  // another queue that comes first (`limit`). What the run schedules lands
  // behind, from this frame.
  limit = std::min(limit, frameStartSeq_);
  const std::vector<Key>& fifo = timed.fifo;
  do {
    if (timed.head + kAhead < fifo.size()) {
      const Key& later = fifo[timed.head + kAhead];
      if (!(later.id & kRoutineBit))
        FetchCall(later.id);
      else if ((later.id & ~kRoutineBit) < routines_.size())
        __builtin_prefetch(&routines_[later.id & ~kRoutineBit]);
    }
    const Key k = fifo[timed.head++];
    Execute(k);
    if (clears_ != clears) return;
  } while (timed.head < fifo.size() && fifo[timed.head].due <= now && fifo[timed.head].seq < limit);
}

void Scheduler::RunDue() {
  const uint64_t clears = clears_;
  due_.clear();
  CollectTimed(scaled_, time_.time);
  CollectTimed(unscaled_, time_.unscaledTime);
  // Frame waits: the queue filled since the last pass becomes the run. The due
  // ones, scheduled before this frame began, are a prefix; the rest go back to
  // the filling queue ahead of whatever the run adds.
  frameRun_.clear();
  frameRun_.swap(frameWaits_);
  parity_ ^= Promise::kParity;
  size_t framesEnd = frameRun_.size();
  while (framesEnd > 0 &&
         (!frameRun_[framesEnd - 1] || frameRun_[framesEnd - 1].promise().seq >= frameStartSeq_))
    --framesEnd;
  for (size_t i = framesEnd; i < frameRun_.size(); ++i) {
    if (const RoutinePromiseHandle h = frameRun_[i]) {
      Promise& p = h.promise();
      p.queueIndex = static_cast<uint32_t>(frameWaits_.size());
      p.flags = static_cast<uint8_t>((p.flags & ~Promise::kParity) | parity_);
      frameWaits_.push_back(h);
    }
  }
  frameRun_.resize(framesEnd);
  if (!conditions_.empty()) {
    // Swap out first: a condition may start routines that add conditions.
    condScratch_.swap(conditions_);
    conditions_.clear();
    for (Condition& c : condScratch_) {
      const uint32_t slot = c.key.id & ~kRoutineBit;
      const bool stale =
          slot >= routines_.size() || !routines_[slot].live || routines_[slot].gen != c.key.gen;
      if (stale) continue;
      bool ready = false;
      if (c.key.seq < frameStartSeq_) {
        try {
          ready = c.condition();
        } catch (const std::exception& ex) {
          ReportComponentError(routines_[slot].owner, "routine condition", ex.what());
          FreeRoutine(slot);
          continue;
        }
      }
      if (ready)
        due_.push_back(c.key);
      else
        conditions_.push_back(std::move(c));
    }
    condScratch_.clear();
    if (clears_ != clears) {  // a condition changed the scene: the rest is stale
      frameRun_.clear();
      return;
    }
  }
  // Heap entries and met conditions, in sequence order.
  auto bySeq = [](const Key& a, const Key& b) { return a.seq < b.seq; };
  if (due_.size() > 1 && !std::is_sorted(due_.begin(), due_.end(), bySeq))
    std::sort(due_.begin(), due_.end(), bySeq);
  dueRun_.clear();
  dueRun_.swap(due_);

  // Four queues, each in sequence order, merged by sequence number. What runs
  // now may schedule more: that lands behind the due ends or in the heaps, never
  // in this run.
  const double now = time_.time;
  const double unscaledNow = time_.unscaledTime;
  size_t f = 0, d = 0;
  for (;;) {
    const uint64_t s1 = FifoSeq(scaled_, now);
    const uint64_t s2 = FifoSeq(unscaled_, unscaledNow);
    const uint64_t s3 = FrameSeq(f, framesEnd);
    const uint64_t s4 = d < dueRun_.size() ? dueRun_[d].seq : kNone;
    const uint64_t low = std::min(std::min(s1, s2), std::min(s3, s4));
    if (low == kNone) break;
    if (low == s3) {
      // The steady case of many routines each waiting a frame: a tight run over
      // bare handles while nothing else comes first.
      const uint64_t next = std::min(std::min(s1, s2), s4);
      do {
        if (f + kAhead < framesEnd) {
          if (const RoutinePromiseHandle later = frameRun_[f + kAhead]) {
            // A frame spans two lines: the promise, and the resume point after it.
            __builtin_prefetch(later.address());
            __builtin_prefetch(static_cast<char*>(later.address()) + 64);
          }
        }
        if (const RoutinePromiseHandle h = frameRun_[f++]) {
          Resume(h);
          if (clears_ != clears) break;
        }
      } while (f < framesEnd &&
               (next == kNone || !frameRun_[f] || frameRun_[f].promise().seq < next));
    } else if (low == s1) {
      RunFifo(scaled_, now, std::min(std::min(s2, s3), s4), clears);
    } else if (low == s2) {
      RunFifo(unscaled_, unscaledNow, std::min(std::min(s1, s3), s4), clears);
    } else {
      Execute(dueRun_[d++]);
    }
    if (clears_ != clears) break;  // the scene went: the rest is stale
  }
  frameRun_.clear();
  dueRun_.clear();
}

void Scheduler::Clear() {
  ++clears_;
  // No routine is in a next-frame queue any more: their frames go with them below.
  for (std::vector<RoutinePromiseHandle>* q : {&frameWaits_, &frameRun_})
    for (RoutinePromiseHandle h : *q)
      if (h) h.promise().flags &= ~Promise::kQueued;
  frameWaits_.clear();
  frameRun_.clear();
  scaled_.clear();
  unscaled_.clear();
  conditions_.clear();
  due_.clear();
  for (uint32_t id = 0; id < callCount_; ++id) {
    FreeCall(id);
    if (!(CallAt(id).flags & kRunning)) {
      callOwners_[id].life.reset();
      callOwners_[id].owner = nullptr;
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
  FrameWaitQueue* s = h.promise().scheduler;
  return s ? *static_cast<Scheduler*>(s) : Engine::Current().scheduler();
}
}  // namespace

void WaitForSeconds::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitScaled(h, seconds);
}
void WaitForSecondsRealtime::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitUnscaled(h, seconds);
}
void NextFrame::WaitFrameOfCurrent(RoutinePromiseHandle) {
  // A routine no scheduler started has no slot: no queue may resume it (its other
  // waits queue stale keys), and whoever resumed it by hand keeps its frame.
}
void WaitUntil::await_suspend(RoutinePromiseHandle h) {
  SchedulerOf(h).WaitCondition(h, std::move(condition));
}
bool RoutineRunning(RoutineHandle h) {
  Engine* e = Engine::CurrentOrNull();
  return e && e->scheduler().Running(h);
}

}  // namespace engine
