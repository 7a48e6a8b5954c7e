/*
 * Begin builds an overlay object with a canvas and this component, Awake hangs a transparent black
 * image under it, and Update raises alpha with unscaled time until the screen is black. Only then
 * is the active scene requested again, and loadRequested stops all further work.
 */
#include "platform/packages/fps/LevelLoadFade.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::fps {

LevelLoadFade* LevelLoadFade::Begin(float fadeLength) {
  // While a fade exists it is returned as it is, so a second call neither restarts it nor changes
  // its length.
  if (LevelLoadFade* running = FindObjectOfType<LevelLoadFade>()) return running;
  GameObject* go = GameObject::Create("Level Load Fade");
  go->AddComponent<Canvas>()->sortingOrder = 1000;  // over every other screen
  LevelLoadFade* fade = go->AddComponent<LevelLoadFade>();
  fade->fadeLength = fadeLength;
  return fade;
}

void LevelLoadFade::Awake() {
  GameObject* cover = GameObject::Create("Fade Image", transform());
  RectTransform* rect = cover->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  Image* image = cover->AddComponent<Image>();
  image->color = Color(0, 0, 0, 0);
  image->raycastTarget = true;  // nothing under it takes clicks while it fades
  image_ = image;
}

void LevelLoadFade::Update() {
  if (loadRequested) return;
  // A 2 second fade gains 0.25 in a half-second frame. A length of zero or less goes black at once
  // and avoids the division.
  alpha = fadeLength > 0 ? Mathf::Clamp01(alpha + Time::unscaledDeltaTime() / fadeLength) : 1.0f;
  if (image_) image_->color = Color(0, 0, 0, alpha);
  if (alpha < 1.0f) return;
  // Set before the request, so later frames neither load again nor repeat the error below.
  loadRequested = true;
  // A scene outside the build list (a tool's or a test's) is reloaded from its file.
  Scene& scene = SceneManager::GetActiveScene();
  if (scene.buildIndex() >= 0)
    SceneManager::LoadScene(scene.buildIndex());
  else if (!scene.path().empty())
    SceneManager::LoadScene(scene.path());
  else
    Debug::LogError(name() + ": LevelLoadFade cannot reload a scene that was built in code");
}

}  // namespace engine::fps
