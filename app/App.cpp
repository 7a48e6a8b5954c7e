#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/Cli.h"
#include "app/GameTypes.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "app/Trace.h"
#include "platform/Engine.h"
#include "platform/InputBindings.h"
#include "platform/Log.h"
#include "platform/media/RenderSettings.h"
#include "platform/sdk/AdSdk.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiModule.h"

namespace ironvale {

namespace fs = std::filesystem;

namespace {

const char* kDemoScenario = "scenes/demo.scn";

void PrintError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }
const char* kAutoplayScenario = "scenes/autoplay.scn";
const int kConsentScene = 0;

// The game in the window from the consent screen, on the real clock, until the
// player closes the window or the game quits.
// The recorder (F9, --record) sees the first scene start and every frame.
int PlayInWindow(engine::Engine& e, GameWindow& window, SessionRecorder* recorder) {
  if (recorder) recorder->Start(std::to_string(kConsentScene));
  if (e.buildList().empty() || !e.LoadSceneNow(kConsentScene)) {
    PrintError("ironvale: cannot load the first scene (build index 0)");
    return 2;
  }
  window.WaitNextFrame(e);  // starts the clock
  while (window.PumpEvents(e)) {
    const double dt = window.WaitNextFrame(e);
    if (recorder) recorder->BeforeFrame();
    e.Frame(dt);
    if (recorder) recorder->AfterFrame();
    window.Present(e);
    if (e.quitRequested()) break;
  }
  // A replay of a game that quit itself checks the state after its quit.
  if (recorder && !e.quitRequested()) recorder->Finish();
  e.Shutdown();
  if (recorder) recorder->Finish();
  return 0;
}

nlohmann::ordered_json ColorJson(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// `screenshot NAME`: NAME.png as drawn, and beside it NAME.json with what the
// engine says is on screen (sky, retained UI rectangles and colours), so checks can
// look for a thing where the engine put it.
std::string SaveScreenshot(engine::Engine& e, GameWindow& window, const fs::path& dir,
                           const std::string& name) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string error;
  const fs::path png = dir / (name + ".png");
  if (!window.SaveScreenshot(png, error)) return error;
  nlohmann::ordered_json info;
  info["screen"] = {e.screenWidth(), e.screenHeight()};
  info["sky"] = ColorJson(engine::RenderSettings::skyColor);
  info["ui"] = nlohmann::ordered_json::array();
  for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(e)) {
    const bool isText = item.kind == engine::UiDrawItem::Kind::Text;
    nlohmann::ordered_json entry = {
        {"object", item.object},
        {"kind", isText ? "text" : "image"},
        {"rect", {item.rect.x, item.rect.y, item.rect.width, item.rect.height}},
        {"rotation", item.rotation},
        {"color", ColorJson(item.color)},
        {"text", item.text},
        {"sprite", item.sprite}};
    // What a player reads, without the markup.
    if (isText) entry["plainText"] = item.richText ? engine::ui::PlainText(item.text) : item.text;
    if (item.clipped) entry["clip"] = {item.clip.x, item.clip.y, item.clip.width, item.clip.height};
    info["ui"].push_back(std::move(entry));
  }
  if (!engine::RenderSettings::backdrop.empty())
    info["backdrop"] = {{"name", engine::RenderSettings::backdrop},
                        {"color", ColorJson(engine::RenderSettings::backdropColor)},
                        {"horizon", ColorJson(engine::RenderSettings::backdropHorizon)}};
  // The test ad placeholders over the UI, in the same screen pixels.
  info["ads"] = nlohmann::ordered_json::array();
  for (const auto& ad : engine::sdk::AdSdk::Placeholders(e.screenWidth(), e.screenHeight()))
    info["ads"].push_back({{"kind", engine::sdk::AdSdk::KindName(ad.kind)},
                           {"label", ad.label},
                           {"rect", {ad.rect.x, ad.rect.y, ad.rect.width, ad.rect.height}}});
  // What the frame cost to draw, and the frame times since the previous screenshot
  // (tools/frame_bench.sh reads them).
  const FrameCost cost = window.TakeFrameCost();
  if (cost.measured) {
    nlohmann::ordered_json render = {{"drawCalls", cost.drawCalls}, {"triangles", cost.triangles},
                                     {"drawMs", cost.drawMs},       {"quality", cost.quality},
                                     {"shadowMap", cost.shadowMap}, {"msaa", cost.msaa}};
    render["frameMs"] = cost.frameMs;
    render["frameDrawCalls"] = cost.frameDrawCalls;
    render["frameTriangles"] = cost.frameTriangles;
    info["render"] = std::move(render);
  }
  std::ofstream out(dir / (name + ".json"));
  out << info.dump(1) << "\n";
  if (!out) return "cannot write " + (dir / (name + ".json")).string();
  engine::log::Info("screenshot " + name + " saved to " + png.string());
  return {};
}

// Non-log trace lines shown on the console during the demo, so it says what happens.
void EchoTrace(const nlohmann::ordered_json& line) {
  const std::string kind = line.value("kind", "");
  if (kind == "log") return;  // the log echoes itself
  std::string fields;
  for (auto it = line.begin(); it != line.end(); ++it) {
    if (it.key() == "frame" || it.key() == "time" || it.key() == "kind") continue;
    // The console echo is for reading: a long value (a refused link, a message's data)
    // is cut like every quoted value; the trace file keeps the record whole.
    fields +=
        (fields.empty() ? "" : " ") + it.key() + "=" +
        engine::log::Quoted(
            it.value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), 400);
  }
  std::fprintf(stderr, "%s\n", ReadableTraceLine(kind, fields, line.value("frame", 0)).c_str());
}

}  // namespace

std::string ReadableTraceLine(const std::string& kind, const std::string& fieldsText, int frame) {
  return "[" + kind + "]" + (fieldsText.empty() ? "" : " " + fieldsText) + " (frame " +
         std::to_string(frame) + ")";
}

int RunIronvale(const std::vector<std::string>& args, const fs::path& exePath,
                const WindowFactory& openWindow) {
  CliParse parsed = ParseCommandLine(
      args, [](const char* name) { return std::getenv(name); }, exePath.parent_path());
  if (!parsed.options) {
    PrintError(parsed.error);
    return 2;
  }
  CliOptions o = *parsed.options;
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

  // A recorded session replays with the seed, screen and platform it was recorded
  // with, unless the command line gives them.
  if (o.script)
    if (std::optional<RecordingHeader> h = ReadRecordingHeader(*o.script)) {
      if (!o.seedGiven) o.seed = h->seed;
      if (!o.screenGiven) {
        o.screenWidth = h->screenWidth;
        o.screenHeight = h->screenHeight;
      }
      if (!o.platformGiven) o.platform = h->platform;
    }

  RegisterGameTypes();
  // What runs: a scenario, the shipped autoplay script, the headless demo, or the
  // game itself in a window.
  enum class Mode { Script, Autoplay, Demo, Play };
  Mode mode = o.script     ? Mode::Script
              : o.autoplay ? Mode::Autoplay
              : o.headless ? Mode::Demo
                           : Mode::Play;
  std::unique_ptr<GameWindow> window;
  const bool wantsWindow = mode == Mode::Play || (mode == Mode::Script && o.window) ||
                           (mode == Mode::Autoplay && !o.headless);
  if (wantsWindow) {
    std::string why = "this build has no window";
    if (openWindow) {
      WindowRequest request;
      request.width = o.screenWidth;
      request.height = o.screenHeight;
      request.contentDir = o.contentDir;
      request.dataDir = o.dataDir;
      // A --script run draws as fast as it can; autoplay is for watching, at the
      // speed of its frames, with sound.
      request.scripted = mode == Mode::Script;
      std::error_code mkEc;
      fs::create_directories(o.dataDir, mkEc);
      window = openWindow(request, why);
    }
    if (!window) {
      if (o.window) {
        PrintError("ironvale: --window: " + why);
        return 2;
      }
      std::fprintf(stderr, "Ironvale %s: no window (%s); playing the autoplay script headless.\n",
                   IRONVALE_VERSION, why.c_str());
      mode = Mode::Autoplay;
    }
  }
  const bool demo = mode == Mode::Demo;
  const bool echo = mode == Mode::Demo || (mode == Mode::Autoplay && !window);
  Scenario scenario;
  if (mode != Mode::Play) {
    try {
      const fs::path file = mode == Mode::Script     ? fs::path(*o.script)
                            : mode == Mode::Autoplay ? o.contentDir / kAutoplayScenario
                                                     : o.contentDir / kDemoScenario;
      scenario = LoadScenarioFile(file);
      CheckScenarioNames(scenario);
    } catch (const ScenarioError& e) {
      PrintError(e.what());
      return 2;
    }
  }

  // Autoplay plays a first install on a scratch folder of its own, so the player's
  // progress and choices are left as they are.
  const fs::path dataDir = mode == Mode::Autoplay ? o.dataDir / "autoplay" : o.dataDir;
  if (mode == Mode::Autoplay) fs::remove_all(dataDir, ec);
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    PrintError("ironvale: cannot create the data folder " + dataDir.string() + ": " +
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
    std::fprintf(stderr, "Ironvale %s: no window (--headless); playing the demo scenario %s.\n",
                 IRONVALE_VERSION, (o.contentDir / kDemoScenario).c_str());

  engine::EngineConfig config;
  config.contentDir = o.contentDir;
  config.dataDir = dataDir;
  config.seed = o.seed;
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  config.platform = o.platform;
  config.headless = !window;

  // Lines logged while the engine starts (a damaged settings file, say) are traced
  // once the trace is hooked up.
  auto startup = std::make_unique<engine::LogCapture>();
  auto engine = std::make_unique<engine::Engine>(config);
  std::unique_ptr<TraceHookup> hookup;
  if (writer.isOpen() || echo) {
    hookup =
        std::make_unique<TraceHookup>(*engine, [&writer, echo](const nlohmann::ordered_json& line) {
          if (writer.isOpen()) writer.Write(line);
          if (echo) EchoTrace(line);
        });
    for (const engine::LogLine& l : startup->Lines())
      engine->Trace("log", {{"level", l.level == engine::LogLevel::Error ? "error" : "info"},
                            {"text", l.text}});
  }
  // Keys, mouse buttons and pads reach the named axes and buttons through the same
  // bindings headless as in the window, so a scenario's input is a player's input.
  engine->inputFeed().SetBindings(engine::LoadBindings(o.contentDir, dataDir));
  startup.reset();
  // The window always keeps the session, so F9 can write it; --record writes it as it goes.
  std::unique_ptr<SessionRecorder> recorder;
  if (o.record || window) {
    recorder = std::make_unique<SessionRecorder>(
        *engine,
        RecordingHeader{config.seed, config.screenWidth, config.screenHeight, config.platform});
    std::string error;
    if (o.record && !recorder->Open(*o.record, error)) {
      PrintError("ironvale: " + error);
      return 2;
    }
  }
  if (fs::exists(engine->ContentPath(engine->config().buildListFile), ec)) engine->LoadBuildList();

  // Said once at the end, after the store's own error lines: the last save failed (a read-only
  // or full data folder, or another instance of the game using it), so the settings on disk are
  // not the ones the run ended with.
  const std::string notSaved =
      "the settings could not be saved in " + dataDir.string() + " (see the error above)";

  if (mode == Mode::Play) {
    const int code = PlayInWindow(*engine, *window, recorder.get());
    if (engine->store().LastSaveFailed()) PrintError("ironvale: " + notSaved);
    engine->ResetToEmptyScene();
    hookup.reset();
    window.reset();
    recorder.reset();
    engine.reset();
    writer.Close();
    return code;
  }

  ScenarioHooks hooks = DefaultScenarioHooks();
  if (window) {
    GameWindow* w = window.get();
    const bool paced = mode == Mode::Autoplay;
    hooks.frameDone = [w, paced](engine::Engine& e) {
      w->Present(e);
      if (paced) w->WaitNextFrame(e);
      return w->PumpEvents(e);
    };
    const fs::path shots = o.screenshotDir;
    hooks.screenshot = [w, shots](engine::Engine& e, const std::string& name) {
      return SaveScreenshot(e, *w, shots, name);
    };
  }
  ScenarioRunner runner(*engine, hooks);
  runner.SetRecorder(recorder.get());
  for (const std::string& w : scenario.warnings) PrintError(w);
  ScenarioOutcome outcome = runner.Run(scenario);
  if (!outcome.passed()) PrintError(outcome.message);
  const bool saved = !engine->store().LastSaveFailed();
  if (echo)
    std::fprintf(stderr, "%s %s after %d frames in scene \"%s\"; %s\n", demo ? "Demo" : "Autoplay",
                 outcome.passed() ? "finished" : "stopped", runner.framesRun(),
                 engine->activeScene().name().c_str(),
                 saved ? ("saved files are in " + dataDir.string()).c_str() : notSaved.c_str());
  else if (!saved)
    PrintError("ironvale: " + notSaved);
  // A run that held up but could not keep what it did says so in its exit code too.
  const int code = outcome.passed() && !saved ? kExitNotSaved : outcome.exitCode;
  // Unload the scene while the trace still listens: its destroy callbacks may log.
  engine->ResetToEmptyScene();
  hookup.reset();
  window.reset();
  recorder.reset();
  engine.reset();
  writer.Close();
  return code;
}

}  // namespace ironvale
