#pragma once
// JSON from outside the game (scene and prefab files, scenario values, content
// settings) read with a cap on nesting, and JSON values shown in messages without
// walking them whole. Serialising, copying and comparing a JSON value recurse once
// per level, so a value nested tens of thousands deep would run off the stack: it
// is refused while it is read, and messages never serialise a value in full.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Far deeper than anything the game ships (a scene nests 17 levels at most) and
// above the scene files' own limit of 128 levels of objects (two JSON levels each).
constexpr int kJsonMaxDepth = 512;

struct JsonReadOptions {
  int maxDepth = kJsonMaxDepth;
  // nlohmann keeps the last of two equal keys silently; in a hand-edited file that
  // is nearly always a mistake.
  bool refuseDuplicateKeys = false;
};

struct JsonReadError {
  enum class Kind { Syntax, TooDeep, DuplicateKey };
  Kind kind = Kind::Syntax;
  size_t line = 0;    // 1-based; 0 when the error has no place
  size_t column = 0;  // 1-based, in bytes
  // Bounded, with outside text escaped: "JSON syntax error: ...", "JSON error: number
  // overflow parsing '1e999'", "JSON nested too deeply (more than 512 levels)", "the key
  // \"x\" appears twice in the same object".
  std::string message;
  // ":LINE:COLUMN" when the error has a place, else empty.
  std::string Place() const;
};

// Parses the whole of `text` into `out`. On failure returns false, leaves `out` null
// and says why in `error`.
bool ReadJson(std::string_view text, nlohmann::json& out, JsonReadError& error,
              const JsonReadOptions& options = {});

// Where the container opening past `maxDepth` levels of arrays and objects is, found by
// scanning brackets outside strings (so meant for text that is good JSON up to there);
// text.size() when the text nests no deeper. Lets a reader refuse deep text before a
// parser of its own recurses into it.
size_t DepthExceededAt(std::string_view text, int maxDepth);

// The value's JSON text, cut to at most `max` bytes ("[[[[1,2..." with "..." in the last
// three), produced without walking more of the value than that; strings and keys come
// out JSON-escaped, so the text is printable.
std::string JsonExcerpt(const nlohmann::json& value, size_t max = 40);

}  // namespace engine
