// The mix's volume table on the way to the sound device: every voice the bridge
// starts is its source's volume times the master and the source's group gain, and
// a gain moved while a loop plays is heard from the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/backend/AudioBridge.h"
#include "platform/backend/Mixer.h"
#include "platform/media/AudioMix.h"
#include "platform/media/AudioSource.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::AudioGroup;
using engine::AudioMix;

std::vector<float> Sorted(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void ExpectVolumes(const engine::backend::Mixer& m, std::vector<float> want) {
  const std::vector<float> got = Sorted(m.Volumes());
  want = Sorted(want);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << i;
}

TEST(AudioMix, VoicesAreTheSourceVolumeTimesTheMasterAndTheGroup) {
  testing_support::TestEngine te;
  // Music 0.8 (group Music) and Effect 0.5 (effects), both looping from the start.
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/menus/settings_screen.json"));
  engine::backend::Mixer mixer(44100);
  engine::backend::AudioBridge bridge(mixer);
  AudioMix::SetMaster(0.5f);
  AudioMix::SetGroup(AudioGroup::Music, 0.5f);
  te.Frames(1);
  bridge.Sync(*te);
  ExpectVolumes(mixer, {0.8f * 0.5f * 0.5f, 0.5f * 0.5f});

  // Moved while the loops play: heard in the next frame, no restart.
  AudioMix::SetGroup(AudioGroup::Effects, 0.0f);
  te.Frames(1);
  bridge.Sync(*te);
  ExpectVolumes(mixer, {0.2f, 0.0f});

  // A one-shot takes the gains of the moment it starts.
  AudioMix::SetGroup(AudioGroup::Effects, 1.0f);
  auto* effect = te.Object("Effect")->GetComponent<engine::AudioSource>();
  effect->PlayOneShot(effect->clip, 0.5f);
  te.Frames(1);
  bridge.Sync(*te);
  ExpectVolumes(mixer, {0.2f, 0.25f, 0.5f * 0.5f * 0.5f});
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST(AudioMix, GainsStayInsideZeroToOneAndEachEngineStartsAtFullVolume) {
  {
    testing_support::TestEngine te;
    AudioMix::SetMaster(7.0f);
    EXPECT_EQ(AudioMix::master(), 1.0f);
    AudioMix::SetGroup(AudioGroup::Music, -1.0f);
    EXPECT_EQ(AudioMix::group(AudioGroup::Music), 0.0f);
    AudioMix::SetGroup(AudioGroup::Effects, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(AudioMix::group(AudioGroup::Effects), 0.0f);
  }
  testing_support::TestEngine fresh;  // an empty store: full volume
  EXPECT_EQ(AudioMix::Gain(AudioGroup::Music), 1.0f);
  EXPECT_EQ(AudioMix::Gain(AudioGroup::Effects), 1.0f);
}

}  // namespace
