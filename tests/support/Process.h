#pragma once
// Runs one of the built programs (the game, a content tool) to completion, for
// tests that check what a player or an author would see from the command line.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;  // 128 + signal when killed
  std::string out, err;
};

// `exe args...` with standard input from `stdinFile`; standard output and error
// are captured through files in `scratchDir`. A missing program is a test failure.
ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchDir,
                         const std::string& stdinFile = "/dev/null");

// The whole content of a file ("" when missing).
std::string ReadWholeFile(const std::filesystem::path& p);

}  // namespace testing_support
