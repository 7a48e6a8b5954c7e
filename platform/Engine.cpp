/*
 * Drives the running game: Frame takes input and time, starts new components, steps physics, runs
 * the updates, delayed calls and GUI, then carries out what was put off. Destroy and RequestScene
 * only queue their work, and EndOfFrame does it once the frame's passes are over. Activation fills
 * the start queue, RunStarts moves components from there into the per-type update lists, and
 * RunList walks those lists. Objects are held through Ref around callbacks, since a callback may
 * destroy its own object. The free functions and static classes at the end forward to the current
 * engine.
 */
#include "platform/Engine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/EngineTypes.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneFile.h"
#include "platform/net/LinkOpener.h"
#include "platform/store/SettingsStore.h"

extern char** environ;

namespace engine {

namespace {
// The engine that the static helpers reach. A new engine takes this place and its destructor hands
// it back to the one before.
Engine* g_current = nullptr;

}  // namespace

// Calls one frame callback on every started, active and enabled component of
// the phase, type by type. Callbacks may switch components on and off (read as
// the pass reaches them) and add components and types: those are listed by the
// next start step, so the arrays do not move while the pass runs.
template <void (Component::*Callback)()>
void Engine::RunList(int phase, const char* name) {
  // A depth and not a flag, so that if a pass ever runs inside another, only the outermost one
  // drops the arrays.
  ++passDepth_;
  const std::vector<uint32_t>& order = typeOrder_[phase];
  const size_t types = order.size();
  // A pending reset ends the pass early, because the scene that filled these lists has been
  // unloaded.
  for (size_t t = 0; t < types && !listsResetPending_; ++t) {
    const TypeList& list = lists_[phase][order[t]];
    Component* const* items = list.items.data();
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = items[i];
      if (!c) continue;  // disabled, inactive or removed
      // A callback that throws is reported with its component and the pass goes on with the next
      // one.
      try {
        (c->*Callback)();
      } catch (const std::exception& ex) {
        ReportComponentError(c, name, ex.what());
      } catch (...) {
        ReportComponentError(c, name, "unknown error");
      }
    }
  }
  if (--passDepth_ == 0 && listsResetPending_) ResetUpdateLists();
}

const char* PlatformName(RuntimePlatform p) {
  return p == RuntimePlatform::Android ? "android" : "desktop";
}

// By index: a module may install another module while the engine calls them.
template <class F>
void Engine::ForEachModule(F&& fn) {
  for (size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
}

// Throws when there is no engine. Code that may run without one uses CurrentOrNull and tests the
// result.
Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      scheduler_(time_),
      random_(config_.seed),
      screenW_(config_.screenWidth),
      screenH_(config_.screenHeight) {
  previous_ = g_current;
  // Set before the remaining steps, so that whatever they run already finds this engine through
  // Current().
  g_current = this;
  RegisterEngineTypes(Registry::Get());
  // With no data directory the settings file is taken as written, so a relative name is resolved
  // against the working directory.
  std::filesystem::path settings = config_.dataDir.empty()
                                       ? std::filesystem::path(config_.settingsFile)
                                       : config_.dataDir / config_.settingsFile;
  store_ = std::make_unique<SettingsStore>(settings);
  store_->Load();
  // Set after Load. The handler captures this engine, so the destructor clears it before the
  // members go.
  store_->onSaved = [this] { Trace("store", {{"op", "save"}}); };
  scene_ = std::make_unique<Scene>(this, "Empty", true);
  templates_ = std::make_unique<Scene>(this, "Templates", false);
  InstallStandardModules(*this);
}

Engine::~Engine() {
  // Unloading comes first because it runs OnDisable and OnDestroy, which may still use the
  // modules, the store and the templates.
  UnloadActiveScene();
  templates_.reset();
  modules_.clear();
  store_->onSaved = nullptr;
  // An engine that is no longer the current one leaves the pointer alone.
  if (g_current == this) g_current = previous_;
}

// ---- the frame ----

void Engine::Frame(double unscaledDt) {
  if (shutDown_) return;
  // A negative step counts as zero and a long stall as maximumDeltaTime at most. With a maximum of
  // 0.1, a frame that took 2 seconds advances the game by 0.1, which also keeps the physics loop
  // below from having a long backlog to work off.
  const float dtU = static_cast<float>(std::clamp(unscaledDt, 0.0, double(time_.maximumDeltaTime)));
  // (1) input snapshot
  input_.Snapshot(feed_, dtU);
  // (2) time
  time_.unscaledDeltaTime = dtU;
  // At a time scale of 0 this is 0: Update still runs, but scaled time stands still and no physics
  // steps accumulate.
  time_.deltaTime = dtU * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dtU;
  time_.frameCount += 1;
  scheduler_.BeginFrame();
  // (3) start, ahead of the physics steps: whatever was enabled since the last
  // updates (or came with a new scene) has started before its first FixedUpdate.
  RunStarts();
  // (4) physics steps of scaled time, as many as have accumulated
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // The tolerance lets a step run when rounding leaves the sum a hair short. With steps of 0.02
  // and frames of 0.05, the first frame takes two steps and keeps 0.01; the second starts from
  // 0.06 and takes three.
  if (fixedAccumulator_ >= step - 1e-9) {
    // During the steps deltaTime holds the fixed step, so code that reads it from FixedUpdate gets
    // the right length. The frame's own value is put back afterwards for Update.
    const float frameDt = time_.deltaTime;
    time_.inFixedStep = true;
    while (fixedAccumulator_ >= step - 1e-9) {
      fixedAccumulator_ -= step;
      time_.deltaTime = time_.fixedDeltaTime;
      time_.fixedTime += step;
      RunStarts();  // what the step before enabled joins this one
      RunList<&Component::FixedUpdate>(1, "FixedUpdate");
      // Modules step after the FixedUpdate callbacks, so what those have just set takes part in
      // the same step.
      ForEachModule([&](EngineModule& m) { m.PhysicsStep(time_.fixedDeltaTime); });
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDt;
  }
  // (5) frame updates, after starting what the last physics step enabled
  RunStarts();
  ForEachModule([&](EngineModule& m) { m.BeforeUpdate(); });
  RunList<&Component::Update>(0, "Update");
  // (6) delayed calls and routines that are due
  scheduler_.RunDue();
  // (7) late updates
  RunList<&Component::LateUpdate>(2, "LateUpdate");
  // (8) GUI pass
  ForEachModule([&](EngineModule& m) { m.BeforeGui(); });
  RunList<&Component::OnGUI>(3, "OnGUI");
  ForEachModule([&](EngineModule& m) { m.AfterGui(); });
  // (9) end of frame
  EndOfFrame();
}

void Engine::RunStarts() {
  // By index and with the size read again each round: a Start that enables further components
  // appends to this queue, and they are started in the same call.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    // Cleared even when the component is skipped below, so that EnableComponent can queue it again
    // once it is switched back on.
    c->startQueued_ = false;
    if (c->started_ || !c->activeAndEnabled_) continue;
    // Marked and listed before Start runs. A Start that throws is not tried again, and one that
    // disables its own component finds the list entries to switch off.
    c->started_ = true;
    AddToUpdateLists(c);
    SafeCall(c, "Start", [c] { c->Start(); });
  }
  startQueue_.clear();
}

void Engine::AddToUpdateLists(Component* c) {
  const ComponentType& t = *c->type_;
  if (!t.mask) return;
  for (int p = 0; p < kPhaseCount; ++p) {
    // Bit p of the mask belongs to phase p: a mask of 5 lists the component for Update (bit 0) and
    // LateUpdate (bit 2).
    if (!(t.mask & (1u << p))) continue;
    auto& lists = lists_[p];
    if (lists.size() <= t.id) lists.resize(t.id + 1);
    auto& list = lists[t.id];
    // A type takes its place in the calling order when its first component is listed and keeps it
    // when the list runs empty. The search stops it from being entered a second time.
    if (list.owners.empty() &&
        std::find(typeOrder_[p].begin(), typeOrder_[p].end(), t.id) == typeOrder_[p].end())
      typeOrder_[p].push_back(t.id);
    // The slot is the index into both arrays. owners keeps the component for as long as it is
    // listed, while items holds null whenever it is switched off, so toggling changes one entry
    // and moves nothing.
    c->slot_[p] = static_cast<int32_t>(list.owners.size());
    list.owners.push_back(c);
    list.items.push_back(c->activeAndEnabled_ ? c : nullptr);
  }
}

void Engine::RemoveFromUpdateLists(Component* c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    if (c->slot_[p] < 0) continue;
    auto& list = lists_[p][c->type_->id];
    const auto slot = static_cast<size_t>(c->slot_[p]);
    // Entries are emptied and not erased, as a pass may be walking this array right now.
    // CompactUpdateLists closes the gaps at the end of the frame.
    list.items[slot] = nullptr;
    list.owners[slot] = nullptr;
    list.firstHole = std::min(list.firstHole, slot);
    listHoles_ = true;
    c->slot_[p] = -1;
  }
}

// Closes the holes left by removed components, keeping the order. Only entries
// from the first hole on move, so removing recent components stays cheap in
// long lists.
void Engine::CompactUpdateLists() {
  if (!listHoles_) return;
  listHoles_ = false;
  for (int p = 0; p < kPhaseCount; ++p) {
    for (auto& list : lists_[p]) {
      if (list.firstHole == TypeList::kNoHole) continue;
      size_t keep = list.firstHole;
      list.firstHole = TypeList::kNoHole;
      const size_t n = list.owners.size();
      // Moves the survivors down over the holes. With owners A, hole, C, D the first hole is 1: C
      // goes to 1, D to 2, and the size becomes 3. Each slot_ must follow its component, or later
      // toggles would hit a neighbour's entry.
      for (size_t i = keep; i < n; ++i) {
        Component* c = list.owners[i];
        if (!c) continue;
        c->slot_[p] = static_cast<int32_t>(keep);
        list.owners[keep] = c;
        list.items[keep] = list.items[i];
        ++keep;
      }
      list.owners.resize(keep);
      list.items.resize(keep);
    }
  }
}

// Leaves the components' own slot_ values as they are, so it fits only where the listed components
// go away too, as in UnloadActiveScene.
void Engine::ResetUpdateLists() {
  if (passDepth_ > 0) {
    // A scene went while a pass runs over these arrays: empty the entries now
    // and drop the arrays when the pass is over.
    for (auto& lists : lists_)
      for (auto& list : lists) std::fill(list.items.begin(), list.items.end(), nullptr);
    listsResetPending_ = true;
    return;
  }
  for (int p = 0; p < kPhaseCount; ++p) {
    lists_[p].clear();
    typeOrder_[p].clear();
  }
  listHoles_ = false;
  listsResetPending_ = false;
}

// Counts started components even while they are disabled; only the holes of removed ones are left
// out.
size_t Engine::UpdateListSize(Phase p) const {
  size_t n = 0;
  for (auto& list : lists_[static_cast<int>(p)])
    for (const Component* c : list.owners)
      if (c) ++n;
  return n;
}

void Engine::EndOfFrame() {
  // By index because an OnDestroy callback may queue more objects, which then go in this same
  // loop. An object that has died since it was queued reads as null and is skipped.
  for (size_t i = 0; i < destroyQueue_.size(); ++i)
    if (Object* o = destroyQueue_[i].get()) DestroyNow(o);
  destroyQueue_.clear();
  CompactUpdateLists();
  ForEachModule([&](EngineModule& m) { m.EndOfFrame(); });
  // Last, so that the queued destructions and the modules' end-of-frame work still belong to the
  // old scene.
  ProcessSceneRequest();
}

// ---- activation ----

void Engine::PropagateActive(GameObject* go) {
  // Objects of a scene that is still being built stay dormant. LoadSceneEntry marks the scene live
  // and then activates its roots through this method.
  if (!go || !go->scene_ || !go->scene_->live_) return;
  Transform* parent = go->transform_->parent_;
  const bool should = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // A child's state depends only on its own flag and its parent's state, so when nothing changes
  // here the subtree below needs no visit.
  if (should == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = should;
  Ref<GameObject> self(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    Ref<Component> keep(c);
    if (should) {
      // Awake runs once in a component's life, when its object first becomes active, even if the
      // component itself is disabled. OnEnable also needs the enabled flag.
      if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
      }
      if (!self || !go->activeInHierarchy_) return;  // gone or switched off by Awake
      if (keep && c->enabled_ && !c->activeAndEnabled_) EnableComponent(c);
      if (!self || !go->activeInHierarchy_) return;
    } else {
      // Switching the object off stops its components' routines. Disabling a single component
      // through SetEnabled leaves them running.
      scheduler_.StopAll(c);
      if (c->activeAndEnabled_) DisableComponent(c, false);
      // If OnDisable switched the object on again, the nested call has already dealt with the
      // components and children, and going on would undo its work.
      if (!self || go->activeInHierarchy_) return;
    }
  }
  // The children are copied into Refs first, as the callbacks may add, move or destroy some of
  // them while the loop runs.
  std::vector<Ref<GameObject>> children;
  children.reserve(go->transform_->children_.size());
  for (Transform* t : go->transform_->children_) children.emplace_back(t->gameObject());
  for (auto& ch : children)
    if (GameObject* c = ch.get()) PropagateActive(c);
}

void Engine::SetListedFlag(Component* c, bool on) {
  for (int p = 0; p < kPhaseCount; ++p)
    if (c->slot_[p] >= 0)
      lists_[p][c->type_->id].items[static_cast<size_t>(c->slot_[p])] = on ? c : nullptr;
}

void Engine::EnableComponent(Component* c) {
  // Set before OnEnable runs, so that a callback which disables its own component is seen as a
  // change and gets its OnDisable.
  c->activeAndEnabled_ = true;
  SetListedFlag(c, true);
  // startQueued_ keeps a component that is toggled several times before the next RunStarts from
  // being queued twice. OnEnable runs at once, Start only from the queue.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c, bool stopRoutines) {
  // Cleared before the callback: a SetEnabled(false) on an active component inside OnDisable then
  // finds nothing left to do and does not come back here.
  c->activeAndEnabled_ = false;
  SetListedFlag(c, false);
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
  if (stopRoutines) scheduler_.StopAll(c);
}

// On an active object a new component wakes and is enabled at once. On an inactive one nothing
// happens until PropagateActive reaches it.
void Engine::OnComponentAttached(Component* c) {
  GameObject* go = c->go_;
  if (!go->activeInHierarchy_) return;
  Ref<Component> keep(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
  }
  // Awake may already have enabled the component by toggling it; the last test prevents a second
  // OnEnable.
  if (keep && go->activeInHierarchy_ && c->enabled_ && !c->activeAndEnabled_) EnableComponent(c);
}

void Engine::OnComponentEnabledChanged(Component* c) {
  if (!c->go_ || !c->go_->scene_ || !c->go_->scene_->live_) return;
  // While the object is inactive or the component has not woken, only its flag has changed.
  // PropagateActive reads that flag when its turn comes.
  if (!c->go_->activeInHierarchy_ || !c->awoken_) return;
  if (c->enabled_ && !c->activeAndEnabled_)
    EnableComponent(c);
  else if (!c->enabled_ && c->activeAndEnabled_)
    DisableComponent(c, false);
}

// ---- destroy ----

void Engine::Destroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  if (delay > 0.0f) {
    // The delayed call holds a Ref and has no owning component. If the target dies before the
    // delay is over, the call finds null and does nothing.
    Ref<Object> target(o);
    scheduler_.ScheduleCall(
        nullptr,
        [this, target] {
          if (Object* x = target.get()) Destroy(x, 0.0f);
        },
        "", delay, -1);
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    // The pending mark makes repeated calls queue the target once. Until the frame ends it also
    // hides the object from FindObjectOfTypeName and keeps a marked component out of copies.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    // The engine reads an object's transform without a null test, as in PropagateActive, so a
    // transform may go only together with its object.
    if (dynamic_cast<Transform*>(c)) {
      log::Error(c->name() + ": a Transform cannot be removed from its object; destroy the object");
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  }
  destroyQueue_.emplace_back(o);
}

// Works at once, even in the middle of a callback when reached through DestroyImmediate. The
// update lists allow for that by leaving holes in place of removed components.
void Engine::DestroyNow(Object* o) {
  if (!o || !o->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      log::Error(c->name() + ": a Transform cannot be removed from its object; destroy the object");
      return;
    }
    DestroyComponent(c);
  }
}

// Goes in rounds over the whole subtree: disable everything, call OnDestroy everywhere, mark all
// as dead, then free. Callbacks can therefore still reach the other objects of the tree unless one
// of them has destroyed some.
void Engine::DestroyObjectTree(GameObject* root) {
  Scene* s = root->scene_;
  std::vector<Ref<GameObject>> subtree;
  {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      subtree.emplace_back(g);
      auto& ch = g->transform_->children_;
      // Children are pushed in reverse so that the first one is popped first. A root with children
      // A and B is visited as root, A, everything under A, then B.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  if (s && s->live_) {
    for (auto& r : subtree) {
      GameObject* g = r.get();
      if (!g) continue;
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        scheduler_.StopAll(c);
        if (c->activeAndEnabled_) DisableComponent(c, false);
        // The callback may have destroyed this object, in which case its component list must not
        // be read again.
        if (!r) break;
      }
    }
    for (auto& r : subtree) {
      GameObject* g = r.get();
      if (!g) continue;
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        // A component that never woke gets no OnDestroy either.
        if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
        if (!r) break;
      }
    }
  }
  if (!root->alive()) return;  // a callback destroyed it already
  std::vector<GameObject*> dying;
  for (auto& r : subtree) {
    GameObject* g = r.get();
    if (!g) continue;
    dying.push_back(g);
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) {
      // Stopped a second time because OnDisable and OnDestroy may have started new routines while
      // the object still counted as active.
      scheduler_.StopAll(c.get());
      RemoveFromUpdateLists(c.get());
      c->life()->alive = false;
    }
    // Every object and component is marked dead before the first is freed, so that a Ref read
    // during the destructors already gives null.
    g->life()->alive = false;
  }
  // The parent's list of children must let go of the root before its memory goes.
  root->transform_->DetachFromParent();
  if (s) {
    // Sorted for lookup: a linear search per object made destroying a big tree
    // quadratic.
    std::sort(dying.begin(), dying.end());
    auto& objs = s->objects_;
    // The scene owns its objects through unique_ptr, so this erase is what frees them.
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [&](const std::unique_ptr<GameObject>& g) {
                                return std::binary_search(dying.begin(), dying.end(), g.get());
                              }),
               objs.end());
  }
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->go_;
  if (!go) return;
  Ref<Component> keep(c);
  if (go->scene_ && go->scene_->live_) {
    scheduler_.StopAll(c);
    if (c->activeAndEnabled_) DisableComponent(c, false);
    if (keep && c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  // One of the callbacks may have destroyed the component already; from here on c would point to
  // freed memory.
  if (!keep) return;
  scheduler_.StopAll(c);
  RemoveFromUpdateLists(c);
  c->life()->alive = false;
  auto& v = go->components_;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
          v.end());
}

// ---- instantiate ----

GameObject* Engine::CloneTree(GameObject* src, Transform* parent,
                              std::vector<std::pair<Object*, Object*>>& map) {
  GameObject* dst = scene_->CreateObjectQuiet(src->name_, parent);
  dst->tag_ = src->tag_;
  dst->layer = src->layer;
  dst->activeSelf_ = src->activeSelf_;
  // Read through the accessors: a held animation pose is written out on read,
  // so a copy of a live posed object takes its current pose.
  dst->transform_->localPosition_ = src->transform_->localPosition();
  dst->transform_->localRotation_ = src->transform_->localRotation();
  dst->transform_->localScale_ = src->transform_->localScale();
  map.emplace_back(src, dst);
  map.emplace_back(src->transform_, dst->transform_);
  for (auto& comp : src->components_) {
    Component* from = comp.get();
    // The new object already has a transform, filled in above, and a component waiting to be
    // destroyed is not worth a copy.
    if (from == src->transform_ || from->destroyPending_) continue;
    const TypeInfo* info = from->type_->info;
    // Copying needs the registered type data: create makes the new component and the field list
    // says what to carry over. Other components are left out with an error.
    if (!info || !info->create) {
      log::Error(src->name_ + ": component " + from->TypeName() +
                 " is not registered and was not copied");
      continue;
    }
    Component* to = dst->AttachQuiet(info->create(), *from->type_);
    // Reference fields still point at the originals after this; Instantiate redirects them once
    // the whole tree exists.
    for (const FieldInfo* f : info->AllFields())
      if (f->copy) f->copy(static_cast<void*>(to), static_cast<const void*>(from));
    to->enabled_ = from->enabled_;
    map.emplace_back(from, to);
  }
  for (Transform* child : src->transform_->children_)
    CloneTree(child->gameObject(), dst->transform_, map);
  return dst;
}

GameObject* Engine::Instantiate(GameObject* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
  if (!original || !original->alive())
    throw MissingReferenceError("Instantiate: the object to copy is missing");
  std::vector<std::pair<Object*, Object*>> map;
  GameObject* copy = CloneTree(original, parent, map);
  struct Remap : RefRemap {
    const std::vector<std::pair<Object*, Object*>>& m;
    explicit Remap(const std::vector<std::pair<Object*, Object*>>& mm) : m(mm) {}
    Object* Map(Object* o) const override {
      for (auto& [from, to] : m)
        if (from == o) return to;
      // Null tells the field's remap function that the object lies outside the copied tree.
      return nullptr;
    }
  } remap(map);
  // A second pass, because a field may refer to an object that is copied later than its own
  // component.
  for (auto& [from, to] : map) {
    auto* c = dynamic_cast<Component*>(to);
    if (!c || !c->type_->info) continue;
    for (const FieldInfo* f : c->type_->info->AllFields())
      if (f->remap) f->remap(static_cast<void*>(c), remap);
  }
  // Placed before activation, so that Awake and OnEnable already see the requested position and
  // rotation.
  if (position) copy->transform_->SetPosition(*position);
  if (rotation) copy->transform_->SetRotation(*rotation);
  PropagateActive(copy);
  return copy;
}

// ---- scenes ----

bool Engine::LoadBuildList() {
  try {
    // If reading throws, the assignment does not happen and the earlier list stays in use.
    buildList_ = ReadBuildList(ContentPath(config_.buildListFile));
    return true;
  } catch (const std::exception& e) {
    log::Error(e.what());
    return false;
  }
}

// The first match wins. The pointer leads into buildList_ and is good only until the list is read
// again.
const BuildEntry* Engine::FindBuildEntry(int index) const {
  for (auto& e : buildList_)
    if (e.index == index) return &e;
  return nullptr;
}
const BuildEntry* Engine::FindBuildEntry(const std::string& name) const {
  for (auto& e : buildList_)
    if (e.name == name) return &e;
  return nullptr;
}

bool Engine::LoadSceneNow(int buildIndex) {
  const BuildEntry* e = FindBuildEntry(buildIndex);
  if (!e) {
    log::Error("Scene with build index " + std::to_string(buildIndex) +
               " is not in the build list");
    return false;
  }
  // Copied because loading runs scene callbacks, and LoadSceneEntry keeps using the file and name
  // it was passed by reference.
  BuildEntry copy = *e;
  return LoadSceneEntry(copy.file, copy.index, copy.name);
}

bool Engine::LoadSceneNow(const std::string& nameOrPath) {
  if (const BuildEntry* e = FindBuildEntry(nameOrPath)) {
    BuildEntry copy = *e;
    return LoadSceneEntry(copy.file, copy.index, copy.name);
  }
  // "levels/test" and "test.json" count as paths, plain "test" does not. The length test keeps a
  // bare ".json" from passing as a file name.
  bool looksLikePath =
      nameOrPath.find('/') != std::string::npos ||
      (nameOrPath.size() > 5 && nameOrPath.substr(nameOrPath.size() - 5) == ".json");
  if (!looksLikePath) {
    log::Error("Scene \"" + log::Quoted(nameOrPath) + "\" is not in the build list");
    return false;
  }
  // A scene file outside the build list: named after its file, no build index.
  std::filesystem::path p(nameOrPath);
  return LoadSceneEntry(nameOrPath, -1, p.stem().string());
}

bool Engine::LoadSceneEntry(const std::string& file, int index, const std::string& name) {
  // Build list files are content files; a scene given by path (tools, tests) is
  // taken as written, and only when it is not there looked up in the content.
  std::filesystem::path p(file);
  if (index >= 0 || (p.is_relative() && !std::filesystem::exists(p))) p = ContentPath(file);
  // The new scene is built beside the running one, so a file that cannot be read leaves the
  // current scene untouched.
  auto fresh = std::make_unique<Scene>(this, name, false);
  fresh->SetBuildIndex(index);
  fresh->SetPath(p.string());
  try {
    BuildSceneFromFile(p, *fresh, *this);
  } catch (const std::exception& e) {
    log::Error(std::string("Scene load failed: ") + e.what());
    return false;
  }
  UnloadActiveScene();
  scene_ = std::move(fresh);
  scene_->live_ = true;
  Trace("scene", {{"index", index}, {"name", name}});
  // Awake and OnEnable run in here, before the modules hear of the scene. Start waits for the next
  // RunStarts.
  ActivateLoadedScene();
  ForEachModule([&](EngineModule& m) { m.OnSceneLoaded(); });
  return true;
}

void Engine::ActivateLoadedScene() {
  // Copied into Refs because the first objects to wake may create, move or destroy roots.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* r : scene_->roots_) roots.emplace_back(r);
  for (auto& r : roots)
    if (GameObject* g = r.get()) PropagateActive(g);
}

void Engine::UnloadActiveScene() {
  if (!scene_) return;
  // Modules hear of it first, while the scene's objects are still whole.
  ForEachModule([&](EngineModule& m) { m.OnSceneUnloading(); });
  // A new scene starts with a free cursor and the platform's buttons as bound.
  input_.cursorLock = CursorLockMode::None;
  input_.cursorVisible = true;
  input_.ClearRoutes();
  input_.SetMouseBound(true);
  // From here on PropagateActive and OnComponentEnabledChanged ignore the scene, so a callback
  // cannot switch its components back on through them during the teardown.
  scene_->live_ = false;
  std::vector<Ref<GameObject>> order;
  for (GameObject* g : scene_->AllObjectsInOrder()) order.emplace_back(g);
  // The entire scene is disabled before the first OnDestroy, the same order as in
  // DestroyObjectTree.
  for (auto& r : order) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy_) continue;
    for (size_t i = 0; i < g->components_.size() && r; ++i) {
      Component* c = g->components_[i].get();
      if (c->activeAndEnabled_) DisableComponent(c, false);
    }
  }
  for (auto& r : order) {
    GameObject* g = r.get();
    if (!g) continue;
    for (size_t i = 0; i < g->components_.size() && r; ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  // The update lists hold plain pointers to the components, so they are emptied before the scene
  // frees its objects. Delayed calls and the queues go with them, and nothing carries over into
  // the next scene.
  scheduler_.Clear();
  ResetUpdateLists();
  startQueue_.clear();
  destroyQueue_.clear();
  scene_.reset();
}

void Engine::ResetToEmptyScene(const std::string& name) {
  UnloadActiveScene();
  scene_ = std::make_unique<Scene>(this, name, true);
}

void Engine::RequestScene(int buildIndex) {
  // A new request replaces one still waiting, so of several made in a frame only the last is
  // loaded.
  request_ = {};
  request_.pending = true;
  request_.index = buildIndex;
  request_.requestFrame = time_.frameCount;
}
void Engine::RequestScene(const std::string& name) {
  request_ = {};
  request_.pending = true;
  request_.name = name;
  request_.requestFrame = time_.frameCount;
}
std::shared_ptr<AsyncOperation> Engine::RequestSceneAsync(int buildIndex) {
  RequestScene(buildIndex);
  // Attached after RequestScene, which resets the whole request and would drop the handle.
  request_.async = std::make_shared<AsyncOperation>();
  return request_.async;
}
std::shared_ptr<AsyncOperation> Engine::RequestSceneAsync(const std::string& name) {
  RequestScene(name);
  request_.async = std::make_shared<AsyncOperation>();
  return request_.async;
}

void Engine::ProcessSceneRequest() {
  if (!request_.pending) return;
  if (request_.async) {
    // Loaded in the background: activation comes at the end of a later frame.
    if (request_.requestFrame == time_.frameCount || !request_.async->allowSceneActivation) {
      request_.async->progress = 0.9f;
      return;
    }
  }
  // Taken out before loading, so that a scene requested by the new scene's Awake or OnEnable stays
  // queued for the next frame's end and is not wiped here.
  SceneRequest req = std::move(request_);
  request_ = {};
  if (req.index >= 0)
    LoadSceneNow(req.index);
  else
    LoadSceneNow(req.name);
  if (req.async) {
    req.async->progress = 1.0f;
    // Set whatever the outcome: after a failed load the operation is done too, with the previous
    // scene still running.
    req.async->isDone = true;
  }
}

// ---- application ----

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set first, so that a second call, or one made from a quit callback, returns at once. Frame
  // does nothing from now on either.
  shutDown_ = true;
  if (scene_) {
    std::vector<Ref<GameObject>> order;
    for (GameObject* g : scene_->AllObjectsInOrder()) order.emplace_back(g);
    for (auto& r : order) {
      GameObject* g = r.get();
      if (!g) continue;
      for (size_t i = 0; i < g->components_.size() && r; ++i) {
        Component* c = g->components_[i].get();
        // Goes to every component still in the scene, including disabled ones and those on
        // inactive objects.
        SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
      }
    }
  }
  // Saved after the callbacks, so that settings they write are kept.
  store_->Save();
  Trace("quit");
}

bool Engine::OpenURL(const std::string& url) {
  if (const std::string why = LinkRefusal(url); !why.empty()) {
    // The link is outside input: shown escaped and cut short, in the log and the trace.
    const std::string shown = log::Quoted(url);
    log::Error("Refused to open the link \"" + shown + "\": " + why);
    Trace("link", {{"url", shown}, {"opened", false}});
    return false;
  }
  // Written before the handler starts: opened means that the link was accepted, not that a program
  // came up.
  Trace("link", {{"url", url}, {"opened", true}});
  // A headless run starts no program but still reports success to the caller.
  if (config_.headless) return true;
  // Whichever handler it is gets the link with the characters a shell acts on encoded.
  if (linkHandler_) return linkHandler_(LinkForHandler(url));
  // The system's handler, started directly with the link as its one argument.
  std::string error;
  if (!LaunchLinkHandler(url, error)) {
    log::Error("Could not start the link handler for \"" + log::Quoted(url) + "\": " + error);
    return false;
  }
  return true;
}

std::filesystem::path Engine::ContentPath(const std::string& relative) const {
  // With std::filesystem an absolute argument replaces contentDir instead of being appended to it.
  return config_.contentDir / relative;
}
std::filesystem::path Engine::streamingAssetsPath() const {
  return config_.contentDir / "assets" / "streaming";
}

void Engine::Trace(const std::string& kind, const nlohmann::ordered_json& fields) {
  if (!traceSink_) return;
  nlohmann::ordered_json line;
  line["frame"] = time_.frameCount;
  line["time"] = time_.time;
  line["kind"] = kind;
  // Calls without fields pass no object and add nothing. A field named like one of the three above
  // overwrites its value.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  traceSink_(line);
}

// ---- helpers on the current engine ----

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return Engine::Current().Instantiate(original, parent);
}
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Engine::Current().Instantiate(original, parent, &position, &rotation);
}
void Destroy(Object* o, float delaySeconds) { Engine::Current().Destroy(o, delaySeconds); }
void DestroyImmediate(Object* o) { Engine::Current().DestroyNow(o); }

Component* FindObjectOfTypeName(const std::string& typeName) {
  Engine* e = Engine::CurrentOrNull();
  // Gives null when no engine is running, unlike the helpers that go through Current() and throw.
  if (!e) return nullptr;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending())
      if (Component* c = go->GetComponent(typeName)) return c;
  return nullptr;
}

// Only asks for the change: the caller's code goes on in the old scene, which is replaced at the
// end of the frame.
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestScene(buildIndex); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::Current().RequestSceneAsync(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().RequestSceneAsync(name);
}
Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current().buildList().size());
}

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::OpenURL(const std::string& url) { return Engine::Current().OpenURL(url); }
RuntimePlatform Application::platform() { return Engine::Current().platform(); }
bool Application::isMobilePlatform() {
  return Engine::Current().platform() == RuntimePlatform::Android;
}
std::string Application::streamingAssetsPath() {
  return Engine::Current().streamingAssetsPath().string();
}
std::string Application::persistentDataPath() {
  return Engine::Current().config().dataDir.string();
}
std::string Application::contentPath() { return Engine::Current().config().contentDir.string(); }
int Application::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }

int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }
bool Screen::fullScreen() { return Engine::Current().fullScreen(); }
void Screen::SetFullScreen(bool on) { Engine::Current().SetFullScreen(on); }

void Debug::Log(std::string_view text) { log::Info(text); }
// Warnings are logged at the info level, so only LogError reaches the error log.
void Debug::LogWarning(std::string_view text) { log::Info(text); }
void Debug::LogError(std::string_view text) { log::Error(text); }

// The engine keeps this as a double; the float loses precision in long sessions. Past 16384
// seconds, about four and a half hours, neighbouring values are roughly 2 ms apart.
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(Engine::Current().time().fixedTime); }
float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative scales become 0, since time running backwards would take physics time out of the
// accumulator.
void Time::SetTimeScale(float s) { Engine::Current().time().timeScale = std::max(0.0f, s); }
int Time::frameCount() { return Engine::Current().time().frameCount; }

int PlayerPrefs::GetInt(const std::string& k, int d) {
  return Engine::Current().store().GetInt(k, d);
}
float PlayerPrefs::GetFloat(const std::string& k, float d) {
  return Engine::Current().store().GetFloat(k, d);
}
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
  return Engine::Current().store().GetString(k, d);
}
void PlayerPrefs::SetInt(const std::string& k, int v) { Engine::Current().store().SetInt(k, v); }
void PlayerPrefs::SetFloat(const std::string& k, float v) {
  Engine::Current().store().SetFloat(k, v);
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
  Engine::Current().store().SetString(k, v);
}
bool PlayerPrefs::HasKey(const std::string& k) { return Engine::Current().store().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { Engine::Current().store().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Engine::Current().store().DeleteAll(); }
// Shutdown saves the same store after the quit callbacks, so an orderly exit needs no call to
// this.
void PlayerPrefs::Save() { Engine::Current().store().Save(); }

}  // namespace engine
