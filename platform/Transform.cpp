/*
 * Works out world placement on demand by climbing the parent chain, and turns world values written
 * to it into local ones; no world value is cached. Settle runs before local values are used, so a
 * held pose is written first. Touch follows a write, stamping the transform and keeping it on the
 * changed list until TakeChanged drains it. Reparenting keeps child lists, scene roots and the
 * ancestors' watcher counts in step.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

namespace {
std::vector<Transform*>& ChangedList() {
  static std::vector<Transform*> changed;
  return changed;
}
}  // namespace

void Transform::Listed() {
  auto& list = ChangedList();
  // Taken before the push, so it is the entry's index; the destructor finds the entry by it
  // without a search.
  changedSlot_ = static_cast<int32_t>(list.size());
  list.push_back(this);
}

void Transform::TakeChanged(std::vector<Transform*>& out) {
  auto& list = ChangedList();
  for (Transform* t : list) {
    t->changedSlot_ = -1;
    out.push_back(t);
  }
  list.clear();
}

// Fills the hole with the last entry: of slots 0 to 4, destroying slot 1 moves entry 4 there and
// updates its slot. If this is the last entry, it overwrites itself and is popped.
Transform::~Transform() {
  if (changedSlot_ < 0) return;
  auto& list = ChangedList();
  Transform* last = list.back();
  list[static_cast<size_t>(changedSlot_)] = last;
  last->changedSlot_ = changedSlot_;
  list.pop_back();
}

Vector3 Transform::position() const {
  Settle();
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  // Needed though the value is replaced: a pose still held would later be written over it.
  Settle();
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  Settle();
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  Settle();
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
  Touch();
}

// Multiplies scales per axis and ignores rotations between levels, so skew under a rotated,
// unevenly scaled parent is not represented.
Vector3 Transform::lossyScale() const {
  Settle();
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

// Undoes TransformPoint in reverse: offset, rotation, scale. With position (10,0,0), no rotation
// and scale 2, the point (14,0,0) gives (2,0,0). An axis scaled to zero gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 local = rotation().Inverse() * (p - position());
  Vector3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void Transform::Translate(const Vector3& d, Space space) {
  if (space == Space::Self)
    SetPosition(position() + rotation() * d);
  else
    SetPosition(position() + d);
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    Settle();
    // Multiplying on the right turns about the transform's own axes, so the parent is not needed;
    // the world case puts q on the left.
    localRotation_ = (localRotation_ * q).Normalized();
    Touch();
  } else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (space == Space::Self) {
    Settle();
    localRotation_ = (localRotation_ * q).Normalized();
    Touch();
  } else
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

std::vector<Transform*>& Transform::SiblingList() {
  static std::vector<Transform*> none;
  return parent_ ? parent_->children_ : none;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  Scene* s = gameObject()->scene();
  if (!s) return 0;
  auto& r = s->roots();
  return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
  BumpHierarchyVersion();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the erase: of three siblings two remain, so the huge index from
    // SetAsLastSibling becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
    s->AddRoot(gameObject(), index);
  }
}

void Transform::DetachFromParent() {
  BumpHierarchyVersion();
  Touch();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Ancestors count this subtree's watchers, so these are subtracted while parent_ still leads
    // there.
    for (Transform* p = parent_; p; p = p->parent_) p->subtreeWatchers_ -= subtreeWatchers_;
    parent_ = nullptr;
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
  }
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before detaching, since these depend on the old parent chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  GameObject* go = gameObject();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    for (Transform* p = parent_; p; p = p->parent_) p->subtreeWatchers_ += subtreeWatchers_;
    BumpHierarchyVersion();
    Touch();
  } else if (Scene* s = go->scene()) {
    s->AddRoot(go);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 becomes 3; under 0 it stays 6.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    Touch();
  }
  if (Scene* s = go->scene(); s && s->live() && s->engine()) s->engine()->PropagateActive(go);
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // Names may repeat: for "A/B", a first A without a B is passed over and the next A tried.
  for (Transform* c : children_) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

}  // namespace engine
