// Scenario files from untrusted bytes: the parser and the name check. Both may refuse the text,
// but only with a ScenarioError whose message starts with the file name and is one short
// printable line; nothing else may escape.
#include <exception>

#include "app/GameTypes.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/EngineTypes.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

namespace {
// A message quotes at most two words of the text, each cut to 200 bytes (4 bytes an escape).
constexpr size_t kMaxErrorBytes = 2000;
}  // namespace

std::string ScenarioText(const uint8_t* data, size_t size) {
  QuietLog();
  static const bool registered = [] {
    engine::RegisterEngineTypes(engine::Registry::Get());
    ironvale::RegisterGameTypes();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = "fuzz.scn";
  try {
    const ironvale::Scenario s = ironvale::ParseScenario(text, file);
    for (const auto& c : s.commands) {
      if (c.line < 1) return "a command without a line number";
      if (c.name.empty()) return "a command without a name";
    }
    ironvale::CheckScenarioNames(s);
  } catch (const ironvale::ScenarioError& e) {
    const std::string what = e.what();
    if (what.rfind(file, 0) != 0)
      return "an error that does not name the file: " + engine::log::Quoted(what);
    if (e.line() < 0) return "an error with a negative line";
    // Words of the text are quoted escaped and cut: one short printable line.
    for (unsigned char ch : what)
      if (ch < 0x20 || ch == 0x7f)
        return "an error with a raw control byte: " + engine::log::Quoted(what);
    if (what.size() > kMaxErrorBytes)
      return "an error of " + std::to_string(what.size()) + " bytes: " + engine::log::Quoted(what);
  } catch (const std::exception& e) {
    return std::string("an exception other than a scenario error: ") + e.what();
  }
  return {};
}

}  // namespace fuzz
