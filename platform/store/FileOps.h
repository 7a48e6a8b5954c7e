#pragma once
// The handful of POSIX calls the settings store and the analytics log make, behind one small
// interface so tests can make any of them fail (or kill the process half-way through a save).
// Every operation returns what the POSIX call returns and leaves errno set on failure; none
// retries on EINTR, the caller does where it matters.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buf, size_t n);
  virtual ssize_t Pread(int fd, void* buf, size_t n, off_t offset);
  virtual ssize_t Write(int fd, const void* buf, size_t n);
  virtual int Fsync(int fd);
  virtual int Ftruncate(int fd, off_t length);
  virtual int Fstat(int fd, struct stat* st);
  // Never follows a link at the path itself.
  virtual int Lstat(const char* path, struct stat* st);
  // flock(2): LOCK_EX, LOCK_SH, LOCK_UN, with LOCK_NB.
  virtual int Flock(int fd, int operation);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int Mkdir(const char* path, mode_t mode);
  // Something (file, folder, dangling link) exists at the path.
  virtual bool Exists(const char* path);

  // The plain POSIX implementation, shared by every store that is not given its own.
  static FileOps& Posix();
};

// mkdir -p through `ops`: one mkdir in the usual case where only the last folder is missing.
// True when the folder exists afterwards (or `dir` is empty); errno set otherwise.
bool MakeDirs(FileOps& ops, const std::filesystem::path& dir);

}  // namespace engine
