#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object's place in the hierarchy. Every object has exactly one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

enum class Space { World, Self };

// Whoever may owe a transform its local values (an animation that holds back a
// pose nobody looks at): asked to write them before anyone reads or writes them.
class HeldPose {
 public:
  virtual void WriteHeldPose() = 0;

 protected:
  ~HeldPose() = default;
};

class Transform : public Component {
 public:
  Vector3 localPosition() const {
    Settle();
    return localPosition_;
  }
  void SetLocalPosition(const Vector3& p) {
    Settle();
    localPosition_ = p;
    Touch();
  }
  Quaternion localRotation() const {
    Settle();
    return localRotation_;
  }
  void SetLocalRotation(const Quaternion& q) {
    Settle();
    localRotation_ = q.Normalized();
    Touch();
  }
  Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) {
    Settle();
    localRotation_ = Quaternion::Euler(e);
    Touch();
  }
  Vector3 localScale() const {
    Settle();
    return localScale_;
  }
  void SetLocalScale(const Vector3& s) {
    Settle();
    localScale_ = s;
    Touch();
  }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }

  // Hierarchy. Children keep their order (the sibling order).
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;

  // Change tracking, for caches of what follows from an object's placement (such
  // as collider bounds). Every write of the local position, rotation or scale and
  // every change of parent stamps the transform from one process-wide counter.
  uint64_t changeStamp() const {
    Settle();
    return stamp_;
  }
  // The newest stamp of this transform and its ancestors: the world placement is
  // unchanged since a moment when this was no greater than the counter then.
  uint64_t worldChangeStamp() const {
    Settle();
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) {
      p->Settle();
      s = std::max(s, p->stamp_);
    }
    return s;
  }
  static uint64_t ChangeCounter() { return counter_; }
  // Moves the transforms written since the last call into `out` (each once, in
  // no particular order). Destroyed transforms leave the list as they go. The
  // physics broad phase is its one reader.
  static void TakeChanged(std::vector<Transform*>& out);
  // Components that follow this transform's placement (colliders keeping their
  // world box), counted here and, for the subtree, on every ancestor: a reader of
  // the changed list looks for them only where there are some.
  void AddPlacementWatcher() { CountWatchers(+1); }
  void RemovePlacementWatcher() { CountWatchers(-1); }
  bool placementWatched() const { return watchers_ > 0; }
  bool subtreeWatched() const { return subtreeWatchers_ > 0; }
  // Marks the local values as owed by `by` (nullptr: as they are). Any read or
  // write of them, or of the world placement of this transform or a descendant,
  // first has `by` write them; `by` clears the mark when it does.
  void SetHeldBy(HeldPose* by) { heldBy_ = by; }
  HeldPose* heldBy() const { return heldBy_; }
  ~Transform() override;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  void DetachFromParent();
  std::vector<Transform*>& SiblingList();
  void Settle() const {
    if (heldBy_) [[unlikely]]
      heldBy_->WriteHeldPose();
  }
  void Touch() {
    stamp_ = ++counter_;
    if (changedSlot_ < 0) Listed();
  }
  void Listed();
  void CountWatchers(int32_t n) {
    watchers_ += n;
    for (Transform* t = this; t; t = t->parent_) t->subtreeWatchers_ += n;
  }

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = 0;
  int32_t changedSlot_ = -1;  // place in the changed list, -1 when not in it
  int32_t watchers_ = 0, subtreeWatchers_ = 0;
  HeldPose* heldBy_ = nullptr;
  static inline uint64_t counter_ = 0;
};

}  // namespace engine
