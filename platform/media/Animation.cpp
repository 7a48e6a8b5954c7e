#include "platform/media/Animation.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

void Animation::BuildStates() const {
  if (built_) return;
  built_ = true;
  auto add = [this](const AnimationClip& c) {
    if (c.name.empty()) return;
    for (auto& s : states_)
      if (s.name == c.name) return;
    AnimationState s;
    s.name = c.name;
    s.length = c.length;
    s.wrapMode = c.wrapMode != WrapMode::Default ? c.wrapMode
                 : wrapMode != WrapMode::Default ? wrapMode
                                                 : WrapMode::Once;
    states_.push_back(s);
  };
  add(clip);
  for (auto& c : clips) add(c);
}

void Animation::AddClip(const AnimationClip& c) {
  BuildStates();
  clips.push_back(c);
  built_ = false;
  BuildStates();
}

const std::deque<AnimationState>& Animation::states() const {
  BuildStates();
  return states_;
}

AnimationState* Animation::State(const std::string& n) {
  BuildStates();
  for (auto& s : states_)
    if (s.name == n) return &s;
  return nullptr;
}

void Animation::Record(const char* op, const std::string& n) {
  Engine* e = Engine::CurrentOrNull();
  history_.push_back({op, n, e ? e->time().frameCount : 0});
  while (history_.size() > kHistoryLength) history_.pop_front();
}

void Animation::StartState(AnimationState& s, bool rewind) {
  if (rewind || !s.enabled) s.time = 0.0f;
  s.enabled = true;
}

bool Animation::Play() {
  if (clip.name.empty()) return false;
  return Play(clip.name);
}

bool Animation::Play(const std::string& n) {
  AnimationState* target = State(n);
  if (!target) {
    log::Error(name() + ": Animation has no clip \"" + n + "\"");
    return false;
  }
  for (auto& s : states_)
    if (&s != target) {
      s.enabled = false;
      s.weight = 0.0f;
      s.time = 0.0f;
    }
  fades_.clear();
  queue_.clear();
  // Playing a clip that already plays keeps its place, as the legacy system does.
  StartState(*target, false);
  target->weight = 1.0f;
  Record("play", n);
  return true;
}

void Animation::CrossFade(const std::string& n, float fadeLength) {
  AnimationState* target = State(n);
  if (!target) {
    log::Error(name() + ": Animation has no clip \"" + n + "\"");
    return;
  }
  if (fadeLength <= 0.0f) {
    Play(n);
    history_.back().op = "crossfade";
    return;
  }
  fades_.clear();
  queue_.clear();
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (&s == target || !s.enabled) continue;
    fades_.push_back({s.name, 0.0f, rate});
  }
  StartState(*target, false);
  fades_.push_back({target->name, 1.0f, rate});
  Record("crossfade", n);
}

void Animation::PlayQueued(const std::string& n, QueueMode mode) {
  AnimationState* target = State(n);
  if (!target) {
    log::Error(name() + ": Animation has no clip \"" + n + "\"");
    return;
  }
  Record("queue", n);
  if (mode == QueueMode::PlayNow || !isPlaying()) {
    StartState(*target, true);
    target->weight = 1.0f;
    return;
  }
  queue_.push_back({n, mode});
}

void Animation::Stop() {
  BuildStates();
  for (auto& s : states_) {
    s.enabled = false;
    s.weight = 0.0f;
    s.time = 0.0f;
  }
  fades_.clear();
  queue_.clear();
  Record("stop", "");
}

void Animation::Stop(const std::string& n) {
  if (AnimationState* s = State(n)) {
    s->enabled = false;
    s->weight = 0.0f;
    s->time = 0.0f;
    std::erase_if(fades_, [&](const Fade& f) { return f.name == n; });
    Record("stop", n);
  }
}

bool Animation::isPlaying() const {
  BuildStates();
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(const std::string& n) const {
  BuildStates();
  for (auto& s : states_)
    if (s.name == n) return s.enabled;
  return false;
}

void Animation::Awake() { BuildStates(); }

void Animation::OnEnable() {
  if (playAutomatically && !clip.name.empty() && !isPlaying()) Play();
}

void Animation::Update() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  const float dt = e->time().deltaTime;
  for (auto& s : states_) {
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    const bool once = s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::Default;
    if (once && s.length >= 0 && s.time >= s.length) {
      s.enabled = false;
      s.weight = 0.0f;
      s.time = 0.0f;
    } else if (s.wrapMode == WrapMode::ClampForever) {
      s.time = std::min(s.time, s.length);
    }
  }
  for (auto it = fades_.begin(); it != fades_.end();) {
    AnimationState* s = State(it->name);
    if (!s || !s->enabled) {
      it = fades_.erase(it);
      continue;
    }
    s->weight = Mathf::MoveTowards(s->weight, it->target, it->rate * dt);
    if (s->weight == it->target) {
      if (it->target == 0.0f) {
        s->enabled = false;
        s->time = 0.0f;
      }
      it = fades_.erase(it);
    } else {
      ++it;
    }
  }
  if (!queue_.empty() && !isPlaying()) {
    Queued q = queue_.front();
    queue_.erase(queue_.begin());
    if (AnimationState* s = State(q.name)) {
      StartState(*s, true);
      s->weight = 1.0f;
    }
  }
}

}  // namespace engine
