#include "platform/media/Animation.h"

#include <algorithm>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace engine {

namespace {
// Bit for bit: a value equal only up to the sign of a zero is still written.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
}  // namespace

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
    if (!c.curves.empty()) s.curves = std::make_shared<const std::vector<ClipCurve>>(c.curves);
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

size_t Animation::IndexOf(const AnimationState& s) const {
  size_t i = 0;
  while (&states_[i] != &s) ++i;
  return i;
}

AnimationState* Animation::State(const std::string& n) {
  BuildStates();
  for (auto& s : states_)
    if (s.name == n) return &s;
  return nullptr;
}

void AnimationHistory::Push(const char* op, const std::string& clip, int frame) {
  AnimationCall* slot;
  if (count_ < kCapacity) {
    slot = &slots_[(head_ + count_++) % kCapacity];
  } else {
    slot = &slots_[head_];
    head_ = (head_ + 1) % kCapacity;
  }
  // Assigned into the slot's strings: their room is kept from call to call.
  slot->op = op;
  slot->clip = clip;
  slot->frame = frame;
}

void Animation::Record(const char* op, const std::string& n) {
  Engine* e = Engine::CurrentOrNull();
  history_.Push(op, n, e ? e->time().frameCount : 0);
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
  if (target->enabled && target->weight == 1.0f && fades_.empty() && queue_.empty() &&
      std::none_of(states_.begin(), states_.end(),
                   [&](const AnimationState& s) { return s.enabled && &s != target; }))
    return;  // already there: the fade would end on the next frame having changed nothing
  fades_.clear();
  queue_.clear();
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (&s == target || !s.enabled) continue;
    fades_.push_back({IndexOf(s), 0.0f, rate});
  }
  StartState(*target, false);
  fades_.push_back({IndexOf(*target), 1.0f, rate});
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
  queue_.push_back({IndexOf(*target), mode});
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
    const size_t i = IndexOf(*s);
    std::erase_if(fades_, [&](const Fade& f) { return f.state == i; });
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
  sampled_.clear();
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    const bool once = s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::Default;
    if (once && s.length >= 0 && s.time >= s.length) {
      // A clip that plays once ends on its last pose.
      if (s.curves && s.weight > 0) sampled_.push_back({i, s.length, s.weight, 0, {}, true});
      s.enabled = false;
      s.weight = 0.0f;
      s.time = 0.0f;
    } else if (s.wrapMode == WrapMode::ClampForever) {
      s.time = std::min(s.time, s.length);
    }
  }
  for (auto it = fades_.begin(); it != fades_.end();) {
    AnimationState* s = &states_[it->state];
    if (!s->enabled) {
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
    AnimationState& s = states_[q.state];
    StartState(s, true);
    s.weight = 1.0f;
  }
  Pose();
}

void Animation::BindCurves() {
  for (size_t i = bindings_.size(); i < states_.size(); ++i) {
    std::vector<Bound> channelOf;
    if (const auto& curves = states_[i].curves) {
      for (const ClipCurve& c : *curves) {
        Transform* t = c.path.empty() ? transform() : transform()->Find(c.path);
        if (!t) {
          log::Error(name() + ": Animation clip \"" + states_[i].name + "\" has no child \"" +
                     c.path + "\"");
          channelOf.push_back({});
          continue;
        }
        int found = -1;
        for (size_t k = 0; k < channels_.size(); ++k)
          if (channels_[k].target.raw() == t && channels_[k].property == c.property)
            found = static_cast<int>(k);
        if (found < 0) {
          Channel ch;
          ch.target = t;
          ch.property = c.property;
          ch.rest = c.property == CurveProperty::LocalScale ? t->localScale() : t->localPosition();
          ch.restRotation = t->localRotation();
          found = static_cast<int>(channels_.size());
          channels_.push_back(ch);
        }
        Bound b;
        b.channel = found;
        // A turn of one key is the same every frame: converted once.
        b.fixedTurn = c.property == CurveProperty::LocalEulerAngles && c.keys.size() == 1;
        if (b.fixedTurn) b.turn = Quaternion::Euler(c.keys.front().value);
        channelOf.push_back(b);
      }
    }
    bindings_.push_back(std::move(channelOf));
  }
}

bool Animation::MayHold() const {
  if (cullingType != AnimationCullingType::BasedOnRenderers) return false;
  const Engine* e = Engine::CurrentOrNull();
  // A collider anywhere below follows the pose: queries must see it as it is.
  return e && e->headless() && !transform()->subtreeWatched();
}

float Animation::Blend(const std::vector<Sampled>& sampled) {
  for (Channel& ch : channels_) {
    ch.sum = Vector3::zero();
    ch.rotationSum = {0, 0, 0, 0};
    ch.weight = 0;
  }
  // Only clips with curves take part: one without poses nothing, so fading into
  // it leaves the last pose where it was.
  float total = 0;
  for (const Sampled& p : sampled) {
    const auto& curves = states_[p.state].curves;
    if (!curves) continue;
    total += p.weight;
    // Wrapped only now: a held frame may never be written.
    const float time = p.wrapped ? p.time : WrapClipTime(p.time, p.length, p.wrapMode);
    const std::vector<Bound>& channelOf = bindings_[p.state];
    for (size_t c = 0; c < curves->size(); ++c) {
      const Bound& b = channelOf[c];
      if (b.channel < 0) continue;
      Channel& ch = channels_[static_cast<size_t>(b.channel)];
      if (ch.property == CurveProperty::LocalEulerAngles) {
        const Quaternion q = b.fixedTurn ? b.turn : Quaternion::Euler((*curves)[c].Sample(time));
        // q and -q are one turn; add them all on the rest pose's side.
        const float sign = Quaternion::Dot(q, ch.restRotation) < 0 ? -p.weight : p.weight;
        ch.rotationSum = {ch.rotationSum.x + q.x * sign, ch.rotationSum.y + q.y * sign,
                          ch.rotationSum.z + q.z * sign, ch.rotationSum.w + q.w * sign};
      } else {
        ch.sum = ch.sum + (*curves)[c].Sample(time) * p.weight;
      }
      ch.weight += p.weight;
    }
  }
  return total;
}

void Animation::Put(Channel& ch, Transform* t, float total) {
  const float restShare = std::max(total - ch.weight, 0.0f);
  if (ch.property == CurveProperty::LocalEulerAngles) {
    const Quaternion& r = ch.restRotation;
    const Quaternion q{ch.rotationSum.x + r.x * restShare, ch.rotationSum.y + r.y * restShare,
                       ch.rotationSum.z + r.z * restShare, ch.rotationSum.w + r.w * restShare};
    // A value as it already is is not written again: nothing then follows from it.
    const Quaternion n = q.Normalized();
    const Quaternion now = t->localRotation(), next = n.Normalized();
    if (!SameBits(&now, &next, sizeof now)) t->SetLocalRotation(n);
  } else {
    const Vector3 v = (ch.sum + ch.rest * restShare) * (1.0f / total);
    if (ch.property == CurveProperty::LocalScale) {
      const Vector3 now = t->localScale();
      if (!SameBits(&now, &v, sizeof v)) t->SetLocalScale(v);
    } else if (const Vector3 now = t->localPosition(); !SameBits(&now, &v, sizeof v)) {
      t->SetLocalPosition(v);
    }
  }
}

bool Animation::MarkHeld() {
  for (const Channel& ch : channels_)
    if (Transform* t = ch.target.get(); t && t->heldBy() && t->heldBy() != &holder_) {
      UnmarkHeld();
      return false;
    }
  for (const Channel& ch : channels_)
    if (Transform* t = ch.target.get()) t->SetHeldBy(&holder_);
  marked_ = true;
  return true;
}

void Animation::UnmarkHeld() {
  for (const Channel& ch : channels_)
    if (Transform* t = ch.target.get(); t && t->heldBy() == &holder_) t->SetHeldBy(nullptr);
  marked_ = false;
}

void Animation::WriteHeld() {
  if (pending_.empty()) return;
  // Unmarked first: the writes below go through the transforms' own setters.
  if (marked_) UnmarkHeld();
  // A held frame only moved the pose on: it wrote what its clips pose, nothing else.
  const float total = Blend(pending_);
  pending_.clear();
  for (Channel& ch : channels_)
    if (Transform* t = ch.target.get(); t && ch.weight > 0) Put(ch, t, total);
}

bool Animation::SameAsHeld() const {
  if (sampled_.size() != pending_.size()) return false;
  for (size_t k = 0; k < sampled_.size(); ++k)
    if (sampled_[k].state != pending_[k].state) return false;
  return true;
}

void Animation::Sample() { WriteHeld(); }

void Animation::OnDisable() { WriteHeld(); }

void Animation::OnDestroy() { WriteHeld(); }

// However it goes, no transform is left owed a pose by an animation that is gone.
Animation::~Animation() {
  if (marked_) UnmarkHeld();
}

void Animation::Pose() {
  for (size_t i = 0; i < states_.size(); ++i) {
    const AnimationState& s = states_[i];
    if (s.enabled && s.weight > 0)
      sampled_.push_back({i, s.time, s.weight, s.length, s.wrapMode, false});
  }
  if (marked_ && bindings_.size() == states_.size() && SameAsHeld() && MayHold()) {
    // The states that were held play on: the pose only moves on, and waits again.
    pending_.assign(sampled_.begin(), sampled_.end());
    return;
  }
  if (sampled_.empty()) {
    // Nothing plays: the last pose stays, and a clip played later starts from it.
    WriteHeld();
    for (Channel& ch : channels_) ch.posedLastFrame = false;
    return;
  }
  bool curvesPlay = false;
  for (const Sampled& p : sampled_) curvesPlay = curvesPlay || states_[p.state].curves != nullptr;
  if (!curvesPlay) {
    bool restPending = false;
    for (const Channel& ch : channels_) restPending = restPending || ch.posedLastFrame;
    if (!restPending) {
      WriteHeld();
      return;
    }
  }
  if (bindings_.size() < states_.size()) {
    // New channels take their rest pose from the values as they are now.
    WriteHeld();
    BindCurves();
  }
  if (MayHold()) {
    // Which values the playing clips move, without sampling them: a frame that
    // moves the same ones as the last (or more) and puts nothing back at rest
    // can wait.
    for (Channel& ch : channels_) ch.weight = 0;
    float total = 0;
    for (const Sampled& p : sampled_) {
      if (!states_[p.state].curves) continue;
      total += p.weight;
      for (const Bound& b : bindings_[p.state])
        if (b.channel >= 0) channels_[static_cast<size_t>(b.channel)].weight += p.weight;
    }
    bool moveOnly = total > 0;
    for (const Channel& ch : channels_)
      moveOnly = moveOnly && (ch.weight > 0 || !ch.posedLastFrame);
    if (moveOnly && (marked_ || MarkHeld())) {
      for (Channel& ch : channels_) ch.posedLastFrame = ch.weight > 0;
      pending_.assign(sampled_.begin(), sampled_.end());
      return;
    }
  }
  WriteHeld();
  const float total = Blend(sampled_);
  if (total <= 0) {
    for (Channel& ch : channels_) ch.posedLastFrame = false;
    return;
  }
  for (Channel& ch : channels_) {
    Transform* t = ch.target.get();
    // A value no playing state moves is left alone, except right after one did:
    // then it is put back at rest once, so a faded-out clip leaves nothing behind.
    const bool posed = ch.weight > 0;
    if (!t || (!posed && !ch.posedLastFrame)) {
      ch.posedLastFrame = posed;
      continue;
    }
    ch.posedLastFrame = posed;
    Put(ch, t, total);
  }
}

}  // namespace engine
