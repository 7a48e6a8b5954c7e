#pragma once
// The engine: one active scene, the frame loop, time, delayed calls and
// routines, input, the settings store, the random generator, the trace and the
// application services. Game code reaches the running engine through the static
// facades (Time, SceneManager, PlayerPrefs, Application, Input, Random, Debug).
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace engine {

class SettingsStore;
class Engine;

enum class RuntimePlatform { Desktop, Android };
const char* PlatformName(RuntimePlatform p);

struct BuildEntry {
  int index = 0;
  std::string name;
  std::string file;  // relative to the content folder
};

// Optional subsystems (retained UI, immediate GUI, physics, audio) hook into the
// frame here; the engine core knows nothing of them.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnInstalled(Engine&) {}
  virtual void BeforeUpdate() {}  // start of the frame-update step
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void BeforeGui() {}
  virtual void AfterGui() {}
  virtual void EndOfFrame() {}
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
};

struct EngineConfig {
  std::filesystem::path contentDir;  // read-only content: scenes/, assets/
  std::filesystem::path dataDir;     // settings and other saved files
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool headless = true;
  std::string buildListFile = "scenes/build.json";
  std::string settingsFile = "settings.ivs";
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static facades talk to: the most recently created live one.
  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineConfig& config() const { return config_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  InputFeed& inputFeed() { return feed_; }
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  RandomGenerator& random() { return random_; }
  SettingsStore& store() { return *store_; }

  // ---- the frame ----
  // One frame of `unscaledDt` seconds (clamped to the maximum frame time).
  void Frame(double unscaledDt);

  // ---- scenes ----
  const std::vector<BuildEntry>& buildList() const { return buildList_; }
  // Reads the build list from the content folder; false (and an error line) when unreadable.
  bool LoadBuildList();
  void SetBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
  const BuildEntry* FindBuildEntry(int index) const;
  const BuildEntry* FindBuildEntry(const std::string& name) const;

  Scene& activeScene() { return *scene_; }
  const Scene& activeScene() const { return *scene_; }
  Scene& templates() { return *templates_; }

  // Loads at once (used before the first frame and by tools). False and an
  // error line when the scene cannot be loaded; the old scene stays then.
  bool LoadSceneNow(int buildIndex);
  bool LoadSceneNow(const std::string& nameOrPath);
  // Requests for the end of the frame; the last request of a frame wins.
  void RequestScene(int buildIndex);
  void RequestScene(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> RequestSceneAsync(const std::string& name);
  // An empty live scene (tests, tools).
  void ResetToEmptyScene(const std::string& name = "Empty");

  // ---- objects ----
  GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                          const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
  void Destroy(Object* o, float delay = 0.0f);
  void DestroyNow(Object* o);

  // ---- application ----
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Quit callbacks on every component, store saved, "quit" traced. Once.
  void Shutdown();
  bool OpenURL(const std::string& url);
  RuntimePlatform platform() const { return config_.platform; }
  bool headless() const { return config_.headless; }
  std::filesystem::path ContentPath(const std::string& relative) const;
  std::filesystem::path streamingAssetsPath() const;
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void SetScreenSize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
  }
  // Whether the desktop window covers the whole screen; the window follows this
  // flag (and its fullscreen key flips it).
  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on) { fullScreen_ = on; }

  // ---- trace ----
  using TraceSink = std::function<void(const nlohmann::ordered_json&)>;
  void SetTraceSink(TraceSink sink) { traceSink_ = std::move(sink); }
  // Puts "frame", "time" and "kind" before the fields and hands the line to the sink.
  void Trace(const std::string& kind, const nlohmann::ordered_json& fields = {});
  // Who opens accepted links outside headless runs (the desktop default spawns
  // the system's opener without a shell; a mobile backend puts its own here).
  void SetLinkHandler(std::function<bool(const std::string&)> h) { linkHandler_ = std::move(h); }
  bool tracing() const { return static_cast<bool>(traceSink_); }

  // ---- modules ----
  template <class T>
  T* AddModule(std::unique_ptr<T> m) {
    T* raw = m.get();
    modules_.push_back(std::move(m));
    raw->OnInstalled(*this);
    return raw;
  }
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // ---- used by objects and components ----
  void PropagateActive(GameObject* go);
  void OnComponentAttached(Component* c);
  void OnComponentEnabledChanged(Component* c);
  // Calls fn, catching any error at the callback boundary with one error line.
  template <class F>
  void SafeCall(Component* c, const char* callback, F&& fn);
  // Counts for tests and benchmarks.
  size_t UpdateListSize(Phase p) const;

 private:
  struct SceneRequest {
    bool pending = false;
    int index = -1;
    std::string name;
    std::shared_ptr<AsyncOperation> async;
    int requestFrame = 0;
  };
  bool LoadSceneEntry(const std::string& file, int index, const std::string& name);
  void UnloadActiveScene();
  void ActivateLoadedScene();
  void EnableComponent(Component* c);
  void DisableComponent(Component* c, bool stopRoutines);
  void DestroyObjectTree(GameObject* go);
  GameObject* CloneTree(GameObject* src, Transform* parent,
                        std::vector<std::pair<Object*, Object*>>& map);
  void DestroyComponent(Component* c);
  void RemoveFromUpdateLists(Component* c);
  void AddToUpdateLists(Component* c);
  void CompactUpdateLists();
  void ResetUpdateLists();
  void RunStarts();
  template <void (Component::*Callback)()>
  void RunList(int phase, const char* name);
  void EndOfFrame();
  void ProcessSceneRequest();
  template <class F>
  void ForEachModule(F&& fn);

  EngineConfig config_;
  TimeState time_;
  Scheduler scheduler_;
  InputFeed feed_;
  InputState input_;
  RandomGenerator random_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  std::vector<BuildEntry> buildList_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  TraceSink traceSink_;
  std::function<bool(const std::string&)> linkHandler_;
  Engine* previous_ = nullptr;

  // Per phase, per component type id: the started components of that type.
  // The pass reads `items`, one dense array of raw pointers that holds null for
  // a component that is off, so it touches only the components it calls.
  // `owners` keeps every listed component at the same index (null once
  // removed); removed entries are closed up at the end of the frame.
  struct TypeList {
    static constexpr size_t kNoHole = SIZE_MAX;
    std::vector<Component*> items;
    std::vector<Component*> owners;
    size_t firstHole = kNoHole;
  };
  void SetListedFlag(Component* c, bool on);
  std::vector<TypeList> lists_[kPhaseCount];
  std::vector<uint32_t> typeOrder_[kPhaseCount];  // type ids in order of first appearance
  bool listHoles_ = false;
  int passDepth_ = 0;               // passes over the lists running now
  bool listsResetPending_ = false;  // a scene went during a pass
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  SceneRequest request_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  int screenW_, screenH_;
  bool fullScreen_ = false;
};

void ReportComponentError(const Component* c, std::string_view callback, std::string_view what);

template <class F>
void Engine::SafeCall(Component* c, const char* callback, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportComponentError(c, callback, e.what());
  } catch (...) {
    ReportComponentError(c, callback, "unknown error");
  }
}

// ---- object helpers, on the current engine ----
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(T* originalComponent, const Vector3& position, const Quaternion& rotation) {
  GameObject* copy = Instantiate(originalComponent->gameObject(), position, rotation);
  return copy ? copy->template GetComponent<T>() : nullptr;
}
void Destroy(Object* o, float delaySeconds = 0.0f);
void DestroyImmediate(Object* o);

// The first component of that type among active objects of the loaded scene.
template <class T>
T* FindObjectOfType() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending())
      if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}
// FindObjectOfType for callers that ask every frame: the one found is kept in
// `kept` and scanned for again only when it is gone, inactive, being destroyed,
// in another scene or no longer its object's first T (or none was found). While
// it stays, a scan would return it again, since new objects join the scene
// after it; only an earlier object whose T turns active could win a scan
// instead.
template <class T>
T* FindObjectOfType(Ref<T>& kept) {
  Engine* e = Engine::CurrentOrNull();
  if (T* t = kept.get(); t && e) {
    GameObject* go = t->gameObject();
    if (go->activeInHierarchy() && !go->destroyPending() && go->scene() == &e->activeScene() &&
        go->template GetComponent<T>() == t)
      return t;
  }
  T* found = FindObjectOfType<T>();
  kept = found;
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  Engine* e = Engine::CurrentOrNull();
  if (!e) return out;
  for (auto& go : e->activeScene().objects())
    if (go->activeInHierarchy() && !go->destroyPending())
      for (T* t : go->GetComponents<T>()) out.push_back(t);
  return out;
}
Component* FindObjectOfTypeName(const std::string& typeName);

// ---- static facades ----
struct SceneManager {
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

struct Application {
  static void Quit();
  static bool OpenURL(const std::string& url);
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static std::string streamingAssetsPath();
  static std::string persistentDataPath();
  static std::string contentPath();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

struct Screen {
  static int width();
  static int height();
  static bool fullScreen();
  static void SetFullScreen(bool on);
};

struct Debug {
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
};

struct PlayerPrefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
