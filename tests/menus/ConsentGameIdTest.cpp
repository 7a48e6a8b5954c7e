// "GameId" names the content sub-path inside the streaming-assets folder; a stored
// value that could leave the folder is refused like a missing file, with one error line.
#include <gtest/gtest.h>

#include "menus/AdsConsentFirstController.h"
#include "menus/GameId.h"
#include "platform/Registry.h"
#include "state/Keys.h"
#include "tests/menus/ConsentTestUtil.h"

namespace consent_test {
namespace {

using engine::PlayerPrefs;
using ironvale::AGameUtils;

class ConsentGameId : public ConsentTest {};

// The GameId object comes after the consent controller in the file: it still
// stores its value (when created) before the controller reads it (when it starts).
TEST_F(ConsentGameId, TheComponentStoresItsIdBeforeTheScreensRead) {
  Start();
  PlayerPrefs::SetInt(ironvale::keys::ConsentAd, 1);
  Load(content.dir().string() + "/scenes/gameid.json");
  EXPECT_EQ(PlayerPrefs::GetString(ironvale::keys::GameId), "sub/");
  EXPECT_TRUE(te().log().Has("sub/"));
  te().Frames(3);
  EXPECT_EQ(Shown("UserSplash"), Pic(kSubSplash));
}

TEST_F(ConsentGameId, AFolderIdReadsFromItsFolderAndAnEmptyOneFromTheRoot) {
  struct Case {
    const char* gameId;
    std::optional<std::pair<int, int>> splash;
  } cases[] = {{"sub/", Pic(kSubSplash)}, {"", Pic(kSplash)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameId);
    Start();
    PlayerPrefs::SetInt(ironvale::keys::ConsentAd, 1);
    PlayerPrefs::SetString(ironvale::keys::GameId, c.gameId);
    Load(0);
    te().Frames(3);
    EXPECT_EQ(Shown("UserSplash"), c.splash);
    EXPECT_EQ(Obj("Consent")->GetComponent<ironvale::AdsConsentFirstController>()->imagePath2,
              "file:///" + fs::absolute(content.streaming()).string() + "/" + c.gameId +
                  "UserSplash.jpg");
    EXPECT_TRUE(te().log().Errors().empty()) << ::testing::PrintToString(te().log().Errors());
  }
}

const std::string kHostile[] = {
    "../",                      // reaches assets/UserSplash.jpg, which exists
    "sub/../../",               // a ".." further in
    "..",                       // a ".." segment on its own
    "/",                        // absolute
    "/tmp/",                    // absolute
    "sub\\",                    // backslash
    "..\\",                     // backslash form of a parent step
    std::string("sub/\0/", 6),  // an embedded NUL
};

TEST_F(ConsentGameId, IdsThatCouldLeaveTheFolderAreRefused) {
  for (const std::string& id : kHostile) {
    SCOPED_TRACE(engine::log::Printable(id));
    EXPECT_FALSE(AGameUtils::IsSafeGameId(id));
  }
  for (const char* ok : {"", "sub/", "sub", "a/b/", "..sub/", "sub..", "./sub/", "my game/"})
    EXPECT_TRUE(AGameUtils::IsSafeGameId(ok)) << ok;
}

// A new player with a hostile id: one error line per reader (the consent controller
// for its three pictures, the privacy text for its file), nothing shown, and the flow
// goes on as for missing files (OK still leads to the main menu).
TEST_F(ConsentGameId, TheConsentScreenRefusesAHostileIdWithOneErrorLine) {
  for (const std::string& id : kHostile) {
    SCOPED_TRACE(engine::log::Printable(id));
    ResetRun();
    Start();
    PlayerPrefs::SetString(ironvale::keys::GameId, id);
    Load(0);
    te().Frames(3);
    const auto errors = te().log().Errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    for (const std::string& e : errors) {
      EXPECT_NE(e.find("refused"), std::string::npos) << e;
      EXPECT_EQ(e.find('\0'), std::string::npos);  // the value is shown escaped
    }
    EXPECT_EQ(Shown("UserSplash"), std::nullopt);
    EXPECT_EQ(Shown("ConsentUntick"), std::nullopt);
    EXPECT_EQ(Shown("ConsentTick"), std::nullopt);
    EXPECT_FALSE(Obj("ConsentUntick")->activeSelf());
    EXPECT_EQ(TextOf("PrivacyLabel"), "placeholder");  // the text was not read either
    ASSERT_TRUE(
        engine::CallOperation(*Obj("Consent")->GetComponent<ironvale::AdsConsentFirstController>(),
                              "On_consentokbutton"));
    Seconds(6.5);
    EXPECT_EQ(SceneIndex(), 1);
  }
}

TEST_F(ConsentGameId, ThePrivacyTextRefusesAHostileIdWithOneErrorLine) {
  content.SetPolicy("outside the streaming folder", "../");  // assets/UserContent.txt
  for (const std::string& id : kHostile) {
    SCOPED_TRACE(engine::log::Printable(id));
    ResetRun();
    Start();
    PlayerPrefs::SetString(ironvale::keys::GameId, id);
    Load(2);
    te().Frames(1);
    EXPECT_EQ(te().log().Errors().size(), 1u) << ::testing::PrintToString(te().log().Errors());
    EXPECT_EQ(TextOf("PolicyC"), "placeholder");
    EXPECT_EQ(ironvale::Privacy_PolicyUIText::result, "");
  }
}

}  // namespace
}  // namespace consent_test
