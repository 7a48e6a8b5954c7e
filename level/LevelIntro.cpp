#include "level/LevelIntro.h"

#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/media/Camera.h"

namespace ironvale {

void LevelIntro::OnEnable() {
  if (CamDummie && DontRotate) Cam->transform()->SetRotation(CamDummie->transform()->rotation());
  for (auto& go : ToEnable) go->SetActive(true);
  Invoke("EndIt", delay);
}

void LevelIntro::EndIt() {
  for (auto& go : ToEnable) go->SetActive(false);
  if (ObjectiveHandler::instance)
    ObjectiveHandler::instance->InitObjeiveMech();
  else
    engine::Debug::LogError(name() + ": LevelIntro found no objectives tracker to start");
  // The object stays; only the intro goes, so enabling the object again does nothing.
  engine::Destroy(this);
}

}  // namespace ironvale
