/*
 * Reads a regular file into a string under a size cap, either whole or just its beginning. Both
 * entry points open the file, check the size reported for the open descriptor, then read in a loop
 * that goes by end of file rather than by that size. A failure returns false with the reason in
 * `why`.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens `path` for reading as a regular file only, without blocking on a FIFO.
bool OpenRegular(const std::string& path, Fd& f, struct stat& st, std::string& why) {
  f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f.fd < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  if (::fstat(f.fd, &st) != 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
    return false;
  }
  return true;
}

bool SizeAllowed(const struct stat& st, size_t maxBytes, std::string& why) {
  if (static_cast<unsigned long long>(st.st_size) <= maxBytes) return true;
  why = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
        " allowed";
  return false;
}

// Reads until end of file or until `data` holds `limit` bytes, growing it as needed.
bool ReadUpTo(int fd, std::string& data, size_t limit, std::string& why) {
  size_t got = 0;
  for (;;) {
    // Grows only when full, so a buffer sized to the file needs one more round to see its end: 10
    // bytes with limit 101 fill up, grow to 101, and the next read returns 0.
    if (got == data.size()) {
      if (data.size() >= limit) break;
      data.resize(std::min(limit, data.size() + 4096));
    }
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is retried.
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Drops the tail that was resized but not filled.
  data.resize(got);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why, size_t maxBytes,
                   bool* tooLarge) {
  out.clear();
  if (tooLarge) *tooLarge = false;
  Fd f;
  struct stat st {};
  if (!OpenRegular(path, f, st, why)) return false;
  if (!SizeAllowed(st, maxBytes, why)) {
    if (tooLarge) *tooLarge = true;
    return false;
  }
  // The size is a hint: a file that grows while it is read is still cut at the cap.
  std::string data;
  data.resize(static_cast<size_t>(st.st_size));
  // One byte past the cap tells a file that just fits from one that grew: with a cap of 100, 100
  // bytes pass and 101 are refused.
  if (!ReadUpTo(f.fd, data, maxBytes + 1, why)) return false;
  if (data.size() > maxBytes) {
    if (tooLarge) *tooLarge = true;
    why = "grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
    return false;
  }
  out = std::move(data);
  return true;
}

bool ReadFileHead(const std::string& path, std::string& out, std::string& why, size_t maxBytes,
                  size_t fileMax) {
  out.clear();
  Fd f;
  struct stat st {};
  if (!OpenRegular(path, f, st, why)) return false;
  // `fileMax` bounds the whole file, `maxBytes` only what is returned: a longer file within
  // `fileMax` is cut and still succeeds.
  if (!SizeAllowed(st, fileMax, why)) return false;
  return ReadUpTo(f.fd, out, maxBytes, why);
}

}  // namespace engine
