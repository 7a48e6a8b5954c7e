#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/Log.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "ironvale-settings";
constexpr size_t kMaxHeaderBytes = 64;
// The most files.damaged-<n> kept; past it the last one is overwritten.
constexpr int kMaxDamagedCopies = 100;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr char kHex[] = "0123456789abcdef";

std::string Hex8(uint32_t v) {
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[i] = kHex[v & 15];
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not canonical, so not accepted
}

bool ParseHex8(std::string_view s, uint32_t& out) {
  if (s.size() != 8) return false;
  out = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    out = out << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

// Keys and strings: printable ASCII other than the backslash stays as is; every other byte
// (space, controls, NUL, bytes >= 0x80) is \xHH and the backslash is \\. One encoding per value,
// so a token never contains a space or a line break.
void AppendEscaped(std::string& out, std::string_view s) {
  const size_t start = out.size();
  out.resize(start + 4 * s.size());  // the longest form; trimmed below
  char* p = out.data() + start;
  for (unsigned char c : s) {
    if (c == '\\') {
      *p++ = '\\';
      *p++ = '\\';
    } else if (c > 0x20 && c < 0x7f) {
      *p++ = static_cast<char>(c);
    } else {
      *p++ = '\\';
      *p++ = 'x';
      *p++ = kHex[c >> 4];
      *p++ = kHex[c & 15];
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

bool Unescape(std::string_view in, std::string& out) {
  out.resize(in.size());  // never longer than its escaped form
  char* p = out.data();
  for (size_t i = 0; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c != '\\') {
      if (c <= 0x20 || c >= 0x7f) return false;
      *p++ = static_cast<char>(c);
    } else if (i + 1 < in.size() && in[i + 1] == '\\') {
      *p++ = '\\';
      i += 1;
    } else if (i + 3 < in.size() && in[i + 1] == 'x') {
      const int hi = HexDigit(in[i + 2]);
      const int lo = HexDigit(in[i + 3]);
      if (hi < 0 || lo < 0) return false;
      const unsigned char b = static_cast<unsigned char>(hi << 4 | lo);
      // A byte the plain form covers must not be escaped: keeps the encoding canonical.
      if (b > 0x20 && b < 0x7f && b != '\\') return false;
      *p++ = static_cast<char>(b);
      i += 3;
    } else {
      return false;
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return true;
}

std::string FloatText(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float BitsFloat(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) return FloatBits(*fa) == FloatBits(std::get<float>(b));
  return a == b;
}

using Values = std::map<std::string, std::variant<int, float, std::string>>;

// Header line "ironvale-settings <version> <crc32 of the body, 8 hex>", then one line per key in
// key order: "i <key> <decimal>", "f <key> <bits, 8 hex> <decimal>" or "s <key> <string>".
// Empty when the file would be over the size cap.
std::optional<std::string> Serialize(const Values& values) {
  std::string body;
  for (const auto& [key, value] : values) {
    if (body.size() > SettingsStore::kMaxFileBytes) return std::nullopt;
    if (auto* i = std::get_if<int>(&value)) {
      body += "i ";
      AppendEscaped(body, key);
      body += ' ';
      body += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      body += "f ";
      AppendEscaped(body, key);
      body += ' ';
      body += Hex8(FloatBits(*f));
      body += ' ';
      body += FloatText(*f);  // for the reader only; the bits are what loads
    } else {
      body += "s ";
      AppendEscaped(body, key);
      body += ' ';
      AppendEscaped(body, std::get<std::string>(value));
    }
    body += '\n';
  }
  std::string out(kMagic);
  out += ' ';
  out += std::to_string(SettingsStore::kFormatVersion);
  out += ' ';
  out += Hex8(Crc32(body));
  out += '\n';
  out += body;
  if (out.size() > SettingsStore::kMaxFileBytes) return std::nullopt;
  return out;
}

std::vector<std::string_view> SplitSpaces(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t sp = line.find(' ', start);
    if (sp == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, sp - start));
    start = sp + 1;
  }
}

// Fills values from a whole file, or says why the file is not a good generation.
bool Parse(std::string_view data, Values& values, std::string& why) {
  values.clear();
  if (data.empty()) {
    why = "empty file";
    return false;
  }
  if (data.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") {
    why = "not a settings file";
    return false;
  }
  size_t eol = data.find('\n');
  if (eol == std::string_view::npos || eol > kMaxHeaderBytes) {
    why = "malformed header";
    return false;
  }
  auto header = SplitSpaces(data.substr(0, eol));
  if (header.size() != 3) {
    why = "malformed header";
    return false;
  }
  if (header[1] != std::to_string(SettingsStore::kFormatVersion)) {
    std::string shown;
    AppendEscaped(shown, header[1].substr(0, 16));
    why = "unsupported format version " + shown;
    return false;
  }
  uint32_t crc = 0;
  if (!ParseHex8(header[2], crc)) {
    why = "malformed header";
    return false;
  }
  std::string_view body = data.substr(eol + 1);
  if (Crc32(body) != crc) {
    why = "checksum mismatch (truncated or altered)";
    return false;
  }
  if (!body.empty() && body.back() != '\n') {
    why = "last line unterminated";
    return false;
  }
  // Exactly what Serialize writes is accepted: keys in strictly increasing bytewise order, each
  // value in its one spelling. Saving what was loaded then gives the same bytes, and a file that
  // was edited by hand into another spelling of the same values is noticed instead of silently
  // rewritten.
  size_t pos = 0;
  int lineNo = 1;
  std::string key, previousKey;
  bool first = true;
  while (pos < body.size()) {
    ++lineNo;
    size_t end = body.find('\n', pos);
    std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    auto bad = [&](const std::string& what) {
      why = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    auto fields = SplitSpaces(line);
    if (fields[0] != "i" && fields[0] != "f" && fields[0] != "s") return bad("unknown entry type");
    size_t want = fields[0] == "f" ? 4 : 3;
    if (fields.size() != want) return bad("wrong number of fields");
    // Escaping at most quadruples a byte, so an overlong token is rejected before decoding it.
    if (fields[1].size() > 4 * SettingsStore::kMaxKeyBytes) return bad("key too long");
    if (!Unescape(fields[1], key)) return bad("bad escape in key");
    if (key.size() > SettingsStore::kMaxKeyBytes) return bad("key too long");
    if (!first && key <= previousKey)
      return bad(key == previousKey ? "duplicate key" : "keys out of order");
    std::string_view v = fields[2];
    if (fields[0] == "i") {
      int i = 0;
      auto res = std::from_chars(v.data(), v.data() + v.size(), i);
      if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
        return bad("int value is not an int");
      // "007", "-0" and the like: the same int, not as it is written.
      if (v != std::to_string(i)) return bad("int value not in its plain decimal form");
      values.emplace_hint(values.end(), key, i);
    } else if (fields[0] == "f") {
      uint32_t bits = 0;
      if (!ParseHex8(v, bits) || fields[3].empty()) return bad("float value is not a float");
      // The bits are what loads; a decimal that is not theirs means the line was altered.
      if (fields[3] != FloatText(BitsFloat(bits)))
        return bad("float decimal does not match its bits");
      values.emplace_hint(values.end(), key, BitsFloat(bits));
    } else {
      if (v.size() > 4 * SettingsStore::kMaxStringBytes) return bad("string too long");
      std::string s;
      if (!Unescape(v, s)) return bad("bad escape in string");
      if (s.size() > SettingsStore::kMaxStringBytes) return bad("string too long");
      values.emplace_hint(values.end(), key, std::move(s));
    }
    previousKey.swap(key);
    first = false;
  }
  return true;
}

std::string ErrnoText(int err) { return std::strerror(err); }

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWhole(FileOps& ops, const std::string& path, std::string& data, std::string& why) {
  data.clear();
  int fd;
  // Non-blocking: a FIFO left where the file belongs must not hang the game at start-up (it reads
  // as empty, so it is set aside like any damaged file). Regular files ignore the flag.
  do fd = ops.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    why = "could not be opened: " + ErrnoText(errno);
    return ReadResult::Failed;
  }
  ReadResult result = ReadResult::Ok;
  char buf[64 * 1024];
  while (true) {
    ssize_t n = ops.Read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = "could not be read: " + ErrnoText(errno);
      result = ReadResult::Failed;
      break;
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > SettingsStore::kMaxFileBytes) {
      why = "larger than " + std::to_string(SettingsStore::kMaxFileBytes) + " bytes";
      result = ReadResult::Failed;
      break;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ops.Close(fd);  // read-only: nothing to lose if closing fails
  return result;
}

bool WriteAll(FileOps& ops, int fd, std::string_view data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ops.Write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // a regular file that takes nothing is full
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

// The locks this process holds, by lock file, with the number of stores using each. Two stores of
// one process on one folder are one game (tests and tools read the file beside the engine's own
// store), so they share the lock instead of shutting each other out; flock would refuse the second
// descriptor even in the same process. A forked child inherits the table but is another
// instance: an entry of another pid is dropped there, and the child asks for the lock itself.
struct HeldLock {
  int fd;
  int users;
  pid_t pid;
};
std::mutex g_locksMutex;
std::map<std::pair<dev_t, ino_t>, HeldLock>& HeldLocks() {
  static std::map<std::pair<dev_t, ino_t>, HeldLock> locks;
  return locks;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  const uint32_t* table = kCrcTable.data();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

SettingsStore::SettingsStore(std::filesystem::path file, FileOps& ops)
    : file_(std::move(file)), ops_(&ops) {
  backup_ = file_;
  backup_ += ".bak";
  temp_ = file_;
  temp_ += ".tmp";
  lock_ = file_;
  lock_ += ".lock";
}

SettingsStore::~SettingsStore() { ReleaseLock(); }

// ---- the lock ----

bool SettingsStore::TakeLock() {
  if (lockId_) return true;
  const std::string lock = lock_.string();
  // Non-blocking and not through a link, like the file itself; a read-only folder still lets an
  // existing lock file be locked.
  int fd;
  do fd = ops_->Open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    do fd = ops_->Open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    while (fd < 0 && errno == EINTR);
  }
  // No lock to be had (no folder yet, a read-only folder without the file, something else in
  // its place): the store goes on as before and a save reports whatever really stops it.
  if (fd < 0) return true;
  struct stat st;
  if (ops_->Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ops_->Close(fd);
    return true;
  }
  const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
  std::lock_guard<std::mutex> guard(g_locksMutex);
  auto& held = HeldLocks();
  if (auto it = held.find(id); it != held.end()) {
    if (it->second.pid == ::getpid()) {
      ops_->Close(fd);
      ++it->second.users;
      lockId_ = id;
      return true;
    }
    ops_->Close(it->second.fd);  // the parent's lock stays: it has its own descriptor
    held.erase(it);
  }
  int r;
  do r = ops_->Flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r == 0) {
    held.emplace(id, HeldLock{fd, 1, ::getpid()});
    lockId_ = id;
    return true;
  }
  const bool elsewhere = errno == EWOULDBLOCK;
  ops_->Close(fd);
  return !elsewhere;  // a file system without flock: as without a lock file
}

void SettingsStore::ReleaseLock() {
  if (!lockId_) return;
  std::lock_guard<std::mutex> guard(g_locksMutex);
  auto& held = HeldLocks();
  if (auto it = held.find(*lockId_);
      it != held.end() && it->second.pid == ::getpid() && --it->second.users == 0) {
    ops_->Close(it->second.fd);  // closing the last descriptor releases the flock
    held.erase(it);
  }
  lockId_.reset();
}

void SettingsStore::ReportReadOnly() {
  const std::filesystem::path dir = file_.parent_path();
  log::Error("settings: another instance of the game is using the data folder " +
             (dir.empty() ? std::string(".") : dir.string()) + " (it holds " + lock_.string() +
             "); this one runs read-only and saves no settings");
}

// ---- values in memory ----

bool SettingsStore::CheckKey(const std::string& key) const {
  if (key.size() <= kMaxKeyBytes) return true;
  log::Error("settings: a key of " + std::to_string(key.size()) + " bytes is over the " +
             std::to_string(kMaxKeyBytes) + "-byte limit; not stored");
  return false;
}

void SettingsStore::Put(const std::string& key, Value value) {
  if (!CheckKey(key)) return;
  auto it = values_.find(key);
  if (it != values_.end() && SameValue(it->second, value)) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

int SettingsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void SettingsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SettingsStore::SetString(const std::string& key, std::string value) {
  if (value.size() > kMaxStringBytes) {
    log::Error("settings: a string of " + std::to_string(value.size()) + " bytes is over the " +
               std::to_string(kMaxStringBytes) + "-byte limit; not stored");
    return;
  }
  Put(key, std::move(value));
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

std::optional<SettingsStore::Type> SettingsStore::TypeOf(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  switch (it->second.index()) {
    case 0:
      return Type::Int;
    case 1:
      return Type::Float;
    default:
      return Type::String;
  }
}

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& kv : values_) keys.push_back(kv.first);
  return keys;
}

// ---- load ----

namespace {

// Moves a damaged file to the first free <path>.damaged-<n>; returns the text for the error line.
std::string SetAside(FileOps& ops, const std::string& path, bool& moved) {
  std::string target;
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    target = path + ".damaged-" + std::to_string(n);
    if (!ops.Exists(target.c_str())) break;
  }
  moved = ops.Rename(path.c_str(), target.c_str()) == 0;
  if (moved) return "set aside as " + target;
  return "could not set it aside (" + ErrnoText(errno) + ")";
}

}  // namespace

void SettingsStore::Load() {
  try {
    LoadOrThrow();
  } catch (const std::exception& e) {
    values_.clear();
    dirty_ = false;
    log::Error("settings: could not load " + file_.string() + " (" + e.what() +
               "); starting with empty settings");
  }
}

void SettingsStore::LoadOrThrow() {
  values_.clear();
  dirty_ = false;
  replaceCurrent_ = false;
  lastSaveFailed_ = false;
  const std::string file = file_.string();
  const std::string backup = backup_.string();
  readOnly_ = !TakeLock();
  if (readOnly_) ReportReadOnly();
  // A temp file is only ever the leftover of a save that never finished, unless another process
  // is saving right now.
  if (!readOnly_ && ops_->Exists(temp_.c_str())) ops_->Unlink(temp_.c_str());

  std::string data, why;
  ReadResult current = ReadWhole(*ops_, file, data, why);
  if (current == ReadResult::Ok && Parse(data, values_, why)) return;
  values_.clear();

  std::string message;
  if (current == ReadResult::Missing) {
    message = "settings: " + file + " is missing";
  } else {
    bool moved = false;
    message = "settings: " + file + " is damaged (" + why + "); " +
              (readOnly_ ? "left in place" : SetAside(*ops_, file, moved));
    replaceCurrent_ = !moved;
  }

  std::string backupWhy;
  ReadResult old = ReadWhole(*ops_, backup, data, backupWhy);
  if (old == ReadResult::Ok && Parse(data, values_, backupWhy)) {
    if (current == ReadResult::Missing) {
      // The leftover of a save interrupted between its two renames: not damage.
      log::Info(message + "; loaded the backup " + backup);
    } else {
      log::Error(message + "; loaded the backup " + backup);
    }
    return;
  }
  values_.clear();
  if (old == ReadResult::Missing) {
    if (current == ReadResult::Missing) return;  // fresh install
    log::Error(message + "; no backup; starting with empty settings");
    return;
  }
  bool moved = false;
  std::string aside = readOnly_ ? "left in place" : SetAside(*ops_, backup, moved);
  log::Error(message + (current == ReadResult::Missing ? " and its backup " : "; the backup ") +
             backup + " is damaged" + (current == ReadResult::Missing ? "" : " too") + " (" +
             backupWhy + "), " + aside + "; starting with empty settings");
}

// ---- save ----

bool SettingsStore::Save() {
  bool saved = false;
  try {
    saved = SaveOrThrow();
  } catch (const std::exception& e) {
    ops_->Unlink(temp_.c_str());
    log::Error("settings: could not save " + file_.string() + " (" + e.what() +
               "); the settings stay in memory");
  }
  lastSaveFailed_ = !saved;
  if (saved && onSaved) onSaved();
  return saved;
}

bool SettingsStore::SaveOrThrow() {
  if (readOnly_) return false;  // said once, when it was found
  const std::string file = file_.string();
  const std::string temp = temp_.string();
  const std::string backup = backup_.string();
  const std::filesystem::path dir = file_.parent_path();
  const std::string dirText = dir.empty() ? std::string(".") : dir.string();

  auto fail = [&](const std::string& step, int err) {
    log::Error("settings: could not save " + file + ": " + step + " failed (" + ErrnoText(err) +
               "); the settings stay in memory and the previous file is kept");
    return false;
  };
  // Every failure before the temp file takes the file's place ends here: no temp file remains.
  auto failWithTemp = [&](const std::string& step, int err) {
    ops_->Unlink(temp.c_str());
    return fail(step, err);
  };

  const std::optional<std::string> serialized = Serialize(values_);
  if (!serialized) {
    log::Error("settings: could not save " + file + ": the settings take more than " +
               std::to_string(kMaxFileBytes) +
               " bytes; the settings stay in memory and the previous file is kept");
    return false;
  }
  const std::string& data = *serialized;
  if (!MakeDirs(*ops_, dir)) {
    int err = errno;
    return fail("creating the folder " + dirText, err);
  }
  // The folder may only exist from now on; the lock is taken before anything is written in it.
  if (!TakeLock()) {
    readOnly_ = true;
    ReportReadOnly();
    return false;
  }

  int fd;
  do fd = ops_->Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    // O_CREAT may have made an empty file before failing; it must not stay.
    if (ops_->Exists(temp.c_str())) ops_->Unlink(temp.c_str());
    return fail("creating " + temp, err);
  }
  const bool written = WriteAll(*ops_, fd, data);
  if (!written || ops_->Fsync(fd) != 0) {
    int err = errno;
    ops_->Close(fd);
    return failWithTemp((written ? "syncing " : "writing ") + temp, err);
  }
  if (ops_->Close(fd) != 0) {
    int err = errno;
    return failWithTemp("closing " + temp, err);
  }

  // The current file becomes the backup, then the temp file becomes the current one. In the gap
  // between the two renames the backup alone holds the last generation, which Load falls back to.
  bool movedToBackup = false;
  if (!replaceCurrent_) {
    if (ops_->Rename(file.c_str(), backup.c_str()) == 0) {
      movedToBackup = true;
    } else if (int err = errno; err != ENOENT) {
      return failWithTemp("keeping " + file + " as " + backup, err);
    }
  }
  if (ops_->Rename(temp.c_str(), file.c_str()) != 0) {
    int err = errno;
    if (movedToBackup) ops_->Rename(backup.c_str(), file.c_str());  // best effort; Load copes
    return failWithTemp("renaming " + temp + " to " + file, err);
  }
  replaceCurrent_ = false;

  // The renames only last once the folder itself is on disk.
  int dfd;
  do dfd = ops_->Open(dirText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  while (dfd < 0 && errno == EINTR);
  bool synced = dfd >= 0 && ops_->Fsync(dfd) == 0;
  int err = errno;
  if (dfd >= 0 && ops_->Close(dfd) != 0 && synced) {
    synced = false;
    err = errno;
  }
  if (!synced) {
    log::Error("settings: wrote " + file + " but could not sync the folder " + dirText + " (" +
               ErrnoText(err) +
               "); the save may not survive a power loss, the settings stay in memory");
    return false;
  }

  dirty_ = false;
  return true;
}

}  // namespace engine
