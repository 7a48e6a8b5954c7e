/*
 * Runs a picture load as one coroutine: start the fetch, suspend until it ends, decode, then show
 * the sprite. Errors found after the wait share one exit path that fills result.error and calls
 * done. The target is not touched until decoding has succeeded, which is why a failed load keeps
 * the old look.
 */
#include "platform/ui/PictureLoad.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/net/FileFetch.h"
#include "platform/ui/Image.h"

namespace engine {

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle across the wait.
Routine LoadPictureInto(std::string location, Ref<GameObject> target,
                        std::function<void(const PictureLoadResult&)> done) {
  PictureLoadResult result;
  // What the picture replaces: a blank 512 x 512 compressed texture.
  Texture2D texture(512, 512, TextureFormat::DXT1, false);
  std::shared_ptr<FileFetch> fetch = FileFetch::Start(location);
  co_await fetch;
  auto fail = [&](std::string error, bool logIt) {
    result.error = std::move(error);
    if (logIt) log::Info("filenotfound" + result.error);
    if (done) done(result);
  };
  if (!fetch->error().empty()) {
    fail(fetch->error(), true);
    co_return;
  }
  if (!target) {  // nothing to show the picture on any more
    fail("the target is gone", false);
    co_return;
  }
  if (!texture.LoadImage(fetch->bytes())) {
    // An undecodable picture is treated like a missing one: the target keeps its look.
    fail(texture.lastError() + " in " + log::Printable(fetch->path()), true);
    co_return;
  }
  Image* image = target->GetComponent<Image>();
  // Without an Image the load still succeeds, and done receives the sprite to use itself.
  if (image) image->SetEnabled(true);
  const Rect whole(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
  result.sprite = Sprite::Create(texture, whole, Vector2(0.5f, 0.5f));
  if (image) image->sprite = result.sprite;
  result.ok = true;
  if (done) done(result);
}

RoutineHandle StartPictureLoad(Component& owner, std::string location, Ref<GameObject> target,
                               std::function<void(const PictureLoadResult&)> done) {
  return owner.StartCoroutine(
      LoadPictureInto(std::move(location), std::move(target), std::move(done)));
}

}  // namespace engine
