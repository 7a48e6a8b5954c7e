#pragma once
// Runs a parsed scenario against an engine: commands between frames, frames of
// the current frame length, expectations checked on the spot. The run stops at
// the first failed expectation; the engine is shut down (quit callbacks, store
// saved) at the end either way.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Scenario.h"
#include "platform/Engine.h"

namespace ironvale {

// The parts of a run that belong to other layers (retained UI, immediate GUI,
// push messages). The defaults reach the game's real layers.
struct ScenarioHooks {
  // `press NAME`: clicks the interactable UI button on the active object of that
  // name, or else the immediate-GUI button labelled NAME in the last GUI pass.
  // False when there is neither.
  std::function<bool(engine::Engine&, const std::string& name)> press;
  // `expect text`: the text label on an object; nullopt when it has none.
  std::function<std::optional<std::string>(engine::GameObject&)> readText;
  // `push FROM opened|received VALUE...`: delivers a push message whose data
  // values are the given texts. Returns an empty string, or why it could not.
  std::function<std::string(const std::string& from, bool opened,
                            const std::vector<std::string>& values)>
      push;
  // After every frame the runner runs: a window draws it and handles its events.
  // False when the player closed the window (the run then quits like `quit`).
  std::function<bool(engine::Engine&)> frameDone;
  // `screenshot NAME`: saves the frame as drawn. Returns an empty string, or why
  // not. The default (headless) writes one info line and nothing else.
  std::function<std::string(engine::Engine&, const std::string& name)> screenshot;
};
ScenarioHooks DefaultScenarioHooks();

// The first text found on the object: a "Text" component's `text` field, else any
// registered component's string field named `text`.
std::optional<std::string> ReadTextField(engine::GameObject& go);

// Checks the names a scenario uses against the registry: component types, their
// operations and argument kinds, static operations by argument count, fields and
// static fields. Throws ScenarioError at the first unknown name.
void CheckScenarioNames(const Scenario& scenario);

struct ScenarioOutcome {
  int exitCode = 0;     // 0 passed, 1 an expectation failed, 2 a bad command or file
  std::string message;  // "FILE:LINE: expected ..., found ..." when exitCode != 0
  bool passed() const { return exitCode == 0; }
};

class ScenarioRunner {
 public:
  explicit ScenarioRunner(engine::Engine& engine, ScenarioHooks hooks = DefaultScenarioHooks());

  // CheckScenarioNames.
  void Check(const Scenario& scenario) const;
  // Checks, then runs every command and quits the engine. A failure is traced as
  // a "log" line (level "error") before the quit; printing it is the caller's.
  ScenarioOutcome Run(const Scenario& scenario);
  // Parses, checks and runs a scenario text (tests).
  ScenarioOutcome RunText(const std::string& text, const std::string& file = "test.scn");

  // Records the run as it goes (--record): every command that feeds the game,
  // every frame. The recorder outlives the run.
  void SetRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

  double dt() const { return dt_; }
  int framesRun() const { return framesRun_; }
  bool gameQuit() const { return quitFrame_.has_value(); }

 private:
  struct Failure {
    int code;
    std::string message;
  };
  void Execute(const Scenario& s, const ScenarioCommand& c);
  void RunFrames(long long n);
  void Start(const Scenario& s, const ScenarioCommand& c);
  void Call(const ScenarioCommand& c);
  void Expect(const ScenarioCommand& c);
  void Quit();
  [[noreturn]] void Fail(int code, const std::string& message) const;

  engine::Engine& engine_;
  ScenarioHooks hooks_;
  double dt_ = 1.0 / 60.0;
  int framesRun_ = 0;
  std::optional<int> quitFrame_;
  const Scenario* scenario_ = nullptr;
  const ScenarioCommand* command_ = nullptr;
  SessionRecorder* recorder_ = nullptr;
  bool started_ = false;  // a `start` has run
  // What `pad` holds, handed to the feed whole as the window does.
  std::map<std::string, float> padAxes_;
  std::set<std::string> padButtons_;
  FocusPause focus_;
};

}  // namespace ironvale
