/*
 * Keeps typed parameters by name, along with the last state asked for and a count of plays.
 * Setters go through Param, which creates or retypes an entry, while typed getters go through
 * Find, which treats an entry of another type as absent. ReadParameter accepts whatever type is
 * stored and converts it to a number.
 */
#include "platform/media/Animator.h"

namespace engine {

AnimatorParameter& Animator::Param(const std::string& n, AnimatorParameterType type) {
  AnimatorParameter& p = params_[n];
  // A name written with a new type loses its old entry whole, so no stale value remains: after
  // SetFloat 2 and then SetInteger 3, GetFloat returns 0.
  if (p.type != type) p = AnimatorParameter{type};
  return p;
}

const AnimatorParameter* Animator::Find(const std::string& n, AnimatorParameterType type) const {
  auto it = params_.find(n);
  if (it == params_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

void Animator::SetBool(const std::string& n, bool v) {
  Param(n, AnimatorParameterType::Bool).boolValue = v;
}
void Animator::SetFloat(const std::string& n, float v) {
  Param(n, AnimatorParameterType::Float).floatValue = v;
}
void Animator::SetInteger(const std::string& n, int v) {
  Param(n, AnimatorParameterType::Int).intValue = v;
}
void Animator::SetTrigger(const std::string& n) {
  Param(n, AnimatorParameterType::Trigger).boolValue = true;
}
void Animator::ResetTrigger(const std::string& n) {
  Param(n, AnimatorParameterType::Trigger).boolValue = false;
}

bool Animator::GetBool(const std::string& n) const {
  if (auto* p = Find(n, AnimatorParameterType::Bool)) return p->boolValue;
  // Triggers can be read as bools too, and reading one does not clear it.
  if (auto* p = Find(n, AnimatorParameterType::Trigger)) return p->boolValue;
  return false;
}
float Animator::GetFloat(const std::string& n) const {
  auto* p = Find(n, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(const std::string& n) const {
  auto* p = Find(n, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}

bool Animator::ReadParameter(const std::string& n, float& value) const {
  auto it = params_.find(n);
  // `value` is untouched for an unknown name, so a caller can preload it with a default.
  if (it == params_.end()) return false;
  const AnimatorParameter& p = it->second;
  switch (p.type) {
    case AnimatorParameterType::Float:
      value = p.floatValue;
      break;
    case AnimatorParameterType::Int:
      value = static_cast<float>(p.intValue);
      break;
    default:
      value = p.boolValue ? 1.0f : 0.0f;
  }
  return true;
}

void Animator::Play(const std::string& stateName) {
  state_ = stateName;
  ++plays_;
}

}  // namespace engine
