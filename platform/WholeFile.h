#pragma once
// Reading a file the game takes in whole (scenes, prefabs, scenarios, bindings,
// content settings, the privacy text, pictures, sounds): a regular file only,
// opened without blocking (a FIFO at the path cannot hang the game), and refused
// from its size before anything is read when it is larger than the reader allows.
#include <cstddef>
#include <string>

namespace engine {

// Large enough for every file the game ships (the biggest scene is a few hundred
// KiB, the biggest picture a few MiB); small enough that a hostile file cannot
// take a phone's memory.
constexpr size_t kWholeFileMax = 64u << 20;

// Reads `path` into `out`. On failure `out` is left empty and `why` says what was
// wrong in words ("cannot be opened: No such file or directory", "is not a regular
// file", "is 1073741824 bytes, more than the 67108864 allowed").
// `tooLarge`, when given, says whether the failure was the size.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& why,
                   size_t maxBytes = kWholeFileMax, bool* tooLarge = nullptr);

// The first `maxBytes` of `path` (a header), opened the same way: a regular file
// only, never blocking, refused from its size past `fileMax` like a whole read; the
// rest of the file is not read.
bool ReadFileHead(const std::string& path, std::string& out, std::string& why, size_t maxBytes,
                  size_t fileMax = kWholeFileMax);

}  // namespace engine
