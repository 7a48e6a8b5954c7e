#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Cli.h"
#include "app/GameTypes.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "app/Trace.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace ironvale {

namespace fs = std::filesystem;

namespace {

const char* kDemoScenario = "scenes/demo.scn";

void PrintError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// Non-log trace lines shown on the console during the demo, so it says what happens.
void EchoTrace(const nlohmann::ordered_json& line) {
  const std::string kind = line.value("kind", "");
  if (kind == "log") return;  // the log echoes itself
  std::string fields;
  for (auto it = line.begin(); it != line.end(); ++it) {
    if (it.key() == "frame" || it.key() == "time" || it.key() == "kind") continue;
    fields += (fields.empty() ? "" : " ") + it.key() + "=" +
              it.value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  std::fprintf(stderr, "%s\n", ReadableTraceLine(kind, fields, line.value("frame", 0)).c_str());
}

}  // namespace

std::string ReadableTraceLine(const std::string& kind, const std::string& fieldsText, int frame) {
  return "[" + kind + "]" + (fieldsText.empty() ? "" : " " + fieldsText) + " (frame " +
         std::to_string(frame) + ")";
}

int RunIronvale(const std::vector<std::string>& args, const fs::path& exePath) {
  CliParse parsed = ParseCommandLine(
      args, [](const char* name) { return std::getenv(name); }, exePath.parent_path());
  if (!parsed.options) {
    PrintError(parsed.error);
    return 2;
  }
  const CliOptions& o = *parsed.options;
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }

  std::error_code ec;
  if (o.contentGiven && !fs::is_regular_file(o.contentDir / "scenes" / "build.json", ec)) {
    PrintError("ironvale: " + o.contentDir.string() +
               " is not a content folder: scenes/build.json is missing");
    return 2;
  }

  RegisterGameTypes();
  const bool demo = !o.script;
  Scenario scenario;
  try {
    scenario = LoadScenarioFile(demo ? o.contentDir / kDemoScenario : fs::path(*o.script));
    CheckScenarioNames(scenario);
  } catch (const ScenarioError& e) {
    PrintError(e.what());
    return 2;
  }

  fs::create_directories(o.dataDir, ec);
  if (ec || !fs::is_directory(o.dataDir)) {
    PrintError("ironvale: cannot create the data folder " + o.dataDir.string() + ": " +
               (ec ? ec.message() : "a file of that name is in the way"));
    return 2;
  }

  TraceWriter writer;
  if (o.trace) {
    std::string error;
    if (!writer.Open(*o.trace, error)) {
      PrintError("ironvale: " + error);
      return 2;
    }
  }

  if (demo)
    std::fprintf(stderr,
                 "Ironvale %s: the game window comes in a later version; playing the demo "
                 "scenario %s headless.\n",
                 IRONVALE_VERSION, (o.contentDir / kDemoScenario).c_str());

  engine::EngineConfig config;
  config.contentDir = o.contentDir;
  config.dataDir = o.dataDir;
  config.seed = o.seed;
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  config.platform = o.platform;
  config.headless = o.headless || demo;  // no window yet either way

  // Lines logged while the engine starts (a damaged settings file, say) are traced
  // once the trace is hooked up.
  auto startup = std::make_unique<engine::LogCapture>();
  auto engine = std::make_unique<engine::Engine>(config);
  std::unique_ptr<TraceHookup> hookup;
  if (writer.isOpen() || demo) {
    hookup =
        std::make_unique<TraceHookup>(*engine, [&writer, demo](const nlohmann::ordered_json& line) {
          if (writer.isOpen()) writer.Write(line);
          if (demo) EchoTrace(line);
        });
    for (const engine::LogLine& l : startup->Lines())
      engine->Trace("log", {{"level", l.level == engine::LogLevel::Error ? "error" : "info"},
                            {"text", l.text}});
  }
  startup.reset();
  if (fs::exists(engine->ContentPath(engine->config().buildListFile), ec)) engine->LoadBuildList();

  ScenarioRunner runner(*engine);
  ScenarioOutcome outcome = runner.Run(scenario);
  if (!outcome.passed()) PrintError(outcome.message);
  if (demo)
    std::fprintf(stderr, "Demo %s after %d frames in scene \"%s\"; saved files are in %s\n",
                 outcome.passed() ? "finished" : "stopped", runner.framesRun(),
                 engine->activeScene().name().c_str(), o.dataDir.c_str());
  // Unload the scene while the trace still listens: its destroy callbacks may log.
  engine->ResetToEmptyScene();
  hookup.reset();
  engine.reset();
  writer.Close();
  return outcome.exitCode;
}

}  // namespace ironvale
