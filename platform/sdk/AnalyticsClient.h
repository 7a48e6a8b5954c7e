#pragma once
// The mobile analytics client: logs an event by name, without parameters.
//
// The shipped client writes each event to the engine trace (kind "analytics",
// field "event") and appends one JSON line {"ts": <UTC time>, "event": <name>} to
// analytics.jsonl in the data folder; uploading that file is a backend's job.
// Tests and tools can put another client in place (ScopedAnalyticsClient).
// Called on the main thread only.
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // May throw; the game's analytics facade catches it.
  virtual void LogEvent(const std::string& name) = 0;
};

// The default client. Never throws: a failed append writes one error line.
class LocalAnalyticsClient final : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  void LogEvent(const std::string& name) override;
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
