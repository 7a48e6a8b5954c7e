// The shared readers for input from outside the game: files read whole (regular files
// only, refused from their size, never blocking), JSON read with a cap on nesting,
// and outside values quoted in messages (escaped, cut, their size told).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Each test gets its own temporary directory, made when the fixture is built and removed with its
// contents afterwards.
class WholeFile : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_ = testing_support::MakeTempDir("whole-file");
};

TEST_F(WholeFile, ReadsARegularFileUpToItsCapExactly) {
  const fs::path p = Write("four", "abcd");
  std::string out, why;
  // The cap is inclusive: four bytes pass a cap of 4 and fail a cap of 3.
  ASSERT_TRUE(engine::ReadWholeFile(p.string(), out, why, 4)) << why;
  EXPECT_EQ(out, "abcd");
  EXPECT_FALSE(engine::ReadWholeFile(p.string(), out, why, 3));
  EXPECT_EQ(why, "is 4 bytes, more than the 3 allowed");
  // The earlier read left "abcd" here, so a refused read empties the output instead of keeping old
  // bytes.
  EXPECT_EQ(out, "");
}

TEST_F(WholeFile, RefusesWhatIsNotAFileOrTooBigBeforeReadingIt) {
  // A sparse gigabyte: refused from its size, never allocated.
  const fs::path huge = Write("huge", "");
  // Sets the length to 1073741824 bytes without writing any data.
  fs::resize_file(huge, std::uintmax_t{1} << 30);
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  const struct {
    fs::path path;
    std::string why;
  } cases[] = {
      {huge, "is 1073741824 bytes, more than the 67108864 allowed"},
      {fifo, "is not a regular file"},  // opened without blocking, so no writer is needed
      {folder, "is not a regular file"},
      {dir_ / "missing", "cannot be opened: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Filled beforehand, so the check for an empty string below shows that a failure clears it.
    std::string out = "left over", why;
    // No cap is passed, so the default applies: 67108864 bytes, which is 64 MiB.
    EXPECT_FALSE(engine::ReadWholeFile(c.path.string(), out, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(out, "");
  }
}

TEST(Quoted, EscapesControlAndNonUtf8BytesAndCutsWithTheSize) {
  // The literals are split after each hex escape because \x takes every hex digit that follows:
  // written in one piece, \x01b would be a single character. In the last row a cut at 3 bytes
  // would split the two-byte character, so only "ab" stays, and the size told is that of the whole
  // input, 4.
  const struct {
    std::string in;
    size_t max;
    std::string out;
  } cases[] = {
      {"plain", 200, "plain"},
      {"a\x01"
       "b\xff"
       "c\n",
       200, "a\\x01b\\xffc\\x0a"},
      {"caf\xc3\xa9", 200, "caf\xc3\xa9"},  // UTF-8 is kept
      {std::string(1000, '7'), 10, "7777777777... (1000 bytes)"},
      {"ab\xc3\xa9", 3, "ab... (4 bytes)"},  // never half a character
  };
  for (const auto& c : cases) EXPECT_EQ(engine::log::Quoted(c.in, c.max), c.out);
}

// Nested(2) is "[[]]": depth counts the levels, and the text is twice as long.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonRead, NestingUpToTheCapReadsAndOneLevelMoreIsRefusedWithItsPlace) {
  Json v;
  engine::JsonReadError e;
  ASSERT_TRUE(engine::ReadJson(Nested(engine::kJsonMaxDepth), v, e)) << e.message;
  EXPECT_TRUE(v.is_array());
  // Just past the cap and far past it: both must stop at the same bracket, so the expected place
  // does not depend on the depth.
  for (size_t depth : {size_t{engine::kJsonMaxDepth} + 1, size_t{70000}}) {
    SCOPED_TRACE(depth);
    EXPECT_FALSE(engine::ReadJson("\n  " + Nested(depth), v, e));
    // On the first pass v still holds the array read above, so a refused read resets the value to
    // null.
    EXPECT_TRUE(v.is_null());
    EXPECT_EQ(e.kind, engine::JsonReadError::Kind::TooDeep);
    EXPECT_EQ(e.Place(), ":2:515");  // the bracket opening level 513
    EXPECT_EQ(e.message, "JSON nested too deeply (more than 512 levels of arrays and objects)");
  }
  // Brackets inside strings are not nesting.
  ASSERT_TRUE(engine::ReadJson("[\"" + std::string(5000, '[') + "\"]", v, e)) << e.message;
}

TEST(JsonRead, SyntaxErrorsShowTheFilesBytesEscapedAndCut) {
  // Long "last read" text keeps its last 40 bytes, here 39 ordinary ones and the offending one,
  // and then tells the full length. In the long string row that is the opening quote, 100000
  // letters and the control byte, 100002 in all; the bracket before the quote is not part of it.
  // The row of 300 brackets stays under the nesting cap, so it fails on its last byte and not on
  // depth.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[\x01]",
       "JSON syntax error: syntax error while parsing value - invalid literal; last read: "
       "'[\\x01'"},
      {"{\"a\": \"x\x01\"}",
       "JSON syntax error: syntax error while parsing value - invalid string: control character "
       "U+0001 (SOH) must be escaped to \\u0001; last read: '\"x\\x01'"},
      {"[\"\xff\"]",
       "JSON syntax error: syntax error while parsing value - invalid string: ill-formed UTF-8 "
       "byte; last read: '\"\\xff'"},
      {"[1,]",
       "JSON syntax error: syntax error while parsing value - unexpected ']'; expected '[', '{', "
       "or a literal"},
      {"[1e999]", "JSON error: number overflow parsing '1e999'"},
      {"[\"" + std::string(100000, 'x') + "\x02\"]",
       "JSON syntax error: syntax error while parsing value - invalid string: control character "
       "U+0002 (STX) must be escaped to \\u0002; last read: '..." +
           std::string(39, 'x') + "\\x02' (100002 bytes)"},
      // nlohmann's "last read" runs back to the last string or number: its end is kept.
      {std::string(300, '[') + "\x03",
       "JSON syntax error: syntax error while parsing value - invalid literal; last read: '..." +
           std::string(39, '[') + "\\x03' (301 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Json v;
    engine::JsonReadError e;
    EXPECT_FALSE(engine::ReadJson(c.text, v, e));
    // The number overflow is reported under this kind too, although its message does not call it a
    // syntax error.
    EXPECT_EQ(e.kind, engine::JsonReadError::Kind::Syntax);
    EXPECT_EQ(e.message, c.message);
  }
}

TEST(JsonRead, DuplicateKeysAreRefusedOnlyWhenAsked) {
  Json v;
  engine::JsonReadError e;
  ASSERT_TRUE(engine::ReadJson(R"({"a": 1, "a": 2})", v, e));
  EXPECT_EQ(v["a"], 2);  // like nlohmann's own parser: the last one
  engine::JsonReadOptions strict;
  strict.refuseDuplicateKeys = true;
  EXPECT_FALSE(engine::ReadJson(R"({"a": {"b\u0001": 1, "b\u0001": 2}})", v, e, strict));
  EXPECT_EQ(e.kind, engine::JsonReadError::Kind::DuplicateKey);
  EXPECT_EQ(e.message, "the key \"b\\x01\" appears twice in the same object");
}

TEST(JsonRead, ReadsWhatNlohmannReads) {
  // u is the largest unsigned 64-bit value, which a signed integer or a double could not hold
  // exactly.
  const std::string text =
      R"({"objects": [{"name": "A", "n": -3, "u": 18446744073709551615, "f": 0.5,
          "t": true, "z": null, "s": "\u00e9\n", "e": [], "o": {}}]})";
  Json v;
  engine::JsonReadError e;
  ASSERT_TRUE(engine::ReadJson(text, v, e)) << e.message;
  // nlohmann's own parse of the same text is the yardstick, so the whole value is compared at
  // once.
  EXPECT_EQ(v, Json::parse(text));
}

TEST(JsonExcerpt, ShortValuesWholeLongOnesCutWithoutWalkingThemWhole) {
  EXPECT_EQ(engine::JsonExcerpt(Json::parse(R"({"a": [1, 2.5, "x\n"], "b": null})")),
            R"({"a":[1,2.5,"x\n"],"b":null})");
  // The limit includes the dots: the opening quote, six letters and three dots make 10.
  EXPECT_EQ(engine::JsonExcerpt(Json(std::string(1000, 'y')), 10), "\"yyyyyy...");
  // Built by hand, past any parse cap: the excerpt walks a few nodes only.
  Json deep = Json::array();
  // Moving the value into its new outer array avoids copying the whole nest again at every step.
  for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep)});
  // 37 brackets and three dots fill the default limit of 40.
  EXPECT_EQ(engine::JsonExcerpt(deep), std::string(37, '[') + "...");
}

}  // namespace
