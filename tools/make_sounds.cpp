// Synthesises the game's short sound clips as 16-bit mono WAV files, deterministically
// (noise from the engine's seeded generator):
//   ironvale-make-sounds assets/sounds
// writes shot.wav, glass_break.wav, plane_engine.wav (a seamless loop),
// success_jingle.wav and fail_jingle.wav. Clips already made by hand (click.wav,
// level_complete.wav, ...) are not touched.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Random.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& s) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float v : s) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
  }
  return static_cast<bool>(out);
}

std::vector<float> Make(double seconds, const std::function<float(double t, int i)>& f) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
  return s;
}

// A gunshot: a noise burst with a fast decay over a low thump.
std::vector<float> Shot(engine::RandomGenerator& rng) {
  return Make(0.35, [&](double t, int) {
    const float noise = rng.Range(-1.0f, 1.0f);
    const double env = std::exp(-t * 18.0);
    const double thump = std::sin(2 * kPi * 70 * t) * std::exp(-t * 12.0);
    return static_cast<float>(0.8 * (noise * env * 0.8 + thump * 0.6));
  });
}

// Breaking glass: bright, randomly struck ringing partials over a noise crash.
std::vector<float> Glass(engine::RandomGenerator& rng) {
  struct Ping {
    double start, freq;
  };
  std::vector<Ping> pings;
  for (int i = 0; i < 14; ++i)
    pings.push_back({rng.Range(0.0f, 0.35f), rng.Range(2500.0f, 7000.0f)});
  return Make(0.8, [&](double t, int) {
    double v = rng.Range(-1.0f, 1.0f) * std::exp(-t * 14.0) * 0.5;
    for (const Ping& p : pings)
      if (t >= p.start)
        v += 0.18 * std::sin(2 * kPi * p.freq * (t - p.start)) * std::exp(-(t - p.start) * 20.0);
    return static_cast<float>(v * 0.8);
  });
}

// The plane's engine: a propeller drone whose every partial fits a whole number of
// cycles in the clip, so it loops without a click.
std::vector<float> Engine() {
  const double len = 1.0;
  return Make(len, [&](double t, int) {
    const double base = 55.0;  // whole cycles per second: seamless over 1 s
    double v = 0.5 * std::sin(2 * kPi * base * t) + 0.25 * std::sin(2 * kPi * base * 2 * t) +
               0.12 * std::sin(2 * kPi * base * 3 * t);
    const double flutter = 0.75 + 0.25 * std::sin(2 * kPi * 18 * t);  // the propeller's beat
    return static_cast<float>(0.6 * v * flutter);
  });
}

// A short tune of notes (Hz), each `note` seconds, with a soft attack and decay.
std::vector<float> Jingle(const std::vector<double>& notes, double note) {
  return Make(note * notes.size() + 0.3, [&](double t, int) {
    const size_t n = std::min(notes.size() - 1, static_cast<size_t>(t / note));
    const double local = t - n * note;
    const double env = std::min(1.0, local * 80) * std::exp(-local * 4.0);
    const double f = notes[n];
    return static_cast<float>(0.45 * env *
                              (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ironvale-make-sounds OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  engine::RandomGenerator rng(20261223);
  struct Clip {
    const char* name;
    std::vector<float> samples;
  } clips[] = {
      {"shot.wav", Shot(rng)},
      {"glass_break.wav", Glass(rng)},
      {"plane_engine.wav", Engine()},
      {"success_jingle.wav", Jingle({523.25, 659.25, 783.99, 1046.5}, 0.14)},
      {"fail_jingle.wav", Jingle({392.0, 349.23, 311.13, 261.63}, 0.22)},
  };
  for (const Clip& c : clips) {
    if (!WriteWav(dir / c.name, c.samples)) {
      std::fprintf(stderr, "ironvale-make-sounds: cannot write %s\n", (dir / c.name).c_str());
      return 2;
    }
    std::printf("%s: %.2f s\n", (dir / c.name).c_str(), c.samples.size() / double(kRate));
  }
  return 0;
}
