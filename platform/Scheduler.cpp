#include "platform/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

using Promise = Routine::promise_type;

void FrameWaitQueue::WaitFrameGrowing(RoutinePromiseHandle h) {
  // A routine resumed by hand has no queue: no pass may resume it, and whoever
  // resumed it keeps its frame.
  if (this == NoFrameQueue()) return;
  std::vector<RoutinePromiseHandle>& store = stores_[fillStore_];
  store.resize(std::max<size_t>(64, store.size() * 2));
  waits_ = store.data();
  waitCap_ = static_cast<uint32_t>(store.size());
  WaitFrame(h);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Push(Timed& timed, const Key& k) {
  if (timed.InOrder(k.due)) {
    FifoTail(timed).emplace_back(k);
    return;
  }
  timed.heap.push_back(k);
  std::push_heap(timed.heap.begin(), timed.heap.end(), Later);
}

// ---- delayed calls ----

Scheduler::HeldCall& Scheduler::HeldAt(uint32_t id) {
  std::unique_ptr<HeldCall[]>& block = heldBlocks_[id >> kCallBlockBits];
  if (!block) block = std::make_unique<HeldCall[]>(kCallBlock);
  return block[id & (kCallBlock - 1)];
}

uint32_t Scheduler::NewCallId() {
  if (!freeCalls_.empty()) [[likely]] {
    const uint32_t id = freeCalls_.back();
    freeCalls_.pop_back();
    return id;
  }
  const uint32_t id = callCount_++;
  if (id >= callGens_.size()) {
    const size_t n = callGens_.size() + kCallBlock;
    callGens_.resize(n);
    callFlags_.resize(n);
    callOwners_.resize(n);
    callExtras_.resize(n);
    heldBlocks_.resize(n >> kCallBlockBits);
  }
  return id;
}

void Scheduler::ScheduleCall(Component* owner, CallFn&& fn, const std::string& name, double delay,
                             double repeat) {
  const uint32_t id = NewCallId();
  const uint32_t gen = ++callGens_[id];  // odd: pending
  CallOwner& o = callOwners_[id];
  if (o.owner != owner) o.owner = owner;
  const Life* life = nullptr;
  if (!owner) {
    if (o.life) o.life.reset();
  } else {
    const std::shared_ptr<Life>& l = owner->life();
    if (o.life != l) o.life = l;
    life = l.get();
  }
  uint8_t flags = 0;
  if (repeat >= 0 || !name.empty()) [[unlikely]] {
    CallExtra& x = callExtras_[id];
    x.repeat = repeat;
    if (repeat >= 0) flags |= kRepeating;
    if (!name.empty()) {
      x.name = name;
      flags |= kNamed;
    }
  }
  ++liveCalls_;
  const Key k = MakeKey(time_.time + std::max(0.0, delay), id, gen);
  if (!(flags & kRepeating) && scaled_.InOrder(k.due)) [[likely]] {
    callFlags_[id] = flags;
    FifoTail(scaled_).emplace_back(std::move(fn), life, k);
    return;
  }
  HeldCall& c = HeldAt(id);
  c.fn = std::move(fn);
  c.life = life;
  callFlags_[id] = flags | kHeld;
  Push(scaled_, k);
}

const std::string& Scheduler::CallName(uint32_t id) const {
  static const std::string kNoName;
  return (callFlags_[id] & kNamed) ? callExtras_[id].name : kNoName;
}

void Scheduler::FreeCall(uint32_t id) {
  if (!Live(callGens_[id])) return;
  ++callGens_[id];  // every entry still queued for this id is now stale
  --liveCalls_;
  const uint8_t flags = callFlags_[id];
  if (flags & kRunning) return;  // a running held call is released when it returns
  if (flags & kHeld) HeldAt(id).fn.Reset();
  ReleaseCallId(id);
}

void Scheduler::ReleaseCallId(uint32_t id) {
  uint8_t& flags = callFlags_[id];
  if (flags & kNamed) [[unlikely]]
    callExtras_[id].name.clear();
  flags = 0;
  if (callGens_[id] < kRetireGen) [[likely]]
    freeCalls_.push_back(id);
}

void Scheduler::SweepCancelledInPlace() {
  // A cancelled call's captures go now, not when its entry comes due.
  for (Timed* t : {&scaled_, &unscaled_}) {
    for (size_t i = t->head; i < t->fifo.size(); ++i) {
      Entry& e = t->fifo[i];
      if (e.fn && callGens_[e.id] != e.gen) e.fn.Reset();
    }
    for (Entry& e : t->pending)
      if (e.fn && callGens_[e.id] != e.gen) e.fn.Reset();
  }
}

void Scheduler::CancelCalls(const Component* owner, const std::string* name) {
  bool inPlace = false;
  for (uint32_t id = 0; id < callCount_; ++id) {
    if (Live(callGens_[id]) && callOwners_[id].owner == owner && (!name || CallName(id) == *name)) {
      if (!(callFlags_[id] & kHeld)) inPlace = true;
      FreeCall(id);
    }
  }
  if (inPlace) SweepCancelledInPlace();
}

bool Scheduler::HasCall(const Component* owner, const std::string& name) const {
  for (uint32_t id = 0; id < callCount_; ++id) {
    if (Live(callGens_[id]) && callOwners_[id].owner == owner && CallName(id) == name) return true;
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

void Scheduler::FireInPlace(Entry& e) {
  const uint32_t id = e.id;
  uint32_t& gen = callGens_[id];
  if (gen != e.gen) [[unlikely]] {  // cancelled
    e.fn.Reset();
    return;
  }
  if (e.life && !e.life->alive) [[unlikely]] {
    FreeCall(id);
    e.fn.Reset();
    return;
  }
  // Done as far as everyone else is concerned; the id waits for the call, which
  // runs in place (nothing moves the fifo during a pass).
  gen = e.gen + 1;
  --liveCalls_;
  runningCall_ = id;
  try {
    e.fn();
  } catch (const std::exception& ex) {
    ReportCallError(id, ex.what());
  } catch (...) {
    ReportCallError(id, "unknown error");
  }
  runningCall_ = UINT32_MAX;
  e.fn.Reset();
  ReleaseCallId(id);
}

void Scheduler::ExecuteHeld(uint32_t id, uint32_t gen, double due) {
  assert(id < callCount_);
  if (callGens_[id] != gen) return;
  HeldCall& c = HeldAt(id);
  if (c.life && !c.life->alive) [[unlikely]] {
    FreeCall(id);
    return;
  }
  const uint8_t flags = callFlags_[id];
  const bool repeating = flags & kRepeating;
  if (!repeating) {
    callGens_[id] = gen + 1;
    --liveCalls_;
  }
  callFlags_[id] = flags | kRunning;
  // In place: blocks never move, and the id is not reused while it runs.
  try {
    c.fn();
  } catch (const std::exception& ex) {
    ReportCallError(id, ex.what());
  } catch (...) {
    ReportCallError(id, "unknown error");
  }
  callFlags_[id] &= ~kRunning;
  if (callGens_[id] != gen) {  // a one-shot, or cancelled while it ran
    c.fn.Reset();
    ReleaseCallId(id);
    return;
  }
  if (c.life && !c.life->alive) {
    FreeCall(id);
    return;
  }
  Push(scaled_, MakeKey(due + std::max(callExtras_[id].repeat, 1e-6), id, gen));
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
  p.queueIndex = UINT32_MAX;
  p.flags = 0;
  ++liveRoutines_;
  if (owner) {
    r.ownerIndex = static_cast<uint32_t>(owner->routines_.slots.size());
    owner->routines_.slots.push_back(slot);
  }
  RoutineHandle handle{slot, r.gen};
  ResumeStarted(h);
  return handle;
}

void Scheduler::ResumeStarted(RoutinePromiseHandle h) {
  // Maybe inside another routine's resume: this one is marked in its promise, so
  // that running_ keeps naming the outer one.
  Promise& p = h.promise();
  p.flags |= Promise::kRunning;
  h.resume();
  p.flags &= ~Promise::kRunning;
  CheckAfterResume(h);
}

void Scheduler::ResumeIfCurrent(uint32_t slot, uint32_t gen) {
  if (slot >= routines_.size() || !routines_[slot].live || routines_[slot].gen != gen) return;
  const RoutinePromiseHandle h = routines_[slot].h;
  running_ = h;
  h.resume();
  running_ = {};
  if (attention_) {
    attention_ = false;
    CheckAfterResume(h);
  }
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
  Promise& p = h.promise();
  if (h == running_ || (p.flags & Promise::kRunning)) {
    // A routine stopped while it runs keeps its frame and slot until its resume returns.
    p.flags |= Promise::kStopped;
    attention_ = true;
    return;
  }
  ReleaseRoutineSlot(slot);
  DestroyFrame(h);  // last: the frame's locals may call back into the scheduler
}

namespace {
Routine IdleLoop() {
  for (;;) co_await std::suspend_always{};
}
// Stands in an emptied next-frame entry: resuming it does nothing.
struct IdleRoutine {
  RoutinePromiseHandle h = IdleLoop().Release();
  ~IdleRoutine() { h.destroy(); }
};
}  // namespace

RoutinePromiseHandle Scheduler::Idle() {
  static const IdleRoutine idle;
  return idle.h;
}

void Scheduler::ReleaseRoutineSlot(uint32_t slot) {
  RoutineRec& r = routines_[slot];
  r.h = {};
  r.ownerLife.reset();
  r.owner = nullptr;
  freeRoutines_.push_back(slot);
}

void Scheduler::DestroyFrame(RoutinePromiseHandle h) {
  // A queued routine's entry goes empty, so the frame can go now. Its index is
  // checked against the entry: a run entry it already left is empty or its own.
  const uint32_t i = h.promise().queueIndex;
  if (i < waitCount_ && waits_[i] == h) waits_[i] = Idle();
  if (i < runCount_ && run_[i] == h) run_[i] = Idle();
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

void Scheduler::BeginFrame() {
  frameStartSeq_ = seq_;
  if (runCount_ == 0) [[likely]] {
    // The filling queue becomes this frame's run; the run's storage fills next.
    fillStore_ ^= 1;
    std::swap(waits_, run_);
    std::swap(waitCap_, runCap_);
    runCount_ = waitCount_;
    runStartSeq_ = fillStartSeq_;
    laterEpochs_.clear();
  } else {
    // The last frame's run never ran (no step since): this frame's waits join it.
    const uint32_t offset = runCount_;
    const uint32_t n = offset + waitCount_;
    laterEpochs_.push_back({fillStartSeq_, offset});
    std::vector<RoutinePromiseHandle>& store = stores_[fillStore_ ^ 1];
    if (store.size() < n) store.resize(std::max<size_t>(n, store.size() * 2));
    for (uint32_t i = 0; i < waitCount_; ++i) {
      waits_[i].promise().queueIndex = offset + i;  // the idle routine's too: harmless
      store[offset + i] = waits_[i];
    }
    run_ = store.data();
    runCap_ = static_cast<uint32_t>(store.size());
    runCount_ = n;
  }
  waitCount_ = 0;
  fillStartSeq_ = seq_;
}

uint32_t Scheduler::FrameLimit(uint64_t seq, uint32_t framePos) const {
  for (size_t i = laterEpochs_.size(); i-- > 0;) {
    if (seq >= laterEpochs_[i].startSeq)
      return std::min(laterEpochs_[i].offset + framePos, runCount_);
  }
  if (seq >= runStartSeq_) return std::min(framePos, runCount_);
  return 0;  // made before any of the run's waits
}

void Scheduler::CollectTimed(Timed& timed, double now) {
  std::vector<Key>& heap = timed.heap;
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

void Scheduler::SettleFifo(Timed& timed) {
  std::vector<Entry>& fifo = timed.fifo;
  if (timed.head == fifo.size()) {
    fifo.clear();
    timed.head = 0;
  } else if (timed.head > 64 && timed.head * 2 > fifo.size()) {
    fifo.erase(fifo.begin(), fifo.begin() + static_cast<std::ptrdiff_t>(timed.head));
    timed.head = 0;
  }
  if (!timed.pending.empty()) {
    for (Entry& e : timed.pending) fifo.push_back(std::move(e));
    timed.pending.clear();
  }
}

void Scheduler::DropTimed(Timed& timed) {
  timed.heap.clear();
  timed.pending.clear();
  if (!inPass_) {
    timed.fifo.clear();
    timed.head = 0;
    return;
  }
  // A call of this fifo may be running in place: its entry stays until the pass ends.
  for (size_t i = timed.head; i < timed.fifo.size(); ++i) timed.fifo[i].fn.Reset();
  timed.head = timed.fifo.size();
}

void Scheduler::ExecuteEntry(Entry& e) {
  if (e.id & kRoutineBit)
    ResumeIfCurrent(e.id & ~kRoutineBit, e.gen);
  else if (e.fn)
    FireInPlace(e);
  else
    ExecuteHeld(e.id, e.gen, e.due);
}

void Scheduler::RunFifo(Timed& timed, double now, uint64_t limit, uint32_t f, uint32_t framesEnd,
                        uint64_t clears) {
  // The fifo is in due and sequence order, so the first entry that is not due
  // yet, or was scheduled in this very frame, ends the run; so does an entry of
  // another queue that comes first (`limit`) and a frame wait of the run that
  // comes first. What the run schedules waits in `pending`.
  limit = std::min(limit, frameStartSeq_);
  std::vector<Entry>& fifo = timed.fifo;
  const bool frames = f < framesEnd;
  for (;;) {
    Entry& e = fifo[timed.head++];
    ExecuteEntry(e);
    if (clears_ != clears) return;
    if (timed.head == fifo.size()) return;
    const Entry& next = fifo[timed.head];
    if (next.due > now || next.seq >= limit) return;
    if (frames && FrameLimit(next.seq, next.framePos) > f) return;
  }
}

uint32_t Scheduler::RunFrames(uint32_t f, uint32_t limit, uint64_t clears) {
  // The steady case of many routines each waiting a frame: a tight run over bare
  // handles. A routine whose owner went was stopped (and its entry emptied) by
  // the owner's destruction, so no liveness is checked here; an emptied entry
  // holds the idle routine, so none is checked for emptiness either. Anything
  // that needs a look after a resume ends the run through passEnd_ (Attend).
  RoutinePromiseHandle* const run = run_;
  RoutinePromiseHandle* it = run + f;
  attention_ = false;  // what came before was looked at where it happened
  for (;;) {
    passEnd_ = reinterpret_cast<uintptr_t>(run + limit);
    RoutinePromiseHandle h;
    while (reinterpret_cast<uintptr_t>(it) < passEnd_) {
      h = *it++;
      assert(!h.promise().life || h.promise().life->alive);
      running_ = h;
      h.resume();
    }
    running_ = {};
    f = static_cast<uint32_t>(it - run);
    if (!attention_ || !h) return f;
    attention_ = false;
    CheckAfterResume(h);
    if (clears_ != clears) return kCleared;
  }
}

void Scheduler::RunDue() {
  const uint64_t clears = clears_;
  attention_ = false;
  inPass_ = true;
  const uint32_t framesEnd = runCount_;
  uint32_t f = 0;
  size_t d = 0;
  const bool scaledHeap = HeapDue(scaled_, time_.time);
  const bool unscaledHeap = HeapDue(unscaled_, time_.unscaledTime);
  if (!scaledHeap && !unscaledHeap && conditions_.empty() &&
      FifoSeq(scaled_, time_.time) == kNone && FifoSeq(unscaled_, time_.unscaledTime) == kNone) {
    // Nothing timed is due: the frame waits alone.
    if (framesEnd) RunFrames(0, framesEnd, clears);
    goto done;
  }
  due_.clear();
  if (scaledHeap) CollectTimed(scaled_, time_.time);
  if (unscaledHeap) CollectTimed(unscaled_, time_.unscaledTime);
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
    if (clears_ != clears) goto done;  // a condition changed the scene: the rest is stale
  }
  {
    // Heap entries and met conditions, in sequence order.
    auto bySeq = [](const Key& a, const Key& b) { return a.seq < b.seq; };
    if (due_.size() > 1 && !std::is_sorted(due_.begin(), due_.end(), bySeq))
      std::sort(due_.begin(), due_.end(), bySeq);
    dueRun_.clear();
    dueRun_.swap(due_);

    // Four queues, each in scheduling order, merged: the timed ones by sequence
    // number, the frame waits by how many of them came before each entry. What
    // runs now may schedule more: that lands in pending, the heaps or the next
    // frame's waits, never in this run.
    const double now = time_.time;
    const double unscaledNow = time_.unscaledTime;
    for (;;) {
      const uint64_t s1 = FifoSeq(scaled_, now);
      const uint64_t s2 = FifoSeq(unscaled_, unscaledNow);
      const uint64_t s4 = d < dueRun_.size() ? dueRun_[d].seq : kNone;
      const uint64_t low = std::min(std::min(s1, s2), s4);
      if (f < framesEnd) {
        uint32_t limit = framesEnd;
        if (low != kNone) {
          const uint32_t pos = low == s1   ? scaled_.fifo[scaled_.head].framePos
                               : low == s2 ? unscaled_.fifo[unscaled_.head].framePos
                                           : dueRun_[d].framePos;
          limit = FrameLimit(low, pos);
        }
        if (f < limit) {
          f = RunFrames(f, limit, clears);
          if (f == kCleared) break;
          continue;
        }
      }
      if (low == kNone) break;
      if (low == s1) {
        RunFifo(scaled_, now, std::min(s2, s4), f, framesEnd, clears);
      } else if (low == s2) {
        RunFifo(unscaled_, unscaledNow, std::min(s1, s4), f, framesEnd, clears);
      } else {
        ExecuteKey(dueRun_[d++]);
      }
      if (clears_ != clears) break;  // the scene went: the rest is stale
    }
  }
done:
  running_ = {};
  runCount_ = 0;
  if (!dueRun_.empty()) dueRun_.clear();
  inPass_ = false;
  if (scaled_.head || !scaled_.pending.empty()) SettleFifo(scaled_);
  if (unscaled_.head || !unscaled_.pending.empty()) SettleFifo(unscaled_);
}

void Scheduler::Clear() {
  ++clears_;
  attention_ = true;
  // No routine is in a next-frame queue any more: their frames go with them below.
  waitCount_ = 0;
  runCount_ = 0;
  DropTimed(scaled_);
  DropTimed(unscaled_);
  conditions_.clear();
  due_.clear();
  for (uint32_t id = 0; id < callCount_; ++id) {
    FreeCall(id);
    if (!(callFlags_[id] & kRunning) && id != runningCall_) {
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
  return s != NoFrameQueue() ? *static_cast<Scheduler*>(s) : Engine::Current().scheduler();
}
}  // namespace

void WaitForSeconds::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitScaled(h, seconds);
}
void WaitForSecondsRealtime::await_suspend(RoutinePromiseHandle h) const {
  SchedulerOf(h).WaitUnscaled(h, seconds);
}
void WaitUntil::await_suspend(RoutinePromiseHandle h) {
  SchedulerOf(h).WaitCondition(h, std::move(condition));
}
bool RoutineRunning(RoutineHandle h) {
  Engine* e = Engine::CurrentOrNull();
  return e && e->scheduler().Running(h);
}

}  // namespace engine
