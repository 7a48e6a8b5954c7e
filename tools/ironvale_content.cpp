// ironvale-content: encrypts and decrypts the game's content texts (the privacy
// text under assets/streaming/) in the format the game reads.
//
//   ironvale-content encrypt --settings assets/content.json --in policy.txt --out
//   assets/streaming/UserContent.txt ironvale-content decrypt --passphrase-file pass.txt <
//   assets/streaming/UserContent.txt
//
// Exit codes: 0 done, 1 the text does not decrypt, 2 bad arguments or a file error.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "menus/StringCipher.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

namespace {

constexpr int kOk = 0;
constexpr int kDecryptFailed = 1;
// Also the default code of Fail, so a call that names no code reports bad arguments or a file
// error.
constexpr int kUsage = 2;
constexpr size_t kMaxInput = size_t{16} << 20;

const char* kUsageText =
    "usage: ironvale-content encrypt|decrypt (--passphrase-file FILE | --settings FILE)\n"
    "                        [--in FILE] [--out FILE]\n"
    "  encrypt                 read UTF-8 text, write one Base64 text (fresh random salt and IV)\n"
    "  decrypt                 read a Base64 text, write the plain text\n"
    "  --passphrase-file FILE  the pass phrase is the file's first line\n"
    "  --settings FILE         the pass phrase is \"cipherPassphrase\" of a content settings file\n"
    "  --in FILE, --out FILE   default: standard input, standard output\n"
    "exit codes: 0 done, 1 the text does not decrypt, 2 bad arguments or a file error\n";

// Returns the exit code so that main can print the message and leave in one statement. Messages go
// to standard error, which keeps standard output free for the result.
int Fail(const std::string& message, int code = kUsage) {
  std::cerr << "ironvale-content: " << message << "\n";
  return code;
}

std::optional<std::string> ReadAll(std::istream& in) {
  std::string data;
  char buf[65536];
  // The last read usually comes up short and sets the fail state, so gcount decides whether there
  // are still bytes to keep.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    data.append(buf, static_cast<size_t>(in.gcount()));
    // Checked after each 64 KiB chunk, so at most one chunk beyond the limit is held in memory.
    // Exactly 16 MiB is still accepted.
    if (data.size() > kMaxInput) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return data;
}

// A regular file only (a FIFO cannot hang the tool), refused from its size past 16 MiB.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  std::string data, why;
  if (!engine::ReadWholeFile(path, data, why, kMaxInput)) {
    // The reader's reason is reworded to fit this tool's messages: the "cannot be opened: " prefix
    // is cut off and only the cause behind it is kept. Other reasons read on after the word "it".
    const std::string opened = "cannot be opened: ";
    error = why.rfind(opened, 0) == 0
                ? "cannot open " + engine::log::Quoted(path) + ": " + why.substr(opened.size())
                : "cannot read " + engine::log::Quoted(path) + ": it " + why;
    return std::nullopt;
  }
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is recognised only as the sole argument; next to others it is treated as a command or an
  // option and refused.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsageText;
    return kOk;
  }
  if (args.empty()) return Fail(std::string("missing command\n") + kUsageText);
  const std::string command = args[0];
  if (command != "encrypt" && command != "decrypt")
    return Fail("unknown command \"" + engine::log::Quoted(command) + "\" (encrypt or decrypt)\n" +
                kUsageText);

  std::optional<std::string> passFile, settingsFile, inFile, outFile;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Points at the variable the option fills, so the checks for a missing file name and a
    // repeated option are written once for the four options.
    std::optional<std::string>* slot = a == "--passphrase-file" ? &passFile
                                       : a == "--settings"      ? &settingsFile
                                       : a == "--in"            ? &inFile
                                       : a == "--out"           ? &outFile
                                                                : nullptr;
    if (!slot) return Fail("unknown option \"" + engine::log::Quoted(a) + "\"\n" + kUsageText);
    if (i + 1 >= args.size()) return Fail(a + " needs a file");  // a known option
    // Tested before the value is stored, so a second --in is refused instead of replacing the
    // first.
    if (*slot) return Fail(a + " given twice");
    *slot = args[++i];
  }
  // Equal answers mean that both were given or neither was; the two cases share one message.
  if (passFile.has_value() == settingsFile.has_value())
    return Fail("give exactly one of --passphrase-file and --settings");

  std::string error;
  std::string passphrase;
  if (passFile) {
    auto content = ReadFile(*passFile, error);
    if (!content) return Fail(error);
    // Cuts at the first CR or LF, so "secret\r\n" gives "secret". Without a line end the whole
    // file is taken, and spaces are kept as part of the phrase.
    passphrase = content->substr(0, content->find_first_of("\r\n"));
  } else {
    auto content = ReadFile(*settingsFile, error);
    if (!content) return Fail(error);
    nlohmann::json j;
    engine::JsonReadError jsonError;
    if (!engine::ReadJson(*content, j, jsonError))
      return Fail(engine::log::Quoted(*settingsFile) + jsonError.Place() + ": " +
                  jsonError.message);
    if (!j.is_object()) return Fail(engine::log::Quoted(*settingsFile) + " is not a JSON object");
    auto it = j.find("cipherPassphrase");
    if (it == j.end() || !it->is_string())
      return Fail(engine::log::Quoted(*settingsFile) + " has no \"cipherPassphrase\" text");
    passphrase = it->get<std::string>();
  }
  // Covers both sources: an empty JSON text, and a pass phrase file that is empty or starts with a
  // line break.
  if (passphrase.empty()) return Fail("the pass phrase is empty");

  std::optional<std::string> input;
  if (inFile) {
    input = ReadFile(*inFile, error);
    if (!input) return Fail(error);
  } else {
    input = ReadAll(std::cin);
    if (!input) return Fail("cannot read standard input (or it is larger than 16 MiB)");
  }

  std::string output;
  if (command == "encrypt") {
    if (input->empty()) return Fail("nothing to encrypt: the input is empty");
    output = ironvale::StringCipher::Encrypt(*input, passphrase);
    if (output.empty()) return Fail("encryption failed (no secure random bytes?)");
    // The game refuses a text that is not UTF-8; decrypting our own result checks that.
    if (ironvale::StringCipher::Decrypt(output, passphrase) != *input)
      return Fail("the input is not valid UTF-8 text");
  } else {
    // An encrypted empty text is a text like any other: only a failure exits with 1.
    if (!ironvale::StringCipher::TryDecrypt(*input, passphrase, output))
      return Fail("the text does not decrypt (wrong pass phrase, or not an encrypted text)",
                  kDecryptFailed);
  }

  // Written only once the result is known, so a failure never truncates the output.
  if (outFile) {
    std::ofstream f(*outFile, std::ios::binary | std::ios::trunc);
    if (!f) return Fail("cannot write " + engine::log::Quoted(*outFile));
    f << output;
    // Buffered bytes may fail only when they are written out, so the flush must come before the
    // state is tested.
    f.flush();
    if (!f) return Fail("cannot write " + engine::log::Quoted(*outFile));
  } else {
    std::cout << output;
    // The line break is for a person at a terminal. Into a pipe or a file the Base64 text goes out
    // unchanged.
    if (command == "encrypt" && isatty(STDOUT_FILENO)) std::cout << "\n";
    std::cout.flush();
    if (!std::cout) return Fail("cannot write standard output");
  }
  return kOk;
}
