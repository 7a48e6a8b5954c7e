#pragma once
// A headless engine over a fresh temporary data folder, with the game's types
// registered and the log captured (not echoed).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& tag);
// The source tree's content folder (scenes/, assets/).
std::filesystem::path SourceContentDir();
// tests/fixtures
std::filesystem::path FixturesDir();
// An engine configuration whose content folder is tests/fixtures/<folder>.
engine::EngineConfig FixtureContent(const std::string& folder);

class TestEngine {
 public:
  explicit TestEngine(engine::EngineConfig config = {});
  ~TestEngine();
  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::Engine& get() { return *engine_; }
  // Runs n frames of dt seconds.
  void Frames(int n, double dt = 1.0 / 60.0);
  const std::filesystem::path& dataDir() const { return data_; }
  engine::LogCapture& log() { return *log_; }
  // The first object of that name in the active scene, active or not; nullptr when none.
  engine::GameObject* Object(const std::string& name);

 private:
  std::filesystem::path data_;
  bool ownsData_ = true;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
