// The content tool, run as the built binary: a round trip through files and through
// standard input and output, a fresh salt and IV per encryption, results the game
// decrypts, and its exit codes (0 done, 1 does not decrypt, 2 usage or files).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/StringCipher.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"


namespace {

namespace fs = std::filesystem;

const std::string kPass = "Tool-Pass-16char";
// The two-byte UTF-8 character and the final line break would expose a changed encoding or a
// trimmed end after a round trip.
const std::string kPolicy = "Our privacy policy.\nLine two \xc3\xa9\n";

using Result = testing_support::ProcessResult;
std::string ReadFile(const fs::path& p) { return testing_support::ReadWholeFile(p); }

// Each test gets its own temporary directory with a pass phrase file and a plain text in it, and
// removes it afterwards, so no output of one test can satisfy another.
class ContentTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("content-tool");
    passFile_ = Write("pass.txt", kPass + "\n");
    plainFile_ = Write("policy.txt", kPolicy);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of this
    // statement, so the file is complete before the tool is started on it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  std::string P(const std::string& name) { return (dir_ / name).string(); }

  // Runs the tool; `stdinFile` (if given) becomes its standard input.
  Result Run(std::vector<std::string> args, const std::string& stdinFile = "/dev/null") {
    // The default input, /dev/null, ends at once, so a run that reads standard input without being
    // given a file sees empty input and does not wait.
    return testing_support::RunProcess(IRONVALE_CONTENT_TOOL, args, dir_, stdinFile);
  }

  fs::path dir_, passFile_, plainFile_;
};

TEST_F(ContentTool, RoundTripsThroughFilesWithAFreshSaltAndIv) {
  const std::string pass = passFile_.string();
  // These two runs must succeed before their output files are read below, hence assertions that
  // stop the test.
  ASSERT_EQ(
      Run({"encrypt", "--passphrase-file", pass, "--in", plainFile_.string(), "--out", P("a.txt")})
          .exitCode,
      0);
  ASSERT_EQ(
      Run({"encrypt", "--passphrase-file", pass, "--in", plainFile_.string(), "--out", P("b.txt")})
          .exitCode,
      0);
  const std::string a = ReadFile(P("a.txt")), b = ReadFile(P("b.txt"));
  // Text and pass phrase are the same in both runs, so only the fresh salt and IV can make the
  // results differ.
  EXPECT_NE(a, b);
  // The game's own decryption reads what the tool wrote (the pass phrase file's line
  // break is not part of the pass phrase).
  EXPECT_EQ(ironvale::StringCipher::Decrypt(a, kPass), kPolicy);
  EXPECT_EQ(ironvale::StringCipher::Decrypt(b, kPass), kPolicy);

  Result d =
      Run({"decrypt", "--passphrase-file", pass, "--in", P("a.txt"), "--out", P("back.txt")});
  EXPECT_EQ(d.exitCode, 0) << d.err;
  EXPECT_EQ(ReadFile(P("back.txt")), kPolicy);
}

TEST_F(ContentTool, UsesStandardStreamsAndAContentSettingsFile) {
  const fs::path settings = Write("content.json", "{\"cipherPassphrase\": \"" + kPass + "\"}");
  // Without --in and --out the tool reads standard input and writes standard output. The result is
  // decrypted with kPass to show that the phrase really came from the cipherPassphrase entry.
  Result e = Run({"encrypt", "--settings", settings.string()}, plainFile_.string());
  ASSERT_EQ(e.exitCode, 0) << e.err;
  EXPECT_EQ(ironvale::StringCipher::Decrypt(e.out, kPass), kPolicy);
  Write("enc.txt", e.out);
  Result d = Run({"decrypt", "--passphrase-file", passFile_.string()}, P("enc.txt"));
  EXPECT_EQ(d.exitCode, 0) << d.err;
  EXPECT_EQ(d.out, kPolicy);
}

TEST_F(ContentTool, AFailedDecryptionExitsWithOneAndWritesNothing) {
  Write("enc.txt", ironvale::StringCipher::Encrypt(kPolicy, kPass));
  Write("wrong.txt", "Wrong-Pass-16chr\n");
  Write("garbage.txt", "not an encrypted text");
  // Existing content makes an early open for writing visible: it would leave the file empty even
  // if nothing were written later.
  Write("out.txt", "kept");
  for (const char* in : {"enc.txt", "garbage.txt"}) {
    // Each input has one reason to fail: enc.txt is well formed but gets the wrong phrase, while
    // garbage.txt gets the right phrase but is no encrypted text.
    const char* passFile = std::string(in) == "enc.txt" ? "wrong.txt" : "pass.txt";
    Result r =
        Run({"decrypt", "--passphrase-file", P(passFile), "--in", P(in), "--out", P("out.txt")});
    EXPECT_EQ(r.exitCode, 1) << in;
    EXPECT_NE(r.err.find("does not decrypt"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(P("out.txt")), "kept");  // a failure never truncates the output
  }
}

// An encrypted empty text is not a failure: it decrypts to nothing, exit 0, through
// a file and through standard output alike. The same text with one ciphertext byte
// changed does not decrypt.
TEST_F(ContentTool, AnEncryptedEmptyTextDecryptsToNothing) {
  const std::string empty = ironvale::StringCipher::Encrypt("", kPass);
  ASSERT_FALSE(empty.empty());
  std::string damaged = empty;
  // Salt, IV and one block of padding are 96 bytes, or 128 Base64 characters without '='. The
  // sixth from the end is index 122, whose bits lie in bytes 91 and 92, inside the last block (64
  // to 95). Choosing between 'A' and 'B' guarantees a change and keeps the text valid Base64.
  damaged[damaged.size() - 6] = damaged[damaged.size() - 6] == 'A' ? 'B' : 'A';  // last block
  Write("empty.enc", empty);
  Write("damaged.enc", damaged);
  struct Case {
    const char* in;
    int exitCode;
  } cases[] = {{"empty.enc", 0}, {"damaged.enc", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Written again for each case, because the first one replaces the content with an empty file.
    Write("out.txt", "kept");
    Result f = Run(
        {"decrypt", "--passphrase-file", passFile_.string(), "--in", P(c.in), "--out", P("out.txt")});
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    // Success must empty the file and failure must leave it alone. On standard output both give
    // nothing, so there only the exit code and the error text tell them apart.
    EXPECT_EQ(ReadFile(P("out.txt")), c.exitCode == 0 ? "" : "kept");
    Result s = Run({"decrypt", "--passphrase-file", passFile_.string()}, P(c.in));
    EXPECT_EQ(s.exitCode, c.exitCode) << s.err;
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err.find("does not decrypt") != std::string::npos, c.exitCode == 1) << s.err;
  }
  // The game's decryption agrees: an empty text, not a failure.
  std::string plain = "x";
  // plain starts as "x", so an empty value afterwards shows that the call really stored the
  // result.
  EXPECT_TRUE(ironvale::StringCipher::TryDecrypt(empty, kPass, plain));
  EXPECT_EQ(plain, "");
  EXPECT_FALSE(ironvale::StringCipher::TryDecrypt(damaged, kPass, plain));
}

TEST_F(ContentTool, UsageAndFileErrorsExitWithTwo) {
  Write("empty.txt", "");
  // The line break is not part of the phrase, so this file holds an empty pass phrase although it
  // is not an empty file.
  Write("emptypass.txt", "\n");
  Write("invalid.txt", "bad \xff byte");
  Write("nosetting.json", "{\"other\": 1}");
  const std::string pass = passFile_.string(), in = plainFile_.string();
  // Each case spoils one thing in an otherwise usable command line. "settings not JSON" passes the
  // plain pass phrase file as settings, and "output not writable" names a directory that does not
  // exist.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string stdinFile = "/dev/null";
  } cases[] = {
      {"no command", {}},
      {"unknown command", {"scramble", "--passphrase-file", pass}},
      {"unknown option", {"encrypt", "--passphrase-file", pass, "--key", "x"}},
      {"no pass phrase option", {"encrypt", "--in", in}},
      {"both pass phrase options", {"encrypt", "--passphrase-file", pass, "--settings", pass}},
      {"option without its file", {"encrypt", "--passphrase-file"}},
      {"option given twice", {"encrypt", "--passphrase-file", pass, "--in", in, "--in", in}},
      {"missing pass phrase file", {"encrypt", "--passphrase-file", P("nope.txt"), "--in", in}},
      {"empty pass phrase", {"encrypt", "--passphrase-file", P("emptypass.txt"), "--in", in}},
      {"settings without the key", {"encrypt", "--settings", P("nosetting.json"), "--in", in}},
      {"settings not JSON", {"encrypt", "--settings", pass, "--in", in}},
      {"missing input", {"encrypt", "--passphrase-file", pass, "--in", P("nope.txt")}},
      {"empty input", {"encrypt", "--passphrase-file", pass, "--in", P("empty.txt")}},
      {"input not UTF-8", {"encrypt", "--passphrase-file", pass, "--in", P("invalid.txt")}},
      {"output not writable",
       {"encrypt", "--passphrase-file", pass, "--in", in, "--out", P("no/such/dir/x.txt")}},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args, c.stdinFile);
    EXPECT_EQ(r.exitCode, 2) << c.what;
    // The tool's own prefix on standard error shows that it reported the problem itself; the exit
    // code alone would not prove that.
    EXPECT_NE(r.err.find("ironvale-content: "), std::string::npos) << c.what << ": " << r.err;
  }
  // Asking for help is no usage error: the text goes to standard output and the exit code is 0.
  Result help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: ironvale-content encrypt|decrypt"), std::string::npos);
}

}  // namespace
