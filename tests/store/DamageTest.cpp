// Loading damaged files: every kind of damage sets the file aside, falls back to the backup (or an
// empty store) and says so in exactly one error line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;

const Content kCurrent = {{"gen", Val::Int(2)}, {"name", Val::Str("current")}};
const Content kBackup = {{"gen", Val::Int(1)}, {"name", Val::Str("backup")}};

// A good file's bytes, for cases that damage a real one.
std::string GoodFile() {
  TempDir dir;
  SaveContent(dir.Path() / "s.ivs", kCurrent);
  return ReadBytes(dir.Path() / "s.ivs");
}

struct Damage {
  const char* name;
  std::string bytes;
  size_t sparseSize = 0;         // when set, the file is a hole of this many zero bytes instead
  const char* reason = nullptr;  // when set, what the error line must give as the reason
};

std::vector<Damage> DamageKinds() {
  const std::string good = GoodFile();
  std::string flipped = good;
  flipped[flipped.size() - 3] ^= 0x01;  // inside the last value
  std::mt19937 rng(99);
  return {
      {"empty", ""},
      {"all zero bytes", std::string(4096, '\0')},
      {"truncated in the body", good.substr(0, good.size() - 5)},
      {"truncated in the header", good.substr(0, 12)},
      {"header without its line end", "ironvale-settings 1 00000000"},
      {"checksum wrong", flipped},
      {"garbage", RandomBytes(rng, 1000)},
      {"another format", "{\"CurrentLevel\": 3}\n"},
      {"unsupported version", WithHeader("i a 1\n", "2")},
      {"checksum not hex", "ironvale-settings 1 zzzzzzzz\ni a 1\n"},
      {"duplicate key", WithHeader("i a 1\ni b 2\ni a 3\n")},
      {"duplicate key by escape", WithHeader("s a\\x20b x\ns a\\x20b y\n")},
      {"overlong key",
       WithHeader("i " + std::string(SettingsStore::kMaxKeyBytes + 1, 'k') + " 1\n")},
      {"overlong value",
       WithHeader("s a " + std::string(SettingsStore::kMaxStringBytes + 1, 'v') + "\n")},
      {"int holding a float", WithHeader("i a 1.5\n")},
      {"int holding text", WithHeader("i a hello\n")},
      {"int out of range", WithHeader("i a 2147483648\n")},
      {"int empty", WithHeader("i a \n")},
      {"float bits not hex", WithHeader("f a 3f80zz00 1\n")},
      {"float bits too short", WithHeader("f a 3f80 1\n")},
      {"float without its decimal", WithHeader("f a 3f800000\n")},
      {"unknown entry type", WithHeader("b a 1\n")},
      {"bad escape", WithHeader("s a \\q\n")},
      {"escape cut short", WithHeader("s a \\x4\n")},
      {"escaped plain byte", WithHeader("s a \\x41\n")},
      {"raw control byte", WithHeader("s a x\ty\n")},
      {"extra field", WithHeader("i a 1 2\n")},
      {"last line unterminated", WithHeader("i a 1")},
      {"blank line", WithHeader("i a 1\n\n")},
      {"larger than the cap", "", SettingsStore::kMaxFileBytes + 1},
      // A correct checksum over values in a spelling the writer never uses (edited by hand, or
      // made to pass the checksum): refused, as saving it would not give the same bytes.
      {"keys out of order", WithHeader("i b 1\ni a 2\n"), 0, "line 3: keys out of order"},
      {"keys out of order once unescaped", WithHeader("s a! x\ns a\\x20 y\n"), 0,
       "line 3: keys out of order"},
      {"int with leading zeros", WithHeader("i Coins 007\n"), 0,
       "line 2: int value not in its plain decimal form"},
      {"int minus zero", WithHeader("i Coins -0\n"), 0,
       "line 2: int value not in its plain decimal form"},
      {"negative int with a leading zero", WithHeader("i a 1\ni b -01\n"), 0,
       "line 3: int value not in its plain decimal form"},
      {"int with a plus sign", WithHeader("i a +1\n"), 0, "line 2: int value is not an int"},
      {"float decimal of other bits", WithHeader("f a 3f800000 2\n"), 0,
       "line 2: float decimal does not match its bits"},
      {"float decimal in another spelling", WithHeader("f a 3f800000 1.0\n"), 0,
       "line 2: float decimal does not match its bits"},
      {"negative NaN's decimal without its sign", WithHeader("f a ffc00000 nan\n"), 0,
       "line 2: float decimal does not match its bits"},
  };
}

void Place(const fs::path& p, const Damage& d) {
  if (d.sparseSize) {
    WriteBytes(p, "");
    fs::resize_file(p, d.sparseSize);
  } else {
    WriteBytes(p, d.bytes);
  }
}

enum class BackupState { Good, None, Damaged };

TEST(SettingsStoreDamage, EachKindLoadsTheBackupOrEmptyAndSetsTheFileAside) {
  for (const Damage& d : DamageKinds()) {
    for (BackupState b : {BackupState::Good, BackupState::None, BackupState::Damaged}) {
      SCOPED_TRACE(std::string(d.name) + ", backup " +
                   (b == BackupState::Good   ? "good"
                    : b == BackupState::None ? "none"
                                             : "damaged"));
      TempDir dir;
      const fs::path file = dir.Path() / "settings.ivs";
      SettingsStore store(file);
      const std::string backupBytes = WithHeader("i gen 1\ns name backup\n");
      if (b == BackupState::Good) WriteBytes(store.BackupFile(), backupBytes);
      if (b == BackupState::Damaged) WriteBytes(store.BackupFile(), std::string(100, '\0'));
      Place(file, d);

      LogCapture log;
      store.Load();
      ASSERT_EQ(log.Errors().size(), 1u);
      const std::string line = log.Errors()[0];
      EXPECT_NE(line.find(file.string()), std::string::npos) << line;
      EXPECT_NE(line.find("set aside as " + file.string() + ".damaged-1"), std::string::npos)
          << line;
      if (d.reason) {
        EXPECT_NE(line.find(d.reason), std::string::npos) << line;
      }
      EXPECT_FALSE(store.Dirty());

      EXPECT_FALSE(fs::exists(file));
      const fs::path aside = Suffixed(file, ".damaged-1");
      ASSERT_TRUE(fs::exists(aside));
      if (d.sparseSize) {
        EXPECT_EQ(fs::file_size(aside), d.sparseSize);
      } else {
        EXPECT_EQ(ReadBytes(aside), d.bytes) << "the damaged bytes are kept as they were";
      }

      switch (b) {
        case BackupState::Good:
          EXPECT_EQ(Snapshot(store), kBackup);
          EXPECT_EQ(ReadBytes(store.BackupFile()), backupBytes);
          EXPECT_NE(line.find("loaded the backup"), std::string::npos) << line;
          break;
        case BackupState::None:
          EXPECT_TRUE(store.Keys().empty());
          EXPECT_NE(line.find("starting with empty settings"), std::string::npos) << line;
          break;
        case BackupState::Damaged:
          EXPECT_TRUE(store.Keys().empty());
          EXPECT_FALSE(fs::exists(store.BackupFile()));
          EXPECT_EQ(ReadBytes(Suffixed(store.BackupFile(), ".damaged-1")), std::string(100, '\0'));
          EXPECT_NE(line.find("starting with empty settings"), std::string::npos) << line;
          break;
      }

      // The store carries on: the next save and load work and report nothing.
      store.SetInt("after", 1);
      ASSERT_TRUE(store.Save());
      SettingsStore again(file);
      again.Load();
      EXPECT_EQ(again.GetInt("after"), 1);
      EXPECT_EQ(log.Errors().size(), 1u);
    }
  }
}

// The sweep behind the published figure: every named kind above, a good file cut at every length,
// seeded garbage of many sizes (raw, and behind a correct header and checksum so the line parser
// sees it), and versions from the past and the future. Each must set the file aside, load the
// good backup, and say so in one error line.
std::vector<Damage> SweepDamage() {
  std::vector<Damage> all = DamageKinds();
  // A file with a line of each type and an escape, cut at every length short of the whole.
  const std::string good = WithHeader("f xx 414c0000 12.75\ni gen 2\ns name a\\x20b\n");
  for (size_t len = 0; len < good.size(); ++len) all.push_back({"truncated", good.substr(0, len)});
  engine::RandomGenerator rng(7);
  auto garbage = [&rng](size_t n) {
    std::string bytes(n, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng.Range(0, 256));
    return bytes;
  };
  std::vector<size_t> sizes = {1, 2, 3, 7, 8, 9, 31, 63, 64, 65, 255, 4095, 4096, 65536, 65537};
  for (int i = 0; i < 40; ++i) sizes.push_back(static_cast<size_t>(rng.Range(1, 20000)));
  for (size_t n : sizes) {
    all.push_back({"garbage", garbage(n)});
    // Text-like garbage: printable bytes, spaces and line ends, which looks more like lines.
    std::string text = garbage(n);
    for (auto& c : text) c = " \nisf\\x0123456789abcdef"[static_cast<unsigned char>(c) % 23];
    all.push_back({"text garbage behind a good header", WithHeader(text)});
    all.push_back({"garbage behind a good header", WithHeader(garbage(n))});
  }
  for (const char* version : {"0", "2", "3", "99", "4294967297", "-1", "01", "1.0"})
    all.push_back({"another version", WithHeader("i a 1\n", version)});
  return all;
}

TEST(SettingsStoreDamage, EveryCaseOfTheSweepLoadsTheBackup) {
  const std::string backupBytes = WithHeader("i gen 1\ns name backup\n");
  int tried = 0;
  int survived = 0;
  for (const Damage& d : SweepDamage()) {
    SCOPED_TRACE(std::string(d.name) + " (" + std::to_string(d.bytes.size()) + " bytes)");
    const int failuresBefore = FailureCount();
    TempDir dir;
    const fs::path file = dir.Path() / "settings.ivs";
    SettingsStore store(file);
    WriteBytes(store.BackupFile(), backupBytes);
    Place(file, d);
    LogCapture log;
    store.Load();
    ++tried;
    EXPECT_EQ(log.Errors().size(), 1u);
    if (!log.Errors().empty()) {
      EXPECT_NE(log.Errors()[0].find(" is damaged ("), std::string::npos) << log.Errors()[0];
      EXPECT_NE(log.Errors()[0].find("loaded the backup"), std::string::npos) << log.Errors()[0];
    }
    EXPECT_EQ(Snapshot(store), kBackup);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(Suffixed(file, ".damaged-1")));
    if (FailureCount() == failuresBefore) ++survived;
  }
  std::printf("figure: damaged files set aside with the backup loaded: %d of %d cases\n", survived,
              tried);
  EXPECT_EQ(survived, tried);
}

// Something other than a file where the settings belong: the load must not hang on it or read
// it as settings; it is set aside and the backup loads.
TEST(SettingsStoreDamage, NotAFileAtTheSettingsPathIsSetAside) {
  for (const char* kind : {"fifo", "folder"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    const fs::path file = dir.Path() / "settings.ivs";
    SettingsStore store(file);
    WriteBytes(store.BackupFile(), WithHeader("i gen 1\ns name backup\n"));
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else {
      fs::create_directory(file);
    }
    LogCapture log;
    store.Load();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("loaded the backup"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Snapshot(store), kBackup);
    EXPECT_TRUE(fs::exists(Suffixed(file, ".damaged-1")));
    store.SetInt("after", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(LoadAlone(file).at("after"), Val::Int(1));
  }
}

TEST(SettingsStoreDamage, RepeatedDamageKeepsEveryDamagedCopy) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  for (int i = 1; i <= 3; ++i) {
    WriteBytes(file, "garbage " + std::to_string(i));
    SettingsStore store(file);
    LogCapture log;
    store.Load();
    EXPECT_EQ(log.Errors().size(), 1u);
  }
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(ReadBytes(Suffixed(file, ".damaged-" + std::to_string(i))),
              "garbage " + std::to_string(i));
}

TEST(SettingsStoreDamage, MissingFileWithADamagedBackupIsReported) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SettingsStore store(file);
  WriteBytes(store.BackupFile(), "ironvale-settings 1 00000000\ni a 1\n");
  LogCapture log;
  store.Load();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(store.BackupFile().string() + " is damaged"), std::string::npos)
      << log.Errors()[0];
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(fs::exists(Suffixed(store.BackupFile(), ".damaged-1")));
}

TEST(SettingsStoreDamage, UnreadableFileCountsAsDamage) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, kBackup);
  SaveContent(file, kCurrent);
  FaultyFileOps ops;
  ops.fault = FaultyFileOps::Fault{Op::Read, 1, false};
  SettingsStore store(file, ops);
  LogCapture log;
  store.Load();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("could not be read"), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(Snapshot(store), kBackup);
  EXPECT_EQ(LoadAlone(Suffixed(file, ".damaged-1")), kCurrent) << "nothing is lost";
}

// When the damaged file cannot be moved away, the next save must replace it rather than move it
// over the good backup: otherwise a crash in that save would leave no good generation at all.
TEST(SettingsStoreDamage, ADamagedFileThatCannotBeSetAsideNeverReplacesTheBackup) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, kBackup);
  SaveContent(file, kCurrent);
  WriteBytes(file, "garbage");
  FaultyFileOps ops;
  ops.fault = FaultyFileOps::Fault{Op::Rename, 1, false, EACCES};
  SettingsStore store(file, ops);
  LogCapture log;
  store.Load();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("could not set it aside"), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(Snapshot(store), kBackup);
  EXPECT_EQ(ReadBytes(file), "garbage");

  store.SetInt("gen", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(LoadAlone(store.BackupFile()), kBackup);
  Content next = kBackup;
  next["gen"] = Val::Int(3);
  EXPECT_EQ(LoadAlone(file), next);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
