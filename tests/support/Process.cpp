/*
 * Starts a program with posix_spawn, waits for it to end and hands back its exit code and what it
 * wrote. Output goes to two files in the scratch folder instead of pipes, so a child that writes a
 * lot cannot block on a full pipe while the parent waits. The files are read only after the wait.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchDir, const std::string& stdinFile) {
  ProcessResult r;
  if (!std::filesystem::exists(exe)) {
    ADD_FAILURE() << exe << " is missing: build it first";
    return r;
  }
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, so `all` must stay unchanged until the spawn; a
  // null pointer has to end the list.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outFile = (scratchDir / "stdout.txt").string();
  const std::string errFile = (scratchDir / "stderr.txt").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, stdinFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    ADD_FAILURE() << "could not start " << exe;
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that exits with 3 gives 3; one killed by signal 9 gives 128 + 9 = 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadWholeFile(outFile);
  r.err = ReadWholeFile(errFile);
  return r;
}

}  // namespace testing_support
