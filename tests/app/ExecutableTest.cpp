// The real `ironvale` executable: exit codes, messages, the trace file, and two
// processes in turn over one data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/store/SettingsStore.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

using Result = testing_support::ProcessResult;
using testing_support::ReadWholeFile;
std::string ReadFile(const fs::path& p) { return ReadWholeFile(p); }

// A newline at the end of the text adds no empty last element, so back() is the last message
// printed. Empty text gives an empty vector, on which back() must not be called.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Gives each test its own temporary folder for scripts, data and traces. TearDown also runs after
// a failed ASSERT, so the folder is removed either way.
class Executable : public testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("exe"); }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a process is started to read it.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  Result Run(std::vector<std::string> args) {
    return testing_support::RunProcess(IRONVALE_EXE, args, dir_);
  }

  // Writes the scenario into the test folder and runs it. The data folder is always passed
  // explicitly, which keeps the runs away from the settings of whoever runs the tests.
  Result RunScript(const std::string& name, const std::string& text, const fs::path& data,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--script", Write(name, text).string(), "--data-dir",
                                     data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  fs::path dir_;
};

// Three processes share nothing but the data folder, so a value seen by a later one must have come
// from disk. The quotes inside the player name check that escaping survives the round trip.
TEST_F(Executable, ASecondProcessFindsWhatTheFirstStored) {
  const fs::path data = dir_ / "new" / "data";  // created when missing
  auto first = RunScript("first.scn",
                         "pref set Coins int 250\n"
                         "pref set Player string \"Ann \\\"Ace\\\" Lee\"\n"
                         "pref set Volume float 0.75\n"
                         "pref set Old int 1\n"
                         "pref delete Old\n"
                         "frames 3\n"
                         "quit\n",
                         data);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_TRUE(fs::exists(data / "settings.ivs"));

  auto second = RunScript("second.scn",
                          "expect pref Coins 250\n"
                          "expect pref Player \"Ann \\\"Ace\\\" Lee\"\n"
                          "expect pref Volume 0.75\n"
                          "expect pref Old absent\n"
                          "pref set Coins int 300\n",  // the end of the script saves too
                          data);
  ASSERT_EQ(second.exitCode, 0) << second.err;

  // This run is meant to fail. Finding 300 and not 250 proves that the second process saved
  // although its script had no quit.
  auto third = RunScript("third.scn", "expect pref Coins 250\n", data);
  EXPECT_EQ(third.exitCode, 1);
  // Only the last line is compared, as other output may come before it. The 1 after the path is
  // the script line that failed.
  EXPECT_EQ(Lines(third.err).back(),
            (dir_ / "third.scn").string() + ":1: expected pref Coins 250, found 300");
}

// The mistake is on the third line, after two good ones. The missing settings file shows that the
// whole script is checked before its first command runs.
TEST_F(Executable, ABadScenarioIsExitTwoWithOneMessageAndNothingRuns) {
  const fs::path data = dir_ / "data";
  auto r = RunScript("bad.scn", "pref set Coins int 1\nframes 2\nfly away\n", data,
                     {"--trace", (dir_ / "t.jsonl").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, (dir_ / "bad.scn").string() + ":3: unknown command \"fly\"\n");
  EXPECT_FALSE(fs::exists(data / "settings.ivs")) << "nothing ran";

  // The command is well formed but its target does not exist. That counts as a bad scenario with
  // exit 2, unlike a failed expectation, which exits 1.
  auto names = RunScript("names.scn", "call Nobody.Anything\n", data);
  EXPECT_EQ(names.exitCode, 2);
  EXPECT_EQ(names.err, (dir_ / "names.scn").string() +
                           ":1: call: no component type or static operation named "
                           "\"Nobody.Anything\"\n");

  // Uses Run directly because RunScript would create the scenario file.
  auto missing = Run({"--script", (dir_ / "none.scn").string(), "--data-dir", data.string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, (dir_ / "none.scn").string() +
                             ": cannot read the scenario file: No such file or directory\n");
}

TEST_F(Executable, BadArgumentsAndFoldersAreExitTwo) {
  auto flag = Run({"--fast"});
  EXPECT_EQ(flag.exitCode, 2);
  EXPECT_EQ(flag.err, "ironvale: unknown option --fast (see ironvale --help)\n");

  // A regular file stands where a parent folder is needed, so creating the data folder fails
  // whatever the user's permissions are.
  Write("file", "x");
  auto data = RunScript("ok.scn", "frames 1\n", dir_ / "file" / "data");
  EXPECT_EQ(data.exitCode, 2);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // system's reason after the last colon is left open.
  EXPECT_EQ(
      data.err.rfind(
          "ironvale: cannot create the data folder " + (dir_ / "file" / "data").string() + ": ", 0),
      0u)
      << data.err;

  // The test folder exists but has no scenes/build.json, so the complaint is about its contents
  // and not about a missing path.
  auto content = RunScript("ok2.scn", "frames 1\n", dir_ / "d", {"--content", dir_.string()});
  EXPECT_EQ(content.exitCode, 2);
  EXPECT_EQ(content.err, "ironvale: " + dir_.string() +
                             " is not a content folder: scenes/build.json is missing\n");

  // The folder for the trace file is not created on demand, unlike the data folder.
  auto trace = RunScript("ok3.scn", "frames 1\n", dir_ / "d",
                         {"--trace", (dir_ / "no" / "t.jsonl").string()});
  EXPECT_EQ(trace.exitCode, 2);
  EXPECT_EQ(trace.err, "ironvale: cannot write the trace file " +
                           (dir_ / "no" / "t.jsonl").string() + ": No such file or directory\n");
}

TEST_F(Executable, HelpAndVersion) {
  auto help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: ironvale [options]\n", 0), 0u);
  // Looks for each option with its value placeholder, leaving order and descriptions free to
  // change.
  for (const char* flag :
       {"--headless", "--script FILE", "--trace FILE", "--data-dir DIR", "--content DIR",
        "--seed N", "--screen WxH", "--platform desktop|android", "--help", "--version"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  auto version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("ironvale ") + IRONVALE_VERSION + "\n");
}

TEST_F(Executable, TheTraceFileHasOneJsonObjectPerLine) {
  auto r = RunScript("t.scn", "start \"Demo\"\nframes 2\npref set A int 1\n", dir_ / "data",
                     {"--trace", (dir_ / "t.jsonl").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> kinds;
  for (const std::string& line : Lines(ReadFile(dir_ / "t.jsonl"))) {
    // The ordered type keeps keys as they stand in the file, whereas plain nlohmann::json would
    // sort them and hide a wrong order. With exceptions switched off, a bad line comes back as a
    // discarded value and the test can print it.
    auto j = nlohmann::ordered_json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    // Guards the iterator steps below, which need three keys to land on.
    ASSERT_GE(j.size(), 3u);
    auto it = j.begin();
    EXPECT_EQ(it.key(), "frame");
    EXPECT_EQ((++it).key(), "time");
    EXPECT_EQ((++it).key(), "kind");
    kinds.push_back(j["kind"]);
  }
  EXPECT_EQ(kinds.front(), "scene");
  ASSERT_GE(kinds.size(), 3u);
  // Counted from the end, because the frames in between may add entries of their own. The script's
  // pref set must be the last thing traced before the quit.
  EXPECT_EQ(kinds[kinds.size() - 2], "store");
  EXPECT_EQ(kinds.back(), "quit");
}

TEST_F(Executable, PlayingRunsTheDemoHeadlessAndSaysSo) {
  // With neither a window nor a script, the program plays its demo, and that run must also save
  // its settings.
  auto r = Run({"--headless", "--data-dir", (dir_ / "data").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("no window (--headless); playing the demo scenario"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("[scene] index=11 name=\"Demo\" (frame 0)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Demo finished after "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.ivs"));
}

// A run whose settings could not be saved says so, instead of naming the folder as holding the
// saved files, and exits 3 when nothing else went wrong. Each way works as root too (root ignores
// a read-only folder, so that case is only tried where it stops writes).
TEST_F(Executable, ARunWhoseSettingsCouldNotBeSavedSaysSoAndExitsThree) {
  // The help text has to document the exit code that the runs below check.
  auto help = Run({"--help"});
  EXPECT_NE(help.out.find("3 the settings could not be saved"), std::string::npos) << help.out;

  for (const std::string way : {"a folder where the temp file goes", "another instance running",
                                "a read-only data folder"}) {
    SCOPED_TRACE(way);
    const fs::path data = dir_ / "data";
    // Each way starts from an empty folder, so nothing left by the previous one can affect it.
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path file = data / "settings.ivs";
    // Declared inside the loop so that the store, and the lock it holds, are released before the
    // next way begins.
    std::unique_ptr<engine::SettingsStore> other;
    std::string errorText;
    if (way == "a folder where the temp file goes") {
      // A folder occupies the temporary file's name, so it cannot be opened for writing. The x
      // inside keeps it from being removed as an empty folder.
      fs::create_directories(data / "settings.ivs.tmp" / "x");
      errorText = "creating " + file.string() + ".tmp failed";
    } else if (way == "another instance running") {
      other = std::make_unique<engine::SettingsStore>(file);  // this process holds the lock
      other->SetInt("Coins", 1);
      // Puts a real settings file on disk with Coins at 1, so the comparison further down would
      // notice if the 5 got through.
      ASSERT_TRUE(other->Save());
      errorText = "another instance of the game is using the data folder " + data.string();
    } else {
      ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
      // After the mode change this asks whether writing is still possible; if it is, this way
      // cannot cause the failure and is skipped.
      if (::access(data.c_str(), W_OK) == 0) {
        fs::permissions(data, fs::perms::owner_all);
        continue;  // root: the folder does not stop writes
      }
      errorText = "could not save " + file.string();
    }
    // In two of the ways no settings file exists yet, so the later comparison then shows that none
    // with content has appeared.
    const std::string before = ReadFile(file);
    const std::string notSaved =
        "ironvale: the settings could not be saved in " + data.string() + " (see the error above)";

    // The script itself succeeds, which leaves the failed save as the only cause of exit code 3.
    auto r = RunScript("save.scn", "pref set Coins int 5\nframes 2\n", data);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find(errorText), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err).back(), notSaved) << r.err;
    EXPECT_EQ(ReadFile(file), before);

    // A failed expectation keeps its own code; the message is still there.
    auto failed = RunScript("fail.scn", "expect pref Coins 7\n", data);
    EXPECT_EQ(failed.exitCode, 1) << failed.err;
    EXPECT_NE(failed.err.find(notSaved), std::string::npos) << failed.err;

    // The demo reports the failed save within its own closing message, after a semicolon, where it
    // would otherwise name the folder with the saved files.
    auto demo = Run({"--headless", "--data-dir", data.string()});
    EXPECT_EQ(demo.exitCode, 3) << demo.err;
    EXPECT_NE(demo.err.find("; the settings could not be saved in " + data.string()),
              std::string::npos)
        << demo.err;
    EXPECT_EQ(demo.err.find("saved files are in"), std::string::npos) << demo.err;
    // Gives the owner write access again; without it, an ordinary user could not delete anything
    // inside the folder during cleanup.
    fs::permissions(data, fs::perms::owner_all);
  }
}

}  // namespace
