#pragma once
// Legacy animation: named clips played, cross-faded and queued on one object.
// The component keeps each clip's state (time, speed, weight) and a history of
// the calls, advancing with scaled game time. Clips with curves pose the
// object's children each Update: every playing state is sampled at its wrapped
// time and the states with curves are blended by weight; while a state that
// moves a value blends with one that does not, the other's share holds the
// value's rest pose (where it was when first animated), so a cross-fade brings
// back what only the old clip moved. Clips without curves pose nothing and take
// no part in the blend.
//
// A pose nothing reads need not be written every frame. With cullingType
// BasedOnRenderers and no renderer (headless), a frame whose pose only moves on
// is kept as what was sampled and written when it matters: on Sample(), when the
// component is disabled, and before a frame that does more than write the playing
// clips (a value put back at rest, a clip starting or stopping to pose anything).
// Whatever a collider below the object hangs on is posed every frame regardless:
// queries and contacts read it. While a pose is held, its transforms are marked
// (Transform::SetHeldBy): reading or writing any of them, or the world placement of
// anything below them, writes the pose first, so nothing can see it was held.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/media/Assets.h"

namespace engine {

enum class QueueMode { CompleteOthers, PlayNow };

// AlwaysAnimate poses every frame; BasedOnRenderers poses only for the eye, so a
// headless run writes the pose when it is asked for (Sample) or cannot wait.
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

struct AnimationState {
  std::string name;
  float length = 1.0f;
  WrapMode wrapMode = WrapMode::Once;
  float speed = 1.0f;
  float time = 0.0f;
  float weight = 0.0f;
  bool enabled = false;  // playing (or fading out)
  // The clip's curves as the state was made from it; null for a clip without curves.
  std::shared_ptr<const std::vector<ClipCurve>> curves;
  float normalizedTime() const { return length > 0 ? time / length : 0.0f; }
};

struct AnimationCall {
  std::string op;  // "play", "crossfade", "queue", "stop"
  std::string clip;
  int frame = 0;
};

// The last kCapacity calls, oldest first, in a fixed ring: once every slot has
// held names as long as the new ones, recording a call allocates nothing.
class AnimationHistory {
 public:
  static constexpr size_t kCapacity = 32;
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const AnimationCall& operator[](size_t i) const { return slots_[(head_ + i) % kCapacity]; }
  const AnimationCall& front() const { return (*this)[0]; }
  const AnimationCall& back() const { return (*this)[count_ - 1]; }
  AnimationCall& back() { return slots_[(head_ + count_ - 1) % kCapacity]; }
  void Push(const char* op, const std::string& clip, int frame);

  class const_iterator {
   public:
    const_iterator(const AnimationHistory* h, size_t i) : h_(h), i_(i) {}
    const AnimationCall& operator*() const { return (*h_)[i_]; }
    const AnimationCall* operator->() const { return &(*h_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const AnimationHistory* h_;
    size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  std::array<AnimationCall, kCapacity> slots_;
  size_t head_ = 0, count_ = 0;
};

class Animation : public Component {
 public:
  AnimationClip clip;  // the default clip
  std::vector<AnimationClip> clips;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // for clips that do not set their own
  AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

  // False (and one error line) when there is no clip of that name.
  bool Play();
  bool Play(const std::string& name);
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  void PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
  void Stop();
  void Stop(const std::string& name);

  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // The state of a clip (speed, time...), nullptr when there is no such clip.
  AnimationState* operator[](const std::string& name) { return State(name); }
  AnimationState* State(const std::string& name);
  const std::deque<AnimationState>& states() const;
  void AddClip(const AnimationClip& c);
  // Writes the pose of the current frame now if it was held back (see cullingType):
  // code that reads a posed child's placement calls this first.
  void Sample();
  bool posePending() const { return !pending_.empty(); }

  // The calls made, oldest first; a cross-fade to the clip already playing alone at
  // full weight changes nothing and is not recorded.
  const AnimationHistory& history() const { return history_; }
  static constexpr size_t kHistoryLength = AnimationHistory::kCapacity;

  Animation() { holder_.owner = this; }
  ~Animation() override;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Fades and queued plays name their state by its place in states_ (states are
  // only ever added), so a frame looks nothing up by name.
  struct Fade {
    size_t state = 0;
    float target = 0;
    float rate = 0;  // weight per second
  };
  struct Queued {
    size_t state = 0;
    QueueMode mode;
  };
  // One posed value of one transform, shared by every state that animates it.
  struct Channel {
    Ref<Transform> target;
    CurveProperty property = CurveProperty::LocalPosition;
    Vector3 rest;             // position or scale
    Quaternion restRotation;  // Euler angles
    Vector3 sum;              // this frame's weighted values
    Quaternion rotationSum{0, 0, 0, 0};
    float weight = 0;
    bool posedLastFrame = false;
  };
  struct Sampled {
    size_t state = 0;
    float time = 0;  // state time; clip time once wrapped
    float weight = 0;
    float length = 0;  // how to wrap it, as the state was when sampled
    WrapMode wrapMode = WrapMode::Once;
    bool wrapped = true;
  };
  void BuildStates() const;
  void Record(const char* op, const std::string& name);
  void StartState(AnimationState& s, bool rewind);
  void BindCurves();
  void Pose();
  // Adds the sampled states' values into the channels; the states' total weight.
  float Blend(const std::vector<Sampled>& sampled);
  void Put(Channel& ch, Transform* t, float total);
  void WriteHeld();
  bool MayHold() const;
  // Marks the channels' transforms as owed the held pose; false (nothing marked)
  // when one of them is already owed another animation's.
  bool MarkHeld();
  void UnmarkHeld();
  size_t IndexOf(const AnimationState& s) const;
  // Whether this frame's playing states are those of the held pose.
  bool SameAsHeld() const;

  mutable std::deque<AnimationState> states_;  // deque: State() pointers stay valid
  mutable bool built_ = false;
  std::vector<Fade> fades_;
  std::vector<Queued> queue_;
  AnimationHistory history_;
  std::vector<Channel> channels_;
  // One curve of a state: its channel (-1 none) and, for a turn of one key, the turn.
  struct Bound {
    int channel = -1;
    bool fixedTurn = false;
    Quaternion turn;
  };
  std::vector<std::vector<Bound>> bindings_;  // per state, per curve
  std::vector<Sampled> sampled_;              // reused each frame
  std::vector<Sampled> pending_;              // the held-back pose, empty when written
  // What the marked transforms call to have the held pose written.
  struct Holder : HeldPose {
    Animation* owner = nullptr;
    void WriteHeldPose() override { owner->WriteHeld(); }
  };
  Holder holder_;
  bool marked_ = false;  // the channels' transforms are marked (pending_ not empty)
};

}  // namespace engine
