/*
 * Builds scene objects, attaches the components they own and answers name and tag queries over the
 * active scene. Both ways of attaching end in AttachQuiet, which only stores the component; Attach
 * then tells the engine, provided the scene is live. The queries walk the scene's object list and
 * pass over objects that are inactive in the hierarchy or waiting for destruction.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace engine {

GameObject::GameObject(InScene, Scene* scene, std::string name)
    : name_(std::move(name)), scene_(scene) {
  auto t = std::make_unique<Transform>();
  // Taken before the move empties t; the Transform itself stays put on the heap, so the pointer
  // holds.
  transform_ = t.get();
  AttachQuiet(std::move(t), ComponentTypeOf<Transform>());
}

GameObject::~GameObject() {
  // Runs before components_ is destroyed, so every component is marked dead before the first is
  // deleted.
  for (auto& c : components_) c->life()->alive = false;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().activeScene().CreateObject(std::move(name), parent);
}

Component* GameObject::AttachQuiet(std::unique_ptr<Component> c, const ComponentType& type) {
  c->go_ = this;
  // Only the address is kept, so the type must outlive the component.
  c->type_ = &type;
  components_.push_back(std::move(c));
  return components_.back().get();
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  Component* raw = AttachQuiet(std::move(c), type);
  // Comes after storing, so the engine finds the component already in the list with its owner set.
  if (scene_ && scene_->live() && scene_->engine()) scene_->engine()->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const TypeInfo* info = Registry::Get().FindType(typeName);
  if (!info || !info->isComponent || !info->create) {
    log::Error(name_ + ": unknown component type \"" + typeName + "\"");
    return nullptr;
  }
  auto c = info->create();
  Component* raw = c.get();
  Attach(std::move(c), *info->componentType);
  return raw;
}

Component* GameObject::GetComponent(const std::string& typeName) const {
  // May be null for an unregistered name; then only an exact TypeName match counts.
  const TypeInfo* want = Registry::Get().FindType(typeName);
  for (auto& c : components_) {
    if (c->destroyPending_) continue;
    if (c->TypeName() == typeName) return c.get();
    // Tested per component, so attachment order decides: a matching subtype attached first wins
    // over an exact match attached second.
    if (want && c->componentType().info && c->componentType().info->IsA(want)) return c.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::ChildObjects() const {
  std::vector<GameObject*> out;
  out.reserve(transform_->children().size());
  for (Transform* t : transform_->children()) out.push_back(t->gameObject());
  return out;
}

GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Outside a live scene only the object's own flag changes.
  if (scene_ && scene_->live() && scene_->engine()) scene_->engine()->PropagateActive(this);
}

GameObject* GameObject::Find(const std::string& name) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending() && go->name() == name) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending() && go->tag() == tag) return go.get();
  return nullptr;
}

namespace {
template <class F>
void EachWithTag(const std::string& tag, F&& f) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending() && go->tag() == tag) f(go.get());
}
}  // namespace

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void GameObject::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
  // Cleared before the engine check in EachWithTag, so without an engine the caller gets an empty
  // list, not old pointers.
  out.clear();
  EachWithTag(tag, [&](GameObject* go) { out.push_back(go); });
}

size_t GameObject::CountGameObjectsWithTag(const std::string& tag) {
  size_t n = 0;
  EachWithTag(tag, [&](GameObject*) { ++n; });
  return n;
}

}  // namespace engine
