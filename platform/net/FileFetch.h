#pragma once
// Fetches a local file by location, asynchronously, the way pictures and texts
// shipped with the game are read:
//
//   auto fetch = FileFetch::Start("file:///" + path);   // desktop form
//   auto fetch = FileFetch::Start(path);                 // bare path (android)
//   co_await fetch;                                      // or co_await fetch->operation()
//   if (!fetch->error().empty()) ...; else use fetch->bytes() / fetch->text();
//
// Accepted locations: "file://" followed by an absolute path ("file:///a/b",
// "file:////a/b" (a prefix put before an absolute path) and "file://localhost/a/b"
// all name /a/b), or a bare absolute path. The game has no network access:
// http(s) and every other scheme fail with an error text.
//
// The file is read on a worker thread; the result is handed over at the start of
// the next frame's updates (never in the frame the fetch starts in), so a routine
// waiting on it resumes in that next frame. Without a running engine the fetch
// fails at once.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace engine {

class FileFetch {
 public:
  // Files above this size are refused ("file too large: ...").
  static constexpr size_t kMaxBytes = size_t{32} << 20;

  static std::shared_ptr<FileFetch> Start(const std::string& location);

  const std::string& location() const { return location_; }
  // The file path the location names (empty when the location is refused).
  const std::string& path() const { return path_; }
  bool isDone() const { return op_->isDone; }
  // Empty on success, else one line: "file not found: <path>", "not a file: <path>",
  // "file too large: <path>", "cannot read: <path>", "network fetches are not
  // available: <location>", "unsupported location: <location>".
  const std::string& error() const { return error_; }
  // The file's content once done without error (empty before).
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // The content read as UTF-8 text (see TextFromFileBytes).
  std::string text() const;
  // Done-ness as an engine async operation (co_await-able from a routine).
  std::shared_ptr<AsyncOperation> operation() const { return op_; }

  // Splits a location into the file path it names; false with `error` set when it
  // is not a local file location. Exposed for tests and callers that validate early.
  static bool ResolveLocation(const std::string& location, std::string& path, std::string& error);

  ~FileFetch();
  FileFetch(const FileFetch&) = delete;
  FileFetch& operator=(const FileFetch&) = delete;

  struct Impl;

 private:
  FileFetch() = default;
  friend struct Impl;
  friend class FetchModule;
  std::string location_;
  std::string path_;
  std::string error_;
  std::vector<unsigned char> bytes_;
  std::shared_ptr<AsyncOperation> op_ = std::make_shared<AsyncOperation>();
  std::unique_ptr<Impl> impl_;
};

// A file's bytes read as UTF-8 text: a leading byte-order mark (EF BB BF) is not
// part of the text and is dropped; everything else is kept as it is. Every read of
// a shipped file as text goes through this, so an editor that saves with a mark
// does not change what the game sees.
std::string TextFromFileBytes(std::string_view bytes);

// co_await fetch: resumes once the fetch is done.
inline WaitForAsync operator co_await(const std::shared_ptr<FileFetch>& f) {
  return WaitForAsync(f ? f->operation() : nullptr);
}

}  // namespace engine
