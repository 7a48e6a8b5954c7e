#include "app/Recorder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/Runner.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/store/SettingsStore.h"

namespace ironvale {

namespace fs = std::filesystem;

namespace {

// Long idle stretches are still written every few seconds, so a recording cut off
// (the game killed) loses little.
constexpr long long kLongestRun = 300;
constexpr long long kLongestSteps = 30;

std::map<const engine::Engine*, SessionRecorder*>& Recorders() {
  static std::map<const engine::Engine*, SessionRecorder*> m;
  return m;
}

// The frame length as a `dt` word. The engine keeps it as a float, clamped to its
// longest frame; the word must read back as that float and pass the command's
// "at most 1/3" check, which the float nearest 1/3 (a hair above it) does not.
std::string DtWord(float dt) {
  if (dt >= static_cast<float>(1.0 / 3.0)) return "0.3333333333";
  return FloatWord(dt);
}

const char* ButtonName(int b) { return b == 1 ? "right" : b == 2 ? "middle" : "left"; }

std::string Xy(engine::Vector2 p) { return FloatWord(p.x) + " " + FloatWord(p.y); }

}  // namespace

std::string FloatWord(float v) {
  char buf[40];
  // The shortest that reads back, in plain notation (640, not 6.4e+02) when one does.
  for (bool exponent : {false, true})
    for (int precision = 1; precision <= 9; ++precision) {
      std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
      if (!exponent && std::strchr(buf, 'e')) continue;
      if (static_cast<float>(std::strtod(buf, nullptr)) == v) return buf;
    }
  std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
  return buf;
}

std::optional<std::string> TextWord(const std::string& s, bool forceQuotes) {
  if (s.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  const bool bare =
      !forceQuotes && !s.empty() && s[0] != '#' && s.find_first_of(" \t\"\\") == std::string::npos;
  if (bare) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

SessionRecorder::SessionRecorder(engine::Engine& engine, const RecordingHeader& header)
    : engine_(engine), header_(header), dt_(static_cast<float>(1.0 / 60.0)) {
  Recorders()[&engine_] = this;
  width_ = engine_.screenWidth();
  height_ = engine_.screenHeight();
  fullScreen_ = engine_.fullScreen();
  pointer_ = engine_.inputFeed().mousePosition();
  Emit(RecordingHeaderLine(header_));
  Emit("# A recorded session. Replay it with: ironvale --script FILE --data-dir EMPTY_FOLDER");
}

SessionRecorder::~SessionRecorder() {
  for (Out& o : outs_)
    if (o.file) std::fclose(o.file);
  Recorders().erase(&engine_);
}

SessionRecorder* SessionRecorder::For(const engine::Engine& engine) {
  auto it = Recorders().find(&engine);
  return it == Recorders().end() ? nullptr : it->second;
}

void SessionRecorder::WriteLine(Out& out, const std::string& line) {
  // One write per whole line, flushed: a killed game leaves whole lines behind.
  const std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), out.file);
  std::fflush(out.file);
}

void SessionRecorder::Emit(const std::string& line) {
  lines_.push_back(line);
  for (Out& o : outs_) WriteLine(o, line);
}

std::vector<std::string> SessionRecorder::RunLines() const {
  std::vector<std::string> out;
  if (run_ > 0) out.push_back("frames " + std::to_string(run_));
  if (!steps_.empty()) {
    std::string line = "steps";
    for (float dt : steps_) line += " " + DtWord(dt);
    out.push_back(line);
  }
  return out;
}

void SessionRecorder::FlushRun() {
  for (const std::string& l : RunLines()) Emit(l);
  run_ = 0;
  steps_.clear();
}

bool SessionRecorder::Open(const fs::path& file, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  std::string all;
  for (const std::string& l : lines_) all += l + "\n";
  std::fwrite(all.data(), 1, all.size(), f);
  std::fflush(f);
  outs_.push_back({f, file, false});
  return true;
}

void SessionRecorder::Close(Out& out) {
  // The file ends here; the session (and its run of frames) may go on in memory.
  for (const std::string& l : RunLines()) WriteLine(out, l);
  WriteLine(out, "# The state at the end of the recording.");
  for (const std::string& l : ExpectLines()) WriteLine(out, l);
  std::fclose(out.file);
  out.file = nullptr;
}

void SessionRecorder::Toggle(const fs::path& dir) {
  for (auto it = outs_.begin(); it != outs_.end(); ++it)
    if (it->toggled) {
      const fs::path done = it->path;
      Close(*it);
      outs_.erase(it);
      std::fprintf(stderr, "Recording saved to %s\n", done.c_str());
      return;
    }
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file = dir / (std::string("ironvale-") + stamp + ".scn");
  for (int n = 2; fs::exists(file, ec); ++n)
    file = dir / (std::string("ironvale-") + stamp + "-" + std::to_string(n) + ".scn");
  std::string error;
  if (Open(file, error)) {
    outs_.back().toggled = true;
    std::fprintf(stderr, "Recording to %s (F9 ends it)\n", file.c_str());
  } else {
    std::fprintf(stderr, "ironvale: %s\n", error.c_str());
  }
}

void SessionRecorder::StaticSet(const std::string& qualified, const nlohmann::json& before) {
  if (!started_) staticBaseline_.emplace(qualified, before);
}

std::map<std::string, std::string> SessionRecorder::StoreValues() const {
  std::map<std::string, std::string> out;
  const engine::SettingsStore& store = engine_.store();
  for (const std::string& k : store.Keys()) {
    auto type = store.TypeOf(k);
    if (!type) continue;
    switch (*type) {
      case engine::SettingsStore::Type::Int:
        out[k] = "int " + std::to_string(store.GetInt(k));
        break;
      case engine::SettingsStore::Type::Float:
        out[k] = "float " + FloatWord(store.GetFloat(k));
        break;
      case engine::SettingsStore::Type::String: {
        std::optional<std::string> w = TextWord(store.GetString(k), true);
        out[k] = w ? "string " + *w : std::string();
        break;
      }
    }
  }
  return out;
}

void SessionRecorder::Start(const std::string& sceneWord) {
  if (started_) {
    pending_.push_back("start " + sceneWord);
    return;
  }
  started_ = true;
  FlushRun();
  // What the first scene sees in its Awake: every stored value, and the statics the
  // session changed before it.
  storeAtStart_ = StoreValues();
  for (const auto& [key, value] : storeAtStart_) {
    const std::string k = TextWord(key).value_or("\"\"");
    if (value.empty())
      Emit("# the stored text " + k + " holds a line break, which a scenario cannot hold");
    else
      Emit("pref set " + k + " " + value);
  }
  const engine::Registry& r = engine::Registry::Get();
  for (const auto& [name, before] : staticBaseline_) {
    const engine::StaticFieldInfo* f = r.FindStatic(name);
    if (!f || !f->get) continue;
    const nlohmann::json now = f->get();
    if (now == before) continue;
    std::optional<std::string> word;
    if (now.is_string()) {
      word = TextWord(now.get<std::string>(), true);
    } else {
      const std::string dumped = now.dump();
      if (dumped.find_first_of(" \"") == std::string::npos) word = dumped;
    }
    if (word)
      Emit("static set " + name + " " + *word);
    else
      Emit("# " + name + " holds a value a scenario word cannot give");
  }
  for (const std::string& l : pending_) Emit(l);
  pending_.clear();
  Emit("start " + sceneWord);
}

void SessionRecorder::Command(const std::string& line) { pending_.push_back(line); }

void SessionRecorder::Key(engine::KeyCode key, bool down) {
  pending_.push_back(std::string("key ") + engine::KeyName(key) + (down ? " down" : " up"));
}

void SessionRecorder::MouseButton(int button, bool down, engine::Vector2 screen) {
  std::string line = std::string("mouse ") + (down ? "down " : "up ") + Xy(screen);
  if (button != 0) line += std::string(" ") + ButtonName(button);
  pending_.push_back(line);
  pointer_ = screen;
}

void SessionRecorder::Touch(int id, engine::TouchPhase phase, engine::Vector2 screen) {
  // A finger resting where the last frame saw it resting: the feed shows it so
  // again without being told, so the line would change nothing.
  auto it = touches_.find(id);
  if (phase == engine::TouchPhase::Stationary && it != touches_.end() &&
      it->second.phase == phase && it->second.position == screen && it->second.frame < frames_)
    return;
  touches_[id] = {phase, screen, frames_};
  pending_.push_back("touch " + std::to_string(id) + " " + engine::TouchPhaseName(phase) + " " +
                     Xy(screen));
}

void SessionRecorder::Scroll(engine::Vector2 delta) {
  pending_.push_back("mouse wheel " + Xy(delta));
}

void SessionRecorder::Pads(const std::map<std::string, float>& axes,
                           const std::set<std::string>& buttons) {
  // An axis at rest reads as one that is not there.
  std::map<std::string, float> now;
  for (const auto& [name, v] : axes)
    if (v != 0) now[name] = v;
  for (const auto& [name, v] : now)
    if (!padAxes_.count(name) || padAxes_[name] != v)
      pending_.push_back("pad " + name + " " + FloatWord(v));
  for (const auto& [name, v] : padAxes_)
    if (!now.count(name)) pending_.push_back("pad " + name + " 0");
  for (const std::string& b : buttons)
    if (!padButtons_.count(b)) pending_.push_back("pad " + b + " down");
  for (const std::string& b : padButtons_)
    if (!buttons.count(b)) pending_.push_back("pad " + b + " up");
  padAxes_ = std::move(now);
  padButtons_ = buttons;
}

void SessionRecorder::BeforeFrame() {
  if (engine_.screenWidth() != width_ || engine_.screenHeight() != height_) {
    width_ = engine_.screenWidth();
    height_ = engine_.screenHeight();
    pending_.push_back("window size " + std::to_string(width_) + " " + std::to_string(height_));
  }
  if (engine_.fullScreen() != fullScreen_) {
    fullScreen_ = engine_.fullScreen();
    pending_.push_back(std::string("window fullscreen ") + (fullScreen_ ? "on" : "off"));
  }
  engine::InputFeed& feed = engine_.inputFeed();
  if (!(feed.mousePosition() == pointer_)) {
    pointer_ = feed.mousePosition();
    pending_.push_back("mouse at " + Xy(pointer_));
  }
  // Relative motion counts only while the cursor is captured; the replay's
  // `mouse move` is look motion exactly then.
  const engine::Vector2 motion = feed.pendingMotion();
  if (!(motion == engine::Vector2{}) &&
      engine_.input().cursorLock == engine::CursorLockMode::Locked)
    pending_.push_back("mouse move " + Xy(motion));
}

void SessionRecorder::AfterFrame() {
  ++frames_;
  const float dt = engine_.time().unscaledDeltaTime;
  if (!pending_.empty()) {
    FlushRun();
    for (const std::string& l : pending_) Emit(l);
    pending_.clear();
  }
  // Frames of one length are `frames N`; a window's frames, each of its own length,
  // are `steps` lines of their lengths.
  if (steps_.empty() && dt == dt_) {
    if (++run_ >= kLongestRun) FlushRun();
  } else if (steps_.empty() && run_ == 0) {
    steps_.push_back(dt);
  } else if (steps_.empty()) {
    FlushRun();
    steps_.push_back(dt);
  } else if (dt == dt_) {
    // The length holds again: what ran before it as steps, then `dt` and frames.
    steps_.pop_back();
    FlushRun();
    Emit("dt " + DtWord(dt));
    run_ = 2;
  } else {
    steps_.push_back(dt);
    if (static_cast<long long>(steps_.size()) >= kLongestSteps) FlushRun();
  }
  dt_ = dt;
  // What the game itself changed in the frame replays by itself.
  width_ = engine_.screenWidth();
  height_ = engine_.screenHeight();
  fullScreen_ = engine_.fullScreen();
}

void SessionRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  for (Out& o : outs_) Close(o);
  outs_.clear();
}

std::vector<std::string> SessionRecorder::ExpectLines() {
  std::vector<std::string> out;
  engine::Scene& scene = engine_.activeScene();
  if (std::optional<std::string> name = TextWord(scene.name(), true))
    out.push_back("expect scene " + *name);
  const std::map<std::string, std::string> now = StoreValues();
  for (const auto& [key, value] : now) {
    auto was = storeAtStart_.find(key);
    if ((was != storeAtStart_.end() && was->second == value) || value.empty()) continue;
    // "int 3" -> "3": the expected value without its type.
    out.push_back("expect pref " + TextWord(key).value_or("\"\"") + " " +
                  value.substr(value.find(' ') + 1));
  }
  for (const auto& [key, value] : storeAtStart_)
    if (!now.count(key)) out.push_back("expect pref " + TextWord(key).value_or("\"\"") + " absent");
  // The score label, as the player last saw it.
  engine::GameObject* label = nullptr;
  for (auto& go : scene.objects()) {
    if (go->name() != "ScoreLabel" || go->destroyPending()) continue;
    if (go->activeInHierarchy()) {
      label = go.get();
      break;
    }
    if (!label) label = go.get();
  }
  if (label)
    if (std::optional<std::string> text = ReadTextField(*label))
      if (std::optional<std::string> w = TextWord(*text, true))
        out.push_back("expect text ScoreLabel " + *w);
  return out;
}

void FocusPause::Lost(engine::Engine& e, bool pauses) {
  if (!pauses || e.time().timeScale == 0) return;
  if (engine::Component* gm = engine::FindObjectOfTypeName("GameManager1"))
    if (engine::CallOperation(*gm, "OnTapPause", nullptr)) return;
  frozenScale_ = e.time().timeScale;
  engine::Time::SetTimeScale(0);
}

void FocusPause::Gained(engine::Engine& e) {
  if (frozenScale_ > 0 && e.time().timeScale == 0) engine::Time::SetTimeScale(frozenScale_);
  frozenScale_ = 0;
}

bool SaveOnFocusLoss(engine::Engine& e) {
  // As the window's lifecycle save does it (platform/backend/WindowLifecycle.cpp),
  // so a replay logs the same line.
  if (!e.store().Dirty()) return false;
  if (!e.store().Save()) return false;
  engine::log::Info("Settings saved: the window lost focus");
  return true;
}

}  // namespace ironvale
