#include "platform/store/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::Read(int fd, void* buf, size_t n) { return ::read(fd, buf, n); }
ssize_t FileOps::Write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }
int FileOps::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
bool FileOps::Exists(const char* path) {
  struct stat st;
  return ::lstat(path, &st) == 0;
}

FileOps& FileOps::Posix() {
  static FileOps ops;
  return ops;
}

}  // namespace engine
