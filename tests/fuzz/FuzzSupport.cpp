/*
 * Gives the fuzz targets their files on disk and a quiet log: each process gets one folder per
 * tag, which a target can empty between inputs, write its input into and read back from.
 */
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

const std::filesystem::path& ScratchDir(const std::string& tag) {
  static std::map<std::string, std::filesystem::path> dirs;
  auto it = dirs.find(tag);
  if (it == dirs.end()) {
    auto dir = std::filesystem::temp_directory_path() /
               ("ironvale-fuzz-" + tag + "-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder of this name may be left from an earlier run; its
    // stale files go once, before the tag's first use.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    it = dirs.emplace(tag, dir).first;
  }
  // Map nodes do not move when other tags are added, so callers may keep this reference in a
  // static.
  return it->second;
}

void EmptyFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void WriteFile(const std::filesystem::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path SourceContent() { return IRONVALE_SOURCE_CONTENT; }

void QuietLog() {
  static const bool once = [] {
    engine::log::SetEcho(std::getenv("IRONVALE_LOG") != nullptr);
    return true;
  }();
  (void)once;
}

}  // namespace fuzz
