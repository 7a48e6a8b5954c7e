#pragma once
// A loaded scene: owns its objects (in creation order) and keeps the root order.
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace engine {

class Engine;

// Bumped by every change of any scene's object tree (objects created, removed,
// re-parented or re-ordered) and by canvases coming and going, so that caches of
// tree walks can tell when to walk again.
uint64_t HierarchyVersion();
void BumpHierarchyVersion();

class Scene {
 public:
  Scene(Engine* engine, std::string name, bool live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int buildIndex() const { return buildIndex_; }
  void SetBuildIndex(int i) { buildIndex_ = i; }
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }
  // Live scenes run callbacks; a scene being built from a file, and the template
  // store, hold objects that get no callbacks.
  bool live() const { return live_; }
  Engine* engine() const { return engine_; }

  // Creates an object under `parent` (or at the root). In a live scene it is
  // active at once and its components get their callbacks as they are added.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // The same without any callback, even in a live scene (building, copying).
  GameObject* CreateObjectQuiet(std::string name, Transform* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Depth-first in hierarchy order.
  std::vector<GameObject*> AllObjectsInOrder() const;

  // Moves every object of `other` into this scene (other's roots go last).
  void Adopt(Scene& other);

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  void Own(std::unique_ptr<GameObject> go);
  void RemoveRoot(GameObject* go);
  void AddRoot(GameObject* go, int index = -1);
  std::unique_ptr<GameObject> Release(GameObject* go);

  Engine* engine_;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool live_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
