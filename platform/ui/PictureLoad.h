#pragma once
// Loads a picture file into a UI object, as a routine the owning component starts:
//
//   StartCoroutine(LoadPictureInto(location, Ref<GameObject>(panel),
//                                  [this](const PictureLoadResult& r) { if (r.ok) ...; }));
//
// Steps: a 512 x 512 texture is made (DXT1, no mipmaps: what the picture replaces);
// the location is fetched (FileFetch: "file:///" + absolute path, or a bare path)
// and waited for; a fetch error, or a picture that does not decode, writes
// "filenotfound" + the error text to the log and ends, leaving the target as it
// was; otherwise the texture takes the picture, the target's Image is enabled and
// gets a sprite covering the whole texture, pivot at the centre.
//
// `done`, when given, runs once at the end with the outcome (not if the routine is
// stopped first: the routine belongs to the component that started it, so a
// callback capturing that component is safe). A target destroyed meanwhile is
// left alone (ok stays false, error "the target is gone").
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/media/Assets.h"

namespace engine {

class Component;
class GameObject;

struct PictureLoadResult {
  bool ok = false;
  std::string error;  // empty when ok
  Sprite sprite;      // the sprite set on the target (when ok)
};

Routine LoadPictureInto(std::string location, Ref<GameObject> target,
                        std::function<void(const PictureLoadResult&)> done = {});

// owner.StartCoroutine(LoadPictureInto(...)).
RoutineHandle StartPictureLoad(Component& owner, std::string location, Ref<GameObject> target,
                               std::function<void(const PictureLoadResult&)> done = {});

}  // namespace engine
