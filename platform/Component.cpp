/*
 * Gives components their common behaviour, mostly by handing work on: enable changes go to the
 * scene's engine, delayed calls and routines to the current engine's scheduler with the component
 * as owner. Operations given by name are first looked up in the type's registered data; a name
 * that does not fit is logged and nothing runs. The type ids and the growing table behind
 * ComponentCast are kept here too. A component without an object answers with null, false or an
 * empty name.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace engine {

void ThrowMissingReference(const char* what, bool wasAssigned) {
  (void)what;
  if (wasAssigned)
    throw MissingReferenceError("missing reference: the referenced object has been destroyed");
  throw MissingReferenceError("missing reference: the reference is not set");
}

uint32_t NextComponentTypeId() {
  // Types may meet their first component on a loading thread too.
  static std::atomic<uint32_t> next{0};
  // Relaxed order is enough, as the ids only have to differ and publish no other data.
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::string DemangledName(const std::type_info& t) {
  int status = 0;
  // The demangler returns memory from malloc, hence the free below. If it fails, the mangled name
  // is used instead.
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : t.name();
  std::free(d);
  if (out.rfind("engine::", 0) == 0) out = out.substr(8);
  return out;
}

namespace detail {

void CastMemo::Put(uint32_t typeId, int32_t entry) {
  static std::mutex mutex;
  // Outgrown tables stay allocated (and reachable): a reader may still hold one.
  static auto* retired = new std::vector<std::atomic<int32_t>*>;
  std::lock_guard<std::mutex> lock(mutex);
  std::atomic<int32_t>* t = table_.load(std::memory_order_relaxed);
  const uint32_t capacity = t ? static_cast<uint32_t>(t[0].load(std::memory_order_relaxed)) : 0;
  if (typeId >= capacity) {
    // Capacities are powers of two from 64 up: type id 70 gives bit_ceil(71) = 128. One more
    // element is allocated because element 0 holds the capacity.
    const uint32_t grown = std::max<uint32_t>(64, std::bit_ceil(typeId + 1));
    auto* fresh = new std::atomic<int32_t>[grown + 1];
    fresh[0].store(static_cast<int32_t>(grown), std::memory_order_relaxed);
    for (uint32_t i = 0; i < grown; ++i)
      fresh[1 + i].store(i < capacity ? t[1 + i].load(std::memory_order_relaxed) : 0,
                         std::memory_order_relaxed);
    if (t) retired->push_back(t);
    // Pairs with the acquire load in Get: a reader that sees the new table also sees its capacity
    // and the copied entries.
    table_.store(fresh, std::memory_order_release);
    t = fresh;
  }
  // A reader that misses this store gets 0 and learns the same entry again, so no stronger order
  // is needed.
  t[1 + typeId].store(entry, std::memory_order_relaxed);
}

}  // namespace detail

Component::~Component() = default;

Transform* Component::transform() const { return go_ ? go_->transform() : nullptr; }
const std::string& Component::name() const {
  static const std::string none;
  return go_ ? go_->name() : none;
}
const std::string& Component::tag() const {
  static const std::string none;
  return go_ ? go_->tag() : none;
}
bool Component::CompareTag(const std::string& t) const { return go_ && go_->CompareTag(t); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object or a scene only the flag changes; the engine reads it when the object
  // becomes active.
  if (go_ && go_->scene() && go_->scene()->engine())
    go_->scene()->engine()->OnComponentEnabledChanged(this);
}

void Component::ScheduleCall(CallFn&& fn, float delay, float repeat, const std::string& name) {
  Engine::Current().scheduler().ScheduleCall(this, std::move(fn), name, delay, repeat);
}
void Component::ScheduleCall(CallFn&& fn, float delay, float repeat) {
  static const std::string kNoName;
  Engine::Current().scheduler().ScheduleCall(this, std::move(fn), kNoName, delay, repeat);
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
  // A negative repeat interval stands for a call that runs once.
  InvokeRepeating(operation, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds,
                                float repeatSeconds) {
  const OpInfo* op = FindOperation(*this, operation);
  if (!op || op->arg != ArgKind::None) {
    log::Error(name() + ": " + TypeName() + " has no argument-free operation \"" + operation +
               "\" to invoke");
    return;
  }
  auto call = op->call;
  // The name goes along so that CancelInvoke and IsInvoking can find the call by it.
  ScheduleCall([this, call] { call(*this, OpArg{}); }, delaySeconds, repeatSeconds, operation);
}

void Component::CancelInvoke() { Engine::Current().scheduler().CancelCalls(this, nullptr); }
void Component::CancelInvoke(const std::string& operation) {
  Engine::Current().scheduler().CancelCalls(this, &operation);
}
bool Component::IsInvoking(const std::string& operation) const {
  return Engine::Current().scheduler().HasCall(this, operation);
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  // Only the object's state counts here; a disabled component on an active object may still start
  // routines.
  if (!go_ || !go_->activeInHierarchy()) {
    log::Error(this->name() + ": " + TypeName() +
               " cannot start a routine while its object is inactive");
    return {};
  }
  lastStarted_ = Engine::Current().scheduler().Start(this, std::move(routine), std::move(name));
  return lastStarted_;
}

RoutineHandle Component::StartCoroutine(const std::string& routineName) {
  const OpInfo* op = FindOperation(*this, routineName);
  if (!op || !op->routine) {
    log::Error(name() + ": " + TypeName() + " has no routine \"" + routineName + "\"");
    return {};
  }
  // Cleared first because the operation reports its routine through this field. If the start is
  // refused, the caller gets an empty handle and not that of an earlier routine.
  lastStarted_ = {};
  op->call(*this, OpArg{});
  return lastStarted_;
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().scheduler().Stop(handle); }
void Component::StopCoroutine(const std::string& routineName) {
  Engine::Current().scheduler().StopNamed(this, routineName);
}
void Component::StopAllCoroutines() { Engine::Current().scheduler().StopAll(this); }

namespace detail {
RoutineHandle StartRoutineOn(Component& c, Routine r, const std::string& name) {
  return c.StartCoroutine(std::move(r), name);
}
}  // namespace detail

void ReportComponentError(const Component* c, std::string_view callback, std::string_view what) {
  std::string line;
  if (c) {
    line = (c->gameObject() ? c->gameObject()->name() : std::string("?")) + ": " + c->TypeName() +
           "." + std::string(callback) + " failed: " + std::string(what);
  } else {
    line = std::string(callback) + " failed: " + std::string(what);
  }
  log::Error(line);
}

}  // namespace engine
