/*
 * Passes file operations straight to the operating system, keeping no state of its own, and builds
 * missing folder chains through whichever FileOps it is handed.
 */
#include "platform/store/FileOps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::Read(int fd, void* buf, size_t n) { return ::read(fd, buf, n); }
ssize_t FileOps::Pread(int fd, void* buf, size_t n, off_t offset) {
  return ::pread(fd, buf, n, offset);
}
ssize_t FileOps::Write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileOps::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileOps::Lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int FileOps::Flock(int fd, int operation) { return ::flock(fd, operation); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }
int FileOps::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
bool FileOps::Exists(const char* path) {
  struct stat st;
  // Any lstat failure reads as absent, not only ENOENT.
  return ::lstat(path, &st) == 0;
}

FileOps& FileOps::Posix() {
  static FileOps ops;
  return ops;
}

bool MakeDirs(FileOps& ops, const std::filesystem::path& dir) {
  if (dir.empty() || ops.Exists(dir.c_str())) return true;
  if (ops.Mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) return true;
  // ENOENT means a parent is missing; any other error would not be cured by creating parents.
  if (errno != ENOENT) return false;
  auto parent = dir.parent_path();
  // For "a/b/c" with only "a" present, the recursion makes "a/b" before "c" is retried. The root
  // is its own parent, so the comparison ends the climb there.
  if (parent == dir || !MakeDirs(ops, parent)) return false;
  // EEXIST counts as success because another process may create the folder first.
  return ops.Mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace engine
