#pragma once
// Base of everything that lives in a scene, and the reference type that reads as
// none once its target is destroyed.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared liveness flag: every reference to an object holds it, so a destroyed
// target is seen as none instead of dangling.
struct Life {
  bool alive = true;
};

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<Life>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  std::shared_ptr<Life> life_;
};

[[noreturn]] void ThrowMissingReference(const char* what, bool wasAssigned);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p), life_(p ? p->life() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : p_(o.get()), life_(o.get() ? o.get()->life() : nullptr) {}

  T* get() const { return (life_ && life_->alive) ? p_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) ThrowMissingReference(typeid(T).name(), life_ != nullptr);
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  // True when a target was assigned at some point, even if it is gone now.
  bool assigned() const { return life_ != nullptr; }
  void reset() {
    p_ = nullptr;
    life_.reset();
  }
  // Raw pointer without the liveness check (for bookkeeping such as instantiate remapping).
  T* raw() const { return p_; }

 private:
  T* p_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
