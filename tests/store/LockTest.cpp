// Two processes of the game over one data folder: the first to load holds the folder's lock and
// saves as usual; the other reads but writes nothing, so no save of either fails half-way and no
// reader ever sees a torn file. Real processes (fork), since the lock is between processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;

// A whole file of the store's format: its checksum holds for the body that follows the header.
bool Whole(const std::string& bytes) {
  const size_t eol = bytes.find('\n');
  return eol != std::string::npos && WithHeader(bytes.substr(eol + 1)) == bytes;
}

bool ReadExactly(int fd, void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// Another process that loads a store on `file` and keeps it (and so the lock) until destroyed.
class OtherInstance {
 public:
  explicit OtherInstance(const fs::path& file) {
    int ready[2], quit[2];
    if (::pipe(ready) != 0 || ::pipe(quit) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      engine::log::SetEcho(false);
      ::close(ready[0]);
      ::close(quit[1]);
      SettingsStore store(file);
      store.Load();
      const char held = store.ReadOnly() ? 'r' : 'w';
      if (::write(ready[1], &held, 1) != 1) _exit(1);
      char c;
      while (::read(quit[0], &c, 1) < 0 && errno == EINTR) {
      }
      _exit(0);
    }
    ::close(ready[1]);
    ::close(quit[0]);
    quit_ = quit[1];
    char held = 0;
    if (!ReadExactly(ready[0], &held, 1)) std::abort();
    ::close(ready[0]);
    holdsLock_ = held == 'w';
  }
  ~OtherInstance() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    ::close(quit_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  bool holdsLock() const { return holdsLock_; }

 private:
  pid_t pid_ = -1;
  int quit_ = -1;
  bool holdsLock_ = false;
};

TEST(SettingsStoreLock, TwoProcessesSavingAtOnceNeverTearTheFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, {{"gen", Val::Int(0)}});
  constexpr int kSaves = 300;

  struct Report {
    int saved;
    int errors;
    bool readOnly;
    int gen;
  };
  int loaded[2], go[2], report[2];
  ASSERT_EQ(::pipe(loaded), 0);
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(report), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      engine::log::SetEcho(false);
      ::close(go[1]);
      LogCapture log;
      SettingsStore store(file);
      store.Load();
      // Both have loaded before either saves, so neither can take the lock after the other
      // has gone.
      const char one = 'x';
      if (::write(loaded[1], &one, 1) != 1) _exit(1);
      char c2;
      while (::read(go[0], &c2, 1) < 0 && errno == EINTR) {
      }
      int saved = 0;
      for (int i = 1; i <= kSaves; ++i) {
        store.SetInt("gen", i);
        store.SetString("by", std::to_string(c) + std::string(1000, 'p'));
        saved += store.Save();
      }
      const Report r{saved, static_cast<int>(log.Errors().size()), store.ReadOnly(),
                     store.GetInt("gen")};
      _exit(::write(report[1], &r, sizeof r) == sizeof r ? 0 : 1);
    }
  }
  ::close(loaded[1]);
  ::close(report[1]);
  char two[2];
  ASSERT_TRUE(ReadExactly(loaded[0], two, 2));
  ::close(go[1]);  // both go

  // Read the file over and over while they save: every read is a whole generation.
  int reads = 0, torn = 0, missing = 0;
  for (int running = 2; running > 0;) {
    const std::string bytes = ReadBytes(file);
    if (bytes.empty()) {
      ++missing;  // between a save's two renames: the backup holds the generation
    } else {
      ++reads;
      torn += !Whole(bytes);
    }
    running = 0;
    for (pid_t pid : children) running += waitpid(pid, nullptr, WNOHANG) == 0;
  }
  Report r[2];
  ASSERT_TRUE(ReadExactly(report[0], &r[0], sizeof r[0]));
  ASSERT_TRUE(ReadExactly(report[0], &r[1], sizeof r[1]));
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  ::close(report[0]);
  ::close(loaded[0]);
  ::close(go[0]);

  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const Report& owner = r[0].readOnly ? r[1] : r[0];
  const Report& other = r[0].readOnly ? r[0] : r[1];
  EXPECT_NE(r[0].readOnly, r[1].readOnly) << "exactly one holds the lock";
  EXPECT_EQ(owner.saved, kSaves);
  EXPECT_EQ(owner.errors, 0);
  EXPECT_EQ(other.saved, 0);
  EXPECT_EQ(other.errors, 1) << "the read-only one says so once";
  EXPECT_EQ(LoadAlone(file).at("gen"), Val::Int(kSaves));
  EXPECT_FALSE(fs::exists(Suffixed(file, ".tmp")));
  std::printf(
      "figure: two processes saving %d times each at once: %d of %d saves of the lock holder "
      "made, %d of %d reads whole (%d between renames)\n",
      kSaves, owner.saved, kSaves, reads - torn, reads, missing);
}

// While another process holds the lock, a store reads the file but changes nothing in the folder:
// a damaged file and a temp file stay where they are, every save is refused without another line.
// Once that process has gone, the next load takes the lock and all works as usual.
TEST(SettingsStoreLock, AStoreOfASecondProcessIsReadOnlyUntilTheFirstHasGone) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, {{"gen", Val::Int(1)}});
  SaveContent(file, {{"gen", Val::Int(2)}});
  OtherInstance first(file);
  ASSERT_TRUE(first.holdsLock());

  const std::string damaged = "ironvale-settings 1 00000000\ni gen 3\n";
  WriteBytes(file, damaged);
  WriteBytes(Suffixed(file, ".tmp"), "a save in progress");
  SettingsStore store(file);
  {
    LogCapture log;
    store.Load();
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("another instance of the game is using the data folder " +
                                   dir.Path().string()),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("runs read-only"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("left in place; loaded the backup"), std::string::npos)
        << log.Errors()[1];
  }
  EXPECT_TRUE(store.ReadOnly());
  EXPECT_EQ(Snapshot(store), (Content{{"gen", Val::Int(1)}}));
  {
    LogCapture log;
    store.SetInt("gen", 9);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Errors().empty());
  }
  EXPECT_TRUE(store.LastSaveFailed());
  EXPECT_TRUE(store.Dirty());
  EXPECT_EQ(ReadBytes(file), damaged);
  EXPECT_EQ(ReadBytes(Suffixed(file, ".tmp")), "a save in progress");
  EXPECT_FALSE(fs::exists(Suffixed(file, ".damaged-1")));

  first.Stop();
  {
    LogCapture log;
    store.Load();
    ASSERT_EQ(log.Errors().size(), 1u);  // the damage, now set aside
    EXPECT_NE(log.Errors()[0].find("set aside as"), std::string::npos) << log.Errors()[0];
  }
  EXPECT_FALSE(store.ReadOnly());
  EXPECT_FALSE(fs::exists(Suffixed(file, ".tmp")));
  store.SetInt("gen", 10);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.LastSaveFailed());
  OtherInstance later(file);
  EXPECT_FALSE(later.holdsLock()) << "now this process holds it";
}

// Stores of one process share the lock: the game's own store and one a tool or test opens beside
// it on the same folder both save.
TEST(SettingsStoreLock, StoresOfOneProcessShareTheLock) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  LogCapture log;
  SettingsStore a(file), b(file);
  a.Load();
  b.Load();
  EXPECT_FALSE(a.ReadOnly());
  EXPECT_FALSE(b.ReadOnly());
  a.SetInt("x", 1);
  EXPECT_TRUE(a.Save());
  b.SetInt("x", 2);
  EXPECT_TRUE(b.Save());
  {
    OtherInstance other(file);
    EXPECT_FALSE(other.holdsLock());
  }
  EXPECT_TRUE(log.Errors().empty());
}

// A store that could not take the lock at load (no folder yet) takes it at its first save. A
// forked child is another instance, even though it inherits the parent's descriptors.
TEST(SettingsStoreLock, TheLockIsTakenAtTheFirstSaveWhenTheFolderWasMissing) {
  TempDir dir;
  const fs::path file = dir.Path() / "new" / "settings.ivs";
  SettingsStore store(file);
  store.Load();
  EXPECT_FALSE(fs::exists(file.parent_path()));
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(store.LockFile()));
  OtherInstance other(file);
  EXPECT_FALSE(other.holdsLock());
}

}  // namespace
