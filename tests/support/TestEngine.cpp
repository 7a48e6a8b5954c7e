/*
 * Sets up an engine for a test and takes it down again. The constructor settles the data and
 * content folders and starts the log capture before it builds the engine, so lines logged during
 * construction are captured too.
 */
#include "tests/support/TestEngine.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "app/GameTypes.h"

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, the counter keeps calls within
  // one program apart. An id can come round again, so leftovers under the name are removed first.
  auto base = std::filesystem::temp_directory_path() /
              ("ironvale-test-" + tag + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base;
}

std::filesystem::path SourceContentDir() { return IRONVALE_SOURCE_CONTENT; }
std::filesystem::path FixturesDir() { return IRONVALE_TEST_FIXTURES; }

engine::EngineConfig FixtureContent(const std::string& folder) {
  engine::EngineConfig c;
  c.contentDir = FixturesDir() / folder;
  return c;
}

TestEngine::TestEngine(engine::EngineConfig config) {
  engine::log::SetEcho(std::getenv("IRONVALE_LOG") != nullptr);
  ironvale::RegisterGameTypes();
  ownsData_ = config.dataDir.empty();
  // An empty dataDir asks for a fresh folder, which this object then owns and deletes.
  data_ = ownsData_ ? MakeTempDir("data") : config.dataDir;
  config.dataDir = data_;
  if (config.contentDir.empty()) config.contentDir = SourceContentDir();
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<engine::Engine>(config);
}

TestEngine::~TestEngine() {
  // The engine goes first, so the capture outlives anything logged while it closes.
  engine_.reset();
  log_.reset();
  // A folder the test passed in is the test's to keep (a second run may reuse it).
  if (ownsData_) {
    std::error_code ec;
    // The error_code form keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(data_, ec);
  }
}

engine::GameObject* TestEngine::Object(const std::string& name) {
  for (auto& go : engine_->activeScene().objects())
    if (go->name() == name && !go->destroyPending()) return go.get();
  return nullptr;
}

void TestEngine::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

}  // namespace testing_support
