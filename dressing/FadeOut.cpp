/*
 * Start records each renderer's own alpha, and every update rewrites the alpha from that record
 * times the current opacity, so repeated updates never compound.
 */
#include "dressing/FadeOut.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/media/MeshRenderer.h"

namespace ironvale {

void FadeOut::Start() {
  renderers_ = gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
  alphas_.clear();
  for (engine::MeshRenderer* r : renderers_) alphas_.push_back(r->color.a);
  Apply();
}

float FadeOut::opacity() const {
  if (fadeTime <= 0) return age >= lifetime ? 0.0f : 1.0f;
  // With lifetime 10 and fadeTime 2, age 8 gives 1, age 9 gives 0.5 and age 10 gives 0.
  return engine::Mathf::Clamp01((lifetime - age) / fadeTime);
}

void FadeOut::Apply() {
  const float k = opacity();
  for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->color.a = alphas_[i] * k;
}

void FadeOut::Update() {
  age += engine::Time::deltaTime();
  Apply();
}

}  // namespace ironvale
