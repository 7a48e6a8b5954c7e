#pragma once
// The consent and privacy screens over a content folder of their own: the fixture
// scenes, small pictures of distinct sizes (so a test can tell which file was
// shown), a content settings file with the test pass phrase and the encrypted text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "menus/AGameUtils.h"
#include "menus/PrivacyTextGetter.h"
#include "menus/Privacy_PolicyUIText.h"
#include "menus/StringCipher.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestEngine.h"

namespace consent_test {

namespace fs = std::filesystem;

inline const std::string kPass = "Fixture-Pass-16c";
inline const std::string kPolicy =
    "Test policy: nothing leaves the device.\nSecond line \xe2\x9c\x93";

struct Size {
  int w, h;
};
inline constexpr Size kSplash{32, 18}, kConsent1{20, 10}, kConsent2{22, 11}, kSubSplash{40, 40},
    kOutsideSplash{50, 50};

inline void WriteText(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

inline void WritePicture(const fs::path& p, Size s) {
  fs::create_directories(p.parent_path());
  picture_fixtures::WriteFile(p, picture_fixtures::SolidJpeg(s.w, s.h, 90, 120, 200));
}

class Content {
 public:
  Content() : dir_(testing_support::MakeTempDir("consent-content")) {
    fs::copy(testing_support::FixturesDir() / "consent" / "scenes", dir_ / "scenes",
             fs::copy_options::recursive);
    WritePicture(streaming() / "UserSplash.jpg", kSplash);
    WritePicture(streaming() / "ConsentS1.jpg", kConsent1);
    WritePicture(streaming() / "ConsentS2.jpg", kConsent2);
    WritePicture(streaming() / "sub" / "UserSplash.jpg", kSubSplash);
    WritePicture(streaming() / "sub" / "ConsentS1.jpg", kConsent1);
    WritePicture(streaming() / "sub" / "ConsentS2.jpg", kConsent2);
    // What a GameId of "../" would reach.
    WritePicture(dir_ / "assets" / "UserSplash.jpg", kOutsideSplash);
    SetPolicy(kPolicy);
    SetPassphrase(kPass);
  }
  ~Content() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }
  fs::path streaming() const { return dir_ / "assets" / "streaming"; }
  void SetPolicy(const std::string& plain, const std::string& sub = "") {
    WriteText(streaming() / sub / "UserContent.txt", ironvale::StringCipher::Encrypt(plain, kPass));
  }
  void SetPassphrase(const std::string& pass) {
    WriteText(dir_ / "assets" / "content.json", "{\"cipherPassphrase\": \"" + pass + "\"}");
  }

 private:
  fs::path dir_;
};

// Puts back the run's static values and keeps the pass-phrase variable out of the way.
class ConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRun();
    if (const char* v = std::getenv(ironvale::AGameUtils::kPassphraseVariable)) savedEnv_ = v;
    unsetenv(ironvale::AGameUtils::kPassphraseVariable);
  }
  void TearDown() override {
    te_.reset();
    ResetRun();
    if (savedEnv_) setenv(ironvale::AGameUtils::kPassphraseVariable, savedEnv_->c_str(), 1);
  }
  // A new run of the game: nothing requested or decrypted yet.
  static void ResetRun() {
    ironvale::Privacy_PolicyUIText::result.clear();
    ironvale::Privacy_PolicyUIText::check = false;
    ironvale::PrivacyTextGetter::privacy_Content.clear();
  }

  testing_support::TestEngine& Start(
      engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop,
      std::optional<fs::path> dataDir = std::nullopt) {
    engine::EngineConfig c;
    c.contentDir = content.dir();
    c.platform = platform;
    if (dataDir) c.dataDir = *dataDir;
    te_.reset();
    te_ = std::make_unique<testing_support::TestEngine>(c);
    EXPECT_TRUE(te_->get().LoadBuildList());
    return *te_;
  }
  testing_support::TestEngine& te() { return *te_; }
  void Load(int index) {
    ASSERT_TRUE(te_->get().LoadSceneNow(index)) << ::testing::PrintToString(te_->log().Errors());
  }
  void Load(const std::string& file) {
    ASSERT_TRUE(te_->get().LoadSceneNow(file)) << ::testing::PrintToString(te_->log().Errors());
  }
  void Seconds(double s) { te_->Frames(static_cast<int>(s * 60.0 + 0.5)); }
  int SceneIndex() { return te_->get().activeScene().buildIndex(); }

  // Objects of the active scene by name, active or not.
  engine::GameObject* Obj(const std::string& name) {
    for (auto& go : te_->get().activeScene().objects())
      if (go->name() == name) return go.get();
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  engine::Image* ImageOf(const std::string& name) {
    return Obj(name)->GetComponent<engine::Image>();
  }
  std::string TextOf(const std::string& name) {
    return Obj(name)->GetComponent<engine::Text>()->text;
  }
  // The picture an image shows: its size when one was loaded into it, else none.
  std::optional<std::pair<int, int>> Shown(const std::string& name) {
    engine::Image* img = ImageOf(name);
    if (!img->sprite.created()) return std::nullopt;
    return std::make_pair(img->sprite.width(), img->sprite.height());
  }
  static std::optional<std::pair<int, int>> Pic(Size s) { return std::make_pair(s.w, s.h); }

  Content content;

 private:
  std::unique_ptr<testing_support::TestEngine> te_;
  std::optional<std::string> savedEnv_;
};

}  // namespace consent_test
