#include "platform/backend/AudioBridge.h"

#include <set>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"
#include "platform/media/AudioMix.h"
#include "platform/media/AudioSource.h"

namespace engine::backend {

std::shared_ptr<const ClipData> AudioBridge::Clip(Engine& e, const std::string& path,
                                                  const std::string& name) {
  const std::string key = path.empty() ? name : path;
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::shared_ptr<const ClipData>& slot = clips_[key];
  // A clip known only by name is looked for among the shipped sounds.
  std::filesystem::path file =
      path.empty() ? e.ContentPath("assets/sounds/" + name + ".wav") : e.ContentPath(path);
  // The shipped sounds are 52 KB at most; a sound is read whole, so it is capped.
  constexpr size_t kMaxSoundBytes = size_t{32} << 20;
  std::string data, why;
  if (!ReadWholeFile(file.string(), data, why, kMaxSoundBytes)) {
    log::Error("Sound " + key + " cannot play: unreadable (the file " + why + ")");
    return slot;
  }
  std::vector<uint8_t> bytes(data.begin(), data.end());
  auto clip = std::make_shared<ClipData>();
  std::string error;
  if (bytes.empty() || !DecodeWav(bytes, *clip, error)) {
    log::Error("Sound " + key + " cannot play: " + (bytes.empty() ? "unreadable" : error));
    return slot;
  }
  slot = clip;
  return slot;
}

void AudioBridge::Sync(Engine& e) {
  std::set<const AudioSource*> alive;
  for (AudioSource* s : FindObjectsOfType<AudioSource>()) {
    alive.insert(s);
    Seen& seen = seen_[s];
    // Events after the ones handled already.
    const auto& h = s->history();
    int frame = -2;
    size_t indexInFrame = 0;
    for (const AudioEvent& ev : h) {
      if (ev.frame != frame) {
        frame = ev.frame;
        indexInFrame = 0;
      }
      const size_t k = indexInFrame++;
      if (ev.frame < seen.frame || (ev.frame == seen.frame && k < seen.count)) continue;
      seen.frame = ev.frame;
      seen.count = k + 1;
      if (s->mute) continue;
      // The recorded volume is the source's own; the mix's gains apply on top.
      const float gain = AudioMix::Gain(s->group);
      if (ev.mode == "stop") {
        mixer_.Stop(seen.voice);
        seen.voice = 0;
      } else if (ev.mode == "once") {
        // A one-shot's clip is not the source's clip; only the name is recorded.
        const std::string path = ev.clip == s->clip.name ? s->clip.path : std::string();
        mixer_.Play(Clip(e, path, ev.clip), ev.volume * gain, ev.pitch, false);
      } else {
        mixer_.Stop(seen.voice);
        seen.voice = mixer_.Play(Clip(e, s->clip.path, ev.clip), ev.volume * gain, ev.pitch,
                                 ev.mode == "loop");
      }
    }
    if (seen.voice) {
      if (!s->isPlaying() || s->mute) {
        mixer_.Stop(seen.voice);
        seen.voice = 0;
      } else {
        // Followed every frame, so a volume moved in the settings is heard at once.
        mixer_.SetVolume(seen.voice, s->effectiveVolume());
        mixer_.SetPitch(seen.voice, s->pitch);
      }
    }
  }
  // Sources gone with their scene fall silent.
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (alive.count(it->first)) {
      ++it;
      continue;
    }
    mixer_.Stop(it->second.voice);
    it = seen_.erase(it);
  }
}

}  // namespace engine::backend
