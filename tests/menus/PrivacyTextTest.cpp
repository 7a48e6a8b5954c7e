// The privacy text: decrypted once per run and reused; empty when it cannot be read
// or decrypted; the pass phrase comes from the environment or the content settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "menus/PrivacyTextGetter.h"
#include "menus/Privacy_PolicyUIText.h"
#include "platform/Registry.h"
#include "platform/media/Assets.h"
#include "state/Keys.h"
#include "tests/menus/ConsentTestUtil.h"

namespace consent_test {
namespace {

using engine::PlayerPrefs;
using ironvale::AGameUtils;
using ironvale::Privacy_PolicyUIText;
using ironvale::PrivacyTextGetter;

class PrivacyText : public ConsentTest {};

TEST_F(PrivacyText, IsDecryptedOnceARunAndReusedByLaterScreens) {
  Start();
  Load(1);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyA"), kPolicy);
  EXPECT_EQ(TextOf("PolicyB"), kPolicy);
  EXPECT_TRUE(Privacy_PolicyUIText::check);

  // A different text on disk is not read again in this run: the next screens reuse
  // the first result.
  content.SetPolicy("a newer policy");
  Load(2);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyC"), kPolicy);
  EXPECT_EQ(TextOf("PolicyD"), kPolicy);
  Load(1);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyA"), kPolicy);

  ResetRun();  // the next run reads the file again
  Load(2);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyC"), "a newer policy");
}

TEST_F(PrivacyText, TheConsentSceneFillsItForANewPlayerOnly) {
  Start();
  Load(0);
  te().Frames(1);
  EXPECT_EQ(TextOf("PrivacyLabel"), kPolicy);

  ResetRun();
  Start();
  PlayerPrefs::SetInt(ironvale::keys::ConsentAd, 1);
  Load(0);
  te().Frames(1);
  EXPECT_EQ(TextOf("PrivacyLabel"), "placeholder");
  EXPECT_FALSE(Privacy_PolicyUIText::check);
  EXPECT_EQ(Privacy_PolicyUIText::result, "");
  // Not requested there, so the main menu reads it.
  Load(1);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyA"), kPolicy);
}

TEST_F(PrivacyText, AnUnreadableOrUndecryptableTextLeavesTheLabelsEmpty) {
  struct Case {
    const char* what;
    std::function<void(Content&)> spoil;
    const char* label;  // what PolicyA shows afterwards
    const char* logPrefix;
  } cases[] = {
      {"damaged text", [](Content& c) { WriteText(c.streaming() / "UserContent.txt", "AAAA"); }, "",
       nullptr},
      {"not Base64",
       [](Content& c) { WriteText(c.streaming() / "UserContent.txt", "plain words"); }, "",
       nullptr},
      {"wrong pass phrase", [](Content& c) { c.SetPassphrase("Other-Pass-16chr"); }, "", nullptr},
      {"no pass phrase setting",
       [](Content& c) { WriteText(c.dir() / "assets" / "content.json", "{}"); }, "",
       "No content pass phrase"},
      {"missing file", [](Content& c) { fs::remove(c.streaming() / "UserContent.txt"); },
       "placeholder", "filenotfound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content.SetPolicy(kPolicy);  // undo the previous case
    content.SetPassphrase(kPass);
    c.spoil(content);
    ResetRun();
    Start();
    Load(1);
    te().Frames(1);
    EXPECT_EQ(TextOf("PolicyA"), c.label);
    EXPECT_EQ(Privacy_PolicyUIText::result, "");
    if (c.logPrefix) {
      EXPECT_TRUE(te().log().HasPrefix(c.logPrefix));
    }
    // The pass phrase never reaches the log.
    for (const std::string& line : te().log().Texts()) {
      EXPECT_EQ(line.find(kPass), std::string::npos) << line;
    }
  }
}

// A privacy text or settings file far past its cap (a sparse gigabyte, never allocated)
// or one that is not a file (a FIFO, never opened for a blocking read) is one line that
// names it and says why; the labels keep their placeholder.
TEST_F(PrivacyText, AHugeOrNonFileTextIsRefusedBeforeItIsRead) {
  const fs::path text = content.streaming() / "UserContent.txt";
  const fs::path fifo = content.dir() / "fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Start();
  const struct {
    fs::path path;
    std::string line;
  } cases[] = {
      {text, "filenotfoundcannot read: " + text.string() +
                 " (it is 1073741824 bytes, more than the 1048576 allowed)"},
      {fifo, "filenotfoundcannot read: " + fifo.string() + " (it is not a regular file)"},
  };
  fs::resize_file(text, std::uintmax_t{1} << 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    te().log().Clear();
    std::string read = "left over";
    EXPECT_FALSE(AGameUtils::ReadTextFile(c.path.string(), read));
    EXPECT_EQ(read, "");
    EXPECT_EQ(te().log().Texts(), std::vector<std::string>{c.line});
  }
  Load(1);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyA"), "placeholder");

  fs::resize_file(content.dir() / "assets" / "content.json", std::uintmax_t{1} << 30);
  te().log().Clear();
  EXPECT_EQ(AGameUtils::Cipher_Passwords(), "");
  EXPECT_EQ(te().log().Errors(),
            std::vector<std::string>{std::string("No content pass phrase: set ") +
                                     AGameUtils::kPassphraseVariable +
                                     " or \"cipherPassphrase\" in assets/content.json (the file "
                                     "cannot be read: it is 1073741824 bytes, more than the "
                                     "65536 allowed)"});
}

TEST_F(PrivacyText, TheEnvironmentVariableOverridesTheSettingsFile) {
  content.SetPassphrase("Other-Pass-16chr");
  setenv(AGameUtils::kPassphraseVariable, kPass.c_str(), 1);
  Start();
  EXPECT_EQ(AGameUtils::Cipher_Passwords(), kPass);
  Load(1);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyA"), kPolicy);
  unsetenv(AGameUtils::kPassphraseVariable);
  EXPECT_EQ(AGameUtils::Cipher_Passwords(), "Other-Pass-16chr");
}

// On android the text is fetched; both components of one scene get it, also the
// one that started while the fetch was still under way.
TEST_F(PrivacyText, AndroidFetchesTheTextAndFillsEveryComponent) {
  Start(engine::RuntimePlatform::Android);
  Load(2);
  te().Frames(1);
  EXPECT_EQ(TextOf("PolicyC"), "placeholder");  // the fetch answers in the next frame
  te().Frames(2);
  EXPECT_EQ(TextOf("PolicyC"), kPolicy);
  EXPECT_EQ(TextOf("PolicyD"), kPolicy);
  EXPECT_EQ(Obj("Privacy")->GetComponent<Privacy_PolicyUIText>()->filePath,
            fs::absolute(content.streaming()).string() + "/UserContent.txt");
}

TEST_F(PrivacyText, AndroidFetchErrorIsLoggedAndLeavesTheText) {
  fs::remove(content.streaming() / "UserContent.txt");
  Start(engine::RuntimePlatform::Android);
  Load(2);
  te().Frames(3);
  EXPECT_TRUE(te().log().Has("filenotfound"));
  EXPECT_EQ(TextOf("PolicyC"), "placeholder");
}

TEST_F(PrivacyText, TheGetterDecryptsIntoItsStaticAndLoadsTheSplash) {
  for (auto platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
    SCOPED_TRACE(engine::PlatformName(platform));
    ResetRun();
    Start(platform);
    PlayerPrefs::SetString(ironvale::keys::GameId, "sub/");
    content.SetPolicy("policy in the sub folder", "sub");
    Load(1);
    te().Frames(1);
    auto* getter = Obj("Privacy")->GetComponent<PrivacyTextGetter>();
    ASSERT_TRUE(engine::CallOperation(*getter, "onloadprivacycontent"));
    te().Frames(3);
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, "policy in the sub folder");
    const std::string splash = fs::absolute(content.streaming()).string() + "/sub/UserSplash.jpg";
    EXPECT_EQ(getter->imagePath,
              platform == engine::RuntimePlatform::Android ? splash : "file:///" + splash);
    EXPECT_EQ(Shown("LoadingSplash"), Pic(kSubSplash));
    EXPECT_TRUE(ImageOf("LoadingSplash")->enabled());
    EXPECT_EQ(getter->tempaddsprite.width(), kSubSplash.w);
  }
}

// An editor may save the Base64 text with a UTF-8 byte-order mark in front; read as
// text, the mark is gone and the copy decrypts as the plain file does, on both
// roads (read on desktop, fetched on android) and for both components.
TEST_F(PrivacyText, AByteOrderMarkBeforeTheTextIsNotPartOfIt) {
  const std::string bom = "\xEF\xBB\xBF";
  for (auto platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
    SCOPED_TRACE(engine::PlatformName(platform));
    WriteText(content.streaming() / "UserContent.txt",
              bom + ironvale::StringCipher::Encrypt(kPolicy, kPass));
    ResetRun();
    Start(platform);
    Load(1);
    te().Frames(3);
    EXPECT_EQ(TextOf("PolicyA"), kPolicy);
    EXPECT_EQ(TextOf("PolicyB"), kPolicy);
    auto* getter = Obj("Privacy")->GetComponent<PrivacyTextGetter>();
    ASSERT_TRUE(engine::CallOperation(*getter, "onloadprivacycontent"));
    te().Frames(3);
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, kPolicy);
    EXPECT_EQ(te().log().Errors(), std::vector<std::string>{});
  }
}

// The shipped text, with a mark put in front, still decrypts to the same policy.
TEST_F(PrivacyText, TheShippedTextWithAByteOrderMarkDecryptsTheSame) {
  engine::EngineConfig c;  // the source tree's content
  testing_support::TestEngine shipped(c);
  const fs::path root = testing_support::SourceContentDir();
  const std::string pass = AGameUtils::Cipher_Passwords();
  std::string cipher;
  ASSERT_TRUE(
      AGameUtils::ReadTextFile((root / "assets/streaming/UserContent.txt").string(), cipher));
  const fs::path dir = testing_support::MakeTempDir("bom-policy");
  WriteText(dir / "UserContent.txt", "\xEF\xBB\xBF" + cipher);
  std::string marked;
  ASSERT_TRUE(AGameUtils::ReadTextFile((dir / "UserContent.txt").string(), marked));
  EXPECT_EQ(marked, cipher);
  const std::string plain = ironvale::StringCipher::Decrypt(cipher, pass);
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(ironvale::StringCipher::Decrypt(marked, pass), plain);
  fs::remove_all(dir);
}

TEST_F(PrivacyText, PrivacyEndLogsAndOnPrivacyClickDoesNothing) {
  Start();
  Load(1);
  te().Frames(1);
  auto* ui = Obj("Privacy")->GetComponent<Privacy_PolicyUIText>();
  te().log().Clear();
  ASSERT_TRUE(engine::CallOperation(*ui, "PrivacyEnd"));
  ASSERT_TRUE(engine::CallOperation(*ui, "OnPrivacyClick"));
  EXPECT_EQ(te().log().Texts(), std::vector<std::string>{"PrivacyEnd"});
}

// What we ship: the text decrypts with the shipped settings to our policy source,
// and the three pictures are JPEGs the game can decode.
TEST_F(PrivacyText, TheShippedContentDecryptsAndDecodes) {
  engine::EngineConfig c;  // the source tree's content
  testing_support::TestEngine shipped(c);
  const fs::path root = testing_support::SourceContentDir();
  const std::string pass = AGameUtils::Cipher_Passwords();
  EXPECT_EQ(pass.size(), 16u);
  std::string cipher, source;
  ASSERT_TRUE(
      AGameUtils::ReadTextFile((root / "assets/streaming/UserContent.txt").string(), cipher));
  ASSERT_TRUE(
      AGameUtils::ReadTextFile((root / "tools/content/PrivacyPolicy.txt").string(), source));
  EXPECT_EQ(ironvale::StringCipher::Decrypt(cipher, pass), source);
  EXPECT_EQ(source.rfind("Ironvale - Privacy Policy", 0), 0u);
  for (const char* name : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"}) {
    std::ifstream f(root / "assets/streaming" / name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), {});
    engine::Texture2D t(512, 512, engine::TextureFormat::DXT1);
    EXPECT_TRUE(t.LoadImage(bytes)) << name << ": " << t.lastError();
    EXPECT_LT(bytes.size(), 32u * 1024) << name << " should stay small";
  }
}

}  // namespace
}  // namespace consent_test
