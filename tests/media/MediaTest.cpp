// Recorded media: audio traces and play state, animator parameters, legacy
// animation queues, particle counts, and the main camera.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleSystem.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using nlohmann::ordered_json;
using testing_support::TestEngine;

namespace {

// Makes a clip by reading an "@path" reference through the JSON field reader instead of setting
// its fields by hand.
engine::AudioClip Clip(const std::string& path) {
  engine::AudioClip c;
  engine::FieldTraits<engine::AudioClip>::FromJson("@" + path, c, nullptr);
  return c;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the audio lines alone, so the counts in these tests do not depend on what else the
    // engine traces.
    te->SetTraceSink([this](const ordered_json& line) {
      if (line["kind"] == "audio") lines.push_back(line);
    });
    speaker = GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  }
  // Folds each traced line into "clip:mode", in the order the lines arrived, so that a test can
  // compare a whole sequence at once.
  std::vector<std::string> Modes() const {
    std::vector<std::string> out;
    for (auto& l : lines)
      out.push_back(l["clip"].get<std::string>() + ":" + l["mode"].get<std::string>());
    return out;
  }
  TestEngine te;
  engine::AudioSource* speaker = nullptr;
  std::vector<ordered_json> lines;
};

TEST_F(Audio, PlaysOneShotsAndStopsAreTraced) {
  speaker->clip = Clip("assets/sounds/music.ogg");
  speaker->Play();
  ASSERT_EQ(lines.size(), 1u);
  // Exactly these fields after the engine's own, in this order.
  std::vector<std::string> keys;
  // ordered_json keeps insertion order, which is what makes the order of the fields testable here.
  for (auto it = lines[0].begin(); it != lines[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "kind", "object", "clip", "mode"}));
  EXPECT_EQ(lines[0]["object"], "Speaker");
  // The traced name is the file name without its folder and extension.
  EXPECT_EQ(lines[0]["clip"], "music");
  EXPECT_TRUE(speaker->isPlaying());

  speaker->PlayOneShot(Clip("assets/sounds/click.wav"), 0.5f);
  speaker->Stop();
  speaker->Stop();  // nothing left to stop
  speaker->loop = true;
  speaker->Play();
  // Five calls give four lines: the second Stop finds nothing playing and is not traced, and a
  // Play with loop set is traced as "loop" instead of "play".
  EXPECT_EQ(Modes(),
            (std::vector<std::string>{"music:play", "click:once", "music:stop", "music:loop"}));
  EXPECT_EQ(speaker->history().size(), 4u);
  // Entry 1 is the one-shot; the history runs in the same order as the trace.
  EXPECT_FLOAT_EQ(speaker->history()[1].volume, 0.5f);
}

TEST_F(Audio, WithoutAClipNothingHappens) {
  speaker->Play();
  speaker->PlayOneShot(engine::AudioClip{});
  speaker->Stop();
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_TRUE(speaker->history().empty());
  // A source without a clip is a normal state, so not even a log line is expected.
  EXPECT_TRUE(te.log().Lines().empty());
}

TEST_F(Audio, PlayOnAwakeStartsWhenTheObjectComesOn) {
  GameObject* go = GameObject::Create("Music");
  // Switched off before the component is added, so that clip and loop can be set before the source
  // wakes. Activation then starts it without a call to Play.
  go->SetActive(false);
  auto* src = go->AddComponent<engine::AudioSource>();
  src->clip = Clip("assets/sounds/theme.ogg");
  src->loop = true;
  EXPECT_TRUE(lines.empty());
  go->SetActive(true);
  EXPECT_EQ(Modes(), std::vector<std::string>{"theme:loop"});
}

// A one-second 8 kHz mono 8-bit WAV: the clip's length comes from its header.
TEST(AudioClipLength, ClipOfKnownLengthEndsByItself) {
  auto dir = testing_support::MakeTempDir("wav");
  std::filesystem::create_directories(dir / "assets");
  {
    // The enclosing braces close the stream, so the whole file is on disk before the engine reads
    // it.
    std::ofstream f(dir / "assets" / "beep.wav", std::ios::binary);
    // These helpers write the machine's own byte order, so the file is a proper RIFF file just on
    // a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
    // header, then the 8000 samples.
    u32(36 + 8000);
    f << "WAVEfmt ";
    u32(16);
    // From here: PCM, one channel, 8000 samples a second, 8000 bytes a second, 1 byte per sample
    // frame, 8 bits. The 8000 data bytes at 8000 bytes a second make the length of 1 s.
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    f << "data";
    u32(8000);
    // Unsigned 8-bit samples are centred on 0x80, so this is silence.
    f << std::string(8000, '\x80');
  }
  engine::EngineConfig cfg;
  // The content folder goes into the config before the engine is built, so that "assets/beep.wav"
  // is looked up in the temporary folder.
  cfg.contentDir = dir;
  TestEngine te(cfg);
  auto* src = GameObject::Create("Beeper")->AddComponent<engine::AudioSource>();
  src->clip = Clip("assets/beep.wav");
  EXPECT_FLOAT_EQ(src->clip.length(), 1.0f);
  src->Play();
  te.Frames(51, 0.02);  // just over 1 s
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  // 2 s is twice the clip's length, so a source that ignored loop would have stopped by now.
  te.Frames(100, 0.02);
  EXPECT_TRUE(src->isPlaying());
  te->time().timeScale = 0;  // sound keeps the real clock
  src->loop = false;
  // 1.2 s of real time is longer than the clip, so once loop is off the sound has to end, although
  // game time stands still.
  te.Frames(60, 0.02);
  EXPECT_FALSE(src->isPlaying());
}

struct ImageCase {
  const char* name;
  std::string bytes;
  bool ok;
  int width, height;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

std::string Png(int w, int h) {
  // Signature, chunk length 13 and "IHDR" are 8 + 4 + 4 bytes. The length 16 is passed because the
  // literal holds zero bytes, at which a plain C string would end.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Width, then height, high byte first: 300 becomes 0, 0, 1, 0x2c.
  for (int v : {w, h})
    for (int sh : {24, 16, 8, 0}) s += static_cast<char>((v >> sh) & 0xff);
  // Five bytes fill IHDR up to its 13. Neither a checksum nor pixel data follows, so the size has
  // to come from the header alone.
  return s + std::string(5, '\0');
}
std::string Jpeg(int w, int h) {
  // SOI, an APP0 block to skip, then a baseline frame header.
  std::string s("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08", 13);
  // JPEG stores the height before the width, high byte first: 1080 is 0x04 0x38.
  for (int v : {h, w}) s += {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
  return s + std::string(10, '\0');
}

class ImageSize : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageSize, FromTheFileHeader) {
  auto dir = testing_support::MakeTempDir("img");
  std::ofstream(dir / "pic", std::ios::binary) << GetParam().bytes;
  int w = -1, h = -1;
  EXPECT_EQ(engine::ReadImageSize((dir / "pic").string(), w, h), GetParam().ok);
  if (GetParam().ok) {
    EXPECT_EQ(w, GetParam().width);
    EXPECT_EQ(h, GetParam().height);
  }
}

// The truncated JPEG keeps 14 bytes, which is the 13 up to the sample depth and one byte of the
// height.
const ImageCase kImages[] = {
    {"Png", Png(300, 120), true, 300, 120},
    {"Jpeg", Jpeg(1920, 1080), true, 1920, 1080},
    {"TruncatedJpeg", Jpeg(1920, 1080).substr(0, 14), false, 0, 0},
    {"NotAPicture", "hello world, not a picture", false, 0, 0},
    {"Empty", "", false, 0, 0},
};

// Case names become part of the test names, where GoogleTest accepts just letters, digits and
// underscores; keep spaces out of the table.
INSTANTIATE_TEST_SUITE_P(Table, ImageSize, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture or sound path that is a FIFO, a folder or a sparse file past the cap has no
// size or length, and asking never blocks nor allocates the file.
TEST(AssetHeaders, ThingsThatAreNotPictureFilesHaveNoSize) {
  const auto dir = testing_support::MakeTempDir("img-odd");
  // No process opens the writing end, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  std::ofstream(dir / "huge", std::ios::binary) << Png(300, 120);
  // The file starts with a valid PNG header and is then stretched to 1 GiB, so its size is the one
  // reason left to refuse it.
  std::filesystem::resize_file(dir / "huge", std::uintmax_t{1} << 30);
  for (const char* name : {"fifo", "folder", "huge", "missing"}) {
    SCOPED_TRACE(name);
    int w = -1, h = -1;
    float seconds = -1;
    EXPECT_FALSE(engine::ReadImageSize((dir / name).string(), w, h));
    EXPECT_FALSE(engine::ReadWavLength((dir / name).string(), seconds));
  }
  std::filesystem::remove_all(dir);
}

TEST(AnimatorParameters, KeepWhatTheGameWrites) {
  TestEngine te;
  auto* anim = GameObject::Create("Plane")->AddComponent<engine::Animator>();
  anim->SetFloat("VUDAZA PLANE PITCH FLOAT", 0.25f);
  anim->SetBool("Flying", true);
  anim->SetInteger("Weapon", 2);
  anim->SetTrigger("Fire");
  EXPECT_FLOAT_EQ(anim->GetFloat("VUDAZA PLANE PITCH FLOAT"), 0.25f);
  EXPECT_TRUE(anim->GetBool("Flying"));
  EXPECT_EQ(anim->GetInteger("Weapon"), 2);
  // A trigger is read back through GetBool.
  EXPECT_TRUE(anim->GetBool("Fire"));
  // Unknown names and other types read as zero.
  EXPECT_FLOAT_EQ(anim->GetFloat("Nothing"), 0.0f);
  // There is no conversion between types: "Flying" is true as a bool, yet reads 0 as an integer.
  EXPECT_EQ(anim->GetInteger("Flying"), 0);
  EXPECT_FLOAT_EQ(anim->GetFloat("Weapon"), 0.0f);
  // A trigger stays set until reset; a name written with another type changes type.
  te.Frames(3);
  EXPECT_TRUE(anim->GetBool("Fire"));
  anim->ResetTrigger("Fire");
  EXPECT_FALSE(anim->GetBool("Fire"));
  anim->SetFloat("Flying", 3.0f);
  EXPECT_FALSE(anim->GetBool("Flying"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Flying"), 3.0f);
  anim->Play("Idle");
  anim->Play("Idle");
  EXPECT_TRUE(anim->IsInState("Idle"));
  // Playing the state that is already current still counts as a second play.
  EXPECT_EQ(anim->playCount(), 2);
}

TEST(LegacyAnimation, QueuesCrossFadesAndSpeeds) {
  TestEngine te;
  auto* anim = GameObject::Create("Soldier")->AddComponent<engine::Animation>();
  engine::AnimationClip shoot, run;
  shoot.name = "Shoot";
  shoot.length = 0.5f;
  run.name = "Run";
  run.wrapMode = engine::WrapMode::Loop;
  anim->AddClip(shoot);
  anim->AddClip(run);
  EXPECT_TRUE(anim->Play("Shoot"));
  anim->PlayQueued("Run");
  EXPECT_FALSE(anim->IsPlaying("Run"));
  te.Frames(30, 0.02);  // 0.6 s: the shot is over, the run took over
  EXPECT_FALSE(anim->IsPlaying("Shoot"));
  EXPECT_TRUE(anim->IsPlaying("Run"));

  anim->CrossFade("Shoot", 0.2f);
  te.Frames(5, 0.02);
  // Five frames are 0.1 s, half of the 0.2 s fade.
  EXPECT_NEAR(anim->State("Shoot")->weight, 0.5f, 1e-4);
  EXPECT_TRUE(anim->IsPlaying("Run"));  // still fading out
  // Eleven frames make 0.22 s, just past the end of the fade.
  te.Frames(6, 0.02);
  EXPECT_FALSE(anim->IsPlaying("Run"));

  anim->State("Run")->speed = 2.0f;
  anim->Play("Run");
  te.Frames(10, 0.02);
  // 0.2 s at double speed is 0.4 s of clip time, counted from the start because Play rewinds the
  // clip.
  EXPECT_NEAR(anim->State("Run")->time, 0.4f, 1e-4);

  EXPECT_FALSE(anim->Play("Dance"));
  EXPECT_EQ(te.log().Errors(),
            std::vector<std::string>{"Soldier: Animation has no clip \"Dance\""});
}

TEST(Particles, BurstsAndRatesLiveTheirLifetime) {
  TestEngine te;
  auto* ps = GameObject::Create("Glass")->AddComponent<engine::ParticleSystem>();
  // Stopped first, so that the 20 particles below come from the Emit call and not from the rate.
  ps->Stop();
  ps->startLifetime = 1.0f;
  ps->emission.rateOverTime = 20;
  ps->Emit(static_cast<int>(ps->emission.rateOverTime));
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->IsAlive());
  // 1.02 s outlasts the lifetime of 1 s.
  te.Frames(51, 0.02);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->loop = false;
  ps->duration = 0.5f;
  ps->Play();
  te.Frames(25, 0.02);  // 0.5 s at 20 per second
  // The total runs on from before: 20 from the Emit call and 10 from 0.5 s at 20 per second.
  EXPECT_EQ(ps->emittedCount(), 30);
  te.Frames(60, 0.02);
  EXPECT_FALSE(ps->isPlaying());
  // The Emit call is the one burst; what the rate gives off does not count as one.
  EXPECT_EQ(ps->burstCount(), 1);
}

struct CameraCase {
  const char* name;
  std::vector<std::tuple<const char*, const char*, bool, bool>>
      cameras;       // name, tag, enabled, active
  const char* main;  // "" for none
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class MainCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(MainCamera, Picks) {
  TestEngine te;
  // Cameras are created in table order, which decides the pick when none is tagged.
  for (auto& [name, tag, enabled, active] : GetParam().cameras) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->AddComponent<engine::Camera>()->SetEnabled(enabled);
    go->SetActive(active);
  }
  engine::Camera* m = engine::Camera::main();
  // No camera is written as an empty name, so that a null result and a named one fit the same
  // comparison.
  EXPECT_EQ(m ? m->name() : std::string(), GetParam().main);
}

// In the first three cases the camera that must not win comes first, so simply taking the first
// one found would fail.
const CameraCase kCameras[] = {
    {"TaggedBeatsEarlierUntagged",
     {{"Minimap", "Untagged", true, true}, {"Eye", "MainCamera", true, true}},
     "Eye"},
    {"DisabledTaggedIsSkipped",
     {{"Off", "MainCamera", false, true}, {"Minimap", "Untagged", true, true}},
     "Minimap"},
    {"TaggedOnInactiveObjectIsSkipped",
     {{"Hidden", "MainCamera", true, false}, {"Eye", "MainCamera", true, true}},
     "Eye"},
    {"NoTagFirstCamera", {{"One", "Untagged", true, true}, {"Two", "Untagged", true, true}}, "One"},
    {"NoCameras", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, MainCamera, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraProjection, ScreenAndWorldRoundTrip) {
  TestEngine te;
  GameObject* go = GameObject::Create("Eye");
  go->transform()->SetPosition({1, 2, 3});
  go->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
  auto* cam = go->AddComponent<engine::Camera>();
  engine::Vector3 ahead = cam->WorldToScreenPoint({11, 2, 3});
  // A point straight ahead lands in the middle of the screen, 640 by 360 of 1280 by 720, and z is
  // the distance in front of the camera.
  EXPECT_NEAR(ahead.x, 640, 1e-3);
  EXPECT_NEAR(ahead.y, 360, 1e-3);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  // An off-centre point is used because a mirrored or swapped axis would not show at the centre.
  engine::Vector3 back = cam->ScreenToWorldPoint({100, 600, 25});
  engine::Vector3 again = cam->WorldToScreenPoint(back);
  EXPECT_NEAR(again.x, 100, 1e-2);
  EXPECT_NEAR(again.y, 600, 1e-2);
  EXPECT_NEAR(again.z, 25, 1e-3);
  EXPECT_NEAR(cam->ScreenToViewportPoint({320, 180, 0}).x, 0.25f, 1e-6);
}

}  // namespace
