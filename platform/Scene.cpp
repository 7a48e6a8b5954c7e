/*
 * Keeps a scene's objects in two lists: objects_ owns them in creation order, while roots_ holds
 * plain pointers to the parentless ones in display order. A root therefore has to be entered in
 * both, and Own fills only the first, leaving the root list to AddRoot. Changes to either list
 * also raise one counter shared by all scenes.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

Scene::Scene(Engine* engine, std::string name, bool live)
    : engine_(engine), name_(std::move(name)), live_(live) {}

namespace {
uint64_t g_hierarchyVersion = 0;
}  // namespace

uint64_t HierarchyVersion() { return g_hierarchyVersion; }
void BumpHierarchyVersion() { ++g_hierarchyVersion; }

Scene::~Scene() {
  BumpHierarchyVersion();
  // Mark everything gone before memory goes, so no reference reads a dying object.
  for (auto& go : objects_) {
    go->life()->alive = false;
    for (auto& c : go->components_) c->life()->alive = false;
  }
  roots_.clear();
  objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  GameObject* raw = CreateObjectQuiet(std::move(name), parent);
  if (live_ && engine_) engine_->PropagateActive(raw);
  return raw;
}

GameObject* Scene::CreateObjectQuiet(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(GameObject::InScene{}, this, std::move(name)));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  BumpHierarchyVersion();
  // A parent belonging to another scene is ignored and the object becomes a root here.
  if (parent && parent->gameObject()->scene() == this) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

std::vector<GameObject*> Scene::AllObjectsInOrder() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  // Pushed in reverse because the stack pops from the back: roots A (child C) and B come out as A,
  // C, B.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    out.push_back(go);
    auto& ch = go->transform()->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

void Scene::Own(std::unique_ptr<GameObject> go) {
  go->scene_ = this;
  objects_.push_back(std::move(go));
  BumpHierarchyVersion();
}

void Scene::RemoveRoot(GameObject* go) {
  BumpHierarchyVersion();
  roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

void Scene::AddRoot(GameObject* go, int index) {
  BumpHierarchyVersion();
  // With two roots, index 1 inserts between them; -1 or 2 appends.
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(go);
  else
    roots_.insert(roots_.begin() + index, go);
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() == go) {
      std::unique_ptr<GameObject> out = std::move(*it);
      objects_.erase(it);
      // Does nothing to the list when the object was a child; its parent link is not touched here.
      RemoveRoot(go);
      out->scene_ = nullptr;
      return out;
    }
  }
  return nullptr;
}

void Scene::Adopt(Scene& other) {
  BumpHierarchyVersion();
  // Only ownership moves, so the objects keep their addresses and the pointers in roots_ stay
  // valid.
  for (auto& go : other.objects_) {
    go->scene_ = this;
    objects_.push_back(std::move(go));
  }
  for (GameObject* r : other.roots_) roots_.push_back(r);
  // Drops the emptied owners, which the destructor of `other` would otherwise dereference.
  other.objects_.clear();
  other.roots_.clear();
}

}  // namespace engine
