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
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/media/Assets.h"

namespace engine {

enum class QueueMode { CompleteOthers, PlayNow };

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

class Animation : public Component {
 public:
  AnimationClip clip;  // the default clip
  std::vector<AnimationClip> clips;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // for clips that do not set their own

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

  const std::deque<AnimationCall>& history() const { return history_; }
  static constexpr size_t kHistoryLength = 32;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Fade {
    std::string name;
    float target = 0;
    float rate = 0;  // weight per second
  };
  struct Queued {
    std::string name;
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
    float time = 0;  // clip time, wrapped
    float weight = 0;
  };
  void BuildStates() const;
  void Record(const char* op, const std::string& name);
  void StartState(AnimationState& s, bool rewind);
  void BindCurves();
  void Pose();

  mutable std::deque<AnimationState> states_;  // deque: State() pointers stay valid
  mutable bool built_ = false;
  std::vector<Fade> fades_;
  std::vector<Queued> queue_;
  std::deque<AnimationCall> history_;
  std::vector<Channel> channels_;
  std::vector<std::vector<int>> bindings_;  // per state: the channel of each curve, -1 none
  std::vector<Sampled> sampled_;            // reused each frame
};

}  // namespace engine
