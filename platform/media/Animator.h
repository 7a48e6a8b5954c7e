#pragma once
// Mecanim-style animator. Headless there is no state machine: the component holds
// the parameters the game writes (any name; created by the first Set), the state
// last asked for with Play, and the playback speed. A trigger stays set until
// ResetTrigger (nothing consumes it without a controller).
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/media/Assets.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // bools and triggers
};

class Animator : public Component {
 public:
  RuntimeAnimatorController runtimeAnimatorController;
  float speed = 1.0f;
  bool applyRootMotion = false;

  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Unknown parameters, and parameters of another type, read as 0 / false.
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }
  // The parameter as a number whatever its type (bools and triggers 0 or 1);
  // false when the game has not written it yet.
  bool ReadParameter(const std::string& name, float& value) const;
  const std::map<std::string, AnimatorParameter>& parameters() const { return params_; }

  void Play(const std::string& stateName);
  const std::string& currentState() const { return state_; }
  bool IsInState(const std::string& stateName) const { return state_ == stateName; }
  // How many times Play was called (a replayed state is still a new play).
  int playCount() const { return plays_; }

 private:
  AnimatorParameter& Param(const std::string& name, AnimatorParameterType type);
  const AnimatorParameter* Find(const std::string& name, AnimatorParameterType type) const;
  std::map<std::string, AnimatorParameter> params_;
  std::string state_;
  int plays_ = 0;
};

}  // namespace engine
