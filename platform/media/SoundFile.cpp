/*
 * Turns sound files into float samples or a length in seconds through libsndfile. Decoding works
 * on a caller's memory block, which libsndfile walks by calling back into a small cursor record.
 * Measuring opens the path itself and takes the length from the header. Both return false on
 * failure, but only decoding gives a reason.
 */
#include "platform/media/SoundFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// libsndfile reads the bytes in memory through these.
struct Memory {
  const unsigned char* data;
  sf_count_t size;
  sf_count_t pos = 0;
};

sf_count_t Length(void* m) { return static_cast<Memory*>(m)->size; }

sf_count_t Seek(sf_count_t offset, int whence, void* m) {
  Memory& mem = *static_cast<Memory*>(m);
  const sf_count_t base = whence == SEEK_CUR ? mem.pos : whence == SEEK_END ? mem.size : 0;
  const sf_count_t to = base + offset;
  // Landing exactly on the end is allowed; a refused seek leaves the position where it was.
  if (to < 0 || to > mem.size) return -1;
  mem.pos = to;
  return mem.pos;
}

sf_count_t Read(void* out, sf_count_t count, void* m) {
  Memory& mem = *static_cast<Memory*>(m);
  // Clipped to what is left: with size 100 and pos 90, a request for 20 copies 10, and the next
  // one returns 0.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, mem.size - mem.pos));
  if (n > 0) std::memcpy(out, mem.data + mem.pos, static_cast<size_t>(n));
  mem.pos += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* m) { return static_cast<Memory*>(m)->pos; }

}  // namespace

bool DecodeSound(const unsigned char* data, size_t size, DecodedSound& out, std::string& error) {
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  Memory mem{data, static_cast<sf_count_t>(size)};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!f) {
    // A failed open leaves no handle to ask, so the null form fetches the library's last open
    // error.
    error = sf_strerror(nullptr);
    if (error.empty() || error == "No Error.") error = "not a sound file";
    return false;
  }
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    sf_close(f);
    error = "no sound data in the file";
    return false;
  }
  out.rate = info.samplerate;
  out.channels = info.channels;
  // A frame is one sample per channel, so 1000 stereo frames need 2000 floats.
  out.samples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0f);
  const sf_count_t got = sf_readf_float(f, out.samples.data(), info.frames);
  sf_close(f);
  // The header may promise more frames than could be decoded; the zero-filled tail is cut off.
  out.samples.resize(static_cast<size_t>(std::max<sf_count_t>(0, got)) *
                     static_cast<size_t>(info.channels));
  return true;
}

bool ReadSoundLength(const std::string& file, float& seconds) {
  // Non-blocking, so a FIFO at the path does not wait for a writer; only regular files count.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Checks the open descriptor, not the path, so the file tested is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  SF_INFO info{};
  SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd
  if (!f) return false;
  sf_close(f);
  if (info.samplerate < 1 || info.frames < 0) return false;
  seconds = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
  return true;
}

}  // namespace engine
