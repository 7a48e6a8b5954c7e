#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdk/AnalyticsClient.h"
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
  std::filesystem::create_directories(eng.dataDir() / "analytics.jsonl");  // in the way
  EXPECT_NO_THROW(Analytics::LogEvent("a"));
  EXPECT_NO_THROW(Analytics::LogEvent("b"));
  EXPECT_EQ(traced, 2);
  EXPECT_EQ(eng.log().Errors().size(), 2u);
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
