#include "platform/net/FileFetch.h"

#include <cctype>
#include <filesystem>
#include <future>
#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"
#include "platform/net/FetchModule.h"

namespace engine {

namespace fs = std::filesystem;

struct FileFetch::Impl {
  struct Result {
    std::string error;
    std::vector<unsigned char> bytes;
  };
  std::future<Result> work;
  std::string refused;  // why the location was refused, told at hand-over

  static Result Read(const std::string& path) {
    try {
      return ReadFile(path);
    } catch (const std::exception&) {
      Result r;
      r.error = "cannot read: " + log::Printable(path);
      return r;
    }
  }

  static Result ReadFile(const std::string& path) {
    Result r;
    const std::string shown = log::Printable(path);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
      r.error = "file not found: " + shown;
      return r;
    }
    if (!fs::is_regular_file(st)) {
      r.error = "not a file: " + shown;
      return r;
    }
    // Read as a regular file only, opened without blocking (a FIFO swapped in after
    // the check above cannot hang the fetch) and refused from its size first.
    std::string data, why;
    bool tooLarge = false;
    if (!ReadWholeFile(path, data, why, kMaxBytes, &tooLarge)) {
      r.error = (tooLarge ? "file too large: " : "cannot read: ") + shown;
      return r;
    }
    std::vector<unsigned char> buf(data.begin(), data.end());
    r.bytes = std::move(buf);
    return r;
  }
};

FileFetch::~FileFetch() = default;

std::string TextFromFileBytes(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  return std::string(bytes);
}

std::string FileFetch::text() const {
  return TextFromFileBytes(
      std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}

bool FileFetch::ResolveLocation(const std::string& location, std::string& path,
                                std::string& error) {
  path.clear();
  const std::string shown = log::Printable(location);
  if (location.empty()) {
    error = "unsupported location: (empty)";
    return false;
  }
  // A scheme is letters, digits, '+', '-' or '.' after a letter, then "://".
  size_t colon = location.find("://");
  bool hasScheme = colon != std::string::npos && colon > 0 &&
                   std::isalpha(static_cast<unsigned char>(location[0]));
  for (size_t i = 0; hasScheme && i < colon; ++i) {
    const char c = location[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      hasScheme = false;
  }
  std::string rest = location;
  if (hasScheme) {
    std::string scheme = location.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "http" || scheme == "https") {
      error = "network fetches are not available: " + shown;
      return false;
    }
    if (scheme != "file") {
      error = "unsupported location: " + shown;
      return false;
    }
    rest = location.substr(colon + 3);
    // "file://localhost/a" names /a; any other host is not a local file.
    if (!rest.empty() && rest[0] != '/') {
      const size_t slash = rest.find('/');
      const std::string host = rest.substr(0, slash);
      if (host != "localhost" || slash == std::string::npos) {
        error = "unsupported location: " + shown;
        return false;
      }
      rest = rest.substr(slash);
    }
    // "file:///" put before an absolute path doubles the slash; any run of
    // leading slashes names the root.
    const size_t first = rest.find_first_not_of('/');
    rest = first == std::string::npos ? std::string("/") : "/" + rest.substr(first);
  }
  if (rest.find('\0') != std::string::npos || !fs::path(rest).is_absolute()) {
    error = "unsupported location: " + shown;
    return false;
  }
  path = rest;
  error.clear();
  return true;
}

std::shared_ptr<FileFetch> FileFetch::Start(const std::string& location) {
  std::shared_ptr<FileFetch> f(new FileFetch());
  f->location_ = location;
  f->impl_ = std::make_unique<Impl>();
  std::string path, error;
  const bool local = ResolveLocation(location, path, error);
  Engine* e = Engine::CurrentOrNull();
  FetchModule* m = e ? e->GetModule<FetchModule>() : nullptr;
  if (!m) {
    // No frames will come to hand anything over.
    f->error_ = "no engine is running to fetch " + log::Printable(location);
    f->op_->progress = 1.0f;
    f->op_->isDone = true;
    return f;
  }
  if (local) {
    f->path_ = path;
    auto read = [path] { return Impl::Read(path); };
    try {
      f->impl_->work = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
      f->impl_->work = std::async(std::launch::deferred, read);  // no thread: read when handed over
    }
  } else {
    f->impl_->refused = error;
  }
  m->Add(f, e->time().frameCount);
  return f;
}

FetchModule::~FetchModule() {
  // Fetches still waiting when the engine goes away end with an error, so no
  // waiter is left believing they might still finish.
  for (Pending& p : pending_) {
    FileFetch& f = *p.fetch;
    if (f.impl_->work.valid()) f.impl_->work.wait();
    f.error_ = "the engine stopped before the fetch finished";
    f.bytes_.clear();
    f.op_->isDone = true;
  }
}

void FetchModule::Add(std::shared_ptr<FileFetch> f, int startFrame) {
  pending_.push_back({std::move(f), startFrame});
}

void FetchModule::BeforeUpdate() {
  const int now = engine_->time().frameCount;
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.startFrame >= now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) {
    FileFetch& f = *p.fetch;
    if (f.impl_->work.valid()) {
      FileFetch::Impl::Result r = f.impl_->work.get();
      f.error_ = std::move(r.error);
      f.bytes_ = std::move(r.bytes);
    } else {
      f.error_ = f.impl_->refused;
    }
    f.op_->progress = 1.0f;
    f.op_->isDone = true;
  }
}

}  // namespace engine
