// Any map of keys and values survives a save and a load bit for bit, and the file stays text.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/StoreTestUtil.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using namespace storetest;
using namespace std::string_literals;

float RandomFloat(std::mt19937& rng) {
  static const uint32_t special[] = {
      0x7fc00000,  // quiet NaN
      0xffc00000,  // negative quiet NaN
      0x7f800001,  // signalling NaN, smallest payload
      0x7fbfffff,  // signalling NaN, largest payload
      0x7fd2a5a5,  // quiet NaN with a payload
      0x7f800000,  // +inf
      0xff800000,  // -inf
      0x80000000,  // -0.0
      0x00000000,  // +0.0
      0x00000001,  // smallest subnormal
      0x807fffff,  // largest negative subnormal
      0x7f7fffff,  // FLT_MAX
      0x3dcccccd,  // 0.1f
  };
  if (rng() % 2) return FromBits(special[rng() % std::size(special)]);
  return FromBits(static_cast<uint32_t>(rng()));  // any bit pattern at all
}

int RandomInt(std::mt19937& rng) {
  static const int special[] = {INT_MIN, INT_MAX, 0, -1, 1, INT_MIN + 1};
  if (rng() % 2) return special[rng() % std::size(special)];
  return static_cast<int>(rng());
}

std::string RandomText(std::mt19937& rng, size_t maxLen) {
  static const std::string pieces[] = {""s,
                                       " "s,
                                       "\n"s,
                                       "\r\n"s,
                                       "\0"s,
                                       "\\"s,
                                       "\\x41"s,
                                       "\\\\"s,
                                       "\t"s,
                                       "\x7f"s,
                                       "\xff\xfe"s,
                                       "\xc3\xa9"s,
                                       "\xe2\x82\xac"s,
                                       "\xf0\x9f\x8e\xaf"s,
                                       "\xc3"s /* cut UTF-8 */,
                                       "\xed\xa0\x80"s /* surrogate */,
                                       "Game Type"s,
                                       "ironvale-settings 1 00000000\n"s,
                                       "i a 1"s};
  std::string s;
  const size_t len = rng() % (maxLen + 1);
  while (s.size() < len) {
    if (rng() % 3 == 0) {
      s += pieces[rng() % std::size(pieces)];
    } else {
      s += static_cast<char>(rng() & 0xFF);
    }
  }
  return s.substr(0, len);
}

Content RandomContent(std::mt19937& rng) {
  Content c;
  const int n = static_cast<int>(rng() % 41);
  for (int i = 0; i < n; ++i) {
    // Now and then a key up to the length cap.
    const std::string key =
        RandomText(rng, rng() % 10 == 0 ? SettingsStore::kMaxKeyBytes : size_t{24});
    switch (rng() % 3) {
      case 0:
        c[key] = Val::Int(RandomInt(rng));
        break;
      case 1:
        c[key] = Val::Float(RandomFloat(rng));
        break;
      default: {
        const bool huge = rng() % 12 == 0;
        std::string s = huge ? RandomBytes(rng, 64 * 1024) : RandomText(rng, 200);
        c[key] = Val::Str(std::move(s));
      }
    }
  }
  return c;
}

TEST(SettingsStoreRoundTrip, RandomMapsReloadBitForBit) {
  std::mt19937 rng(20240611);
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  LogCapture log;
  constexpr int kMaps = 250;
  int mapsReloaded = 0;
  for (int round = 0; round < kMaps; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Content content = RandomContent(rng);
    {
      SettingsStore store(file);
      store.Load();
      store.DeleteAll();
      Apply(store, content);
      ASSERT_EQ(Snapshot(store), content);
      ASSERT_TRUE(store.Save());
    }
    const std::string bytes = ReadBytes(file);
    // Human-readable: nothing but printable ASCII and line ends, whatever the values hold.
    ASSERT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char ch) {
      return ch == '\n' || (ch >= 0x20 && ch < 0x7f);
    }));

    SettingsStore reloaded(file);
    reloaded.Load();
    ASSERT_EQ(Snapshot(reloaded), content);
    // Saving what was loaded writes the same bytes: one encoding per value.
    ASSERT_TRUE(reloaded.Save());
    ASSERT_EQ(ReadBytes(file), bytes);
    ++mapsReloaded;
  }
  std::printf("figure: random maps reloaded bit for bit: %d of %d\n", mapsReloaded, kMaps);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(SettingsStoreRoundTrip, EdgeValuesByName) {
  TempDir dir;
  const fs::path file = dir.Path() / "settings.ivs";
  const Content content = {
      {"", Val::Str("")},
      {"nul key\0"s, Val::Str("\0\0\0"s)},
      {"newlines", Val::Str("\n\r\n\n")},
      {"backslashes", Val::Str("\\x00\\\\ \\")},
      {"invalid utf8", Val::Str("\xc3\x28\xa0\xa1\xff")},
      {"64k", Val::Str(std::string(64 * 1024, '\xfe'))},
      {"int min", Val::Int(INT_MIN)},
      {"int max", Val::Int(INT_MAX)},
      {"nan", Val::Float(FromBits(0x7fc12345))},
      {"snan", Val::Float(FromBits(0xff800001))},
      {"inf", Val::Float(std::numeric_limits<float>::infinity())},
      {"-inf", Val::Float(-std::numeric_limits<float>::infinity())},
      {"-0", Val::Float(-0.0f)},
      {"denorm", Val::Float(std::numeric_limits<float>::denorm_min())},
  };
  SaveContent(file, content);
  EXPECT_EQ(LoadAlone(file), content);
}

}  // namespace

// Files as the writer spells them (by hand, so a change of the writer's spelling shows here):
// each loads without an error line and saves back to the same bytes. The canonical-form check on
// load must never refuse one of these.
TEST(SettingsStoreRoundTrip, TheWritersOwnSpellingsLoadAndSaveToTheSameBytes) {
  const char* bodies[] = {
      "",
      "i CurrentLevel 3\ni Game\\x20Type 2\ns GameId line\\x20one\\x0aline\\x20two\nf xx 414c0000 "
      "12.75\n",
      "i a -2147483648\ni b 2147483647\ni c 0\ni d -1\n",
      "f a 7fc00000 nan\nf b ffc00000 -nan\nf c 7f800001 nan\nf d 7f800000 inf\n"
      "f e ff800000 -inf\nf f 80000000 -0\nf g 00000000 0\nf h 00000001 1e-45\n"
      "f i 3dcccccd 0.1\nf j 7f7fffff 3.4028235e+38\nf k 4b189680 1e+07\nf l 3f800000 1\n",
      "s  \ns \\x00 \\\\\\x80\ns A x\ns a x\ns a\\x20 x\ns a! x\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    TempDir dir;
    const fs::path file = dir.Path() / "settings.ivs";
    const std::string bytes = WithHeader(body);
    WriteBytes(file, bytes);
    LogCapture log;
    SettingsStore store(file);
    store.Load();
    EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}
