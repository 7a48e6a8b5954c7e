#pragma once
// A scene object: name, tag, own active flag, a transform and components.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace engine {

class Scene;

template <class T>
const ComponentType& ComponentTypeOf();

class GameObject : public Object {
 public:
  // Creates an object in the active scene, active, under `parent` or at the root.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  // Active in the scene: it and all its ancestors are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), ComponentTypeOf<T>());
    return raw;
  }
  // By registered type name; nullptr (and an error line) when unknown.
  Component* AddComponent(const std::string& typeName);

  // By type: a component type or an interface; components waiting for their
  // destruction are passed over. See ComponentCast for how the type is tested.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // The first one on this object for which pred(component) holds; no allocation.
  template <class T, class Pred>
  T* FindComponent(Pred&& pred) const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (T* t = ComponentCast<T>(c.get()); t && pred(*t)) return t;
    return nullptr;
  }
  // This object first, then its children depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Appends them to `out` (which can be reused from frame to frame).
  template <class T>
  void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // The first one, in the same order, for which pred(component) holds; no allocation.
  template <class T, class Pred>
  T* FindComponentInChildren(Pred&& pred, bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  Component* GetComponent(const std::string& typeName) const;
  // The objects of the child transforms, in sibling order, and the parent's object.
  std::vector<GameObject*> ChildObjects() const;
  GameObject* ParentObject() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Queries over the active scene.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  // The same objects written into `out` (cleared first), and their number:
  // for per-frame callers, which keep one list and so allocate nothing.
  static void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);
  static size_t CountGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class SceneBuilder;
  struct InScene {};
  GameObject(InScene, Scene* scene, std::string name);
  // Adds a component; in a live, active object it gets its callbacks at once.
  void Attach(std::unique_ptr<Component> c, const ComponentType& type);
  // Adds a component without any callback (scene building, copying).
  Component* AttachQuiet(std::unique_ptr<Component> c, const ComponentType& type);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- component templates that need the full object ----

// These walk the child transforms in place: queries made every frame (the gun
// in hand, the camera of a rig) allocate nothing on the way.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  for (Transform* child : transform_->children())
    child->gameObject()->CollectComponentsInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectComponentsInChildren(out, includeInactive);
  return out;
}

template <class T, class Pred>
T* GameObject::FindComponentInChildren(Pred&& pred, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = FindComponent<T>(pred)) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->FindComponentInChildren<T>(pred, includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return go_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return go_->GetComponentInParent<T>();
}

}  // namespace engine

#include "platform/ComponentType.h"
