/*
 * Turns trace records into lines of JSON in a file, and feeds the program's log into an engine's
 * trace. The writer holds one FILE handle behind a mutex, so writes and closing from several
 * threads take turns. The hookup works through whatever sink it is given, and must not outlive the
 * engine it refers to.
 */
#include "app/Trace.h"

#include <cerrno>
#include <cstring>

namespace ironvale {

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::filesystem::path& file, std::string& error) {
  Close();
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) {
    error = "cannot write the trace file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string TraceLineText(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void TraceWriter::Write(const nlohmann::ordered_json& line) {
  std::string text = TraceLineText(line);
  text += '\n';
  // The text is built before the lock is taken, so the mutex covers only the file. A line that
  // arrives while no file is open is dropped.
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

void TraceWriter::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

TraceHookup::TraceHookup(engine::Engine& engine, engine::Engine::TraceSink sink) : engine_(engine) {
  engine_.SetTraceSink(sink);
  logSink_ = engine::log::AddSink([this, sink](engine::LogLevel level, std::string_view text) {
    nlohmann::ordered_json fields;
    fields["level"] = level == engine::LogLevel::Error ? "error" : "info";
    fields["text"] = std::string(text);
    engine::Engine* current = engine::Engine::CurrentOrNull();
    // Only lines logged while the hooked engine is current go through its Trace. For another
    // engine or none, the record is put together here and handed straight to the sink.
    if (current == &engine_) {
      engine_.Trace("log", fields);
      return;
    }
    nlohmann::ordered_json line;
    line["frame"] = current ? current->time().frameCount : 0;
    line["time"] = current ? current->time().time : 0.0;
    line["kind"] = "log";
    line["level"] = fields["level"];
    line["text"] = fields["text"];
    sink(line);
  });
}

TraceHookup::~TraceHookup() {
  // The log callback captures this object, so it has to be gone before the object is.
  engine::log::RemoveSink(logSink_);
  engine_.SetTraceSink(nullptr);
}

}  // namespace ironvale
