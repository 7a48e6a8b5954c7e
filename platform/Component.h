#pragma once
// Base class of every component attached to a scene object.
#include <atomic>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Scheduler.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// Which per-frame callbacks a component type overrides; the engine keeps
// per-type lists only for those, so an empty callback costs nothing per frame.
enum CallbackMask : uint8_t {
  kUpdate = 1,
  kFixedUpdate = 2,
  kLateUpdate = 4,
  kOnGUI = 8,
};
enum class Phase : uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2, OnGUI = 3 };
inline constexpr int kPhaseCount = 4;

// Engine-side description of a C++ component type.
struct ComponentType {
  uint32_t id = 0;
  std::string name;  // the registered name, or the C++ name when unregistered
  uint8_t mask = 0;
  const TypeInfo* info = nullptr;  // reflection data when registered
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;
  const ComponentType& componentType() const { return *type_; }
  const std::string& TypeName() const { return type_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Lifecycle callbacks, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Delayed calls (scaled time). By bound operation name, or by a member function.
  void Invoke(const std::string& operation, float delaySeconds);
  void InvokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
  template <class T>
  void Invoke(void (T::*method)(), float delaySeconds) {
    T* self = static_cast<T*>(this);
    ScheduleCall([self, method] { (self->*method)(); }, delaySeconds, -1.0f);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delaySeconds, float repeatSeconds) {
    T* self = static_cast<T*>(this);
    ScheduleCall([self, method] { (self->*method)(); }, delaySeconds, repeatSeconds);
  }
  // Any void() callable (a lambda, a std::function); small captures need no heap.
  template <class F>
  void InvokeFunction(F&& fn, float delaySeconds) {
    ScheduleCall(CallFn(std::forward<F>(fn)), delaySeconds, -1.0f);
  }
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking(const std::string& operation) const;

  // Routines. Starting one runs it at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine, std::string name = "");
  RoutineHandle StartCoroutine(const std::string& routineName);
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(const std::string& routineName);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scheduler;
  void ScheduleCall(CallFn&& fn, float delay, float repeat, const std::string& name);
  void ScheduleCall(CallFn&& fn, float delay, float repeat);

  GameObject* go_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool activeAndEnabled_ = false;
  bool destroyPending_ = false;
  int32_t slot_[kPhaseCount] = {-1, -1, -1, -1};
  OwnedRoutines routines_;  // kept by the scheduler
  RoutineHandle lastStarted_;
};

namespace detail {
// What casting a component of one concrete type to one query type gives: one
// entry per component type id, learned from a single dynamic_cast the first time
// that pair meets and kept for the process. Later lookups are one load, with the
// very results of dynamic_cast (registered or not, interfaces included), since a
// component's concrete type fixes both the answer and the target's offset.
class CastMemo {
 public:
  // Entry values: 0 not learned yet, kMiss not one, odd: one, at (entry >> 1) bytes.
  static constexpr int32_t kMiss = 2;

  int32_t Get(uint32_t typeId) const {
    const std::atomic<int32_t>* t = table_.load(std::memory_order_acquire);
    if (t && typeId < static_cast<uint32_t>(t[0].load(std::memory_order_relaxed)))
      return t[1 + typeId].load(std::memory_order_relaxed);
    return 0;
  }
  // Thread-safe; a table outgrown is kept, as another thread may still read it.
  void Put(uint32_t typeId, int32_t entry);

 private:
  std::atomic<std::atomic<int32_t>*> table_{nullptr};  // [0] is the capacity
};

template <class T>
constinit inline CastMemo castMemo{};

template <class T>
int32_t LearnCast(Component* c) {
  int32_t entry = CastMemo::kMiss;
  if (const T* t = dynamic_cast<const T*>(c)) {
    const auto offset = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
    entry = static_cast<int32_t>(offset) * 2 + 1;
  }
  castMemo<T>.Put(c->componentType().id, entry);
  return entry;
}
}  // namespace detail

// The component as a T (a component type or any interface it implements), or
// nullptr: what dynamic_cast<T*> gives, without walking the type tree each time.
template <class T>
T* ComponentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component>) {
    return c;
  } else {
    int32_t entry = detail::castMemo<U>.Get(c->componentType().id);
    if (entry == 0) [[unlikely]]
      entry = detail::LearnCast<U>(c);
    U* out = nullptr;
    if (entry & 1) {
      if constexpr (std::is_base_of_v<Component, U>)
        out = static_cast<U*>(c);
      else
        out = reinterpret_cast<U*>(reinterpret_cast<char*>(c) + (entry >> 1));
    }
    assert(out == dynamic_cast<U*>(c));
    return out;
  }
}

}  // namespace engine

#include "platform/GameObject.h"
