#include "platform/JsonRead.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// How much of a token a syntax error quotes.
constexpr size_t kTokenShown = 40;

// Line and column (1-based) of the byte before `byte` (nlohmann counts bytes read).
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t byte) {
  const size_t pos = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < pos; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, pos - lineStart + 1};
}

}  // namespace

size_t DepthExceededAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

namespace {

// nlohmann shows the bytes of the token it stopped in with control characters as
// "<U+0001>" and everything else raw; the raw bytes are taken from the text instead,
// so they are shown escaped and cut like every outside value.
size_t RawTokenLength(const std::string& shown) {
  size_t n = 0;
  for (size_t i = 0; i < shown.size(); ++n) {
    if (shown.compare(i, 3, "<U+") == 0 && i + 8 <= shown.size() && shown[i + 7] == '>')
      i += 8;
    else
      i += 1;
  }
  return n;
}

// The bytes nlohmann stopped in, quoted: the end of a long run is kept, since the
// byte that broke the syntax is the last one.
std::string ShownToken(std::string_view raw) {
  if (raw.size() <= kTokenShown) return "'" + log::Quoted(raw) + "'";
  size_t from = raw.size() - kTokenShown;
  while (from < raw.size() && (static_cast<unsigned char>(raw[from]) & 0xC0) == 0x80) ++from;
  return "'..." + log::Quoted(raw.substr(from)) + "' (" + std::to_string(raw.size()) + " bytes)";
}

// Builds the document the way nlohmann's own parser does, but stops at a container
// nested past the cap and, when asked, at a key given twice.
class CappedBuilder final : public nlohmann::json_sax<Json> {
 public:
  CappedBuilder(Json& root, const JsonReadOptions& options) : root_(root), options_(options) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(Json::value_t::object); }
  bool start_array(std::size_t) override { return Open(Json::value_t::array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    auto& object = open_.back()->get_ref<Json::object_t&>();
    auto [it, added] = object.try_emplace(k);
    if (!added && options_.refuseDuplicateKeys) {
      duplicate_ = true;
      duplicateKey_ = k;
      return false;
    }
    slot_ = &it->second;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const Json::exception& ex) override {
    failed_ = true;
    position_ = position;
    token_ = token;
    id_ = ex.id;
    what_ = ex.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool duplicate() const { return duplicate_; }
  const std::string& duplicateKey() const { return duplicateKey_; }
  bool failed() const { return failed_; }
  size_t position() const { return position_; }
  const std::string& token() const { return token_; }
  int id() const { return id_; }
  const std::string& what() const { return what_; }

 private:
  template <class V>
  Json* Add(V&& v) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& top = *open_.back();
    if (top.is_array()) {
      auto& array = top.get_ref<Json::array_t&>();
      array.emplace_back(std::forward<V>(v));
      return &array.back();
    }
    *slot_ = Json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool Put(V&& v) {
    Add(std::forward<V>(v));
    return true;
  }
  bool Open(Json::value_t type) {
    if (open_.size() >= static_cast<size_t>(std::max(options_.maxDepth, 0))) {
      tooDeep_ = true;
      return false;
    }
    // Pointers into a container stay good: nothing is added to it while a child is open.
    open_.push_back(Add(type));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  const JsonReadOptions& options_;
  std::vector<Json*> open_;
  Json* slot_ = nullptr;
  bool tooDeep_ = false, duplicate_ = false, failed_ = false;
  std::string duplicateKey_;
  size_t position_ = 0;
  std::string token_;
  int id_ = 0;
  std::string what_;
};

}  // namespace

std::string JsonReadError::Place() const {
  if (line == 0) return {};
  return ":" + std::to_string(line) + ":" + std::to_string(column);
}

bool ReadJson(std::string_view text, Json& out, JsonReadError& error,
              const JsonReadOptions& options) {
  Json doc;
  CappedBuilder builder(doc, options);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
  } catch (const Json::exception& e) {
    // Not expected from the SAX path; still one message, not an escape.
    error = {};
    error.message = "JSON error: " + log::Quoted(e.what());
    out = nullptr;
    return false;
  }
  if (ok) {
    out = std::move(doc);
    return true;
  }
  out = nullptr;
  error = {};
  if (builder.tooDeep()) {
    error.kind = JsonReadError::Kind::TooDeep;
    std::tie(error.line, error.column) =
        LineColumn(text, DepthExceededAt(text, options.maxDepth) + 1);
    error.message = "JSON nested too deeply (more than " + std::to_string(options.maxDepth) +
                    " levels of arrays and objects)";
    return false;
  }
  if (builder.duplicate()) {
    error.kind = JsonReadError::Kind::DuplicateKey;
    error.message =
        "the key \"" + log::Quoted(builder.duplicateKey()) + "\" appears twice in the same object";
    return false;
  }
  error.kind = JsonReadError::Kind::Syntax;
  const std::string& token = builder.token();
  const size_t end = std::min(builder.position(), text.size());
  const size_t rawLength = std::min(RawTokenLength(token), end);
  const std::string_view raw = text.substr(end - rawLength, rawLength);
  std::string what = builder.what();
  if (builder.id() == 406) {
    // A number beyond every type ("1e999"): placed at its first byte.
    std::tie(error.line, error.column) = LineColumn(text, end - rawLength + 1);
    error.message = "JSON error: number overflow parsing " + ShownToken(raw);
    return false;
  }
  std::tie(error.line, error.column) = LineColumn(text, builder.position());
  // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 5: ".
  if (size_t at = what.find(": "); at != std::string::npos) what.erase(0, at + 2);
  // Its quote of the token is the one part made of the file's bytes.
  static const std::string kLastRead = "; last read: ";
  if (size_t at = what.find(kLastRead + "'");
      at != std::string::npos &&
      what.compare(at + kLastRead.size() + 1, token.size() + 1, token + "'") == 0)
    what = what.substr(0, at + kLastRead.size()) + ShownToken(raw) +
           what.substr(at + kLastRead.size() + token.size() + 2);
  error.message = "JSON syntax error: " + log::Quoted(what, 400);
  return false;
}

std::string JsonExcerpt(const Json& value, size_t max) {
  max = std::max<size_t>(max, 4);
  std::string out;
  // One byte more than fits tells whether the text was cut.
  const size_t limit = max + 1;
  auto full = [&] { return out.size() >= limit; };
  auto put = [&](std::string_view s) {
    if (!full()) out.append(s.substr(0, limit - out.size()));
  };
  auto quoted = [&](const std::string& s) {
    put(Json(s.substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace));
  };
  struct Open {
    const Json* json;
    Json::const_iterator next;
    bool first;
  };
  std::vector<Open> open;
  auto start = [&](const Json& j) {
    if (j.is_array() || j.is_object()) {
      put(j.is_array() ? "[" : "{");
      open.push_back({&j, j.cbegin(), true});
    } else if (j.is_string()) {
      quoted(j.get_ref<const std::string&>());
    } else {
      put(j.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
  };
  // Every step writes at least one byte, so the walk stops after `limit` steps.
  start(value);
  while (!open.empty() && !full()) {
    Open& o = open.back();
    if (o.next == o.json->cend()) {
      put(o.json->is_array() ? "]" : "}");
      open.pop_back();
      continue;
    }
    if (!o.first) put(",");
    o.first = false;
    const Json& child = *o.next;
    if (o.json->is_object()) {
      quoted(o.next.key());
      put(":");
    }
    ++o.next;
    start(child);  // may add to `open`: `o` is not used after this
  }
  if (out.size() <= max) return out;
  size_t cut = max - 3;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  out.resize(cut);
  return out + "...";
}

}  // namespace engine
