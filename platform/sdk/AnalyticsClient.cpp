#include "platform/sdk/AnalyticsClient.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine::sdk {
namespace {

AnalyticsClient* g_client = nullptr;

LocalAnalyticsClient& LocalClient() {
  static LocalAnalyticsClient local;
  return local;
}

// UTC wall-clock time with milliseconds, e.g. 2026-12-23T08:31:21.123Z.
std::string TimestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
  char millis[16];
  std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms));
  return std::string(date) + millis;
}

}  // namespace

void LocalAnalyticsClient::LogEvent(const std::string& name) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) {
    log::Error("Analytics client: no running engine, event \"" + name + "\" dropped");
    return;
  }
  e->Trace("analytics", {{"event", name}});
  nlohmann::ordered_json j;
  j["ts"] = TimestampNow();
  j["event"] = name;
  // Names come from game texts; bytes that are not UTF-8 are replaced rather than thrown on.
  const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  AppendLine(e->config().dataDir / kFileName, line);
}

// ---- the file ----

namespace {

// The most analytics.jsonl.damaged-<n> kept; past it the last one is overwritten.
constexpr int kMaxDamagedCopies = 100;

std::string ErrnoText(int err) { return std::strerror(err); }

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

LocalAnalyticsClient::~LocalAnalyticsClient() { CloseFile(); }

void LocalAnalyticsClient::CloseFile() {
  if (fd_ >= 0) ops_->Close(fd_);
  fd_ = -1;
  path_.clear();
}

bool LocalAnalyticsClient::AppendLine(const std::filesystem::path& file, const std::string& line) {
  // The open file is used while it is still the regular file at the path: one that was deleted,
  // replaced or moved away since (a cleared data folder) is let go and the path opened anew.
  if (fd_ >= 0) {
    struct stat st;
    if (path_ != file || ops_->Lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != dev_ || st.st_ino != ino_)
      CloseFile();
  }
  std::string note;  // what had to be put right on the way, for the one line
  std::string why;
  bool ok = fd_ >= 0 || OpenFile(file, note, why);
  if (ok) {
    struct stat st;
    if (ops_->Fstat(fd_, &st) != 0) {
      why = "could not check its size (" + ErrnoText(errno) + ")";
      ok = false;
    } else {
      // One write of the whole line: O_APPEND puts it at the end in one piece, even beside
      // another writer, and a reader never sees a line that is not there in full.
      const off_t before = st.st_size;
      ssize_t n;
      do n = ops_->Write(fd_, line.data(), line.size());
      while (n < 0 && errno == EINTR);
      if (n < 0) {
        why = "writing failed (" + ErrnoText(errno) + ")";
        ok = false;
      } else if (static_cast<size_t>(n) != line.size()) {
        // A full disk (or a size limit) took part of the line: cut it back off, so the next
        // event does not start in the middle of this one.
        why = "only " + std::to_string(n) + " of " + std::to_string(line.size()) +
              " bytes could be written (the disk is full?)";
        if (ops_->Ftruncate(fd_, before) == 0) {
          why += "; the partial line was cut off again";
        } else {
          why += "; the partial line could not be cut off (" + ErrnoText(errno) +
                 "), it is dropped when the file is opened next";
          CloseFile();
        }
        ok = false;
      }
    }
  }
  const std::string shown = file.string();
  if (!ok) {
    log::Error("Analytics client: could not append to " + shown + ": " + why +
               (note.empty() ? "" : " (" + note + ")") + "; the event is lost");
  } else if (!note.empty()) {
    log::Error("Analytics client: " + shown + ": " + note);
  }
  return ok;
}

bool LocalAnalyticsClient::OpenFile(const std::filesystem::path& file, std::string& note,
                                    std::string& why) {
  const std::string path = file.string();
  if (!MakeDirs(*ops_, file.parent_path())) {
    why = "could not create the folder " + file.parent_path().string() + " (" + ErrnoText(errno) +
          ")";
    return false;
  }
  for (int attempt = 0;; ++attempt) {
    // Never through a link (it could point anywhere outside the data folder), never blocking
    // (a FIFO would hang the game at its first event); read access only to check the last line.
    int fd;
    do
      fd = ops_->Open(path.c_str(),
                      O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    struct stat st {};
    if (fd >= 0) {
      if (ops_->Fstat(fd, &st) != 0) {
        why = "could not check it (" + ErrnoText(errno) + ")";
        ops_->Close(fd);
        return false;
      }
      if (S_ISREG(st.st_mode)) {
        fd_ = fd;
        path_ = file;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        if (DropPartialLastLine(st.st_size, note, why)) return true;
        CloseFile();
        return false;
      }
      ops_->Close(fd);
    } else {
      const int err = errno;
      // What is in the way when open refuses: a link (ELOOP), a folder (EISDIR), a socket (ENXIO).
      if (ops_->Lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        why = "could not open it (" + ErrnoText(err) + ")";
        return false;
      }
    }
    const std::string kind = KindOf(st.st_mode);
    if (attempt > 0) {
      why = "it is " + kind + " again after being set aside";
      return false;
    }
    // Set aside like a damaged settings file, so the events go on in a file of their own.
    std::string target;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
      target = path + ".damaged-" + std::to_string(n);
      if (!ops_->Exists(target.c_str())) break;
    }
    if (ops_->Rename(path.c_str(), target.c_str()) != 0) {
      why = "it is " + kind + " and could not be set aside (" + ErrnoText(errno) + ")";
      return false;
    }
    note = kind + " was in its place; set aside as " + target;
  }
}

bool LocalAnalyticsClient::DropPartialLastLine(off_t size, std::string& note, std::string& why) {
  if (size == 0) return true;
  char buf[4096];
  if (ops_->Pread(fd_, buf, 1, size - 1) != 1) {
    why = "could not read its end (" + ErrnoText(errno) + ")";
    return false;
  }
  if (buf[0] == '\n') return true;
  // The last line has no line break: an event cut off by a crash during a full-disk write, or
  // something else's bytes. It is cut off at the end of the last whole line.
  off_t keep = 0;
  for (off_t end = size; end > 0 && keep == 0;) {
    const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof buf));
    const size_t len = static_cast<size_t>(end - start);
    if (ops_->Pread(fd_, buf, len, start) != static_cast<ssize_t>(len)) {
      why = "could not read its last line (" + ErrnoText(errno) + ")";
      return false;
    }
    for (size_t i = len; i-- > 0;) {
      if (buf[i] == '\n') {
        keep = start + static_cast<off_t>(i) + 1;
        break;
      }
    }
    end = start;
  }
  if (ops_->Ftruncate(fd_, keep) != 0) {
    why = "could not cut off a partial last line (" + ErrnoText(errno) + ")";
    return false;
  }
  if (!note.empty()) note += "; ";
  note += "dropped a partial last line of " + std::to_string(size - keep) + " bytes";
  return true;
}

void Analytics::LogEvent(const std::string& name) { Client().LogEvent(name); }

AnalyticsClient* Analytics::SetClient(AnalyticsClient* client) {
  AnalyticsClient* previous = g_client;
  g_client = client;
  return previous;
}

AnalyticsClient& Analytics::Client() { return g_client ? *g_client : LocalClient(); }

std::filesystem::path Analytics::LogFile() {
  return Engine::Current().config().dataDir / LocalAnalyticsClient::kFileName;
}

}  // namespace engine::sdk
