/*
 * Turns the text of a scenario into a list of checked commands, and reads and writes the header
 * line that marks a recording. ParseScenario takes the text line by line: SplitScenarioLine cuts a
 * line into words, the Commands table settles which command it is, and CheckCommand judges the
 * arguments before the command is stored. The first mistake ends the parse with a ScenarioError
 * that carries file and line, so a caller gets either a complete Scenario or none.
 * LoadScenarioFile puts file reading in front of this, while ReadRecordingHeader looks at the
 * first line alone. Nothing here runs a command, and apart from the constant table no state
 * outlives a call.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Input.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"

namespace ironvale {

namespace {

// The longest frame the engine runs (it clamps longer ones).
constexpr double kMaxDt = 1.0 / 3.0;
// Limits one `frames` command, not the whole scenario. The value also fits a 32-bit int.
constexpr long long kMaxFrames = 100'000'000;
// The biggest shipped scenario is 13 KB.
constexpr size_t kMaxScenarioBytes = size_t{4} << 20;

// One row of the command table: the usage text shown when the word count is wrong, and the
// inclusive limits for that count.
struct Usage {
  const char* form;
  size_t minArgs;
  size_t maxArgs;  // words after the command (and after its sub-command)
};

// The key is the command word, or the command and its sub-command joined by one space, as in "pref
// set". ParseScenario uses the table to decide whether a command exists and CheckCommand uses it
// for the word count, so a new command needs its row here before anything else accepts it.
const std::map<std::string, Usage>& Commands() {
  static const std::map<std::string, Usage> m = {
      {"start", {"start [SCENE]", 0, 1}},
      {"frames", {"frames N", 1, 1}},
      {"seconds", {"seconds S", 1, 1}},
      {"dt", {"dt SECONDS", 1, 1}},
      {"steps", {"steps SECONDS...", 1, 1000}},
      {"call", {"call Type.Operation [ARG...]", 1, 64}},
      {"press", {"press NAME", 1, 1}},
      {"click", {"click X Y", 2, 2}},
      {"pref set", {"pref set KEY int|float|string VALUE", 3, 3}},
      {"pref delete", {"pref delete KEY", 1, 1}},
      {"static set", {"static set Type.field VALUE", 2, 2}},
      {"touch", {"touch ID began|moved|stationary|ended|canceled X Y", 4, 4}},
      {"key", {"key NAME [down|up]", 1, 2}},
      {"mouse move", {"mouse move DX DY", 2, 2}},
      {"mouse down", {"mouse down X Y [left|right|middle]", 2, 3}},
      {"mouse up", {"mouse up X Y [left|right|middle]", 2, 3}},
      {"mouse at", {"mouse at X Y", 2, 2}},
      {"mouse wheel", {"mouse wheel DX DY", 2, 2}},
      {"pad", {"pad CONTROL VALUE|down|up", 2, 2}},
      {"window size", {"window size W H", 2, 2}},
      {"window fullscreen", {"window fullscreen on|off", 1, 1}},
      {"window focus", {"window focus lost|gained [nopause]", 1, 2}},
      {"tap", {"tap X Y", 2, 2}},
      {"axis", {"axis NAME VALUE", 2, 2}},
      {"button", {"button NAME down|up", 2, 2}},
      {"push", {"push FROM opened|received VALUE...", 2, 64}},
      {"expect scene", {"expect scene INDEX|\"NAME\"", 1, 1}},
      {"expect pref", {"expect pref KEY VALUE|absent", 2, 2}},
      {"expect active", {"expect active NAME true|false", 2, 2}},
      {"expect text", {"expect text NAME \"TEXT\"", 2, 2}},
      {"expect field", {"expect field Type.field VALUE", 2, 2}},
      {"expect static", {"expect static Type.field VALUE", 2, 2}},
      {"expect timescale", {"expect timescale VALUE", 1, 1}},
      {"expect position", {"expect position NAME [X,Y,Z]", 2, 2}},
      {"screenshot", {"screenshot NAME", 1, 1}},
      {"quit", {"quit", 0, 0}},
  };
  // The map is built on the first call and never changes, so references into it, such as the one
  // CheckCommand holds, stay valid.
  return m;
}

// A non-null result tells ParseScenario that a second word belongs to the command. The text itself
// only goes into the error message; which sub-commands exist is decided by Commands(), so the two
// have to be kept in step. A first word missing here is looked up alone, and its two-word rows
// would never be found.
const char* SubCommands(const std::string& name) {
  if (name == "pref") return "set or delete";
  if (name == "static") return "set";
  if (name == "mouse") return "move, down, up, at or wheel";
  if (name == "window") return "size, fullscreen or focus";
  if (name == "expect") return "scene, pref, active, text, field, static, timescale or position";
  return nullptr;
}

// Needs at least one character on both sides of the first dot: "A.b" passes, ".b" and "A." do not,
// and "A.b.c" passes because later dots are not looked at. Blanks can get this far inside a quoted
// word, hence the search for them.
bool IsQualifiedName(const std::string& s) {
  size_t dot = s.find('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < s.size() &&
         s.find_first_of(" \t") == std::string::npos;
}

// A word of the file in a message: escaped and cut, so a line stays one short line.
std::string Quote(const std::string& s) { return "\"" + engine::log::Quoted(s) + "\""; }

}  // namespace

// Returns -1 for an unknown name, which CheckCommand relies on to refuse the word.
int MouseButtonIndex(const std::string& name) {
  if (name == "left") return 0;
  if (name == "right") return 1;
  if (name == "middle") return 2;
  return -1;
}

// A line of 0 means the error concerns the file as a whole, and the text then leaves the number
// out: "a.scn: ..." instead of "a.scn:12: ...". The parts are also kept separately from the joined
// text.
ScenarioError::ScenarioError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + message
                                  : file + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

// Accepts a word only when all of it is a decimal number: "12" and "-3" pass, "12a", "0x10" and ""
// fail. The first character is tested because strtoll would silently skip leading blanks. On
// failure `out` keeps its old value.
bool ParseIntText(const std::string& s, long long& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // make a good number look bad.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  out = v;
  return true;
}

// Follows the same whole-word rule as ParseIntText. strtod also understands "inf" and "nan", which
// the isfinite test turns away, so callers can compare the result without thinking of NaN. On
// failure `out` is left alone.
bool ParseFloatText(const std::string& s, double& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno == ERANGE || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Cuts a line into words at blanks, with double quotes holding a word together: `press "New Game"
// # go` gives `press` and the quoted word `New Game`. An empty or comment-only line gives no
// words. The quoted flag is kept because later checks treat a quoted word differently from a bare
// one.
std::vector<ScenarioWord> SplitScenarioLine(const std::string& line, const std::string& file,
                                            int lineNo) {
  std::vector<ScenarioWord> words;
  size_t i = 0;
  const size_t n = line.size();
  // The carriage return counts as a blank, so files with Windows line ends do not get it stuck to
  // their last word.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n) {
    while (i < n && space(line[i])) ++i;
    // A # starts a comment only where a word could start; inside a bare word, as in `a#b`, it is
    // an ordinary character.
    if (i >= n || line[i] == '#') break;
    ScenarioWord w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i];
        if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          w.text += line[i + 1];
          i += 2;
        } else if (c == '"') {
          closed = true;
          ++i;
          break;
        } else {
          w.text += c;
          ++i;
        }
      }
      if (!closed) throw ScenarioError(file, lineNo, "unterminated quoted string");
      // Without this, `"a"b` would quietly become two words. A comment may follow the quote
      // directly.
      if (i < n && !space(line[i]) && line[i] != '#')
        throw ScenarioError(file, lineNo, "a space must follow the closing quote");
    } else {
      while (i < n && !space(line[i])) {
        if (line[i] == '"')
          throw ScenarioError(file, lineNo, "a quote inside a word; quote the whole word instead");
        w.text += line[i++];
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

namespace {

// Checks one command's words; throws ScenarioError with the reason.
void CheckCommand(const ScenarioCommand& c, const std::string& file) {
  // ParseScenario has already found this key in the table, so at() succeeds; a caller that skipped
  // that step would get std::out_of_range instead of a ScenarioError.
  const std::string key = c.sub.empty() ? c.name : c.name + " " + c.sub;
  const Usage& u = Commands().at(key);
  // Always throws, so the code after a failed check can rely on that check having passed.
  auto fail = [&](const std::string& msg) { throw ScenarioError(file, c.line, msg); };
  if (c.args.size() < u.minArgs || c.args.size() > u.maxArgs)
    fail(key + ": wrong number of arguments; usage: " + u.form);
  auto arg = [&](size_t i) -> const std::string& { return c.args[i].text; };
  // Returns the parsed value so that a branch can add its own range test.
  auto number = [&](size_t i, const char* what) {
    double v = 0;
    if (!ParseFloatText(arg(i), v))
      fail(key + ": " + what + " must be a number, found " + Quote(arg(i)));
    return v;
  };
  // A number the game keeps as a float: one beyond a float's range would become infinity.
  auto floatNumber = [&](size_t i, const char* what) {
    // The text is read as a double first, so 1e39 parses well but is refused here, being above the
    // largest float of about 3.4e38.
    const double v = number(i, what);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      fail(key + ": " + what + " must be a finite number in range, found " + Quote(arg(i)));
    return v;
  };
  // A value read as JSON when it reads as one (see the runner): refused when nested
  // past the cap rather than taken as a text.
  auto jsonValue = [&](size_t i) {
    // Quotes mark the value as plain text, so its content is not read as JSON.
    if (c.args[i].quoted) return;
    nlohmann::json v;
    engine::JsonReadError e;
    // Any other read error is accepted here, because a bare word that is not JSON is still a valid
    // text value.
    if (!engine::ReadJson(arg(i), v, e) && e.kind == engine::JsonReadError::Kind::TooDeep)
      fail(key + ": the value is " + e.message);
  };
  auto qualified = [&](size_t i, const char* form) {
    if (!IsQualifiedName(arg(i))) fail(key + ": expected " + form + ", found " + Quote(arg(i)));
  };

  // Each branch looks at what the words mean, their number being settled above. A command without
  // a branch, such as `expect text` or `screenshot`, gets the count check only. `start` may stand
  // alone, but a quoted empty name is refused.
  if (key == "start") {
    if (!c.args.empty() && arg(0).empty()) fail("start: the scene name is empty");
  } else if (key == "frames") {
    long long v = 0;
    if (!ParseIntText(arg(0), v) || v < 0 || v > kMaxFrames)
      fail("frames: N must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", found " +
           Quote(arg(0)));
  } else if (key == "seconds") {
    double v = number(0, "S");
    if (v < 0 || v > 1e6) fail("seconds: S must be from 0 to 1000000, found " + Quote(arg(0)));
  } else if (key == "dt") {
    double v = number(0, "SECONDS");
    // The small margin admits one third written out in decimals and rounded up: 0.333333334
    // passes, 0.34 does not. Zero is refused, since a frame must have a length.
    if (!(v > 0) || v > kMaxDt + 1e-9)
      fail("dt: SECONDS must be greater than 0 and at most 1/3 (the longest frame), found " +
           Quote(arg(0)));
  } else if (key == "steps") {
    // Every word is a frame length of its own and has to meet the limits of `dt`.
    for (size_t i = 0; i < c.args.size(); ++i) {
      double v = number(i, "SECONDS");
      if (!(v > 0) || v > kMaxDt + 1e-9)
        fail(
            "steps: each length must be greater than 0 and at most 1/3 (the longest frame), "
            "found " +
            Quote(arg(i)));
    }
  } else if (key == "call") {
    qualified(0, "Type.Operation");
  } else if (key == "press") {
    if (arg(0).empty()) fail("press: the name is empty");
  } else if (key == "click") {
    floatNumber(0, "X");
    floatNumber(1, "Y");
  } else if (key == "pref set") {
    const std::string& type = arg(1);
    if (type == "int") {
      long long v = 0;
      // The value is parsed as 64 bits and then narrowed by this test, so 2147483648 is reported
      // here and not cut down later.
      if (!ParseIntText(arg(2), v) || v < INT32_MIN || v > INT32_MAX)
        fail("pref set: expected a 32-bit whole number, found " + Quote(arg(2)));
    } else if (type == "float") {
      floatNumber(2, "VALUE");
    } else if (type != "string") {
      fail("pref set: the type is int, float or string, found " + Quote(type));
    }
  } else if (key == "static set" || key == "expect field" || key == "expect static") {
    qualified(0, "Type.field");
    jsonValue(1);
  } else if (key == "touch") {
    long long id = 0;
    if (!ParseIntText(arg(0), id) || id < 0 || id > 1000)
      fail("touch: ID must be a whole number from 0 to 1000, found " + Quote(arg(0)));
    engine::TouchPhase p;
    if (!engine::TouchPhaseFromName(arg(1), p))
      fail("touch: the phase is began, moved, stationary, ended or canceled, found " +
           Quote(arg(1)));
    floatNumber(2, "X");
    floatNumber(3, "Y");
  } else if (key == "key") {
    // KeyCode::None is the answer for an unknown name, so it can never be given as a key.
    if (engine::KeyFromName(arg(0)) == engine::KeyCode::None)
      fail("key: unknown key " + Quote(arg(0)) +
           " (letters A-Z, Alpha0-Alpha9, Escape, Space, Return, LeftArrow, F1, ...)");
    if (c.args.size() > 1 && arg(1) != "down" && arg(1) != "up")
      fail("key: expected down or up after the key name, found " + Quote(arg(1)));
  } else if (key == "mouse move") {
    floatNumber(0, "DX");
    floatNumber(1, "DY");
  } else if (key == "mouse down" || key == "mouse up") {
    floatNumber(0, "X");
    floatNumber(1, "Y");
    // The button word is optional, so it is checked only when present.
    if (c.args.size() > 2 && MouseButtonIndex(arg(2)) < 0)
      fail(key + ": the button is left, right or middle, found " + Quote(arg(2)));
  } else if (key == "mouse at" || key == "mouse wheel") {
    floatNumber(0, key == "mouse at" ? "X" : "DX");
    floatNumber(1, key == "mouse at" ? "Y" : "DY");
  } else if (key == "pad") {
    if (arg(0).empty()) fail("pad: the control name is empty");
    double v = 0;
    // The words down and up are tested first because they are not numbers; anything else must
    // parse and lie from -1 to 1.
    if (arg(1) != "down" && arg(1) != "up" && (!ParseFloatText(arg(1), v) || v < -1 || v > 1))
      fail("pad: expected a value from -1 to 1, down or up, found " + Quote(arg(1)));
  } else if (key == "window size") {
    for (size_t i = 0; i < 2; ++i) {
      long long v = 0;
      if (!ParseIntText(arg(i), v) || v < 1 || v > 16384)
        fail("window size: W and H are whole numbers from 1 to 16384, found " + Quote(arg(i)));
    }
  } else if (key == "window fullscreen") {
    if (arg(0) != "on" && arg(0) != "off")
      fail("window fullscreen: expected on or off, found " + Quote(arg(0)));
  } else if (key == "window focus") {
    if (arg(0) != "lost" && arg(0) != "gained")
      fail("window focus: expected lost or gained, found " + Quote(arg(0)));
    if (c.args.size() > 1 && arg(1) != "nopause")
      fail("window focus: expected nopause after lost or gained, found " + Quote(arg(1)));
  } else if (key == "tap") {
    floatNumber(0, "X");
    floatNumber(1, "Y");
  } else if (key == "axis") {
    floatNumber(1, "VALUE");
  } else if (key == "button") {
    if (arg(1) != "down" && arg(1) != "up")
      fail("button: expected down or up, found " + Quote(arg(1)));
  } else if (key == "push") {
    // The values after this word are free text and are not checked here.
    if (arg(1) != "opened" && arg(1) != "received")
      fail("push: expected opened or received, found " + Quote(arg(1)));
  } else if (key == "expect scene") {
    if (arg(0).empty()) fail("expect scene: the scene name is empty");
  } else if (key == "expect active") {
    if (arg(1) != "true" && arg(1) != "false")
      fail("expect active: expected true or false, found " + Quote(arg(1)));
  } else if (key == "expect timescale") {
    number(0, "VALUE");
  } else if (key == "expect position") {
    if (arg(0).empty()) fail("expect position: the name is empty");
    nlohmann::json v;
    engine::JsonReadError error;
    // The order of the tests matters: the value is inspected only once it has been read, and its
    // elements only once it is known to be an array. Written bare, the position must have no
    // blanks, as in [1,2,3], because [1, 2, 3] would be split into three words; in quotes the
    // blanks are fine.
    const bool vector3 =
        engine::ReadJson(arg(1), v, error) && v.is_array() && v.size() == 3 &&
        std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
    if (!vector3) fail("expect position: expected [X,Y,Z], found " + Quote(arg(1)));
  }
}

}  // namespace

namespace {
// It begins with #, so SplitScenarioLine sees the header as a comment and it never turns into a
// command. Writer and parser share this one text.
const char* kHeaderStart = "# ironvale-recording";
}

// Gives for example "# ironvale-recording seed 7 screen 1280x720 platform desktop", without a
// newline. Every word pair must stay readable by ParseRecordingHeader, which refuses words it does
// not know.
std::string RecordingHeaderLine(const RecordingHeader& h) {
  return std::string(kHeaderStart) + " seed " + std::to_string(h.seed) + " screen " +
         std::to_string(h.screenWidth) + "x" + std::to_string(h.screenHeight) + " platform " +
         (h.platform == engine::RuntimePlatform::Android ? "android" : "desktop");
}

// Tells two cases apart: a line that is not a recording header gives nullopt, and one that starts
// as a header but is malformed throws. An ordinary scenario with any other first line is therefore
// not disturbed.
std::optional<RecordingHeader> ParseRecordingHeader(const std::string& line,
                                                    const std::string& file) {
  const std::string start = kHeaderStart;
  if (line.compare(0, start.size(), start) != 0 ||
      (line.size() > start.size() && line[start.size()] != ' ' && line[start.size()] != '\r'))
    return std::nullopt;
  // Builds the error and leaves the throw to the caller. The line is fixed at 1, the only place
  // where ParseScenario looks for a header.
  auto bad = [&](const std::string& why) {
    return ScenarioError(file, 1,
                         "the recording header " + why +
                             " (expected `# ironvale-recording seed N screen WxH platform "
                             "desktop|android`)");
  };
  // Reads name and value pairs in any order; if a name comes twice, the later value stays. The
  // stream skips a trailing carriage return as white space.
  std::istringstream in(line.substr(start.size()));
  RecordingHeader h;
  std::string name, value;
  bool seed = false, screen = false, platform = false;
  while (in >> name) {
    if (!(in >> value)) throw bad("has " + Quote(name) + " without a value");
    if (name == "seed") {
      // strtoull would accept "-1" and wrap it round to a huge number, so the seed has to begin
      // with a digit.
      if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])))
        throw bad("has a bad seed " + Quote(value));
      errno = 0;
      char* end = nullptr;
      h.seed = std::strtoull(value.c_str(), &end, 10);
      if (errno == ERANGE || *end != '\0') throw bad("has a bad seed " + Quote(value));
      seed = true;
    } else if (name == "screen") {
      // For "1280x720" the x is at index 4, giving "1280" and "720". A missing side, as in
      // "1280x", leaves an empty text that ParseIntText refuses.
      const size_t x = value.find('x');
      long long w = 0, hh = 0;
      if (x == std::string::npos || !ParseIntText(value.substr(0, x), w) ||
          !ParseIntText(value.substr(x + 1), hh) || w < 1 || hh < 1 || w > 16384 || hh > 16384)
        throw bad("has a bad screen size " + Quote(value));
      h.screenWidth = static_cast<int>(w);
      h.screenHeight = static_cast<int>(hh);
      screen = true;
    } else if (name == "platform") {
      if (value == "desktop")
        h.platform = engine::RuntimePlatform::Desktop;
      else if (value == "android")
        h.platform = engine::RuntimePlatform::Android;
      else
        throw bad("has a bad platform " + Quote(value));
      platform = true;
    } else {
      throw bad("has an unknown word " + Quote(name));
    }
  }
  // None of the three has a silent default: a header that leaves one out is an error.
  if (!seed || !screen || !platform) throw bad("lacks the seed, screen or platform");
  return h;
}

// A quick look at the header before a full parse. It does not throw for a bad header: an
// unreadable file, an ordinary scenario and a malformed header all give nullopt, so the caller
// cannot tell them apart from the result.
std::optional<RecordingHeader> ReadRecordingHeader(const std::filesystem::path& file) {
  std::string text, why;
  if (!engine::ReadWholeFile(file.string(), text, why, kMaxScenarioBytes)) return std::nullopt;
  // If the text has no newline, find gives npos and the whole text is taken as the first line.
  std::string first = text.substr(0, text.find('\n'));
  // A UTF-8 byte order mark would keep the header from matching at position 0.
  if (first.rfind("\xEF\xBB\xBF", 0) == 0) first.erase(0, 3);
  try {
    return ParseRecordingHeader(first, file.string());
  } catch (const ScenarioError&) {
    return std::nullopt;  // the full parse says what is wrong
  }
}

// Keeps the commands in file order. `file` is used for messages and stored in the result; nothing
// is opened, so a text from memory works as well.
Scenario ParseScenario(const std::string& text, const std::string& file) {
  Scenario s;
  s.file = file;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int quitLine = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // The mark has to go before the header is looked for and before the line is split, or it would
    // become part of the first word.
    if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (lineNo == 1) s.recording = ParseRecordingHeader(line, file);
    // A recording is written a whole line at a time; a last line without its newline
    // is where the game was stopped mid-write, so it is left out rather than run half.
    if (s.recording && in.eof() && !line.empty()) {
      // getline reaches the end of the stream only when the last line has no newline, which is how
      // a cut line shows. Even a last line that looks complete is dropped: "frames 12" may be the
      // start of "frames 120". A scenario without the header still runs such a line.
      s.warnings.push_back(file + ":" + std::to_string(lineNo) +
                           ": warning: the recording ends in the middle of a line; the "
                           "replay stops before it");
      break;
    }
    std::vector<ScenarioWord> words = SplitScenarioLine(line, file, lineNo);
    // Blank and comment lines are skipped after being counted, so messages give the line numbers
    // an editor shows.
    if (words.empty()) continue;
    ScenarioCommand c;
    c.line = lineNo;
    if (words[0].quoted) throw ScenarioError(file, lineNo, "a command cannot be quoted");
    c.name = words[0].text;
    size_t first = 1;
    if (const char* subs = SubCommands(c.name)) {
      // The count test comes first because the other two read words[1]. A quoted sub-command is
      // refused just as a quoted command is.
      if (words.size() < 2 || words[1].quoted || !Commands().count(c.name + " " + words[1].text))
        throw ScenarioError(file, lineNo,
                            c.name + " needs one of " + subs +
                                (words.size() < 2 ? "" : ", found " + Quote(words[1].text)));
      c.sub = words[1].text;
      first = 2;
    } else if (!Commands().count(c.name)) {
      throw ScenarioError(file, lineNo, "unknown command " + Quote(c.name));
    }
    c.args.assign(words.begin() + static_cast<long>(first), words.end());
    // Needs name, sub, line and args filled in, so it comes after all of them and before the
    // command is moved into the list.
    CheckCommand(c, file);
    // Once the game has quit only its final state can be checked.
    if (quitLine > 0 && c.name != "expect")
      throw ScenarioError(
          file, lineNo,
          "only expect commands can follow quit (line " + std::to_string(quitLine) + ")");
    if (c.name == "quit" && quitLine == 0) quitLine = lineNo;
    s.commands.push_back(std::move(c));
  }
  return s;
}

Scenario LoadScenarioFile(const std::filesystem::path& file) {
  // With an error code is_directory does not throw for a missing path; it returns false, and the
  // read below then reports the problem.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw ScenarioError(file.string(), 0, "cannot read the scenario file: it is a folder");
  std::string text, why;
  if (!engine::ReadWholeFile(file.string(), text, why, kMaxScenarioBytes)) {
    // "cannot be opened: No such file or directory" is told as the file system says it.
    const std::string opened = "cannot be opened: ";
    // The reason is worded to follow "it", as in "it cannot be opened: ...". For that one reason
    // the prefix is cut off, so the message ends "cannot read the scenario file: No such file or
    // directory".
    throw ScenarioError(file.string(), 0,
                        "cannot read the scenario file: " +
                            (why.rfind(opened, 0) == 0 ? why.substr(opened.size()) : "it " + why));
  }
  Scenario s = ParseScenario(text, file.string());
  // Set only here, because ParseScenario is given a name and not a location on disk.
  s.dir = file.parent_path();
  return s;
}

}  // namespace ironvale
