#pragma once
// The one reader of sound clips, through libsndfile: the window's mixer decodes clips with
// it and the engine reads clip lengths with it, so both always agree on what a file holds.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A decoded clip: interleaved samples in -1..1 (16-bit PCM divided by 32768, 8-bit
// unsigned PCM centred and divided by 128).
struct DecodedSound {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

// Decodes a sound file held in memory (PCM WAV, and whatever else libsndfile reads). A file
// whose data chunk says more than it holds gives what it holds. False with a reason.
bool DecodeSound(const unsigned char* data, size_t size, DecodedSound& out, std::string& error);

// The length in seconds (frames over rate) of the sound file at `file`, from its header. False
// for anything but a regular file libsndfile reads; never blocks on a FIFO, never reads the
// samples.
bool ReadSoundLength(const std::string& file, float& seconds);

}  // namespace engine
