#pragma once
// Base class of every component attached to a scene object.
#include <cstdint>
#include <functional>
#include <string>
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

}  // namespace engine

#include "platform/GameObject.h"
