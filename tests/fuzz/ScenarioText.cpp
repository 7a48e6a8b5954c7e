// Scenario files from untrusted bytes: the parser and the name check. Both may refuse the text,
// but only with a ScenarioError whose message starts with the file name; nothing else may escape.
#include <exception>

#include "app/GameTypes.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/EngineTypes.h"
#include "platform/Registry.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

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
    if (std::string(e.what()).rfind(file, 0) != 0)
      return std::string("an error that does not name the file: ") + e.what();
    if (e.line() < 0) return "an error with a negative line";
  } catch (const std::exception& e) {
    return std::string("an exception other than a scenario error: ") + e.what();
  }
  return {};
}

}  // namespace fuzz
