#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/AnalyticsClient.h"
#include "platform/store/FileOps.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

using engine::sdk::Analytics;

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& p) {
  std::vector<std::string> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AnalyticsClient, EachEventIsTracedAndAppendedWithATimestamp) {
  testing_support::TestEngine eng;
  std::vector<nlohmann::ordered_json> trace;
  eng->SetTraceSink([&](const nlohmann::ordered_json& j) { trace.push_back(j); });
  const auto file = eng.dataDir() / "analytics.jsonl";
  {
    std::ofstream earlier(file);
    earlier << "{\"ts\":\"2020-01-01T00:00:00.000Z\",\"event\":\"old\"}\n";
  }
  Analytics::LogEvent("level_started_Play _MainMenu");
  Analytics::LogEvent("Open_Click");

  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0]["kind"], "analytics");
  EXPECT_EQ(trace[0]["event"], "level_started_Play _MainMenu");
  EXPECT_EQ(trace[1]["event"], "Open_Click");

  const auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 3u);  // appended, the earlier line kept
  const std::regex ts(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  const char* events[] = {"old", "level_started_Play _MainMenu", "Open_Click"};
  for (size_t i = 0; i < lines.size(); ++i) {
    auto j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j["event"], events[i]);
    EXPECT_TRUE(std::regex_match(j["ts"].get<std::string>(), ts)) << lines[i];
  }
  EXPECT_TRUE(eng.log().Lines().empty());
}

TEST(AnalyticsClient, AMissingDataFolderIsCreated) {
  testing_support::TestEngine eng;
  std::filesystem::remove_all(eng.dataDir());
  Analytics::LogEvent("x");
  EXPECT_EQ(FileLines(eng.dataDir() / "analytics.jsonl").size(), 1u);
}

TEST(AnalyticsClient, AFailedAppendIsOneErrorLineAndTheEventIsStillTraced) {
  testing_support::TestEngine eng;
  int traced = 0;
  eng->SetTraceSink([&](const nlohmann::ordered_json& j) { traced += j["kind"] == "analytics"; });
  // The data folder's own path taken by a file: nothing can be made inside it.
  std::filesystem::remove_all(eng.dataDir());
  std::ofstream(eng.dataDir()) << "in the way";
  EXPECT_NO_THROW(Analytics::LogEvent("a"));
  EXPECT_NO_THROW(Analytics::LogEvent("b"));
  EXPECT_EQ(traced, 2);
  EXPECT_EQ(eng.log().Errors().size(), 2u);
  std::filesystem::remove(eng.dataDir());
}

// Something other than a regular file where the log belongs: never followed, never waited on,
// set aside with one error line, and the events go on in a new regular file.
TEST(AnalyticsClient, WhatIsNotARegularFileIsSetAsideAndTheEventsGoOn) {
  const std::string outsideText = "{\"outside\":true}\n";
  for (const std::string kind : {"symbolic link", "dangling link", "FIFO", "folder"}) {
    SCOPED_TRACE(kind);
    testing_support::TestEngine eng;
    const auto file = eng.dataDir() / "analytics.jsonl";
    const auto outside = testing_support::MakeTempDir("analytics-outside") / "target.jsonl";
    if (kind == "symbolic link") {
      std::ofstream(outside) << outsideText;
      std::filesystem::create_symlink(outside, file);
    } else if (kind == "dangling link") {
      std::filesystem::create_symlink(outside, file);
    } else if (kind == "FIFO") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);  // no reader: an ordinary open would hang
    } else {
      std::filesystem::create_directories(file / "inside");
    }
    Analytics::LogEvent("first");
    ASSERT_EQ(eng.log().Errors().size(), 1u);
    EXPECT_NE(eng.log().Errors()[0].find("set aside as " + file.string() + ".damaged-1"),
              std::string::npos)
        << eng.log().Errors()[0];
    Analytics::LogEvent("second");
    EXPECT_EQ(eng.log().Errors().size(), 1u);

    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "second");
    auto aside = std::filesystem::symlink_status(file.string() + ".damaged-1").type();
    EXPECT_NE(aside, std::filesystem::file_type::regular);
    EXPECT_NE(aside, std::filesystem::file_type::not_found);
    if (kind == "symbolic link") {
      EXPECT_EQ(testing_support::ReadWholeFile(outside), outsideText) << "written through the link";
    } else {
      EXPECT_FALSE(std::filesystem::exists(outside)) << "created through the link";
    }
    std::filesystem::remove_all(outside.parent_path());
  }
}

// A last line without its line break (an event cut off by a crash while the disk was full) is
// dropped when the file is opened, so the next event starts a line of its own.
TEST(AnalyticsClient, APartialLastLineIsDroppedWhenTheFileIsOpened) {
  const std::string whole = "{\"ts\":\"2020-01-01T00:00:00.000Z\",\"event\":\"old\"}\n";
  const std::string cut = "{\"ts\":\"2020-01-01T00:00:01.000Z\",\"ev";
  struct Case {
    std::string before, kept;
  } cases[] = {
      {whole + cut, whole},
      {cut, ""},
      {whole + std::string(10000, 'x'), whole},  // longer than one read back from the end
      {std::string(10000, 'x'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.size());
    testing_support::TestEngine eng;
    engine::sdk::LocalAnalyticsClient client;  // opens the file on its first event
    engine::sdk::ScopedAnalyticsClient scoped(client);
    const auto file = eng.dataDir() / "analytics.jsonl";
    std::ofstream(file, std::ios::binary) << c.before;
    Analytics::LogEvent("new");
    ASSERT_EQ(eng.log().Errors().size(), 1u);
    EXPECT_NE(
        eng.log().Errors()[0].find("dropped a partial last line of " +
                                   std::to_string(c.before.size() - c.kept.size()) + " bytes"),
        std::string::npos)
        << eng.log().Errors()[0];
    const std::string after = testing_support::ReadWholeFile(file);
    ASSERT_EQ(after.substr(0, c.kept.size()), c.kept);
    const auto lines = FileLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "new");
    EXPECT_EQ(after.back(), '\n');
  }
}

// FileOps whose disk fills after a number of bytes, and whose truncate can be made to fail.
struct SmallDisk : engine::FileOps {
  std::optional<size_t> spaceLeft;
  bool truncateFails = false;
  ssize_t Write(int fd, const void* buf, size_t n) override {
    if (!spaceLeft) return FileOps::Write(fd, buf, n);
    if (*spaceLeft == 0) {
      errno = ENOSPC;
      return -1;
    }
    ssize_t w = FileOps::Write(fd, buf, std::min(n, *spaceLeft));
    if (w > 0) *spaceLeft -= static_cast<size_t>(w);
    return w;
  }
  int Ftruncate(int fd, off_t length) override {
    if (truncateFails) {
      errno = EIO;
      return -1;
    }
    return FileOps::Ftruncate(fd, length);
  }
};

// The disk full at every byte of an event's line: the file is left holding whole lines only,
// each failed event is one error line, and once there is room again the events are appended on
// lines of their own. When even the cut-back fails, the next start drops the partial line.
TEST(AnalyticsClient, AFullDiskNeverLeavesHalfALine) {
  testing_support::TestEngine eng;
  const auto file = eng.dataDir() / "analytics.jsonl";
  SmallDisk disk;
  {
    engine::sdk::LocalAnalyticsClient client(disk);
    engine::sdk::ScopedAnalyticsClient scoped(client);
    Analytics::LogEvent("first");
  }
  const std::string first = testing_support::ReadWholeFile(file);
  const size_t lineBytes = first.size();  // every line of this test has the same length
  int cases = 0;
  for (bool truncateFails : {false, true}) {
    for (size_t room = 0; room < lineBytes; ++room, ++cases) {
      SCOPED_TRACE("room for " + std::to_string(room) + " bytes" +
                   (truncateFails ? ", truncate failing" : ""));
      std::ofstream(file, std::ios::binary | std::ios::trunc) << first;
      const size_t errorsBefore = eng.log().Errors().size();
      {
        engine::sdk::LocalAnalyticsClient client(disk);
        engine::sdk::ScopedAnalyticsClient scoped(client);
        disk.spaceLeft = room;
        disk.truncateFails = truncateFails;
        Analytics::LogEvent("xfull");
        ASSERT_EQ(eng.log().Errors().size(), errorsBefore + 1);
        const std::string after = testing_support::ReadWholeFile(file);
        if (!truncateFails || room == 0) {
          EXPECT_EQ(after, first);
        } else {
          EXPECT_EQ(after.size(), first.size() + room);
          EXPECT_NE(eng.log().Errors().back().find("dropped when the file is opened next"),
                    std::string::npos);
        }
        disk.spaceLeft.reset();
        disk.truncateFails = false;
        Analytics::LogEvent("after");
      }
      const auto lines = FileLines(file);
      ASSERT_EQ(lines.size(), 2u) << testing_support::ReadWholeFile(file);
      EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "first");
      EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "after");
      EXPECT_EQ(testing_support::ReadWholeFile(file).size(), 2 * lineBytes);
    }
  }
  std::printf("figure: analytics appends with the disk full at every byte: %d cases\n", cases);
}

// The file stays open between events, but what is on disk after each event is the same as if it
// were opened each time: a file deleted, replaced or moved away in between is not written to.
TEST(AnalyticsClient, TheOpenFileIsLetGoWhenThePathChanges) {
  testing_support::TestEngine eng;
  const auto file = eng.dataDir() / "analytics.jsonl";
  Analytics::LogEvent("one");
  EXPECT_EQ(FileLines(file).size(), 1u);
  std::filesystem::remove(file);
  Analytics::LogEvent("two");
  ASSERT_EQ(FileLines(file).size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(FileLines(file)[0])["event"], "two");
  std::filesystem::rename(file, eng.dataDir() / "moved.jsonl");
  std::ofstream(file) << "{\"event\":\"replaced\"}\n";
  Analytics::LogEvent("three");
  EXPECT_EQ(FileLines(eng.dataDir() / "moved.jsonl").size(), 1u);
  ASSERT_EQ(FileLines(file).size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(FileLines(file)[1])["event"], "three");
  std::filesystem::remove_all(eng.dataDir());
  Analytics::LogEvent("four");
  EXPECT_EQ(FileLines(file).size(), 1u);
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST(AnalyticsClient, NamesThatAreNotUtf8DoNotBreakTheFile) {
  testing_support::TestEngine eng;
  EXPECT_NO_THROW(Analytics::LogEvent("bad\xff"));
  const auto lines = FileLines(eng.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(nlohmann::json::accept(lines[0]));
}

TEST(AnalyticsClient, WithoutAnEngineTheEventIsDroppedWithOneErrorLine) {
  engine::LogCapture log;
  EXPECT_NO_THROW(Analytics::LogEvent("x"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(AnalyticsClient, AnInstalledClientReplacesTheLocalOneForItsScope) {
  testing_support::TestEngine eng;
  {
    engine::sdk::RecordingAnalyticsClient rec;
    engine::sdk::ScopedAnalyticsClient scoped(rec);
    Analytics::LogEvent("seen");
    EXPECT_EQ(rec.events, std::vector<std::string>{"seen"});
  }
  Analytics::LogEvent("local");
  const auto lines = FileLines(eng.dataDir() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "local");
}

}  // namespace
