// The sound mixer into a buffer, without an audio device.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/backend/Mixer.h"
#include "platform/media/Assets.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::backend::ClipData;
using engine::backend::DecodeWav;
using engine::backend::Mixer;

// A mono clip whose sample n is n / 100 (a ramp), at the mixer's rate.
std::shared_ptr<const ClipData> Ramp(int frames, int rate = 1000) {
  auto c = std::make_shared<ClipData>();
  c->rate = rate;
  c->channels = 1;
  // As a sample's value gives its index, an output value shows which position the mixer read:
  // Ramp(4) holds 0, 0.01, 0.02 and 0.03.
  for (int i = 0; i < frames; ++i) c->samples.push_back(i / 100.0f);
  return c;
}

std::vector<float> MixFrames(Mixer& m, int frames) {
  // Filled with 99 so that a frame Mix leaves untouched, or adds to, stands out; silence has to be
  // written as 0. A frame is two floats, left at 2f and right at 2f + 1.
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, AOneShotPlaysOnceThenItsVoiceIsGone) {
  Mixer m(1000);
  const int v = m.Play(Ramp(4), 0.5f, 1.0f, false);
  auto out = MixFrames(m, 6);
  const float want[] = {0, 0.005f, 0.01f, 0.015f, 0, 0};  // ramp at half volume, then silence
  for (int f = 0; f < 6; ++f) {
    EXPECT_NEAR(out[2 * f], want[f], 1e-6) << "frame " << f;
    EXPECT_NEAR(out[2 * f + 1], want[f], 1e-6) << "mono goes to both sides";
  }
  // The voice ended inside the Mix call above, after four of its six frames, and is dropped
  // without a Stop.
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.voiceCount(), 0);
}

TEST(Mixer, ALoopWrapsUntilStopped) {
  Mixer m(1000);
  const int v = m.Play(Ramp(3), 1.0f, 1.0f, true);
  auto out = MixFrames(m, 7);
  const float want[] = {0, 0.01f, 0.02f, 0, 0.01f, 0.02f, 0};
  for (int f = 0; f < 7; ++f) EXPECT_NEAR(out[2 * f], want[f], 1e-6) << "frame " << f;
  EXPECT_TRUE(m.IsPlaying(v));
  // Seven frames of a three-frame loop leave it at sample 1, so a voice still running would give
  // 0.01 next and not 0.
  m.Stop(v);
  out = MixFrames(m, 2);
  EXPECT_EQ(out[0], 0.0f);
}

TEST(Mixer, PitchIsThePlaybackRate) {
  Mixer m(1000);
  m.Play(Ramp(10), 1.0f, 2.0f, false);  // twice as fast: every other sample
  auto fast = MixFrames(m, 6);
  // Frame f reads sample 2f: samples 0, 2, 4, 6 and 8, so the last value is 0.08.
  for (int f = 0; f < 5; ++f) EXPECT_NEAR(fast[2 * f], 2 * f / 100.0f, 1e-6) << "frame " << f;
  EXPECT_EQ(fast[10], 0.0f) << "ten samples last five frames at pitch 2";

  Mixer slow(1000);
  slow.Play(Ramp(10), 1.0f, 0.5f, false);  // half speed: interpolated between samples
  auto s = MixFrames(slow, 4);
  // Frame 1 stands at position 0.5, halfway between 0 and 0.01, which gives 0.005.
  const float want[] = {0, 0.005f, 0.01f, 0.015f};
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(s[2 * f], want[f], 1e-6) << "frame " << f;

  Mixer rate(2000);  // a 1000 Hz clip on a 2000 Hz device plays at its own speed
  rate.Play(Ramp(10), 1.0f, 1.0f, false);
  // The step is 1000 / 2000 = 0.5 samples per frame, so frame 2, at index 4 of the output, has
  // reached sample 1.
  EXPECT_NEAR(MixFrames(rate, 3)[4], 0.01f, 1e-6);
}

TEST(Mixer, VoicesAddUpAndTheSumIsClamped) {
  Mixer m(1000);
  auto loud = std::make_shared<ClipData>();
  loud->rate = 1000;
  loud->channels = 2;
  // Interleaved left and right: two frames of 0.75 and -0.25.
  loud->samples = {0.75f, -0.25f, 0.75f, -0.25f};
  m.Play(loud, 1.0f, 1.0f, false);
  m.Play(loud, 1.0f, 1.0f, false);
  auto out = MixFrames(m, 1);
  EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.75 + 0.75 clamps to 1";
  EXPECT_FLOAT_EQ(out[1], -0.5f) << "stereo keeps its sides";
}

// Builds a WAV in memory with a 44-byte header at 8000 Hz. samples is interleaved by channel; pcm
// = false changes only the format tag to 3, IEEE float, and leaves the data as integers.
std::vector<uint8_t> Wav(int channels, int bits, const std::vector<int>& samples, bool pcm = true) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    // Shifting out the low byte first gives the little-endian order WAV needs, whatever the host's
    // own order is.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * bits / 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  u32(36 + dataSize);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(pcm ? 1 : 3);
  u16(static_cast<uint16_t>(channels));
  u32(8000);
  u32(8000 * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(dataSize);
  for (int s : samples) {
    // 8-bit WAV samples are unsigned with silence at 128, so callers pass 0 to 255; 16-bit ones
    // are signed.
    if (bits == 8)
      b.push_back(static_cast<uint8_t>(s));
    else
      u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return b;
}

TEST(Wav, DecodesPcmAndRejectsTheRest) {
  ClipData c;
  std::string error;
  // Full scale is 32768, so 16384 becomes 0.5 and -32768 becomes -1. Four values over two channels
  // make two frames.
  ASSERT_TRUE(DecodeWav(Wav(2, 16, {16384, -32768, 0, 32767}), c, error)) << error;
  EXPECT_EQ(c.rate, 8000);
  EXPECT_EQ(c.channels, 2);
  ASSERT_EQ(c.frames(), 2u);
  EXPECT_FLOAT_EQ(c.samples[0], 0.5f);
  EXPECT_FLOAT_EQ(c.samples[1], -1.0f);

  // The same ClipData is used again, so a decode must replace the old samples: the first goes from
  // 0.5 to 0. The byte 0 becomes (0 - 128) / 128 = -1.
  ASSERT_TRUE(DecodeWav(Wav(1, 8, {128, 255, 0}), c, error)) << error;
  EXPECT_FLOAT_EQ(c.samples[0], 0.0f);
  EXPECT_FLOAT_EQ(c.samples[2], -1.0f);

  EXPECT_FALSE(DecodeWav(Wav(1, 16, {1, 2}, false), c, error)) << "float WAV";
  EXPECT_FALSE(DecodeWav({'n', 'o', 'p', 'e'}, c, error));
  EXPECT_FALSE(error.empty());
  // A data chunk that says more than the file has plays the whole frames that are there.
  std::vector<uint8_t> cut = Wav(1, 16, {1, 2, 3, 4});
  // Cuts two of the four 16-bit samples, while the header still announces 8 bytes of data.
  cut.resize(cut.size() - 4);
  ASSERT_TRUE(DecodeWav(cut, c, error)) << error;
  ASSERT_EQ(c.frames(), 2u);
  EXPECT_FLOAT_EQ(c.samples[1], 2 / 32768.0f);
}

}  // namespace

namespace {

// Every clip the game ships must be one the mixer plays.
TEST(Wav, EveryShippedClipDecodes) {
  namespace fs = std::filesystem;
  int n = 0;
  for (const auto& entry :
       fs::directory_iterator(testing_support::SourceContentDir() / "assets" / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ClipData c;
    std::string error;
    EXPECT_TRUE(DecodeWav(bytes, c, error)) << entry.path().filename() << ": " << error;
    EXPECT_GT(c.frames(), 0u) << entry.path().filename();
    // The length the game's logic reads comes from the same reader.
    float seconds = -1;
    EXPECT_TRUE(engine::ReadWavLength(entry.path().string(), seconds));
    // Exact equality is intended: both sides must divide in double and only then narrow to float.
    EXPECT_EQ(seconds, static_cast<float>(static_cast<double>(c.frames()) / c.rate))
        << entry.path().filename();
    ++n;
  }
  // Without a minimum count, a folder with no clips in it would pass.
  EXPECT_GE(n, 5);
}

}  // namespace
