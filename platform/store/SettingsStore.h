#pragma once
// The persistent settings store: key -> int, float or string, kept in one human-readable file
// in the data folder. Saves are atomic and crash-safe: at every instant the file or its backup
// holds a complete generation (the last saved one or the one before). A damaged file is set
// aside and the backup (or an empty store) is loaded instead. One process at a time writes a data
// folder: the store holds an advisory lock on <file>.lock, and a store of another process that
// finds it held runs read-only. The file format is described in docs/store.md.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/store/FileOps.h"

namespace engine {

// CRC-32 (IEEE 802.3, the zlib one) of the bytes.
uint32_t Crc32(std::string_view bytes);

class SettingsStore {
 public:
  static constexpr int kFormatVersion = 1;
  // Sane caps; a file beyond them is treated as damaged, and Set* refuses values beyond them.
  static constexpr size_t kMaxKeyBytes = 1024;
  static constexpr size_t kMaxStringBytes = size_t{1} << 20;
  static constexpr size_t kMaxFileBytes = size_t{32} << 20;

  enum class Type { Int, Float, String };

  // e.g. <data>/settings.ivs; nothing on disk is touched until Load() or Save().
  explicit SettingsStore(std::filesystem::path file, FileOps& ops = FileOps::Posix());
  ~SettingsStore();  // releases the lock
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Replaces the values in memory with the file's. Never throws. A missing file is a fresh
  // install (empty store, no error line). A damaged one is set aside as <file>.damaged-<n>, the
  // backup is loaded if it is good (else the store starts empty), and one error line says so.
  // Takes the lock first; when another process holds it the store is read-only (one error line):
  // it reads the file (or the backup) but deletes, renames and writes nothing.
  void Load();
  // Atomic; true when the new generation is on disk. On failure: false, one error line, the
  // values stay in memory (still Dirty), the previous generation stays loadable, no temp file.
  // A read-only store refuses every save: false, and no further line after the one Load wrote.
  bool Save();

  // A key of another type reads as the default.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  // Setting a key of another type replaces it. A key or string over the caps is refused with
  // one error line.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::optional<Type> TypeOf(const std::string& key) const;
  std::vector<std::string> Keys() const;  // sorted bytewise

  const std::filesystem::path& File() const { return file_; }
  const std::filesystem::path& BackupFile() const { return backup_; }  // <file>.bak
  const std::filesystem::path& TempFile() const { return temp_; }      // <file>.tmp, during a save
  const std::filesystem::path& LockFile() const { return lock_; }      // <file>.lock, never deleted
  // Another process holds the lock: nothing is written until a Load finds the lock free.
  bool ReadOnly() const { return readOnly_; }
  // The last Save failed (or was refused) and nothing was saved or loaded since.
  bool LastSaveFailed() const { return lastSaveFailed_; }
  // Changed since the last successful save or load.
  bool Dirty() const { return dirty_; }

  // Called after each successful Save.
  std::function<void()> onSaved;

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value>;

  bool CheckKey(const std::string& key) const;
  void Put(const std::string& key, Value value);
  void LoadOrThrow();
  bool SaveOrThrow();
  // Takes the lock unless this store holds it; false only when another process holds it.
  bool TakeLock();
  void ReleaseLock();
  void ReportReadOnly();

  std::filesystem::path file_;
  std::filesystem::path backup_;
  std::filesystem::path temp_;
  std::filesystem::path lock_;
  FileOps* ops_;
  Values values_;
  bool dirty_ = false;
  // The current file was found damaged but could not be set aside: the next save replaces it
  // instead of moving it over the (good) backup.
  bool replaceCurrent_ = false;
  // The lock file's identity while this store holds it (stores of one process share one lock).
  std::optional<std::pair<dev_t, ino_t>> lockId_;
  bool readOnly_ = false;
  bool lastSaveFailed_ = false;
};

}  // namespace engine
