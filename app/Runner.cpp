#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/gui/GuiModule.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace ironvale {

using engine::Json;

namespace {

constexpr double kTolerance = 1e-4;

// Words of the scenario and texts of the game in messages: escaped and cut, so a
// failure stays one short line.
std::string Quote(const std::string& s) { return "\"" + engine::log::Quoted(s) + "\""; }
std::string Shown(const std::string& s) { return engine::log::Quoted(s); }

// The word as the scenario wrote it.
std::string Written(const ScenarioWord& w) { return w.quoted ? Quote(w.text) : Shown(w.text); }

std::pair<std::string, std::string> SplitQualified(const std::string& s) {
  size_t dot = s.find('.');
  return {s.substr(0, dot), s.substr(dot + 1)};
}

// An unquoted word is a JSON value when it reads as one (3, 0.5, true, [1,2,3]);
// anything else, and every quoted word, is a string.
// (The parser has refused words nested past the JSON cap already.)
Json WordToJson(const ScenarioWord& w) {
  if (w.quoted) return w.text;
  Json j;
  engine::JsonReadError error;
  if (!engine::ReadJson(w.text, j, error)) return w.text;
  return j;
}

bool JsonMatches(const Json& actual, const Json& expected) {
  if (actual.is_number() && expected.is_number()) {
    if (actual.is_number_integer() && expected.is_number_integer())
      return actual.get<long long>() == expected.get<long long>();
    return std::fabs(actual.get<double>() - expected.get<double>()) <= kTolerance;
  }
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!JsonMatches(actual[i], expected[i])) return false;
    return true;
  }
  if (actual.is_object() && expected.is_object()) {
    if (actual.size() != expected.size()) return false;
    for (auto it = actual.begin(); it != actual.end(); ++it)
      if (!expected.contains(it.key()) || !JsonMatches(it.value(), expected[it.key()]))
        return false;
    return true;
  }
  return actual == expected;
}

// A field or static value against the expected word.
bool ValueMatches(const Json& actual, const ScenarioWord& expected) {
  if (actual.is_string()) return actual.get<std::string>() == expected.text;
  if (actual.is_null())
    return !expected.quoted && (expected.text == "null" || expected.text == "none");
  return JsonMatches(actual, WordToJson(expected));
}

// A value the game holds, in a message: its start only when it is long.
std::string Show(const Json& j) {
  if (j.is_string()) return Quote(j.get<std::string>());
  return engine::JsonExcerpt(j, engine::log::kQuotedMax);
}

std::string ShowFloat(double v) {
  std::ostringstream o;
  o.precision(9);
  o << v;
  return o.str();
}

// The command as a line of a scenario again, for a recording.
std::string CommandLine(const ScenarioCommand& c) {
  std::string line = c.name + (c.sub.empty() ? "" : " " + c.sub);
  for (const ScenarioWord& w : c.args)
    line += " " + (w.quoted ? TextWord(w.text, true).value_or("\"\"") : w.text);
  return line;
}

bool LooksLikePath(const std::string& s) {
  return s.find('/') != std::string::npos ||
         (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0);
}

}  // namespace

std::optional<std::string> ReadTextField(engine::GameObject& go) {
  if (engine::Text* label = go.GetComponent<engine::Text>()) return label->text;
  for (auto& c : go.components()) {
    const engine::FieldInfo* f = engine::FindField(*c, "text");
    if (!f || !f->get) continue;
    Json v = f->get(static_cast<const void*>(c.get()));
    if (v.is_string()) return v.get<std::string>();
  }
  return std::nullopt;
}

ScenarioHooks DefaultScenarioHooks() {
  ScenarioHooks h;
  h.press = [](engine::Engine& e, const std::string& name) {
    // A retained UI button is clicked at once; an immediate-GUI button gets a mouse
    // press and release at its centre, which completes over the next two frames.
    return engine::ui::PressButtonNamed(e, name) || engine::gui::QueuePressLabel(name);
  };
  h.readText = [](engine::GameObject& go) { return ReadTextField(go); };
  h.push = [](const std::string& from, bool opened, const std::vector<std::string>& values) {
    engine::sdk::PushMessaging::DeliverValues(from, opened, values);
    return std::string();
  };
  h.screenshot = [](engine::Engine&, const std::string& name) {
    engine::log::Info("screenshot " + name + ": no window, nothing saved");
    return std::string();
  };
  return h;
}

ScenarioRunner::ScenarioRunner(engine::Engine& engine, ScenarioHooks hooks)
    : engine_(engine), hooks_(std::move(hooks)) {
  ScenarioHooks d = DefaultScenarioHooks();
  if (!hooks_.press) hooks_.press = d.press;
  if (!hooks_.readText) hooks_.readText = d.readText;
  if (!hooks_.push) hooks_.push = d.push;
  if (!hooks_.screenshot) hooks_.screenshot = d.screenshot;
}

void ScenarioRunner::Check(const Scenario& s) const { CheckScenarioNames(s); }

void CheckScenarioNames(const Scenario& s) {
  const engine::Registry& r = engine::Registry::Get();
  for (const ScenarioCommand& c : s.commands) {
    auto fail = [&](const std::string& msg) { throw ScenarioError(s.file, c.line, msg); };
    const std::string key = c.sub.empty() ? c.name : c.name + " " + c.sub;
    if (key == "call") {
      const std::string& qualified = c.args[0].text;
      auto [type, op] = SplitQualified(qualified);
      const size_t nargs = c.args.size() - 1;
      const engine::StaticOpInfo* sop = r.FindStaticOp(qualified);
      const bool staticFits = sop && sop->byArity.count(nargs);
      const engine::TypeInfo* t = r.FindType(type);
      const engine::OpInfo* cop = t && t->isComponent ? t->FindOp(op, nargs == 1) : nullptr;
      if (cop) {
        if (cop->arg == engine::ArgKind::None && nargs == 0) continue;
        if (cop->arg != engine::ArgKind::None && nargs == 1) {
          try {
            engine::ParseOpArg(cop->arg, c.args[1].text);
          } catch (const std::exception& e) {
            if (!staticFits) fail("call: " + qualified + ": " + e.what());
          }
          continue;
        }
        if (staticFits) continue;
        // Both overloads when the name is bound with and without an argument.
        const engine::OpInfo* without = t->FindOp(op, false);
        const engine::OpInfo* with = t->FindOp(op, true);
        std::string takes;
        if (without->arg == engine::ArgKind::None) takes = "no argument";
        if (with->arg != engine::ArgKind::None)
          takes += (takes.empty() ? "" : " or ") + std::string("one argument (") +
                   engine::ArgKindName(with->arg) + ")";
        fail("call: " + qualified + " takes " + takes + ", found " + std::to_string(nargs));
      }
      if (sop) {
        if (staticFits) continue;
        std::string counts;
        for (auto& [n, _] : sop->byArity)
          counts += (counts.empty() ? "" : " or ") + std::to_string(n);
        fail("call: " + qualified + " takes " + counts + " argument(s), found " +
             std::to_string(nargs));
      }
      if (t && t->isComponent) fail("call: " + type + " has no operation " + Quote(op));
      fail("call: no component type or static operation named " + Quote(qualified));
    } else if (key == "static set" || key == "expect static") {
      const engine::StaticFieldInfo* f = r.FindStatic(c.args[0].text);
      if (!f) fail(key + ": no static field named " + Quote(c.args[0].text));
      if (key == "static set" && !f->set) fail("static set: " + c.args[0].text + " is read-only");
    } else if (key == "expect field") {
      auto [type, field] = SplitQualified(c.args[0].text);
      const engine::TypeInfo* t = r.FindType(type);
      if (!t || !t->isComponent) fail("expect field: no component type named " + Quote(type));
      if (!t->FindField(field)) fail("expect field: " + type + " has no field " + Quote(field));
    }
  }
}

ScenarioOutcome ScenarioRunner::RunText(const std::string& text, const std::string& file) {
  try {
    Scenario s = ParseScenario(text, file);
    return Run(s);
  } catch (const ScenarioError& e) {
    return {2, e.what()};
  }
}

void ScenarioRunner::Fail(int code, const std::string& message) const {
  std::string where = scenario_ ? scenario_->file : std::string("scenario");
  if (command_) where += ":" + std::to_string(command_->line);
  throw Failure{code, where + ": " + message};
}

ScenarioOutcome ScenarioRunner::Run(const Scenario& s) {
  try {
    Check(s);
  } catch (const ScenarioError& e) {
    return {2, e.what()};
  }
  scenario_ = &s;
  ScenarioOutcome out;
  try {
    for (const ScenarioCommand& c : s.commands) {
      command_ = &c;
      Execute(s, c);
    }
  } catch (const Failure& f) {
    out = {f.code, f.message};
    // In the trace before the quit, where it happened; the caller prints it.
    engine_.Trace("log", {{"level", "error"}, {"text", f.message}});
  }
  command_ = nullptr;
  // The end of the script (or a failure) quits like `quit`.
  Quit();
  scenario_ = nullptr;
  return out;
}

void ScenarioRunner::Quit() {
  // A recording checks the state its replay will check: the state before the end of
  // the file quits, or the state after the game's own quit.
  const bool gameQuit = engine_.quitRequested();
  if (recorder_ && !gameQuit) recorder_->Finish();
  if (!quitFrame_) quitFrame_ = engine_.time().frameCount;
  engine_.Shutdown();
  if (recorder_ && gameQuit) recorder_->Finish();
}

void ScenarioRunner::RunFrames(long long n) {
  for (long long i = 0; i < n && !quitFrame_; ++i) {
    if (recorder_) recorder_->BeforeFrame();
    engine_.Frame(dt_);
    if (recorder_) recorder_->AfterFrame();
    ++framesRun_;
    if (hooks_.frameDone && !hooks_.frameDone(engine_)) {
      engine::log::Info("The window was closed at frame " +
                        std::to_string(engine_.time().frameCount));
      Quit();
      break;
    }
    if (engine_.quitRequested()) {
      engine::log::Info("The game quit at frame " + std::to_string(engine_.time().frameCount));
      Quit();
    }
  }
}

void ScenarioRunner::Execute(const Scenario& s, const ScenarioCommand& c) {
  const std::string key = c.sub.empty() ? c.name : c.name + " " + c.sub;
  if (c.name == "expect") return Expect(c);
  if (quitFrame_)
    Fail(1, "expected the game to be running for " + key + ", found it quit at frame " +
                std::to_string(*quitFrame_));
  auto arg = [&](size_t i) -> const std::string& { return c.args[i].text; };
  auto num = [&](size_t i) {
    double v = 0;
    ParseFloatText(arg(i), v);  // checked by the parser
    return v;
  };
  engine::InputFeed& feed = engine_.inputFeed();
  // What replays as written in a recording; input is recorded as it reaches the feed.
  if (recorder_ &&
      (key == "call" || key == "press" || key == "axis" || key == "button" || key == "push" ||
       key == "screenshot" || key == "window focus" ||
       (started_ && (key == "pref set" || key == "pref delete" || key == "static set"))))
    recorder_->Command(CommandLine(c));

  if (key == "start") {
    Start(s, c);
  } else if (key == "frames") {
    long long n = 0;
    ParseIntText(arg(0), n);
    RunFrames(n);
  } else if (key == "seconds") {
    // Frames of the current length until S unscaled seconds have passed.
    const double dt = static_cast<float>(dt_);  // the engine keeps frame time as a float
    RunFrames(static_cast<long long>(std::ceil(num(0) / dt - 1e-6)));
  } else if (key == "dt") {
    dt_ = num(0);
  } else if (key == "steps") {
    // One frame of each length; the last one stays the frame length.
    for (size_t i = 0; i < c.args.size() && !quitFrame_; ++i) {
      dt_ = num(i);
      RunFrames(1);
    }
  } else if (key == "call") {
    Call(c);
  } else if (key == "press") {
    if (!hooks_.press(engine_, arg(0)))
      Fail(1, "expected a button " + Quote(arg(0)) +
                  " (a UI button on an active object of that name, or a GUI button with that "
                  "label in the last GUI pass), found none");
  } else if (key == "click") {
    const engine::Vector2 p{static_cast<float>(num(0)), static_cast<float>(num(1))};
    if (recorder_) {
      recorder_->MouseButton(0, true, p);
      recorder_->MouseButton(0, false, p);
    }
    feed.ClickMouse(0, p);
  } else if (key == "pref set") {
    engine::SettingsStore& store = engine_.store();
    if (arg(1) == "int") {
      long long v = 0;
      ParseIntText(arg(2), v);
      store.SetInt(arg(0), static_cast<int>(v));
    } else if (arg(1) == "float") {
      store.SetFloat(arg(0), static_cast<float>(num(2)));
    } else {
      store.SetString(arg(0), arg(2));
    }
  } else if (key == "pref delete") {
    engine_.store().DeleteKey(arg(0));
  } else if (key == "static set") {
    const engine::StaticFieldInfo* f = engine::Registry::Get().FindStatic(arg(0));
    if (recorder_ && !started_ && f->get) recorder_->StaticSet(arg(0), f->get());
    Json v = WordToJson(c.args[1]);
    try {
      try {
        f->set(v);
      } catch (const engine::FieldError& asValue) {
        // An unquoted 3 or true for a string field means the text. When the text does
        // not fit either, the value's own refusal says more ("1e39" is out of range).
        if (c.args[1].quoted || v.is_string()) throw;
        try {
          f->set(Json(arg(1)));
        } catch (const engine::FieldError&) {
          throw asValue;
        }
      }
    } catch (const std::exception& e) {
      Fail(2, "static set: " + arg(0) + ": " + e.what());
    }
  } else if (key == "touch") {
    long long id = 0;
    ParseIntText(arg(0), id);
    engine::TouchPhase phase{};
    engine::TouchPhaseFromName(arg(1), phase);
    const engine::Vector2 p{static_cast<float>(num(2)), static_cast<float>(num(3))};
    if (recorder_) recorder_->Touch(static_cast<int>(id), phase, p);
    feed.SetTouch(static_cast<int>(id), phase, p);
  } else if (key == "key") {
    const engine::KeyCode k = engine::KeyFromName(arg(0));
    if (recorder_) {
      // The changes the feed takes (a held key pressed again changes nothing).
      if (c.args.size() > 1) {
        if (feed.KeyHeld(k) != (arg(1) == "down")) recorder_->Key(k, arg(1) == "down");
      } else {
        if (!feed.KeyHeld(k)) recorder_->Key(k, true);
        recorder_->Key(k, false);
      }
    }
    if (c.args.size() > 1)
      feed.SetKey(k, arg(1) == "down");
    else
      feed.PressKey(k);
  } else if (key == "mouse move") {
    // As a window reports it: a locked cursor moves by relative motion (mouse
    // look), a free one moves the pointer.
    const engine::Vector2 d{static_cast<float>(num(0)), static_cast<float>(num(1))};
    if (engine_.input().cursorLock == engine::CursorLockMode::Locked)
      feed.AddMouseMotion(d);
    else
      feed.SetMousePosition(feed.mousePosition() + d);
  } else if (key == "mouse down" || key == "mouse up") {
    const int button = c.args.size() > 2 ? MouseButtonIndex(arg(2)) : 0;
    const engine::Vector2 p{static_cast<float>(num(0)), static_cast<float>(num(1))};
    if (recorder_) recorder_->MouseButton(button, key == "mouse down", p);
    feed.SetMousePosition(p);
    feed.SetMouseButton(button, key == "mouse down");
  } else if (key == "mouse at") {
    feed.SetMousePosition({static_cast<float>(num(0)), static_cast<float>(num(1))});
  } else if (key == "mouse wheel") {
    const engine::Vector2 d{static_cast<float>(num(0)), static_cast<float>(num(1))};
    if (recorder_) recorder_->Scroll(d);
    feed.AddScroll(d);
  } else if (key == "pad") {
    if (arg(1) == "down" || arg(1) == "up") {
      if (arg(1) == "down")
        padButtons_.insert(arg(0));
      else
        padButtons_.erase(arg(0));
    } else if (num(1) == 0) {
      padAxes_.erase(arg(0));
    } else {
      padAxes_[arg(0)] = static_cast<float>(num(1));
    }
    if (recorder_) recorder_->Pads(padAxes_, padButtons_);
    feed.SetPads(padAxes_, padButtons_);
  } else if (key == "window size") {
    long long w = 0, h = 0;
    ParseIntText(arg(0), w);
    ParseIntText(arg(1), h);
    engine_.SetScreenSize(static_cast<int>(w), static_cast<int>(h));
  } else if (key == "window fullscreen") {
    engine_.SetFullScreen(arg(0) == "on");
  } else if (key == "window focus") {
    // What the player's window does (platform/backend/SdlWindow.cpp); `nopause` is a
    // scenario's window, which only saves.
    if (arg(0) == "lost") {
      SaveOnFocusLoss(engine_);
      focus_.Lost(engine_, c.args.size() < 2);
    } else {
      focus_.Gained(engine_);
    }
  } else if (key == "tap") {
    // A finger that comes down in the next frame and lifts in the one after, on
    // the first touch id not in use.
    int id = 0;
    while (feed.TouchInUse(id)) ++id;
    const engine::Vector2 p{static_cast<float>(num(0)), static_cast<float>(num(1))};
    if (recorder_) {
      recorder_->Touch(id, engine::TouchPhase::Began, p);
      recorder_->Touch(id, engine::TouchPhase::Ended, p);
    }
    feed.SetTouch(id, engine::TouchPhase::Began, p);
    feed.SetTouch(id, engine::TouchPhase::Ended, p);
  } else if (key == "axis") {
    feed.SetAxis(arg(0), static_cast<float>(num(1)));
  } else if (key == "button") {
    feed.SetButton(arg(0), arg(1) == "down");
  } else if (key == "push") {
    std::vector<std::string> values;
    for (size_t i = 2; i < c.args.size(); ++i) values.push_back(arg(i));
    std::string why = hooks_.push(arg(0), arg(1) == "opened", values);
    if (!why.empty()) Fail(2, "push: " + why);
  } else if (key == "screenshot") {
    // The name is a file name in the screenshot folder, never a path out of it.
    if (arg(0).empty() || arg(0)[0] == '.' || arg(0).find_first_of("/\\") != std::string::npos)
      Fail(2, "screenshot: " + Quote(arg(0)) + " is not a plain file name");
    std::string why = hooks_.screenshot(engine_, arg(0));
    if (!why.empty()) Fail(2, "screenshot: " + why);
  } else if (key == "quit") {
    Quit();
  }
}

void ScenarioRunner::Start(const Scenario& s, const ScenarioCommand& c) {
  std::string shown = c.args.empty() ? "0" : Written(c.args[0]);
  std::string recorded = c.args.empty() ? "0" : CommandLine(c).substr(6);
  // The failure message below carries the load error, so the load runs with the
  // stderr echo off; the lines of a good load are echoed afterwards.
  engine::LogCapture lines;
  const bool echo = engine::log::Echo();
  engine::log::SetEcho(false);
  bool ok = false;
  long long index = 0;
  if (c.args.empty() || (!c.args[0].quoted && ParseIntText(c.args[0].text, index))) {
    if (engine_.buildList().empty()) engine_.LoadBuildList();
    if (recorder_) recorder_->Start(recorded);
    started_ = true;
    ok = index >= INT32_MIN && index <= INT32_MAX && engine_.LoadSceneNow(static_cast<int>(index));
  } else {
    std::string target = c.args[0].text;
    if (LooksLikePath(target)) {
      // A scene file: relative to the scenario's folder when it is there.
      std::filesystem::path p(target);
      std::error_code ec;
      if (p.is_relative() && !s.dir.empty() && std::filesystem::exists(s.dir / p, ec))
        target = (s.dir / p).string();
      // A recording may be replayed from another folder: the file as found.
      const std::string found = std::filesystem::absolute(target, ec).string();
      recorded = TextWord(found, true).value_or(recorded);
    } else if (!engine_.FindBuildEntry(target)) {
      engine_.LoadBuildList();
    }
    if (recorder_) recorder_->Start(recorded);
    started_ = true;
    ok = engine_.LoadSceneNow(target);
  }
  engine::log::SetEcho(echo);
  if (!ok) {
    // The first error is the cause (an unreadable build list, say).
    std::vector<std::string> e = lines.Errors();
    // The engine's line may quote the scenario's word: bounded and escaped here too.
    Fail(2, "start: cannot load scene " + shown +
                (e.empty() ? "" : ": " + engine::log::Quoted(e.front(), 1000)));
  }
  if (echo)
    for (const engine::LogLine& l : lines.Lines())
      std::fprintf(stderr, "%s %s\n", l.level == engine::LogLevel::Error ? "[error]" : "[info] ",
                   l.text.c_str());
}

void ScenarioRunner::Call(const ScenarioCommand& c) {
  const engine::Registry& r = engine::Registry::Get();
  const std::string& qualified = c.args[0].text;
  auto [type, op] = SplitQualified(qualified);
  const size_t nargs = c.args.size() - 1;
  const engine::TypeInfo* t = r.FindType(type);
  // One name may be bound with and without an argument: the overload that takes
  // as many arguments as the line gives, like the file check.
  const engine::OpInfo* cop = t && t->isComponent ? t->FindOp(op, nargs == 1) : nullptr;
  const bool componentFits = cop && (cop->arg == engine::ArgKind::None ? nargs == 0 : nargs == 1);
  if (componentFits) {
    if (engine::Component* comp = engine::FindObjectOfTypeName(type)) {
      const std::string* a = nargs == 1 ? &c.args[1].text : nullptr;
      if (!engine::CallOperation(*comp, op, a))
        Fail(2, "call: " + qualified + " could not be called");
      return;
    }
  }
  const engine::StaticOpInfo* sop = r.FindStaticOp(qualified);
  if (!sop || !sop->byArity.count(nargs))
    Fail(1, "expected an active " + type + " in the scene for " + qualified + ", found none");
  std::vector<std::string> args;
  for (size_t i = 1; i < c.args.size(); ++i) args.push_back(c.args[i].text);
  try {
    sop->byArity.at(nargs)(args);
  } catch (const engine::FieldError& e) {
    Fail(2, "call: " + qualified + ": " + e.what());
  } catch (const std::exception& e) {
    // A failing operation is the game's error, not the scenario's: one line, go on.
    engine::log::Error(qualified + " failed: " + e.what());
  }
}

void ScenarioRunner::Expect(const ScenarioCommand& c) {
  auto arg = [&](size_t i) -> const std::string& { return c.args[i].text; };
  auto mismatch = [&](const std::string& expected, const std::string& found) {
    Fail(1, "expected " + expected + ", found " + found);
  };
  engine::Scene& scene = engine_.activeScene();

  if (c.sub == "scene") {
    long long index = 0;
    const std::string found =
        "scene " + std::to_string(scene.buildIndex()) + " " + Quote(scene.name());
    if (!c.args[0].quoted && ParseIntText(arg(0), index)) {
      if (scene.buildIndex() != index) mismatch("scene " + arg(0), found);
    } else if (scene.name() != arg(0)) {
      mismatch("scene " + Quote(arg(0)), found);
    }
  } else if (c.sub == "pref") {
    const engine::SettingsStore& store = engine_.store();
    const std::string& k = arg(0);
    const ScenarioWord& want = c.args[1];
    const std::string expected = "pref " + Shown(k) + " " + Written(want);
    auto type = store.TypeOf(k);
    const bool wantAbsent = !want.quoted && want.text == "absent";
    if (!type) {
      if (!wantAbsent) mismatch(expected, "absent");
      return;
    }
    std::string found;
    bool ok = false;
    switch (*type) {
      case engine::SettingsStore::Type::Int: {
        int v = store.GetInt(k);
        found = std::to_string(v);
        long long e = 0;
        double ef = 0;
        if (!want.quoted && ParseIntText(want.text, e))
          ok = e == v;
        else if (!want.quoted && ParseFloatText(want.text, ef))
          ok = std::fabs(ef - v) <= kTolerance;
        break;
      }
      case engine::SettingsStore::Type::Float: {
        float v = store.GetFloat(k);
        found = ShowFloat(v);
        double e = 0;
        ok = !want.quoted && ParseFloatText(want.text, e) && std::fabs(e - v) <= kTolerance;
        break;
      }
      case engine::SettingsStore::Type::String: {
        std::string v = store.GetString(k);
        found = Quote(v);
        ok = !wantAbsent && v == want.text;
        break;
      }
    }
    if (!ok) mismatch(expected, found);
  } else if (c.sub == "active") {
    const bool want = arg(1) == "true";
    bool exists = false, active = false;
    for (auto& go : scene.objects()) {
      if (go->name() != arg(0)) continue;
      exists = true;
      if (go->activeInHierarchy() && !go->destroyPending()) active = true;
    }
    if (active != want)
      mismatch("active " + Shown(arg(0)) + " " + arg(1),
               std::string(active ? "true" : "false") +
                   (exists ? "" : " (no object named " + Quote(arg(0)) + ")"));
  } else if (c.sub == "text") {
    const std::string expected = "text " + Shown(arg(0)) + " " + Quote(arg(1));
    engine::GameObject* target = nullptr;
    for (auto& go : scene.objects()) {
      if (go->name() != arg(0) || go->destroyPending()) continue;
      if (go->activeInHierarchy()) {
        target = go.get();
        break;
      }
      if (!target) target = go.get();
    }
    if (!target) mismatch(expected, "no object named " + Quote(arg(0)));
    std::optional<std::string> text = hooks_.readText(*target);
    if (!text) mismatch(expected, "no text label on " + Quote(arg(0)));
    if (*text != arg(1)) mismatch(expected, Quote(*text));
  } else if (c.sub == "field") {
    auto [type, field] = SplitQualified(arg(0));
    const std::string expected = "field " + arg(0) + " " + Written(c.args[1]);
    engine::Component* comp = engine::FindObjectOfTypeName(type);
    if (!comp) mismatch(expected, "no active " + type + " in the scene");
    const engine::FieldInfo* f = engine::FindField(*comp, field);
    if (!f || !f->get)
      mismatch(expected, "no readable field " + Quote(field) + " on " + comp->TypeName());
    Json v = f->get(static_cast<const void*>(comp));
    if (!ValueMatches(v, c.args[1])) mismatch(expected, Show(v));
  } else if (c.sub == "static") {
    const engine::StaticFieldInfo* f = engine::Registry::Get().FindStatic(arg(0));
    Json v = f->get();
    if (!ValueMatches(v, c.args[1]))
      mismatch("static " + arg(0) + " " + Written(c.args[1]), Show(v));
  } else if (c.sub == "timescale") {
    double want = 0;
    ParseFloatText(arg(0), want);
    const float v = engine_.time().timeScale;
    if (std::fabs(v - want) > kTolerance) mismatch("timescale " + Shown(arg(0)), ShowFloat(v));
  } else if (c.sub == "position") {
    // The world position of the first active object of that name.
    const std::string expected = "position " + Shown(arg(0)) + " " + Shown(arg(1));
    engine::GameObject* target = nullptr;
    for (auto& go : scene.objects())
      if (go->name() == arg(0) && go->activeInHierarchy() && !go->destroyPending()) {
        target = go.get();
        break;
      }
    if (!target) mismatch(expected, "no active object named " + Quote(arg(0)));
    const engine::Vector3 p = target->transform()->position();
    const Json v = Json::array({p.x, p.y, p.z});
    if (!JsonMatches(v, WordToJson(c.args[1]))) mismatch(expected, Show(v));
  }
}

}  // namespace ironvale
