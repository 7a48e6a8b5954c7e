// The real consent screen on an install whose consent pictures are missing or
// damaged: the panels show their drawn stand-ins, and a player clicking what they
// see can tick, agree and reach the main menu. With the pictures there, the
// stand-ins stay hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiModule.h"
#include "state/Keys.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

struct Install {
  const char* name;
  bool firstMissing;     // ConsentS1.jpg removed
  bool secondDamaged;    // ConsentS2.jpg not a picture
  int width, height;
  bool phone;
};

const Install kInstalls[] = {
    {"both_broken_desktop", true, true, 1280, 720, false},
    {"both_broken_small_phone", true, true, 800, 480, true},
    {"first_missing_wide_phone", true, false, 2340, 1080, true},
    {"second_damaged_desktop", false, true, 1920, 1080, false},
};

class ConsentWithoutPictures : public ::testing::TestWithParam<Install> {
 protected:
  void SetUp() override {
    content_ = testing_support::MakeTempDir("consent-nopics");
    const fs::path src = testing_support::SourceContentDir();
    fs::copy(src / "scenes", content_ / "scenes", fs::copy_options::recursive);
    fs::copy(src / "assets", content_ / "assets", fs::copy_options::recursive);
    const fs::path streaming = content_ / "assets" / "streaming";
    if (GetParam().firstMissing) fs::remove(streaming / "ConsentS1.jpg");
    if (GetParam().secondDamaged) std::ofstream(streaming / "ConsentS2.jpg") << "not a picture";
  }
  void TearDown() override {
    te_.reset();
    fs::remove_all(content_);
  }

  testing_support::TestEngine& Start() {
    engine::EngineConfig config;
    config.contentDir = content_;
    config.screenWidth = GetParam().width;
    config.screenHeight = GetParam().height;
    if (GetParam().phone) config.platform = engine::RuntimePlatform::Android;
    te_.emplace(config);
    EXPECT_TRUE((*te_)->LoadBuildList());
    EXPECT_TRUE((*te_)->LoadSceneNow(0));
    te_->Frames(5);
    return *te_;
  }

  bool Active(const std::string& name) {
    engine::GameObject* go = te_->Object(name);
    return go && go->activeInHierarchy();
  }

  // A mouse click (or a tap on the phone) at the centre of what the player sees
  // of the object: its drawn rectangle.
  void ClickOn(const std::string& name) {
    std::optional<engine::Rect> seen;
    for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(te_->get()))
      if (item.object == name) seen = item.rect;
    ASSERT_TRUE(seen) << name << " is not drawn";
    const engine::Vector2 at{seen->x + seen->width / 2, seen->y + seen->height / 2};
    auto& feed = (*te_)->inputFeed();
    if (GetParam().phone) {
      feed.SetTouch(3, engine::TouchPhase::Began, at);
      te_->Frames(1);
      feed.SetTouch(3, engine::TouchPhase::Ended, at);
    } else {
      feed.SetMousePosition(at);
      feed.SetMouseButton(0, true);
      te_->Frames(1);
      feed.SetMouseButton(0, false);
    }
    te_->Frames(2);
  }

  fs::path content_;
  std::optional<testing_support::TestEngine> te_;
};

TEST_P(ConsentWithoutPictures, TheStandInsShowAndThePlayerCanAgreeAndGoOn) {
  const Install& in = GetParam();
  Start();
  EXPECT_TRUE(Active("ConsentUntick"));
  EXPECT_EQ(Active("UntickPlain"), in.firstMissing);
  EXPECT_FALSE(Active("ConsentTick"));

  // The tick box where the player sees it (drawn, or in the picture).
  ClickOn(in.firstMissing ? "PlainBox" : "TickBox");
  EXPECT_TRUE(Active("ConsentTick"));
  EXPECT_FALSE(Active("ConsentUntick"));
  EXPECT_EQ(Active("TickPlain"), in.secondDamaged);

  ClickOn(in.secondDamaged ? "PlainOK" : "OK");
  EXPECT_EQ(PlayerPrefs::GetInt(ironvale::keys::ConsentAd), 1);
  EXPECT_FALSE(Active("ConsentTick"));
  te_->Frames(6 * 60 + 10);
  EXPECT_EQ((*te_)->activeScene().buildIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Installs, ConsentWithoutPictures, ::testing::ValuesIn(kInstalls),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ConsentWithPictures, TheStandInsStayHidden) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadBuildList());
  ASSERT_TRUE(te->LoadSceneNow(0));
  te.Frames(5);
  EXPECT_TRUE(te.Object("ConsentUntick")->activeInHierarchy());
  EXPECT_FALSE(te.Object("UntickPlain")->activeSelf());
  EXPECT_FALSE(te.Object("TickPlain")->activeSelf());
}

}  // namespace
