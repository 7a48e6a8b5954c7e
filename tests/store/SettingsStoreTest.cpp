// The settings store's in-memory behaviour, its file format and its plain load/save paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;
using namespace std::string_literals;

// The test helpers compute headers with this same function, so a wrong checksum would agree with
// itself in the other tests; these fixed values tie it to the published CRC-32. The second one
// means that an empty body has the checksum 00000000 in its header.
TEST(SettingsStore, Crc32MatchesTheStandardCheckValue) {
  EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(engine::Crc32(""), 0u);
}

TEST(SettingsStore, NothingIsTouchedUntilSaveWhichCreatesTheFolder) {
  TempDir dir;
  const fs::path file = dir.Path() / "data" / "nested" / "settings.ivs";
  LogCapture log;
  SettingsStore store(file);
  store.Load();
  EXPECT_FALSE(fs::exists(dir.Path() / "data"));
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(store.Dirty());
  // Checks every captured line, not just the errors: a load that finds no folder has to be
  // completely silent.
  EXPECT_TRUE(log.Lines().empty()) << "a fresh install is not damage";

  store.SetInt("CurrentLevel", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_FALSE(fs::exists(store.TempFile()));
  EXPECT_FALSE(fs::exists(store.BackupFile())) << "the first save has no previous generation";
  EXPECT_EQ(LoadAlone(file), (Content{{"CurrentLevel", Val::Int(1)}}));
}

TEST(SettingsStore, KeysOfAnotherTypeReadAsTheDefault) {
  // This store is never loaded or saved, so its path is only a placeholder and the test stays in
  // memory.
  SettingsStore store("unused");
  store.SetInt("i", 7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");

  EXPECT_EQ(store.GetInt("i"), 7);
  // With no default given, a getter falls back to 0, 0.0f or the empty string, for a key of
  // another type just as for a missing one.
  EXPECT_EQ(store.GetInt("f"), 0);
  EXPECT_EQ(store.GetInt("s", 42), 42);
  EXPECT_EQ(store.GetInt("missing", -3), -3);
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f) << "an int is not silently widened";
  EXPECT_EQ(store.GetFloat("s"), 0.0f);
  EXPECT_EQ(store.GetString("s"), "text");
  EXPECT_EQ(store.GetString("i", "def"), "def");
  EXPECT_EQ(store.GetString("f"), "");

  EXPECT_EQ(store.TypeOf("i"), SettingsStore::Type::Int);
  EXPECT_EQ(store.TypeOf("f"), SettingsStore::Type::Float);
  EXPECT_EQ(store.TypeOf("s"), SettingsStore::Type::String);
  EXPECT_EQ(store.TypeOf("missing"), std::nullopt);

  // Setting a key with another type replaces it.
  store.SetString("i", "now a string");
  EXPECT_EQ(store.TypeOf("i"), SettingsStore::Type::String);
  EXPECT_EQ(store.GetInt("i", -1), -1);
}

TEST(SettingsStore, KeysAreSortedBytewiseAndDeleteWorks) {
  SettingsStore store("unused");
  // The keys go in unsorted, and the last two pin the order down: "a" comes before its own
  // extension "a\x01", and byte 0x80 sorts after "b" only when bytes compare as unsigned. As
  // signed chars, "\x80high" would come before "Game Type".
  for (const char* k : {"b", "a", "Game Type", "", "\x80high", "a\x01"}) store.SetInt(k, 1);
  EXPECT_EQ(store.Keys(),
            (std::vector<std::string>{"", "Game Type", "a", "a\x01", "b", "\x80high"}));
  EXPECT_TRUE(store.HasKey(""));
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("a\x01"));
  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
}

TEST(SettingsStore, DirtyMeansChangedSinceTheLastSaveOrLoad) {
  TempDir dir;
  SettingsStore store(dir.Path() / "settings.ivs");
  store.Load();
  EXPECT_FALSE(store.Dirty());
  store.SetInt("a", 1);
  store.SetFloat("nan", FromBits(0x7fc00001));
  store.SetFloat("zero", 0.0f);
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.Dirty());

  // Writing the same value again is not a change; same bits count, so NaN equals itself and
  // -0.0 differs from 0.0.
  store.SetInt("a", 1);
  store.SetFloat("nan", FromBits(0x7fc00001));
  // Deleting a key that isn't there changes nothing, so it must not mark the store dirty.
  store.DeleteKey("missing");
  EXPECT_FALSE(store.Dirty());
  store.SetFloat("zero", -0.0f);
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Save());
  store.SetFloat("nan", FromBits(0x7fc00002));
  EXPECT_TRUE(store.Dirty());

  // The file still holds payload 0x7fc00001 from the last save, while memory holds 0x7fc00002, so
  // the check below tells which of the two survived the load.
  store.Load();
  EXPECT_FALSE(store.Dirty());
  EXPECT_EQ(Bits(store.GetFloat("nan")), 0x7fc00001u) << "load replaces unsaved changes";
  store.DeleteAll();
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Save());
  // The store is already empty here, so unlike the call above this one is not a change.
  store.DeleteAll();
  EXPECT_FALSE(store.Dirty());
}

TEST(SettingsStore, OnSavedRunsOncePerSuccessfulSave) {
  TempDir dir;
  FaultyFileOps ops;
  SettingsStore store(dir.Path() / "settings.ivs", ops);
  int saved = 0;
  store.onSaved = [&] { ++saved; };
  store.Load();
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(saved, 1);
  // nth counts from the start of the test, so the calls made so far are added: if the first save
  // made n fsyncs, the fault hits number n + 1, the first of the next save. It does not repeat, so
  // the save after that goes through. Nothing has changed since the first save, so this also needs
  // Save to write when the store is clean.
  ops.fault = FaultyFileOps::Fault{Op::Fsync, ops.Count(Op::Fsync) + 1, false};
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(saved, 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(saved, 2);
}

TEST(SettingsStore, OverlongKeysAndStringsAreRefusedWithOneErrorLine) {
  SettingsStore store("unused");
  LogCapture log;
  store.SetInt(std::string(SettingsStore::kMaxKeyBytes + 1, 'k'), 1);
  EXPECT_EQ(log.Errors().size(), 1u);
  store.SetString("s", std::string(SettingsStore::kMaxStringBytes + 1, 'v'));
  EXPECT_EQ(log.Errors().size(), 2u);
  // A refused value leaves no trace: neither key was created, and the store does not count as
  // changed.
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(store.Dirty());

  // Exactly at the caps is fine.
  store.SetString(std::string(SettingsStore::kMaxKeyBytes, 'k'),
                  std::string(SettingsStore::kMaxStringBytes, 'v'));
  EXPECT_EQ(store.Keys().size(), 1u);
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(SettingsStore, SettingsTooLargeForOneFileAreNotSaved) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, {{"a", Val::Int(1)}});
  const std::string before = ReadBytes(file);

  SettingsStore store(file);
  store.Load();
  // A NUL byte is written as four characters, so nine full strings of them overflow the cap.
  for (int i = 0; i < 9; ++i)
    store.SetString("big" + std::to_string(i), std::string(SettingsStore::kMaxStringBytes, '\0'));
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Errors().size(), 1u);
  // The refused values stay in memory as unsaved changes, while the file keeps its earlier bytes
  // and no temp file is left.
  EXPECT_TRUE(store.Dirty());
  EXPECT_TRUE(ReadBytes(file) == before);
  EXPECT_FALSE(fs::exists(store.TempFile()));
}

TEST(SettingsStore, SaveKeepsThePreviousGenerationAsTheBackup) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SettingsStore store(file);
  store.Load();
  for (int gen = 1; gen <= 3; ++gen) {
    store.SetInt("gen", gen);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadAlone(file), (Content{{"gen", Val::Int(gen)}}));
    // The first save has nothing to move aside. From then on the backup trails by one: after gen 3
    // the file holds 3 and the backup 2.
    if (gen > 1) {
      EXPECT_EQ(LoadAlone(store.BackupFile()), (Content{{"gen", Val::Int(gen - 1)}}));
    }
  }
}

TEST(SettingsStore, MissingFileWithAGoodBackupLoadsTheBackupWithoutAnError) {
  // What a save interrupted between its two renames leaves behind, plus its finished temp file.
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  SaveContent(file, {{"gen", Val::Int(1)}});
  SaveContent(file, {{"gen", Val::Int(2)}});
  SettingsStore store(file);
  // The two saves left gen 2 in the file and gen 1 in the backup; this rename replaces the backup,
  // so gen 2 is the only finished generation left.
  fs::rename(file, store.BackupFile());
  // The temp file has a correct checksum, so if the load ever took it up, the snapshot below would
  // show gen 3 instead of 2.
  WriteBytes(store.TempFile(), WithHeader("i gen 3\n"));

  LogCapture log;
  store.Load();
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(Snapshot(store), (Content{{"gen", Val::Int(2)}}));
  EXPECT_FALSE(fs::exists(store.TempFile())) << "a leftover temp file is removed";

  store.SetInt("gen", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(LoadAlone(file), (Content{{"gen", Val::Int(4)}}));
  // With no main file to move aside, the save must leave the backup alone, so gen 2 is still there
  // beside the new gen 4.
  EXPECT_EQ(LoadAlone(store.BackupFile()), (Content{{"gen", Val::Int(2)}}));
}

// The on-disk format is a contract with files already on players' phones: a file written by this
// version must keep loading, and saving the same values must give the same bytes.
TEST(SettingsStore, FormatVersion1FixtureLoadsAndSavesByteForByte) {
  const fs::path fixture = fs::path(IRONVALE_TEST_FIXTURES) / "store" / "v1_sample.ivs";
  const std::string bytes = ReadBytes(fixture);
  // ReadBytes returns an empty string for a file it can't open, so a missing fixture stops the
  // test here instead of being compared as empty.
  ASSERT_FALSE(bytes.empty());
  // The value with an embedded NUL needs the s suffix, since a plain literal would end at that
  // byte. Floats are held as bit patterns, so the NaN payload and the sign of -0.0 must match
  // exactly.
  const Content expected = {
      {"", Val::Str("")},
      {"CurrentLevel", Val::Int(3)},
      {"Enviroment", Val::Int(-1)},
      {"Game Type", Val::Int(2)},
      {"GameId", Val::Str("line one\nline two\ttab \\ back\\slash")},
      {"bytes", Val::Str("nul\0\x01\xff\x80 end"s)},
      {"intmax", Val::Int(INT_MAX)},
      {"intmin", Val::Int(INT_MIN)},
      {"nan-payload", Val::Float(FromBits(0x7fa00001))},
      {"neg-inf", Val::Float(-std::numeric_limits<float>::infinity())},
      {"neg-zero", Val::Float(-0.0f)},
      {"utf8 \xc3\xa9", Val::Str("\xd0\x9f\xd1\x80\xd0\xb8")},
      {"xx", Val::Float(12.75f)},
  };
  // The test works on a copy because a load can change its folder: it removes leftover temp files
  // and sets damaged files aside.
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  WriteBytes(file, bytes);
  LogCapture log;
  EXPECT_EQ(LoadAlone(file), expected);
  EXPECT_TRUE(log.Errors().empty());

  // With the copy gone, the comparison below can only pass on bytes that the save wrote itself.
  fs::remove(file);
  SaveContent(file, expected);
  EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
