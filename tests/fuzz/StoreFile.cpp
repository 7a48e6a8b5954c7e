// The settings store's file from untrusted bytes. A file the store accepts must come back byte for
// byte when saved (one encoding per value), and the saved file must reload to the same values.
// A file it refuses must cost exactly one error line and leave an empty store (no backup here).
//
// An input is the file as it is, unless its first byte is 0xff (which no settings file starts
// with): then the rest is only the body, and the file is that body behind a correct header and
// checksum. Random bytes almost never match a checksum, so without this the body's parser would
// hardly ever be reached.
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

using engine::SettingsStore;

constexpr uint8_t kBodyOnly = 0xff;

// Every value as bytes (floats by their bits), so NaN payloads and -0.0 compare exactly.
std::string Snapshot(const SettingsStore& s) {
  std::string out;
  for (const std::string& key : s.Keys()) {
    out += key;
    out += '\0';
    switch (*s.TypeOf(key)) {
      case SettingsStore::Type::Int:
        out += "i" + std::to_string(s.GetInt(key));
        break;
      case SettingsStore::Type::Float: {
        const float f = s.GetFloat(key);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        out += "f" + std::to_string(bits);
        break;
      }
      case SettingsStore::Type::String:
        out += "s" + std::to_string(s.GetString(key).size()) + ":" + s.GetString(key);
        break;
    }
    out += '\0';
  }
  return out;
}

}  // namespace

std::string StoreFile(const uint8_t* data, size_t size) {
  QuietLog();
  const auto& dir = ScratchDir("store");
  EmptyFolder(dir);
  const auto file = dir / "settings.ivs";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == kBodyOnly) {
    const std::string body = bytes.substr(1);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", engine::Crc32(body));
    bytes = "ironvale-settings " + std::to_string(SettingsStore::kFormatVersion) + " " + crc +
            "\n" + body;
  }
  WriteFile(file, bytes.data(), bytes.size());

  engine::LogCapture log;
  SettingsStore store(file);
  store.Load();
  const size_t errors = log.Errors().size();
  for (const std::string& key : store.Keys()) {
    if (key.size() > SettingsStore::kMaxKeyBytes) return "a key over the cap was loaded";
    if (store.TypeOf(key) == SettingsStore::Type::String &&
        store.GetString(key).size() > SettingsStore::kMaxStringBytes)
      return "a string over the cap was loaded";
  }
  if (store.Dirty()) return "a loaded store reads as changed";
  if (errors > 1) return "a damaged file gave " + std::to_string(errors) + " error lines";
  if (errors == 1) {
    if (!store.Keys().empty()) return "a refused file without a backup left values loaded";
    if (std::filesystem::exists(file)) return "a refused file was not set aside";
    return {};
  }
  // Accepted: it must be the one encoding of what it holds.
  const std::string loaded = Snapshot(store);
  if (!store.Save()) return "saving an accepted file failed";
  if (ReadFile(file) != bytes) return "an accepted file saved to different bytes";
  SettingsStore again(file);
  again.Load();
  if (!log.Errors().empty()) return "a saved file did not reload cleanly: " + log.Errors().back();
  if (Snapshot(again) != loaded) return "a saved file reloaded to other values";
  return {};
}

}  // namespace fuzz
