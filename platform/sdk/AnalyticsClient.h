#pragma once
// The mobile analytics client: logs an event by name, without parameters.
//
// The shipped client writes each event to the engine trace (kind "analytics",
// field "event") and appends one JSON line {"ts": <UTC time>, "event": <name>} to
// analytics.jsonl in the data folder; uploading that file is a backend's job.
// Tests and tools can put another client in place (ScopedAnalyticsClient).
// Called on the main thread only.
//
// The file is handled like the settings file: opened without following a link and
// without blocking, and only as a regular file (anything else there is set aside as
// analytics.jsonl.damaged-<n>); each line is one append write, and a line cut short
// (a full disk) is cut back off, so the file only ever holds whole lines. A partial
// last line found when the file is opened is dropped.
#include <sys/types.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/FileOps.h"

namespace engine::sdk {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // May throw; the game's analytics facade catches it.
  virtual void LogEvent(const std::string& name) = 0;
};

// The default client. Never throws: a failed append writes one error line. The file
// stays open between events while it is still the one at the path.
class LocalAnalyticsClient final : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  explicit LocalAnalyticsClient(FileOps& ops = FileOps::Posix()) : ops_(&ops) {}
  ~LocalAnalyticsClient() override;
  LocalAnalyticsClient(const LocalAnalyticsClient&) = delete;
  LocalAnalyticsClient& operator=(const LocalAnalyticsClient&) = delete;

  void LogEvent(const std::string& name) override;
  // Appends `line` (one event, ending in a line break) to `file`; false with one
  // error line.
  bool AppendLine(const std::filesystem::path& file, const std::string& line);
  // Closes the file; the next event opens it again.
  void CloseFile();

 private:
  // Opens the file as fd_, setting aside what is not a regular file and dropping a partial
  // last line; what it put right goes to `note`.
  bool OpenFile(const std::filesystem::path& file, std::string& note, std::string& why);
  bool DropPartialLastLine(off_t size, std::string& note, std::string& why);

  FileOps* ops_;
  int fd_ = -1;
  std::filesystem::path path_;  // what fd_ was opened as
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// Entry point used by the game.
struct Analytics {
  // Through the installed client (the local one unless replaced).
  static void LogEvent(const std::string& name);
  // Installs `client` (not owned; nullptr puts the local client back); returns the previous one.
  static AnalyticsClient* SetClient(AnalyticsClient* client);
  static AnalyticsClient& Client();
  // <data folder>/analytics.jsonl of the running engine.
  static std::filesystem::path LogFile();
};

// Installs a client for the lifetime of the scope.
class ScopedAnalyticsClient {
 public:
  explicit ScopedAnalyticsClient(AnalyticsClient& client)
      : previous_(Analytics::SetClient(&client)) {}
  ~ScopedAnalyticsClient() { Analytics::SetClient(previous_); }
  ScopedAnalyticsClient(const ScopedAnalyticsClient&) = delete;
  ScopedAnalyticsClient& operator=(const ScopedAnalyticsClient&) = delete;

 private:
  AnalyticsClient* previous_;
};

// Keeps the names it was given, and can be told to fail (tests, tools).
class RecordingAnalyticsClient final : public AnalyticsClient {
 public:
  void LogEvent(const std::string& name) override {
    if (failWith) std::rethrow_exception(failWith);
    events.push_back(name);
  }
  std::vector<std::string> events;
  std::exception_ptr failWith;  // thrown by LogEvent when set
};

}  // namespace engine::sdk
