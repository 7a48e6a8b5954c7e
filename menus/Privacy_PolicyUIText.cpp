/*
 * Requests the policy text once per run and writes it into the labels of the components that
 * start. The first one to need it sets the shared check flag and loads; later ones reuse the
 * static result, waiting first if an Android fetch is still running. On other platforms reading,
 * decrypting and filling all finish inside Start.
 */
#include "menus/Privacy_PolicyUIText.h"

#include "menus/AGameUtils.h"
#include "platform/Engine.h"
#include "platform/net/FileFetch.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace ironvale {

using engine::Debug;

namespace {

constexpr const char* kTextFile = "UserContent.txt";

std::string DecryptPolicy(const std::string& cipherText) {
  return AGameUtils::DecryptContentText(cipherText);
}

// Marks a fetch as under way for as long as its routine lives, including a routine
// dropped with its scene.
struct FetchingFlag {
  bool& flag;
  explicit FetchingFlag(bool& f) : flag(f) { flag = true; }
  // Runs on every way out of the routine, so components waiting on the flag are released after a
  // failed fetch too.
  ~FetchingFlag() { flag = false; }
};

}  // namespace

void Privacy_PolicyUIText::Start() {
  if (engine::SceneManager::GetActiveScene().buildIndex() == 0) {
    if (check) return;
    // Leaves check false, so a component in a later scene still loads the text.
    if (engine::PlayerPrefs::GetInt(keys::ConsentAd, 0) != 0) return;  // returning player
    check = true;
    LoadText();
    return;
  }
  // check records the request, not its success: after a failed load the labels get the empty
  // result and nothing is read again.
  if (check) {
    if (fetching_)
      StartCoroutine(FillWhenFetched());
    else
      FillLabels();
    return;
  }
  check = true;
  LoadText();
}

void Privacy_PolicyUIText::LoadText() {
  filePath = AGameUtils::StreamingFilePath(kTextFile);
  if (filePath.empty()) return;  // refused "GameId": as a missing file
  if (engine::Application::platform() == engine::RuntimePlatform::Android) {
    StartCoroutine(FetchText());
    return;
  }
  std::string text;
  if (!AGameUtils::ReadTextFile(filePath, text)) return;
  result = text;
  result = DecryptPolicy(result);
  FillLabels();
}

engine::Routine Privacy_PolicyUIText::FetchText() {
  FetchingFlag flag(fetching_);
  std::shared_ptr<engine::FileFetch> fetch = engine::FileFetch::Start(filePath);
  co_await fetch;
  if (!fetch->error().empty()) {
    Debug::Log("filenotfound");
    co_return;
  }
  result = DecryptPolicy(fetch->text());
  FillLabels();
}

engine::Routine Privacy_PolicyUIText::FillWhenFetched() {
  co_await engine::WaitUntil([] { return !fetching_; });
  FillLabels();
}

void Privacy_PolicyUIText::FillLabels() {
  int missing = 0;
  // A missing label does not stop the rest: with one of three unset, two are filled and a single
  // line reports 1.
  for (auto& label : privacyUI) {
    if (engine::Text* t = label.get())
      t->text = result;
    else
      ++missing;
  }
  if (missing)
    Debug::LogError(name() + ": Privacy_PolicyUIText has " + std::to_string(missing) +
                    " unset or destroyed label(s) in privacyUI");
}

void Privacy_PolicyUIText::PrivacyEnd() { Debug::Log("PrivacyEnd"); }

void Privacy_PolicyUIText::OnPrivacyClick() {}

}  // namespace ironvale
