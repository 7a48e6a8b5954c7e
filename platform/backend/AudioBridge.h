#pragma once
// Plays what the engine's audio sources did this frame through the mixer: a
// source's play or loop is its own voice (a new play replaces it, stop or a
// silent source ends it), one-shots are voices of their own. Clips are WAV files
// of the content, decoded once.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/Mixer.h"

namespace engine {
class Engine;
class AudioSource;
}  // namespace engine

namespace engine::backend {

class AudioBridge {
 public:
  explicit AudioBridge(Mixer& mixer) : mixer_(mixer) {}
  // After each frame.
  void Sync(Engine& e);

 private:
  std::shared_ptr<const ClipData> Clip(Engine& e, const std::string& path, const std::string& name);
  struct Seen {
    int frame = -1;    // frame of the last event handled
    size_t count = 0;  // events of that frame handled
    int voice = 0;
  };
  Mixer& mixer_;
  std::map<const AudioSource*, Seen> seen_;
  std::map<std::string, std::shared_ptr<const ClipData>> clips_;
};

}  // namespace engine::backend
