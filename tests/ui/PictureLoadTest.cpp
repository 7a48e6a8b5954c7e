// The picture-load routine: a fetched picture ends up as the target's sprite; a
// missing or undecodable one is logged as "filenotfound..." and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLoad.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Image;
using engine::PictureLoadResult;
using engine::Ref;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// The tests write small picture files to a temporary directory, start a load owned by a host
// component, run frames and then look at three things: the results passed to the callback, the
// target's image and the log. Host and target are separate objects, so either can be destroyed
// while the other lives on. The fixture gives the image a known old look first, which lets the
// failing cases show that nothing was touched.
struct PictureHost : engine::Component {};

class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry outlives a single test while SetUp runs before each one, so the check keeps a
    // second test in the same process from registering the name again.
    if (!engine::Registry::Get().Has("PictureHost"))
      engine::Registry::Get().Component<PictureHost>("PictureHost");
    dir = testing_support::MakeTempDir("pictures");
    host = GameObject::Create("host")->AddComponent<PictureHost>();
    panel = GameObject::Create("panel");
    image = panel->AddComponent<Image>();
    // A disabled image with a path but no created sprite is the state that ExpectUnchanged looks
    // for, so the two must be edited together.
    image->SetEnabled(false);
    image->sprite.path = "sprites/old.png";  // its look before the load
    image->sprite.name = "old";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Load(const std::string& location, int frames = 3) {
    // Clearing first means results[0] can only come from this load.
    results.clear();
    engine::StartPictureLoad(*host, location, Ref<GameObject>(panel),
                             [this](const PictureLoadResult& r) { results.push_back(r); });
    te.Frames(frames);
    // An unfinished load gives a text that is neither empty nor a real error. It fails a check for
    // "" but would pass a check for some error, so callers also assert that exactly one result
    // arrived.
    return results.empty() ? "(not finished)" : results[0].error;
  }
  void ExpectUnchanged() {
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite.path, "sprites/old.png");
    EXPECT_FALSE(image->sprite.created());
  }
  TestEngine te;
  fs::path dir;
  // These are plain pointers to scene objects: once a test destroys the object, the matching
  // pointer must not be used again.
  PictureHost* host = nullptr;
  GameObject* panel = nullptr;
  Image* image = nullptr;
  std::vector<PictureLoadResult> results;
};

TEST_F(PictureLoad, ALoadedPictureBecomesTheTargetsSpriteAndEnablesItsImage) {
  picture_fixtures::WriteFile(dir / "ConsentS1.jpg",
                              picture_fixtures::SolidJpeg(40, 30, 0, 200, 0));
  // Eight bytes are two RGBA pixels, matching the 2 by 1 size.
  picture_fixtures::WriteFile(dir / "UserSplash.png",
                              picture_fixtures::EncodePngRgba(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
  struct Case {
    std::string location;
    int w, h;
  } cases[] = {{"file:///" + (dir / "ConsentS1.jpg").string(), 40, 30},  // desktop form
               {(dir / "UserSplash.png").string(), 2, 1}};               // android form
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // Disabling the image again makes the second case enable it by itself. The sprite is left from
    // the first case, and the change from 40x30 to 2x1 shows that it was replaced.
    image->SetEnabled(false);
    EXPECT_EQ(Load(c.location), "");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(image->sprite.created());
    EXPECT_EQ(image->sprite.width(), c.w);
    EXPECT_EQ(image->sprite.height(), c.h);
    EXPECT_EQ(image->sprite.rect(), engine::Rect(0, 0, float(c.w), float(c.h)));
    EXPECT_EQ(image->sprite.pivot(), engine::Vector2(0.5f, 0.5f));
    ASSERT_TRUE(image->sprite.pixels());
    EXPECT_EQ(results[0].sprite.pixels(), image->sprite.pixels());
  }
  EXPECT_FALSE(te.log().HasPrefix("filenotfound"));
}

TEST_F(PictureLoad, TheRoutineFinishesOneFrameAfterItStarts) {
  picture_fixtures::WriteFile(dir / "a.jpg", picture_fixtures::SolidJpeg(8, 8, 9, 9, 9));
  // The load is started directly, because Load runs its frames before returning and would leave no
  // moment to see the image still disabled.
  engine::StartPictureLoad(*host, (dir / "a.jpg").string(), Ref<GameObject>(panel),
                           [this](const PictureLoadResult& r) { results.push_back(r); });
  EXPECT_FALSE(image->enabled());
  te.Frames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(image->enabled());
}

TEST_F(PictureLoad, AMissingOrUndecodablePictureIsLoggedAndChangesNothing) {
  picture_fixtures::WriteFile(dir / "text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'});
  // Half of the bytes are kept from the start, so the data is still recognised as a JPEG and fails
  // in decoding, with a different message from the plain text file's.
  auto jpeg = picture_fixtures::SolidJpeg(64, 64, 10, 20, 30);
  jpeg.resize(jpeg.size() / 2);
  picture_fixtures::WriteFile(dir / "cut.jpg", jpeg);
  const std::string missing = (dir / "ConsentS2.jpg").string();
  struct Case {
    std::string location;
    std::string line;  // the log line, or its start
    bool exact;
  } cases[] = {
      {"file:///" + missing, "filenotfoundfile not found: " + missing, true},
      {missing, "filenotfoundfile not found: " + missing, true},
      {(dir / "text.jpg").string(),
       "filenotfoundnot a JPEG or PNG picture in " + (dir / "text.jpg").string(), true},
      {(dir / "cut.jpg").string(), "filenotfoundnot a valid JPEG picture: ", false},
      {"http://example.com/a.jpg", "filenotfoundnetwork fetches are not available: ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // Without this, lines from earlier cases would break the count of exactly one.
    te.log().Clear();
    EXPECT_NE(Load(c.location), "");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    ASSERT_EQ(te.log().Texts().size(), 1u);
    // For inexact cases, rfind with position 0 can match only at the start, which makes it a
    // prefix test.
    if (c.exact)
      EXPECT_EQ(te.log().Texts()[0], c.line);
    else
      EXPECT_EQ(te.log().Texts()[0].rfind(c.line, 0), 0u) << te.log().Texts()[0];
    EXPECT_TRUE(te.log().Errors().empty());  // a developer line, not a component failure
    ExpectUnchanged();
  }
}

TEST_F(PictureLoad, ATargetDestroyedWhileFetchingIsLeftAlone) {
  picture_fixtures::WriteFile(dir / "a.jpg", picture_fixtures::SolidJpeg(8, 8, 9, 9, 9));
  engine::StartPictureLoad(*host, (dir / "a.jpg").string(), Ref<GameObject>(panel),
                           [this](const PictureLoadResult& r) { results.push_back(r); });
  // The image goes with its panel, so the checks below read just the results and the log. The
  // callback still runs, with an error, but unlike a missing file this logs nothing.
  engine::DestroyImmediate(panel);
  te.Frames(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].error, "the target is gone");
  EXPECT_TRUE(te.log().Texts().empty());
}

TEST_F(PictureLoad, TheLoadStopsWithItsOwner) {
  picture_fixtures::WriteFile(dir / "a.jpg", picture_fixtures::SolidJpeg(8, 8, 9, 9, 9));
  engine::StartPictureLoad(*host, (dir / "a.jpg").string(), Ref<GameObject>(panel),
                           [this](const PictureLoadResult& r) { results.push_back(r); });
  engine::DestroyImmediate(host->gameObject());
  // A load that is left alone finishes within one frame, so an empty list after two means it was
  // stopped and is not merely slow.
  te.Frames(2);
  EXPECT_TRUE(results.empty());
  ExpectUnchanged();
}

}  // namespace
