#pragma once
// The trace: one JSON object per line, {"frame", "time", "kind", ...fields}. Each
// line is flushed as it is written, so a crash loses nothing already traced.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace ironvale {

class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Creates (truncates) the file; false with `error` set when it cannot be written.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void Write(const nlohmann::ordered_json& line);
  void Close();

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

// One trace line as text (no newline). Invalid UTF-8 in texts is replaced rather
// than thrown on, so a stray byte in a log line cannot stop the run.
std::string TraceLineText(const nlohmann::ordered_json& line);

// Routes an engine's trace to a sink and every log line into that trace as kind
// "log" (level "info"|"error", text). Lines logged while no engine is current are
// traced at frame 0, time 0. Undoes both when destroyed.
class TraceHookup {
 public:
  TraceHookup(engine::Engine& engine, engine::Engine::TraceSink sink);
  ~TraceHookup();
  TraceHookup(const TraceHookup&) = delete;
  TraceHookup& operator=(const TraceHookup&) = delete;

 private:
  engine::Engine& engine_;
  int logSink_ = 0;
};

}  // namespace ironvale
