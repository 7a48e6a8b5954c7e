#pragma once
// A session written as a scenario that replays it exactly (docs/scenarios.md,
// "Recordings"): the stored values and statics the first scene saw, then every
// frame's input as scenario commands, in frame order, with each frame's own
// length, and at the end the state as `expect` lines.
//
// Exactness comes from recording what reaches the engine's input feed, call by
// call, between frames (a press and its release in one gap stay two changes),
// plus the pointer and the look motion as the feed holds them just before each
// frame, and the frame length the engine used after clamping.
//
// The whole session is kept in memory (a few lines a second), so a recording
// started in the middle of a session (F9 in the window) still begins where the
// session began: replaying from anywhere else could not be exact.
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace ironvale {

// A number as a scenario word that reads back as exactly this float.
std::string FloatWord(float v);
// A text as a scenario word: bare when it can be, else quoted with \" and \\.
// nullopt for texts no scenario line can hold (a line break).
std::optional<std::string> TextWord(const std::string& s, bool forceQuotes = false);

class SessionRecorder {
 public:
  SessionRecorder(engine::Engine& engine, const RecordingHeader& header);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The recorder of that engine's session, if it has one (the window asks).
  static SessionRecorder* For(const engine::Engine& engine);

  // Writes the session so far into FILE and goes on writing every line as it is
  // made, flushed, until the session ends. False with `error` when the file cannot
  // be written.
  bool Open(const std::filesystem::path& file, std::string& error);
  // F9: opens DIR/ironvale-DATE.scn (DATE like 2026-12-26-103000, "-2" and on when
  // taken), or ends the one F9 opened: the frames so far, then the state now as
  // expect lines. One line on stderr says which. A --record file goes on either way.
  void Toggle(const std::filesystem::path& dir);
  // A file is being written (the window shows a mark).
  bool writing() const { return !outs_.empty(); }

  // ---- what the session does, in order ----
  // A `static set` before the first scene: `before` is the value it replaces.
  void StaticSet(const std::string& qualified, const nlohmann::json& before);
  // A scene loads on the session's command (`start`); call it before the load.
  // The first one writes the stored values and the statics that scene sees.
  void Start(const std::string& sceneWord);
  // A command that replays as written (press, call, axis, button, push, ...).
  void Command(const std::string& line);
  void Key(engine::KeyCode key, bool down);
  void MouseButton(int button, bool down, engine::Vector2 screen);
  void Touch(int id, engine::TouchPhase phase, engine::Vector2 screen);
  void Scroll(engine::Vector2 delta);
  void Pads(const std::map<std::string, float>& axes, const std::set<std::string>& buttons);
  // Just before each frame (after the window's events): the pointer, the look motion,
  // the window's size and fullscreen flag as they are now.
  void BeforeFrame();
  // Just after each frame: the frame and the length the engine used.
  void AfterFrame();
  // The session ended (the window closed, the script ended, the game quit): the file,
  // if one is being written, gets its expect lines. Call it before the engine shuts
  // down, or after when the game itself quit (the replay checks after its quit then).
  void Finish();

 private:
  struct Out {
    std::FILE* file;
    std::filesystem::path path;
    bool toggled;  // opened by F9
  };
  void Emit(const std::string& line);  // a finished line: kept, and written to every file
  void FlushRun();                     // the pending `frames N` or `steps ...`
  std::vector<std::string> RunLines() const;
  static void WriteLine(Out& out, const std::string& line);
  void Close(Out& out);  // the frames so far and the expect lines, then the file is closed
  std::vector<std::string> ExpectLines();
  std::map<std::string, std::string> StoreValues() const;  // key -> "TYPE VALUE" words

  engine::Engine& engine_;
  RecordingHeader header_;
  std::vector<std::string> lines_;    // finished lines
  std::vector<std::string> pending_;  // input for the coming frame
  long long run_ = 0;                 // frames of the length dt_ since the last line
  std::vector<float> steps_;          // or: frames of varying lengths since the last line
  float dt_;                          // the frame length the replay has after those
  bool started_ = false;
  std::map<std::string, nlohmann::json> staticBaseline_;  // statics set before the start
  std::map<std::string, std::string> storeAtStart_;
  std::map<std::string, float> padAxes_;
  std::set<std::string> padButtons_;
  struct TouchSet {
    engine::TouchPhase phase;
    engine::Vector2 position;
    int frame;
  };
  std::map<int, TouchSet> touches_;  // the last change written for each touch
  engine::Vector2 pointer_;          // where the replay's pointer is
  int width_ = 0, height_ = 0;
  bool fullScreen_ = false;
  int frames_ = 0;
  std::vector<Out> outs_;
  bool finished_ = false;
};

// What the window does when it loses or gains focus, shared by the window and by
// a replay's `window focus`: (unless `pauses` is false, as in a scenario's window)
// a running level pauses through its own pause, or the time scale is frozen until
// focus returns. The store save that comes first is SaveOnFocusLoss.
class FocusPause {
 public:
  void Lost(engine::Engine& e, bool pauses);
  void Gained(engine::Engine& e);

 private:
  float frozenScale_ = 0;
};
// The store save on focus loss (the window's lifecycle save): true when it saved.
bool SaveOnFocusLoss(engine::Engine& e);

}  // namespace ironvale
