#pragma once
// Helpers shared by the settings store tests: a scratch folder, raw file access, a snapshot of a
// store's contents that compares floats bit for bit, and a FileOps double that fails or kills the
// process at a chosen call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/store/FileOps.h"
#include "platform/store/SettingsStore.h"

namespace storetest {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "ironvale-store-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have made a folder read-only.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != end(it); ++it)
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Failed checks so far in the running test: a case of a sweep survived when this did not move.
inline int FailureCount() {
  const ::testing::TestResult* r =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < r->total_part_count(); ++i)
    if (r->GetTestPartResult(i).failed()) ++n;
  return n;
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline fs::path Suffixed(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// A whole file in the store's format around the given body lines, with a correct checksum.
inline std::string WithHeader(const std::string& body, const std::string& version = "1") {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", engine::Crc32(body));
  return "ironvale-settings " + version + " " + crc + "\n" + body;
}

inline uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
inline float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// One stored value; floats compare by bit pattern so NaN payloads and -0.0 count.
struct Val {
  engine::SettingsStore::Type type = engine::SettingsStore::Type::Int;
  int i = 0;
  uint32_t bits = 0;
  std::string s;
  static Val Int(int v) { return {engine::SettingsStore::Type::Int, v, 0, {}}; }
  static Val Float(float v) { return {engine::SettingsStore::Type::Float, 0, Bits(v), {}}; }
  static Val Str(std::string v) {
    return {engine::SettingsStore::Type::String, 0, 0, std::move(v)};
  }
  bool operator==(const Val&) const = default;
};
using Content = std::map<std::string, Val>;

inline std::ostream& operator<<(std::ostream& os, const Val& v) {
  switch (v.type) {
    case engine::SettingsStore::Type::Int:
      return os << "int " << v.i;
    case engine::SettingsStore::Type::Float:
      return os << "float bits " << std::hex << v.bits << std::dec;
    default:
      return os << "string of " << v.s.size() << " bytes";
  }
}

inline Content Snapshot(const engine::SettingsStore& store) {
  Content c;
  for (const auto& key : store.Keys()) {
    switch (*store.TypeOf(key)) {
      case engine::SettingsStore::Type::Int:
        c[key] = Val::Int(store.GetInt(key));
        break;
      case engine::SettingsStore::Type::Float:
        c[key] = Val::Float(store.GetFloat(key));
        break;
      case engine::SettingsStore::Type::String:
        c[key] = Val::Str(store.GetString(key));
        break;
    }
  }
  return c;
}

inline void Apply(engine::SettingsStore& store, const Content& c) {
  for (const auto& [key, v] : c) {
    switch (v.type) {
      case engine::SettingsStore::Type::Int:
        store.SetInt(key, v.i);
        break;
      case engine::SettingsStore::Type::Float:
        store.SetFloat(key, FromBits(v.bits));
        break;
      case engine::SettingsStore::Type::String:
        store.SetString(key, v.s);
        break;
    }
  }
}

// Writes a generation through a plain store.
inline void SaveContent(const fs::path& file, const Content& c) {
  engine::SettingsStore s(file);
  s.Load();
  s.DeleteAll();
  Apply(s, c);
  if (!s.Save()) std::abort();
}

// Loads a file on its own (no backup of its own exists), as the contents a store would get.
inline Content LoadAlone(const fs::path& file) {
  engine::SettingsStore s(file);
  s.Load();
  return Snapshot(s);
}

inline std::string RandomBytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

enum class Op { Open, Read, Write, Fsync, Close, Rename, Unlink, Mkdir };

inline const char* OpName(Op op) {
  static const char* names[] = {"open",  "read",   "write",  "fsync",
                                "close", "rename", "unlink", "mkdir"};
  return names[static_cast<int>(op)];
}

// FileOps that counts every call while armed and can fail the nth call of one kind (once or from
// then on), fill the disk, shorten writes, or SIGKILL the process at call k.
class FaultyFileOps : public engine::FileOps {
 public:
  struct Fault {
    Op op;
    int nth;      // 1-based among calls of that kind
    bool always;  // and every later call of that kind
    int err = EIO;
  };
  struct Call {
    Op op;
    std::string path;  // first path argument, when there is one
    std::string to;    // rename target
  };

  bool armed = true;
  std::optional<Fault> fault;
  std::optional<size_t> spaceLeft;       // writes past it come back short, then fail with ENOSPC
  size_t maxWrite = SIZE_MAX;            // every write takes at most this many bytes
  int killAt = -1;                       // SIGKILL before the call with this 0-based index
  bool killMidWrite = false;             // ... or, if it is a write, after half of its bytes
  std::optional<size_t> killAfterBytes;  // ... or after this many of them (capped at the write)
  std::vector<Call> calls;

  int Count(Op op) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [op](const Call& c) { return c.op == op; }));
  }

  int Open(const char* path, int flags, mode_t mode) override {
    if (Begin(Op::Open, path)) return -1;
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buf, size_t n) override {
    if (Begin(Op::Read)) return -1;
    return FileOps::Read(fd, buf, n);
  }
  ssize_t Write(int fd, const void* buf, size_t n) override {
    const int index = static_cast<int>(calls.size());
    if (Begin(Op::Write)) return -1;
    if (!armed) return FileOps::Write(fd, buf, n);
    size_t len = std::min(n, maxWrite);
    if (spaceLeft) {
      if (*spaceLeft == 0) {
        errno = ENOSPC;
        return -1;
      }
      len = std::min(len, *spaceLeft);
    }
    if (index == killAt && killMidWrite) {
      FileOps::Write(fd, buf, killAfterBytes ? std::min(len, *killAfterBytes) : len / 2);
      raise(SIGKILL);
    }
    ssize_t w = FileOps::Write(fd, buf, len);
    if (w > 0 && spaceLeft) *spaceLeft -= static_cast<size_t>(w);
    return w;
  }
  int Fsync(int fd) override {
    if (Begin(Op::Fsync)) return -1;
    return FileOps::Fsync(fd);
  }
  int Close(int fd) override {
    // A failing close still releases the descriptor, as on Linux.
    if (Begin(Op::Close)) {
      int err = errno;
      FileOps::Close(fd);
      errno = err;
      return -1;
    }
    return FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (Begin(Op::Rename, from, to)) return -1;
    return FileOps::Rename(from, to);
  }
  int Unlink(const char* path) override {
    if (Begin(Op::Unlink, path)) return -1;
    return FileOps::Unlink(path);
  }
  int Mkdir(const char* path, mode_t mode) override {
    if (Begin(Op::Mkdir, path)) return -1;
    return FileOps::Mkdir(path, mode);
  }

 private:
  // True when this call must fail (errno set).
  bool Begin(Op op, const char* path = "", const char* to = "") {
    if (!armed) return false;
    const int index = static_cast<int>(calls.size());
    calls.push_back({op, path, to});
    if (index == killAt && !(killMidWrite && op == Op::Write)) raise(SIGKILL);
    if (!fault || fault->op != op) return false;
    const int n = Count(op);
    if (n == fault->nth || (fault->always && n > fault->nth)) {
      errno = fault->err;
      return true;
    }
    return false;
  }
};

}  // namespace storetest
