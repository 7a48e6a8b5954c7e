#pragma once
// The `ironvale` program: command line, data folder, trace, then a scenario run
// (--script) or the headless demo. Returns the process exit code.
#include <filesystem>
#include <string>
#include <vector>

namespace ironvale {

// args excludes the program name; exePath is the running executable.
int RunIronvale(const std::vector<std::string>& args, const std::filesystem::path& exePath);

// A trace line in readable form for the console: `[scene] index=0 name="Demo" (frame 0)`.
std::string ReadableTraceLine(const std::string& kind, const std::string& fieldsText, int frame);

}  // namespace ironvale
