// The trace file: one JSON object per line, fields in order, written as it happens.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Runner.h"
#include "app/Trace.h"
#include "platform/Log.h"
#include "tests/support/TestEngine.h"

namespace {

using nlohmann::ordered_json;

// Parses with exceptions off, so a broken line yields a discarded value. That line fails the test
// and is left out, and the rest is still read.
std::vector<ordered_json> ReadTrace(const std::filesystem::path& file) {
  std::vector<ordered_json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    ordered_json j = ordered_json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    if (!j.is_discarded()) out.push_back(j);
  }
  return out;
}

// ordered_json iterates in the order of the file. The plain json type would sort the keys and hide
// a wrong order.
std::vector<std::string> Keys(const ordered_json& j) {
  std::vector<std::string> k;
  for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
  return k;
}

class TraceFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("trace");
    // Its file name matters: the scene is traced under the name "empty".
    std::ofstream(dir_ / "empty.json") << R"({"objects": [{"name": "Thing"}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// The inner block ends the runner, the hookup and the engine in that order, while the writer
// outlives them because the hookup's callback refers to it.
TEST_F(TraceFile, EveryKindHasItsFieldsInOrder) {
  ironvale::TraceWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(dir_ / "trace.jsonl", error)) << error;
  {
    testing_support::TestEngine te;
    // Has to exist before the script runs, or the scene line from "start" would be missing.
    ironvale::TraceHookup hookup(*te, [&](const ordered_json& l) { writer.Write(l); });
    ironvale::ScenarioRunner runner(*te);
    auto out = runner.RunText("start " + (dir_ / "empty.json").string() +
                              "\nframes 2\nexpect pref Missing 1\n");
    EXPECT_EQ(out.exitCode, 1);
    engine::log::Info("after the run");
  }
  engine::log::Error("no engine now");  // not traced: the hookup is gone
  // The file is read back only after closing, when all lines are complete.
  writer.Close();

  auto lines = ReadTrace(dir_ / "trace.jsonl");
  std::vector<std::string> kinds;
  // Checks what the kinds have in common: frame, time and kind come first, in that order. Fields
  // of a single kind are checked further down.
  for (auto& l : lines) {
    ASSERT_GE(l.size(), 3u);
    auto k = Keys(l);
    EXPECT_EQ(std::vector<std::string>(k.begin(), k.begin() + 3),
              (std::vector<std::string>{"frame", "time", "kind"}));
    EXPECT_TRUE(l["frame"].is_number_integer());
    EXPECT_TRUE(l["time"].is_number());
    kinds.push_back(l["kind"]);
  }
  // The failed expectation gives the first log line. Ending the run then saves the store and
  // quits, in that order. The last log line shows that the hookup keeps tracing after the run, as
  // long as it exists.
  ASSERT_EQ(kinds, (std::vector<std::string>{"scene", "log", "store", "quit", "log"}));
  EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"frame", "time", "kind", "index", "name"}));
  EXPECT_EQ(lines[0]["index"], -1);
  EXPECT_EQ(lines[0]["name"], "empty");
  EXPECT_EQ(lines[0]["frame"], 0);
  // The failure is traced where it happened, before the quit.
  EXPECT_EQ(Keys(lines[1]), (std::vector<std::string>{"frame", "time", "kind", "level", "text"}));
  EXPECT_EQ(lines[1]["level"], "error");
  EXPECT_EQ(lines[1]["text"], "test.scn:3: expected pref Missing 1, found absent");
  EXPECT_EQ(lines[1]["frame"], 2);
  // Two frames of 1/60 s have passed, about 0.0333 s. The tolerance allows for rounding in the
  // clock.
  EXPECT_NEAR(lines[1]["time"].get<double>(), 2.0 / 60.0, 1e-6);
  EXPECT_EQ(Keys(lines[2]), (std::vector<std::string>{"frame", "time", "kind", "op"}));
  EXPECT_EQ(lines[2]["op"], "save");
  EXPECT_EQ(Keys(lines[3]), (std::vector<std::string>{"frame", "time", "kind"}));
  EXPECT_EQ(lines[4]["level"], "info");
  EXPECT_EQ(lines[4]["text"], "after the run");
}

// The writer is neither closed nor destroyed before the file is read, so the line can only be
// there if Write flushes it.
TEST_F(TraceFile, EachLineIsOnDiskAsSoonAsItIsWritten) {
  ironvale::TraceWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(dir_ / "trace.jsonl", error)) << error;
  testing_support::TestEngine te;
  ironvale::TraceHookup hookup(*te, [&](const ordered_json& l) { writer.Write(l); });
  engine::log::Error("first");
  // Read while the writer is still open: a crash now would keep the line.
  auto lines = ReadTrace(dir_ / "trace.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["text"], "first");
}

// The bytes ff and fe are not valid UTF-8, and each is replaced by U+FFFD, which is EF BF BD in
// UTF-8. The newline in the text must be written as an escape, or the object would spread over two
// lines and the count would not be 1.
TEST_F(TraceFile, BadBytesInTextsStillMakeValidJson) {
  ironvale::TraceWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(dir_ / "trace.jsonl", error)) << error;
  testing_support::TestEngine te;
  ironvale::TraceHookup hookup(*te, [&](const ordered_json& l) { writer.Write(l); });
  engine::log::Info(std::string("bad \xff\xfe bytes, a \"quote\" and a\nnewline"));
  auto lines = ReadTrace(dir_ / "trace.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["text"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes, a \"quote\" and a\nnewline");
}

// The parent directories do not exist, and Open does not create them. It returns false and puts
// the path and the system's reason into the error string.
TEST_F(TraceFile, AnUnwritableFileIsReported) {
  ironvale::TraceWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Open(dir_ / "no" / "such" / "trace.jsonl", error));
  EXPECT_EQ(error, "cannot write the trace file " +
                       (dir_ / "no" / "such" / "trace.jsonl").string() +
                       ": No such file or directory");
}

}  // namespace
