#pragma once
// The handful of POSIX calls the settings store makes, behind one small interface so tests can
// make any of them fail (or kill the process half-way through a save). Every operation returns
// what the POSIX call returns and leaves errno set on failure; none retries on EINTR, the caller
// does where it matters.
#include <sys/types.h>

#include <cstddef>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buf, size_t n);
  virtual ssize_t Write(int fd, const void* buf, size_t n);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int Mkdir(const char* path, mode_t mode);
  // Something (file, folder, dangling link) exists at the path.
  virtual bool Exists(const char* path);

  // The plain POSIX implementation, shared by every store that is not given its own.
  static FileOps& Posix();
};

}  // namespace engine
