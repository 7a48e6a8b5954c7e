// Saves whose I/O fails: one error line, the values stay in memory, the previous generation stays
// loadable, no temp file is left, and the next save after the fault works.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;

const Content kOlder = {{"gen", Val::Int(1)}};
const Content kOld = {{"gen", Val::Int(2)}, {"name", Val::Str("old")}};
const Content kNew = {
    {"gen", Val::Int(3)}, {"name", Val::Str("new value")}, {"f", Val::Float(-0.0f)}};

struct SavingStore {
  TempDir dir;
  fs::path file = dir.Path() / "settings.ivs";
  FaultyFileOps ops;
  SettingsStore store{file, ops};
  std::string oldBytes;

  // The file holds kOld, its backup kOlder, and the store holds kNew, unsaved.
  SavingStore() {
    SaveContent(file, kOlder);
    SaveContent(file, kOld);
    oldBytes = ReadBytes(file);
    ops.armed = false;
    store.Load();
    Apply(store, kNew);
    ops.armed = true;
  }
};

// Only the store's three names and damaged copies may ever appear in the folder. The lock file
// is left out: it is made by the first load or save and stays, empty.
std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "settings.ivs.lock") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectCleanFailure(SavingStore& s, bool newIsInPlace, const LogCapture& log) {
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(s.file.string()), std::string::npos) << log.Errors()[0];
  EXPECT_TRUE(s.store.Dirty());
  EXPECT_EQ(Snapshot(s.store), kNew) << "the values stay in memory";
  EXPECT_FALSE(fs::exists(s.store.TempFile()));
  for (const auto& name : FolderNames(s.dir.Path()))
    EXPECT_TRUE(name == "settings.ivs" || name == "settings.ivs.bak") << name;

  if (newIsInPlace) {
    // Failed after the new file took its place (syncing the folder): the old one is the backup.
    EXPECT_EQ(LoadAlone(s.file), kNew);
    EXPECT_EQ(ReadBytes(s.store.BackupFile()), s.oldBytes);
  } else if (fs::exists(s.file)) {
    EXPECT_EQ(ReadBytes(s.file), s.oldBytes) << "the previous file is intact";
  } else {
    // The file was moved to the backup and could not be moved back.
    EXPECT_EQ(ReadBytes(s.store.BackupFile()), s.oldBytes);
  }
  LogCapture reload;
  SettingsStore fresh(s.file);
  fresh.Load();
  EXPECT_TRUE(reload.Errors().empty());
  EXPECT_EQ(Snapshot(fresh), newIsInPlace ? kNew : kOld);
}

void ExpectLaterSaveWorks(SavingStore& s) {
  s.ops.fault.reset();
  s.ops.spaceLeft.reset();
  LogCapture log;
  ASSERT_TRUE(s.store.Save());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_FALSE(s.store.Dirty());
  EXPECT_EQ(LoadAlone(s.file), kNew);
  EXPECT_FALSE(fs::exists(s.store.TempFile()));
}

TEST(SettingsStoreFaults, EveryFailingCallOfASaveFailsCleanly) {
  // The calls of a clean save, to enumerate every one of them.
  std::vector<FaultyFileOps::Call> clean;
  std::string temp;
  {
    SavingStore s;
    ASSERT_TRUE(s.store.Save());
    clean = s.ops.calls;
    temp = s.store.TempFile().string();
  }
  int finalRename = -1;
  for (size_t i = 0; i < clean.size(); ++i)
    if (clean[i].op == Op::Rename && clean[i].path == temp) finalRename = static_cast<int>(i);
  ASSERT_GE(finalRename, 0);

  int cases = 0;
  for (Op op : {Op::Open, Op::Write, Op::Fsync, Op::Close, Op::Rename}) {
    int nth = 0;
    for (size_t index = 0; index < clean.size(); ++index) {
      if (clean[index].op != op) continue;
      ++nth;
      for (bool always : {false, true}) {
        SCOPED_TRACE(std::string(OpName(op)) + " #" + std::to_string(nth) +
                     (always ? " and every later one" : " once") + " fails");
        SavingStore s;
        s.ops.fault = FaultyFileOps::Fault{op, nth, always};
        LogCapture log;
        EXPECT_FALSE(s.store.Save());
        ExpectCleanFailure(s, static_cast<int>(index) > finalRename, log);
        ExpectLaterSaveWorks(s);
        ++cases;
      }
    }
  }
  // Create + write + sync + close the temp file, two renames, open + sync + close the folder.
  EXPECT_EQ(cases, 2 * 9);
}

TEST(SettingsStoreFaults, FullDiskFailsCleanly) {
  const size_t fileSize = [] {
    TempDir dir;
    SaveContent(dir.Path() / "s.ivs", kNew);
    return fs::file_size(dir.Path() / "s.ivs");
  }();
  for (size_t space : {size_t{0}, size_t{10}, fileSize / 2, fileSize - 1}) {
    SCOPED_TRACE("room for " + std::to_string(space) + " of " + std::to_string(fileSize));
    SavingStore s;
    s.ops.spaceLeft = space;
    LogCapture log;
    EXPECT_FALSE(s.store.Save());
    ExpectCleanFailure(s, false, log);
    EXPECT_NE(log.Errors()[0].find(std::strerror(ENOSPC)), std::string::npos) << log.Errors()[0];
    ExpectLaterSaveWorks(s);
  }
}

// The sweep behind the published figure: from a fresh folder, one generation and two, with the
// file written in one call or in 64-byte pieces (so a save makes many writes), the Nth open,
// write, fsync, rename or close fails once or from then on, for every N the save makes, and the
// disk fills up after every 64th byte. Each case must give one error line naming the file, leave
// the previous generation loadable and no temp file, and let the next save through.
// Big enough that 64-byte writes make a dozen of them.
const Content kSweepNew = {
    {"gen", Val::Int(3)}, {"blob", Val::Str(std::string(700, 'b'))}, {"f", Val::Float(-0.0f)}};

enum class Start { Fresh, OneGeneration, TwoGenerations };

struct SweepCase {
  Start start;
  size_t maxWrite;
  std::optional<FaultyFileOps::Fault> fault;
  std::optional<size_t> spaceLeft;
  std::string name;
};

// Sets up the folder; returns the generation a store loads before the failing save.
Content PrepareStart(const fs::path& file, Start start) {
  if (start == Start::Fresh) return {};
  SaveContent(file, kOlder);
  if (start == Start::OneGeneration) return kOlder;
  SaveContent(file, kOld);
  return kOld;
}

// Runs one case; true when everything held.
bool RunSweepCase(const SweepCase& c, int finalRename,
                  const std::vector<FaultyFileOps::Call>& clean) {
  SCOPED_TRACE(c.name);
  const int failuresBefore = FailureCount();
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  const Content before = PrepareStart(file, c.start);
  FaultyFileOps ops;
  ops.armed = false;
  SettingsStore store(file, ops);
  store.Load();
  store.DeleteAll();
  Apply(store, kSweepNew);
  ops.armed = true;
  ops.maxWrite = c.maxWrite;
  ops.fault = c.fault;
  ops.spaceLeft = c.spaceLeft;

  // Where the failing call sits in the clean run tells whether the new file is already in place.
  bool newInPlace = false;
  if (c.fault) {
    int nth = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
      if (clean[i].op != c.fault->op || ++nth != c.fault->nth) continue;
      newInPlace = static_cast<int>(i) > finalRename;
    }
  }
  {
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    if (!log.Errors().empty()) {
      EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
    }
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(Snapshot(store), kSweepNew);
    EXPECT_FALSE(fs::exists(store.TempFile()));
    for (const auto& name : FolderNames(dir.Path()))
      EXPECT_TRUE(name == "settings.ivs" || name == "settings.ivs.bak") << name;
  }
  {
    LogCapture log;
    SettingsStore fresh(file);
    fresh.Load();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Snapshot(fresh), newInPlace ? kSweepNew : before);
  }
  ops.fault.reset();
  ops.spaceLeft.reset();
  {
    LogCapture log;
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(LoadAlone(file), kSweepNew);
    EXPECT_FALSE(fs::exists(store.TempFile()));
  }
  return FailureCount() == failuresBefore;
}

TEST(SettingsStoreFaults, EveryNthCallFromEveryStartingStateFailsCleanly) {
  int tried = 0;
  int survived = 0;
  int diskFull = 0;
  for (Start start : {Start::Fresh, Start::OneGeneration, Start::TwoGenerations}) {
    for (size_t maxWrite : {SIZE_MAX, size_t{64}}) {
      const std::string where = std::string(start == Start::Fresh           ? "fresh folder"
                                            : start == Start::OneGeneration ? "one generation"
                                                                            : "two generations") +
                                (maxWrite == SIZE_MAX ? ", one write" : ", 64-byte writes");
      // The calls of a clean save from this state.
      std::vector<FaultyFileOps::Call> clean;
      int finalRename = -1;
      size_t fileSize = 0;
      {
        TempDir dir;
        const fs::path file = dir.Path() / "settings.ivs";
        PrepareStart(file, start);
        FaultyFileOps ops;
        ops.armed = false;
        SettingsStore store(file, ops);
        store.Load();
        store.DeleteAll();
        Apply(store, kSweepNew);
        ops.armed = true;
        ops.maxWrite = maxWrite;
        ASSERT_TRUE(store.Save());
        clean = ops.calls;
        fileSize = fs::file_size(file);
        for (size_t i = 0; i < clean.size(); ++i)
          if (clean[i].op == Op::Rename && clean[i].path == store.TempFile().string())
            finalRename = static_cast<int>(i);
      }
      ASSERT_GE(finalRename, 0);
      for (Op op : {Op::Open, Op::Write, Op::Fsync, Op::Close, Op::Rename}) {
        const int count = static_cast<int>(
            std::count_if(clean.begin(), clean.end(), [op](const auto& c) { return c.op == op; }));
        for (int nth = 1; nth <= count; ++nth) {
          for (bool always : {false, true}) {
            SweepCase c{start, maxWrite, FaultyFileOps::Fault{op, nth, always}, std::nullopt,
                        where + ": " + OpName(op) + " #" + std::to_string(nth) +
                            (always ? " and every later one" : " once") + " fails"};
            ++tried;
            if (RunSweepCase(c, finalRename, clean)) ++survived;
          }
        }
      }
      for (size_t space = 0; space < fileSize; space += 64) {
        SweepCase c{start, maxWrite, std::nullopt, space,
                    where + ": disk full after " + std::to_string(space) + " bytes"};
        ++tried;
        ++diskFull;
        if (RunSweepCase(c, finalRename, clean)) ++survived;
      }
    }
  }
  std::printf("figure: injected I/O faults survived: %d of %d tried (%d of them a full disk)\n",
              survived, tried, diskFull);
  EXPECT_EQ(survived, tried);
}

TEST(SettingsStoreFaults, ShortAndInterruptedCallsAreRetried) {
  struct Case {
    const char* name;
    std::optional<FaultyFileOps::Fault> fault;
    size_t maxWrite;
  };
  const Case cases[] = {
      {"writes of at most 7 bytes", std::nullopt, 7},
      {"write interrupted by a signal", FaultyFileOps::Fault{Op::Write, 1, false, EINTR}, SIZE_MAX},
      {"open interrupted by a signal", FaultyFileOps::Fault{Op::Open, 1, false, EINTR}, SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavingStore s;
    s.ops.fault = c.fault;
    s.ops.maxWrite = c.maxWrite;
    LogCapture log;
    EXPECT_TRUE(s.store.Save());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(LoadAlone(s.file), kNew);
    EXPECT_EQ(LoadAlone(s.store.BackupFile()), kOld);
  }
}

TEST(SettingsStoreFaults, FolderThatCannotBeCreated) {
  for (bool always : {false, true}) {
    TempDir dir;
    FaultyFileOps ops;
    SettingsStore store(dir.Path() / "a" / "b" / "settings.ivs", ops);
    store.Load();
    store.SetInt("x", 1);
    ops.fault = FaultyFileOps::Fault{Op::Mkdir, 1, always, EACCES};
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(fs::exists(store.File()));
    ops.fault.reset();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadAlone(store.File()), (Content{{"x", Val::Int(1)}}));
  }
}

TEST(SettingsStoreFaults, ReadOnlyFolder) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  const fs::path file = data / "settings.ivs";
  SaveContent(file, kOld);
  const std::string before = ReadBytes(file);
  ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
  // Root ignores folder permissions, so there is nothing to test there.
  const std::string probe = (data / "probe").string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    ::chmod(data.c_str(), 0755);
    GTEST_SKIP() << "running with permissions that ignore a read-only folder";
  }

  SettingsStore store(file);
  store.Load();
  Apply(store, kNew);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(FolderNames(data), std::vector<std::string>{"settings.ivs"});

  ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(LoadAlone(file), kNew);
}

}  // namespace
