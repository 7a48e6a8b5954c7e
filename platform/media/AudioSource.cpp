/*
 * Simulates playback with two flags and a clock. Play, Stop and PlayOneShot report through Record,
 * which traces the event and adds it to the source's history, while Update moves the clock and
 * wraps or ends the clip. PlayClipAtPoint has no source, so it only traces.
 */
#include "platform/media/AudioSource.h"

#include <cmath>

#include "platform/Engine.h"

namespace engine {

namespace {
// Falls back to the current engine when the object has no scene or engine; the result can still be
// null, so callers check it.
Engine* EngineOf(const Component* c) {
  if (c->gameObject() && c->gameObject()->scene() && c->gameObject()->scene()->engine())
    return c->gameObject()->scene()->engine();
  return Engine::CurrentOrNull();
}
void TraceAudio(Engine* e, const std::string& object, const std::string& clip, const char* mode) {
  if (e) e->Trace("audio", {{"object", object}, {"clip", clip}, {"mode", mode}});
}
}  // namespace

void AudioSource::Record(const std::string& clipName, const char* mode, float vol) {
  Engine* e = EngineOf(this);
  TraceAudio(e, name(), clipName, mode);
  AudioEvent ev;
  ev.clip = clipName;
  ev.mode = mode;
  ev.volume = vol;
  ev.pitch = pitch;
  ev.frame = e ? e->time().frameCount : 0;
  history_.push_back(std::move(ev));
  while (history_.size() > kHistoryLength) history_.pop_front();
}

void AudioSource::Play() {
  // An empty clip leaves any playback already under way untouched.
  if (clip.empty()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  Record(clip.name, loop ? "loop" : "play", volume);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  Record(clip.name, "stop", volume);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.empty()) return;
  // Leaves the play state and clock alone, so a one-shot neither interrupts the main clip nor
  // makes isPlaying() true.
  Record(oneShot.name, "once", volume * volumeScale);
}

void AudioSource::PlayClipAtPoint(const AudioClip& oneShot, const Vector3&, float) {
  if (oneShot.empty()) return;
  TraceAudio(Engine::CurrentOrNull(), "One shot audio", oneShot.name, "once");
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A disabled source falls silent; that is not a stop anyone asked for, so it is
// not traced (scene changes would otherwise trace every source).
void AudioSource::OnDisable() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Update() {
  if (!playing_ || paused_) return;
  Engine* e = EngineOf(this);
  if (!e) return;
  // Sound runs on the real clock, not the game's time scale.
  time_ += e->time().unscaledDeltaTime * std::fabs(pitch);
  const float len = clip.length();
  if (len <= 0.0f || time_ < len) return;
  if (loop) {
    // Keeps the overshoot so loops don't drift: 2.5 s into a 2 s clip becomes 0.5 s.
    time_ = std::fmod(time_, len);
  } else {
    // A natural end records no "stop", and a later Stop() returns early.
    playing_ = false;
    time_ = 0.0f;
  }
}

}  // namespace engine
