// Fetching local files by location: the accepted forms, the error texts, the cap,
// and completion strictly one frame after the start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/net/FileFetch.h"
#include "tests/support/TestEngine.h"

using engine::FileFetch;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the content is on disk when this
// returns. Binary mode keeps line endings and zero bytes as given.
void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// An empty error marks a location that must be accepted; otherwise path stays empty and error
// holds the start of the message.
struct LocationCase {
  std::string location;
  std::string path;   // expected when accepted
  std::string error;  // expected start of the error when refused
};

TEST(FileFetchLocation, FormsThatNameLocalFilesAndFormsThatDoNot) {
  // The location with a zero byte needs its explicit length of 13 (7 + 1 + 5 characters), as a
  // plain literal would end at the zero and become an accepted path.
  const LocationCase cases[] = {
      {"file:///data/pics/a.jpg", "/data/pics/a.jpg", ""},
      {"file:////data/pics/a.jpg", "/data/pics/a.jpg", ""},  // "file:///" + an absolute path
      {"FILE:///data/a.jpg", "/data/a.jpg", ""},
      {"file://localhost/data/a.jpg", "/data/a.jpg", ""},
      {"/data/pics/a.jpg", "/data/pics/a.jpg", ""},  // bare path (android)
      {"/data/with space/a b.jpg", "/data/with space/a b.jpg", ""},
      {"http://example.com/a.jpg", "",
       "network fetches are not available: http://example.com/a.jpg"},
      {"HTTPS://example.com/a.jpg", "", "network fetches are not available: "},
      {"ftp://example.com/a.jpg", "", "unsupported location: ftp://"},
      {"jar:file:///app.apk!/assets/a.jpg", "", "unsupported location: "},
      {"file://otherhost/a.jpg", "", "unsupported location: "},
      {"file://localhost", "", "unsupported location: "},
      {"pics/a.jpg", "", "unsupported location: pics/a.jpg"},
      {"file:relative.jpg", "", "unsupported location: "},
      {"", "", "unsupported location: (empty)"},
      {std::string("/data/a\0b.jpg", 13), "", "unsupported location: /data/a\\x00b.jpg"},
  };
  for (const LocationCase& c : cases) {
    SCOPED_TRACE(c.location);
    std::string path, error;
    const bool ok = FileFetch::ResolveLocation(c.location, path, error);
    if (c.error.empty()) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(path, c.path);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_FALSE(ok);
      // A refused location must leave no path behind that a caller could go on to use.
      EXPECT_EQ(path, "");
      // rfind with position 0 tests only the start of the text, so a row may give just the
      // beginning of a long message.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

class Fetching : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::MakeTempDir("fetch"); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  TestEngine te;
};

TEST_F(Fetching, EveryOutcomeArrivesInTheFrameAfterTheStartNeverEarlier) {
  Write(dir / "a.txt", "hello");
  fs::create_directories(dir / "sub");
  // Opening a pipe that has no writer for a blocking read would hang, so the fetch has to look at
  // the file type first.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // never opened for a blocking read
  struct Case {
    std::string location;
    std::string error;
  } cases[] = {
      {"file:///" + (dir / "a.txt").string(), ""},
      {(dir / "a.txt").string(), ""},
      {(dir / "missing.txt").string(), "file not found: " + (dir / "missing.txt").string()},
      {"file:///" + (dir / "sub").string(), "not a file: " + (dir / "sub").string()},
      {(dir / "fifo").string(), "not a file: " + (dir / "fifo").string()},
      {"https://example.com/a.txt", "network fetches are not available: https://example.com/a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    auto f = FileFetch::Start(c.location);
    // Even a location that is refused outright must not be done yet; callers can rely on having
    // one frame to attach their waits.
    EXPECT_FALSE(f->isDone());
    EXPECT_FALSE(f->operation()->isDone);
    EXPECT_EQ(f->error(), "");
    te.Frames(1);
    ASSERT_TRUE(f->isDone());
    EXPECT_TRUE(f->operation()->isDone);
    EXPECT_EQ(f->error(), c.error);
    // The text stays empty after an error, so old or partial content cannot pass for a result.
    EXPECT_EQ(f->text(), c.error.empty() ? "hello" : "");
  }
}

// Starts a fetch from Update and notes the frames it sees it in.
struct FetchProbe : engine::Component {
  std::string location;
  std::shared_ptr<FileFetch> fetch;
  // Frame numbers, with -1 for not happened yet.
  int startFrame = -1, lateDoneFrame = -1, resumedFrame = -1, opResumedFrame = -1;
  std::string got;
  void Update() override {
    // Update runs in every frame, but only the first one may start a fetch, or the recorded start
    // would move.
    if (fetch) return;
    fetch = FileFetch::Start(location);
    startFrame = engine::Time::frameCount();
    // One routine waits on the fetch and the other on its operation object. Both begin in the
    // starting frame, so neither kind of wait may cost an extra frame.
    StartCoroutine(Wait());
    StartCoroutine(WaitOnOperation());
  }
  void LateUpdate() override {
    // Keeps only the first frame in which the fetch is seen as done, since later frames would see
    // it too.
    if (fetch && fetch->isDone() && lateDoneFrame < 0) lateDoneFrame = engine::Time::frameCount();
  }
  engine::Routine Wait() {
    co_await fetch;
    resumedFrame = engine::Time::frameCount();
    got = fetch->text();
  }
  engine::Routine WaitOnOperation() {
    co_await fetch->operation();
    opResumedFrame = engine::Time::frameCount();
  }
};

TEST_F(Fetching, ARoutineStartedWithTheFetchResumesInTheNextFrame) {
  // The registry is shared within the process, so the check avoids registering the name again when
  // the test is repeated.
  if (!engine::Registry::Get().Has("FetchProbe"))
    engine::Registry::Get().Component<FetchProbe>("FetchProbe");
  Write(dir / "b.txt", "bytes of b");
  auto* p = engine::GameObject::Create("probe")->AddComponent<FetchProbe>();
  p->location = "file:///" + (dir / "b.txt").string();
  te.Frames(4);
  // Shows that Update really ran, so the comparisons below do not rest on the -1 start value.
  ASSERT_GT(p->startFrame, 0);
  // If the fetch starts in frame 2, completion and both resumptions must all fall in frame 3.
  EXPECT_EQ(p->lateDoneFrame, p->startFrame + 1);
  EXPECT_EQ(p->resumedFrame, p->startFrame + 1);
  EXPECT_EQ(p->opResumedFrame, p->startFrame + 1);
  EXPECT_EQ(p->got, "bytes of b");
}

TEST_F(Fetching, BinaryContentArrivesWhole) {
  std::string data;
  // Since 7 is odd, the low byte runs through all 256 values before repeating, so zero bytes, line
  // ends and bytes above 127 are all covered.
  for (int i = 0; i < 300000; ++i) data.push_back(static_cast<char>(i * 7));
  Write(dir / "bin", data);
  auto f = FileFetch::Start((dir / "bin").string());
  te.Frames(1);
  ASSERT_EQ(f->error(), "");
  ASSERT_EQ(f->bytes().size(), data.size());
  EXPECT_EQ(f->text(), data);
}

struct TextCase {
  std::string bytes;
  std::string text;
};

// Read as text, only a whole leading UTF-8 mark goes; bytes() keeps the file as it is.
TEST_F(Fetching, TextDropsALeadingByteOrderMarkOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  // The literals with part of a mark are split because a, b and c are hex digits too and would
  // otherwise be read into the escape before them.
  const TextCase cases[] = {
      {bom + "abc", "abc"},
      {bom, ""},
      {bom + bom + "x", bom + "x"},      // one mark, not every one
      {"a" + bom + "b", "a" + bom + "b"},  // not at the start: text
      {"\xEF\xBB" "abc", "\xEF\xBB" "abc"},  // part of a mark is kept
      {"", ""},
      {"plain", "plain"},
  };
  int i = 0;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::TextFromFileBytes(c.bytes), c.text);
    // Each case gets its own file, t0, t1 and so on. The counter moves on here, after the trace
    // above has used it.
    const fs::path p = dir / ("t" + std::to_string(i++));
    Write(p, c.bytes);
    auto f = FileFetch::Start(p.string());
    te.Frames(1);
    ASSERT_EQ(f->error(), "");
    EXPECT_EQ(f->text(), c.text);
    // The raw size still includes the mark: for the first case bytes() has 6 bytes while text()
    // has 3.
    EXPECT_EQ(f->bytes().size(), c.bytes.size());
  }
}

TEST_F(Fetching, FilesAboveTheCapAreRefused) {
  const fs::path at = dir / "at-cap", over = dir / "over-cap";
  Write(at, "");
  Write(over, "");
  // Growing an empty file fills it with zeros without writing them out. The cap is inclusive, so
  // exactly kMaxBytes passes and one byte more is refused.
  fs::resize_file(at, FileFetch::kMaxBytes);  // sparse: cheap to make
  fs::resize_file(over, FileFetch::kMaxBytes + 1);
  auto a = FileFetch::Start(at.string());
  auto o = FileFetch::Start(over.string());
  te.Frames(1);
  EXPECT_EQ(a->error(), "");
  EXPECT_EQ(a->bytes().size(), FileFetch::kMaxBytes);
  EXPECT_EQ(o->error(), "file too large: " + over.string());
  // The file is refused as a whole; it is not cut down to the cap.
  EXPECT_TRUE(o->bytes().empty());
}

// Does not use the fixture, whose engine has the default settings, and therefore removes its own
// directory at the end.
TEST(FileFetchAndroid, UsesTheBarePathAsItIs) {
  engine::EngineConfig cfg;
  cfg.platform = engine::RuntimePlatform::Android;
  TestEngine android(cfg);
  const fs::path dir = testing_support::MakeTempDir("fetch-android");
  Write(dir / "c.txt", "on the phone");
  auto f = FileFetch::Start((dir / "c.txt").string());
  EXPECT_FALSE(f->isDone());
  android.Frames(1);
  EXPECT_EQ(f->error(), "");
  EXPECT_EQ(f->text(), "on the phone");
  fs::remove_all(dir);
}

TEST_F(Fetching, PathsInErrorsShowControlCharactersEscaped) {
  auto f = FileFetch::Start((dir / "no\nsuch").string());
  te.Frames(1);
  // The line feed in the name is shown as the four characters \x0a, which keeps the error on one
  // line.
  EXPECT_EQ(f->error(), "file not found: " + dir.string() + "/no\\x0asuch");
}

TEST(FileFetchWithoutEngine, FailsAtOnce) {
  // The fixture would bring an engine with it, so this is a plain test, and it stops here if one
  // is still current.
  ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);
  auto f = FileFetch::Start("/etc/hostname");
  // Without an engine there is no next frame to finish in, so this is the one case where a fetch
  // is done as soon as it starts.
  EXPECT_TRUE(f->isDone());
  EXPECT_NE(f->error(), "");
}

}  // namespace
