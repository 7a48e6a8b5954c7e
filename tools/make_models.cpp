// Builds the game's own 3D models (binary glTF) and their textures (PNG) from
// code: `ironvale-make-models OUTDIR` writes OUTDIR/models and OUTDIR/textures.
//
// Everything is deterministic (a small integer hash stands in for randomness), so
// running it twice gives the same bytes.
//
// Geometry is built in the engine's own frame (left-handed: x right, y up, z
// forward) so the numbers match the scene files, then mirrored in x on writing:
// glTF is right-handed and the loader mirrors x back. Triangles are wound from
// their normals at the end (counter-clockwise seen from outside, glTF's rule), so
// the builders only need to get the normals right.
//
// Parts that stand in for a scene object's primitive are built in metres around
// that object's origin, then divided by the object's scale: the node carries the
// object's placement and scale, so the whole model draws assembled, and a single
// node drawn at the object (with "fit" for boxes) fills the primitive's place.
// Cylinder and capsule objects span -1..1 in y, like the built-in shapes.
//
// Props face -z, towards the shooter, as the levels stand them unrotated in
// front of the player; characters, weapons and the enemy fighter face +z.
#include <png.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Single precision is enough here, but it means that sines and cosines at exact quarter and half
// turns come out as tiny values instead of zero. Several builders below clamp or overwrite such
// results.
constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------- math

struct V3 {
  // The three floats must stay in this order with nothing between them: Box, Slab and WriteModel
  // pick a component by its axis number, counting from the address of x (0 is x, 1 is y, 2 is z).
  float x = 0, y = 0, z = 0;
  V3() = default;
  V3(float a, float b, float c) : x(a), y(b), z(c) {}
  V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(float s) const { return {x * s, y * s, z * s}; }
  V3 operator-() const { return {-x, -y, -z}; }
};
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Mul(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float Len(V3 a) { return std::sqrt(Dot(a, a)); }
// A vector too short to have a direction becomes straight up instead of a division by zero, so
// callers always get a unit vector from finite input.
V3 Norm(V3 a) {
  const float l = Len(a);
  return l > 1e-12f ? a * (1.0f / l) : V3(0, 1, 0);
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
// Hamilton product: in a * b the rotation b is applied first and a second. Euler and the bipod
// legs of the sniper rifle depend on that order.
Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Quat AxisAngle(V3 axis, float degrees) {
  // A quaternion holds the half angle, hence 360 instead of 180: 90 degrees gives h = pi / 4. The
  // axis may have any length, since it is normalised next.
  const float h = degrees * kPi / 360.0f, s = std::sin(h);
  axis = Norm(axis);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
// The scene files' Euler angles: z first, then x, then y.
Quat Euler(float x, float y, float z) {
  return AxisAngle({0, 1, 0}, y) * AxisAngle({1, 0, 0}, x) * AxisAngle({0, 0, 1}, z);
}
V3 Rotate(Quat q, V3 v) {
  // The short form of q * v * conjugate(q). It holds for unit quaternions only, which is what
  // AxisAngle and products of its results give. Turning (0, 1, 0) by +90 degrees about x gives (0,
  // 0, 1), so a part lathed along y ends up pointing along +z.
  const V3 u(q.x, q.y, q.z);
  const V3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

// ---------------------------------------------------------------- noise

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  // Unsigned arithmetic wraps the same way on every platform, so equal inputs always give equal
  // bits. Changing a constant or a shift changes every picture, and the jitter of the sandbags as
  // well.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
float Rand01(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  // Keeps 24 bits, as many as a float holds exactly, so the result is at least 0 and always below
  // 1. Code that multiplies it by a size can therefore use the integer part as an index.
  return (Hash(a, b, c) & 0xFFFFFF) / 16777216.0f;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with a flat slope at both ends, so neighbouring noise cells
// meet without a visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice that repeats every `px` x `py` cells, so textures tile.
float Noise(float x, float y, int px, int py, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - x0), fy = Smooth(y - y0);
  // The remainder is brought back to 0..px-1 for negative cells too: with px = 4, cell -1 becomes
  // 3 and cell 4 becomes 0. This wrap is what makes the right edge of a picture continue at its
  // left edge.
  auto at = [&](int i, int j) {
    return Rand01(static_cast<uint32_t>(((i % px) + px) % px),
                  static_cast<uint32_t>(((j % py) + py) % py), seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  // Blends the four corner values, first along x and y, then with a product term so that the far
  // corner yields exactly d when fx and fy are both 1.
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
// Fractal noise over a square texture of `size` pixels, `cx` x `cy` lattice cells
// across it at the first octave (different counts stretch it into streaks).
float Fbm(float px, float py, int size, int cx, int cy, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Scales pixels to lattice cells: with size 256 and cx 4, one cell covers 64 pixels. Each
    // octave gets a seed of its own, otherwise the same lattice values would reappear at a smaller
    // scale.
    sum += amp * Noise(px * cx / size, py * cy / size, cx, cy, seed + o * 101);
    norm += amp;
    amp *= 0.5f;
    // Doubling keeps the counts whole, so each finer octave still repeats exactly at the picture's
    // edge.
    cx *= 2;
    cy *= 2;
  }
  // Dividing by the sum of the weights keeps the result within 0..1 whatever the number of
  // octaves: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
  return sum / norm;
}
float Fbm(float px, float py, int size, int cells, int octaves, uint32_t seed) {
  return Fbm(px, py, size, cells, cells, octaves, seed);
}

// ---------------------------------------------------------------- pictures

struct Image {
  // Pixels are stored row by row from the top, channels side by side. A new image is filled with
  // 1, which means white and, with four channels, opaque.
  int w = 0, h = 0, channels = 3;
  std::vector<float> px;  // 0..1
  Image(int width, int height, int ch)
      : w(width), h(height), channels(ch), px(size_t(width) * height * ch, 1.0f) {}
  float* At(int x, int y) {
    // Coordinates outside the picture wrap around, negative ones included: x = -1 in a 256 wide
    // picture is column 255. The metal scratches use this to run over an edge and come back on the
    // other side.
    return &px[(size_t(((y % h) + h) % h) * w + ((x % w) + w) % w) * channels];
  }
  void Set(int x, int y, V3 c, float a = 1) {
    float* p = At(x, y);
    p[0] = c.x, p[1] = c.y, p[2] = c.z;
    // The alpha value is dropped for three-channel images, where p[3] would already belong to the
    // next pixel.
    if (channels == 4) p[3] = a;
  }
};

V3 Mix(V3 a, V3 b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

bool WritePng(const std::filesystem::path& path, const Image& img) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so this branch closes the file and
  // turns a failed write into a plain false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, img.w, img.h, 8,
               img.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(size_t(img.w) * img.channels);
  for (int y = 0; y < img.h; ++y) {
    // Values are clamped before they are scaled, because several textures go beyond 0..1 when
    // tints multiply a colour. Rounding rather than cutting off maps 0.5 to 128.
    for (int i = 0; i < img.w * img.channels; ++i)
      row[i] = static_cast<unsigned char>(
          std::lround(Clamp01(img.px[size_t(y) * img.w * img.channels + i]) * 255));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// A tangent-space normal map from a height field (0..1) that wraps at the edges.
Image NormalFromHeight(const std::vector<float>& height, int size, float strength) {
  Image n(size, size, 3);
  auto h = [&](int x, int y) {
    // Adding size once is enough, since the loops below ask for at most one pixel beyond an edge.
    // Wrapping the neighbours lets the normal map tile along with its colour picture.
    return height[size_t(((y + size) % size)) * size + ((x + size) % size)];
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The difference between both neighbours gives the slope. Equal heights give (0, 0, 1),
      // stored as (0.5, 0.5, 1); a larger strength tilts the normals further for the same heights.
      const float dx = (h(x + 1, y) - h(x - 1, y)) * strength;
      // Image rows go down while v goes up the surface: +Y green points up the picture.
      const float dy = (h(x, y - 1) - h(x, y + 1)) * strength;
      const V3 v = Norm({-dx, -dy, 1});
      n.Set(x, y, v * 0.5f + V3(0.5f, 0.5f, 0.5f));
    }
  return n;
}

// Collects the outcome of all saves: a failed picture clears ok but does not stop the rest, and
// main turns the flag into the exit code. The directory has to exist already, as nothing here
// creates it.
struct TextureSet {
  std::filesystem::path dir;
  size_t bytes = 0;
  bool ok = true;
  void Save(const std::string& name, const Image& img) {
    const auto path = dir / (name + ".png");
    if (!WritePng(path, img)) {
      std::fprintf(stderr, "make-models: cannot write %s\n", path.string().c_str());
      ok = false;
      return;
    }
    bytes += std::filesystem::file_size(path);
  }
};

// Planks across the picture, each with its own tint and grain.
void MakeWood(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  const int planks = 4;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const int plank = y * planks / S;
      const float inPlank = (y % (S / planks)) / float(S / planks);
      // Each plank reads the noise from a different place, so that its grain does not continue
      // into the next one. The shift may be any fraction, because the noise wraps.
      const float offset = Rand01(plank, 7) * S;
      const float warp = Fbm(x + offset, y, S, 2, 4, 3, 11) * 7.0f;
      const float ring = Fbm(x + offset, y, S, 8, 8, 2, 12);
      // 256 / 6.4 is 40 whole waves from top to bottom, so the grain lines also meet at the
      // picture's edge. The warp bends the lines and the ring term shifts their phase.
      const float grain = 0.5f + 0.5f * std::sin((y + warp) * 2 * kPi / 6.4f + ring * 4);
      const float fine = Fbm(x, y, S, 16, 128, 2, 13);
      const float tint = 0.85f + 0.3f * Rand01(plank, 3);
      V3 c =
          Mix(V3(0.45f, 0.29f, 0.16f), V3(0.62f, 0.43f, 0.25f), grain * 0.6f + fine * 0.4f) * tint;
      float hgt = 0.6f + 0.2f * grain;
      // Butt joint somewhere along each plank, and the seams between planks.
      const int joint = int(Rand01(plank, 9) * S);
      // A plank is 64 rows high, so the limits 0.03 and 0.97 darken rows 0, 1 and 63 of it. The
      // joint is two pixels wide, measured with a wrap so that it may sit on the picture's edge.
      const bool seam = inPlank < 0.03f || inPlank > 0.97f || std::abs(((x - joint + S) % S)) < 2;
      if (seam) c = c * 0.45f, hgt = 0.1f;
      img.Set(x, y, c);
      height[y * S + x] = hgt;
    }
  t.Save("wood", img);
  t.Save("wood_normal", NormalFromHeight(height, S, 2.0f));
}

// Crate boards inside a frame with a diagonal brace.
void MakeCrate(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const int board = y / 64;
      // The board number goes into the seed, which gives the four boards different grain. 4 cells
      // across against 48 down stretch it along the board.
      const float grain = Fbm(x, y, S, 4, 48, 3, 21 + board);
      V3 c = Mix(V3(0.55f, 0.40f, 0.22f), V3(0.72f, 0.56f, 0.34f), grain) *
             (0.9f + 0.2f * Rand01(board, 1));
      float hgt = 0.5f;
      if (y % 64 < 2) c = c * 0.4f, hgt = 0.2f;
      const int edge = std::min(std::min(x, S - 1 - x), std::min(y, S - 1 - y));
      const bool brace = std::abs(x - y) < 14;
      // Frame and brace overwrite the board colour computed above. The frame is 26 pixels wide,
      // and its greater height makes it stand out in the normal map.
      if (edge < 26 || brace) {
        const float g = Fbm(x, y, S, 32, 4, 3, 29);
        c = Mix(V3(0.50f, 0.35f, 0.18f), V3(0.66f, 0.50f, 0.30f), g);
        hgt = 0.85f;
        if (edge == 25 || (brace && edge >= 26 && std::abs(std::abs(x - y) - 13) < 1)) c = c * 0.5f;
        // Nail heads in the frame corners.
        const int cx = x < S / 2 ? 13 : S - 14, cy = y < S / 2 ? 13 : S - 14;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 10) c = V3(0.3f, 0.3f, 0.32f), hgt = 1;
      }
      img.Set(x, y, c);
      height[y * S + x] = hgt;
    }
  t.Save("crate", img);
  t.Save("crate_normal", NormalFromHeight(height, S, 3.0f));
}

// Brushed metal with a few scratches.
void MakeMetal(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S, 0.5f);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float brush = Fbm(x, y, S, 4, 64, 2, 31);
      const float cloud = Fbm(x, y, S, 4, 3, 32);
      const float v = 0.62f + 0.12f * brush + 0.08f * cloud;
      img.Set(x, y, V3(v, v * 1.01f, v * 1.03f));
      height[y * S + x] = 0.5f + 0.1f * brush;
    }
  // Scratches are drawn once the whole surface is filled in, because they brighten pixels that are
  // already there. Each is a line of one-pixel steps, 20 to 80 long, at a hashed place and angle.
  for (int s = 0; s < 14; ++s) {
    float x = Rand01(s, 1) * S, y = Rand01(s, 2) * S;
    const float a = Rand01(s, 3) * kPi, len = 20 + Rand01(s, 4) * 60;
    for (int i = 0; i < len; ++i) {
      const int px = int(x + std::cos(a) * i), py = int(y + std::sin(a) * i);
      float* p = img.At(px, py);
      for (int k = 0; k < 3; ++k) p[k] = std::min(1.0f, p[k] + 0.18f);
      // Wraps in the same way as Image::At, so the groove in the height field lies exactly under
      // the bright pixels.
      height[size_t((py % S + S) % S) * S + (px % S + S) % S] = 0.2f;
    }
  }
  t.Save("metal", img);
  t.Save("metal_normal", NormalFromHeight(height, S, 1.5f));
}

void MakeConcrete(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float base = Fbm(x, y, S, 4, 5, 41);
      // One hashed value per pixel serves both kinds of speck: about 3 in 100 pixels darken and 2
      // in 100 brighten. The dark ones are lowered in the height field as well.
      const float speck = Rand01(x, y, 42);
      float v = 0.50f + 0.22f * (base - 0.5f) +
                (speck > 0.97f   ? -0.12f
                 : speck < 0.02f ? 0.08f
                                 : 0);
      const float pit = Fbm(x, y, S, 16, 2, 43);
      float hgt = base * 0.6f + 0.2f;
      if (pit > 0.78f) v -= 0.1f, hgt -= 0.3f;
      img.Set(x, y, V3(v, v * 0.99f, v * 0.96f));
      height[y * S + x] = hgt + (speck > 0.97f ? -0.1f : 0);
    }
  t.Save("concrete", img);
  t.Save("concrete_normal", NormalFromHeight(height, S, 2.0f));
}

// Painted sheet panels: seams every half picture, rivets, worn edges. Light grey
// so a material's colour paints it.
void MakePanel(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const int gx = x % 128, gy = y % 128;
      // Distance to the nearest seam of the 128 pixel panel. The checks below build on it: a seam
      // under 2, possible wear under 8, and rivets between 5 and 7.
      const int edge = std::min(std::min(gx, 127 - gx), std::min(gy, 127 - gy));
      const float grime = Fbm(x, y, S, 4, 4, 51);
      const float wear = Fbm(x, y, S, 16, 3, 52);
      float v = 0.86f - 0.1f * grime;
      V3 c(v, v, v);
      float hgt = 0.6f;
      if (edge < 2)
        c = c * 0.45f, hgt = 0.2f;
      else if (edge < 8 && wear > 0.62f)
        c = V3(0.55f, 0.56f, 0.58f), hgt = 0.55f;  // paint worn to metal
      if (edge >= 5 && edge <= 7 && ((gx + gy) % 16 == 0) &&
          (gx == 6 || gy == 6 || gx == 121 || gy == 121))
        c = c * 0.7f, hgt = 0.9f;
      img.Set(x, y, c);
      height[y * S + x] = hgt;
    }
  t.Save("panel", img);
  t.Save("panel_normal", NormalFromHeight(height, S, 2.5f));
}

void MakeBrick(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  const int bw = 64, bh = 32;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const int row = y / bh;
      const int sx = x + (row % 2) * (bw / 2);
      // Odd rows are shifted by half a brick, and the remainder joins the cut brick at the right
      // edge to its other half on the left. In row 1, x = 250 and x = 10 both give column 0 and so
      // the same tint.
      const int col = (sx / bw) % (S / bw);
      const int gx = sx % bw, gy = y % bh;
      const float n = Fbm(x, y, S, 16, 3, 61);
      const bool mortar = gx < 3 || gy < 3;
      V3 c;
      float hgt;
      if (mortar) {
        c = V3(0.72f, 0.70f, 0.65f) * (0.9f + 0.1f * n), hgt = 0.2f;
      } else {
        const float tint = Rand01(row, col, 62);
        c = Mix(V3(0.55f, 0.24f, 0.16f), V3(0.68f, 0.36f, 0.24f), tint) * (0.85f + 0.3f * n);
        hgt = 0.8f + 0.1f * n;
      }
      img.Set(x, y, c);
      height[y * S + x] = hgt;
    }
  t.Save("brick", img);
  t.Save("brick_normal", NormalFromHeight(height, S, 3.0f));
}

void MakePlaster(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float n = Fbm(x, y, S, 8, 5, 71);
      const float v = 0.88f + 0.08f * (n - 0.5f);
      img.Set(x, y, V3(v, v * 0.98f, v * 0.93f));
      height[y * S + x] = n;
    }
  t.Save("plaster", img);
  t.Save("plaster_normal", NormalFromHeight(height, S, 3.0f));
}

void MakeGlass(TextureSet& t) {
  const int S = 128;
  Image img(S, S, 4);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float streak = Fbm(x, y, S, 16, 2, 3, 81);
      const float v = 0.88f + 0.1f * streak;
      // Alpha runs from 0.7 to 0.95 with the streaks. It shows only where the material asks for
      // blending, as those of the bottle and the pane do.
      img.Set(x, y, V3(v * 0.92f, v * 0.97f, v), 0.7f + 0.25f * streak);
    }
  t.Save("glass", img);
}

void MakeSand(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  std::vector<float> height(S * S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // The waves are 32 rows long, so 8 of them fit the picture and it tiles from top to bottom.
      // The noise pushes them up to 40 rows up or down, which turns straight lines into ripples.
      const float ripple = 0.5f + 0.5f * std::sin((y + Fbm(x, y, S, 4, 2, 91) * 40) * 2 * kPi / 32);
      const float grain = Rand01(x, y, 92);
      const float n = Fbm(x, y, S, 8, 4, 93);
      const float v = 0.8f + 0.12f * (n - 0.5f) + 0.06f * (grain - 0.5f) + 0.04f * ripple;
      img.Set(x, y, V3(v, v * 0.88f, v * 0.66f));
      height[y * S + x] = ripple * 0.5f + grain * 0.2f;
    }
  t.Save("sand", img);
  t.Save("sand_normal", NormalFromHeight(height, S, 1.5f));
}

void MakeGrass(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float patch = Fbm(x, y, S, 4, 3, 101);
      // 256 cells across 256 pixels give each column a value of its own, while 64 cells down
      // stretch it over 4 rows: thin upright blades.
      const float blade = Fbm(x, y, S, 256, 64, 1, 102);
      const float dirt = Fbm(x, y, S, 8, 3, 103);
      V3 c = Mix(V3(0.22f, 0.36f, 0.12f), V3(0.38f, 0.50f, 0.18f), patch) * (0.75f + 0.5f * blade);
      // Fades in from zero at the threshold, so bare patches have no hard rim. At most the mix
      // reaches (1 - 0.7) * 2.5 = 0.75.
      if (dirt > 0.7f) c = Mix(c, V3(0.40f, 0.33f, 0.22f), (dirt - 0.7f) * 2.5f);
      img.Set(x, y, c);
    }
  t.Save("grass", img);
}

// Woodland camouflage: four colours from thresholds of two noise fields.
void MakeCamo(TextureSet& t) {
  const int S = 256;
  Image img(S, S, 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float a = Fbm(x, y, S, 4, 3, 111), b = Fbm(x, y, S, 6, 3, 112);
      const float weave = ((x + y) % 4 < 2) ? 0.97f : 1.03f;
      V3 c(0.42f, 0.43f, 0.30f);
      // The tests run in order and a later one overrides an earlier one, so swapping them changes
      // which colour wins where the patches overlap.
      if (a > 0.56f) c = V3(0.28f, 0.34f, 0.20f);
      if (b > 0.6f) c = V3(0.45f, 0.37f, 0.25f);
      if (a < 0.38f && b < 0.45f) c = V3(0.14f, 0.14f, 0.11f);
      img.Set(x, y, c * weave);
    }
  t.Save("camo", img);
}

void MakeEnamel(TextureSet& t) {
  const int S = 128;
  Image img(S, S, 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float n = Fbm(x, y, S, 4, 3, 121);
      const float v = 0.93f + 0.05f * (n - 0.5f);
      img.Set(x, y, V3(v, v, v));
    }
  t.Save("enamel", img);
}

// Black glass of a screen or an oven window: a soft sheen across it.
void MakeScreen(TextureSet& t) {
  const int S = 128;
  Image img(S, S, 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // A diagonal band, brightest where x - y is about 8.5 pixels, fading to nothing some 43
      // pixels to either side. Squaring it below softens the edges.
      const float sheen = std::max(0.0f, 1 - std::abs((x - y) / float(S) * 3.0f - 0.2f));
      const float v = 0.03f + 0.07f * sheen * sheen + 0.01f * Rand01(x, y, 131);
      img.Set(x, y, V3(v, v * 1.05f, v * 1.15f));
    }
  t.Save("screen", img);
}

// A bottle label: cream paper, a red band and lines of "print".
void MakeLabel(TextureSet& t) {
  const int W = 256, H = 128;
  Image img(W, H, 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      V3 c = V3(0.93f, 0.88f, 0.72f) * (0.95f + 0.05f * Fbm(x, y, W, 8, 2, 141));
      if (y > 14 && y < 34) c = V3(0.7f, 0.12f, 0.1f);
      if (y == 12 || y == 36 || y == 110) c = V3(0.6f, 0.45f, 0.1f);
      // Rows above 48 give line numbers of no meaning, but these are used only inside the test
      // below. That test leaves five lines of print, each 6 rows high with 6 rows between them.
      const int line = (y - 48) / 12;
      if (y > 48 && y < 100 && (y - 48) % 12 < 6) {
        const int word = (x + line * 37) / 22;
        // A word takes 22 pixels, 17 inked and 5 blank, and about one in five is left out.
        // Shifting each line by 37 pixels keeps the gaps from forming columns.
        if ((x + line * 37) % 22 < 17 && Rand01(word, line, 142) > 0.2f &&
            Rand01(x / 3, y, 143) > 0.3f)
          c = V3(0.15f, 0.12f, 0.1f);
      }
      img.Set(x, y, c);
    }
  t.Save("label", img);
}

void MakeHay(TextureSet& t) {
  const int S = 128;
  Image img(S, S, 3);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float straw = Fbm(x, y, S, 10, 96, 2, 151);
      const float n = Fbm(x, y, S, 4, 3, 152);
      img.Set(x, y, Mix(V3(0.62f, 0.50f, 0.22f), V3(0.92f, 0.80f, 0.45f), straw * 0.7f + n * 0.3f));
    }
  t.Save("hay", img);
}

// ---------------------------------------------------------------- meshes

struct Vert {
  V3 p, n;
  float u = 0, v = 0;
};

// One part per material, because a glTF primitive can carry only one. Triangles are index triples
// whose order need not matter here: WriteModel winds them from the normals.
struct Part {
  int material = 0;
  std::vector<Vert> verts;
  std::vector<uint32_t> idx;
};

struct MeshB {
  std::deque<Part> parts;  // references stay valid as parts are added
  // Returns the existing part for a material or adds an empty one, so builders may ask for the
  // same material again and keep adding to one primitive.
  Part& P(int material) {
    for (Part& p : parts)
      if (p.material == material) return p;
    parts.push_back(Part{material, {}, {}});
    return parts.back();
  }
};

// How many metres of surface one texture tile covers.
float gTile = 1.0f;

// UVs from the dominant axis of the normal (a box projection), in metres / tile.
void BoxUv(Vert& v) {
  const V3 a(std::fabs(v.n.x), std::fabs(v.n.y), std::fabs(v.n.z));
  // Ties go to x first and then to y, so a 45 degree chamfer gets one clear projection. With gTile
  // at 0.3, a point at 0.6 m gets the coordinate 2, meaning two repeats of the picture.
  if (a.x >= a.y && a.x >= a.z)
    v.u = v.p.z, v.v = v.p.y;
  else if (a.y >= a.z)
    v.u = v.p.x, v.v = v.p.z;
  else
    v.u = v.p.x, v.v = v.p.y;
  v.u /= gTile, v.v /= gTile;
}

// A flat convex polygon (at least 3 points, in order), its normal `n`.
void Poly(Part& part, const std::vector<V3>& pts, V3 n, bool uv = true) {
  // Indices are relative to the whole part, so the fan starts at the number of vertices already
  // there. The vertices are not shared with neighbours, which is what keeps edges between polygons
  // sharp.
  const uint32_t base = static_cast<uint32_t>(part.verts.size());
  for (const V3& p : pts) {
    Vert v{p, n};
    if (uv) BoxUv(v);
    part.verts.push_back(v);
  }
  // A fan from the first point: n points give n - 2 triangles. That covers the outline correctly
  // only while it is convex.
  for (size_t i = 1; i + 1 < pts.size(); ++i)
    part.idx.insert(part.idx.end(), {base, base + uint32_t(i), base + uint32_t(i + 1)});
}

// A box from `lo` to `hi` with its edges chamfered by `b`.
void Box(Part& part, V3 c, V3 size, float b = 0) {
  // The arguments are the centre and the full size, so half sizes are used from here on.
  const V3 h = size * 0.5f;
  // Keeps the chamfer from eating a thin box. The soldier's pouches ask for 0.01 on a thickness of
  // 0.01; half of that is 0.005, so they get 0.0045.
  b = std::min(b, std::min(h.x, std::min(h.y, h.z)) * 0.9f);
  const V3 in(h.x - b, h.y - b, h.z - b);
  // Face k: axis a, sign s. Corners at full extent on the axis, inset on the others.
  auto corner = [&](int axis, float s, float su, float sv) {
    V3 p;
    float* q = &p.x;
    const float* hh = &h.x;
    const float* ii = &in.x;
    q[axis] = s * hh[axis];
    q[(axis + 1) % 3] = su * ii[(axis + 1) % 3];
    q[(axis + 2) % 3] = sv * ii[(axis + 2) % 3];
    return c + p;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      V3 n;
      (&n.x)[axis] = s;
      Poly(part,
           {corner(axis, s, -1, -1), corner(axis, s, 1, -1), corner(axis, s, 1, 1),
            corner(axis, s, -1, 1)},
           n);
    }
  // A plain box ends after its 6 faces, 12 triangles. A chamfered one goes on to 12 edge strips
  // and 8 corners, 44 triangles in all, so small details leave the chamfer out.
  if (b <= 0) return;
  // Edge strips between faces of two axes, and corner triangles.
  for (int a1 = 0; a1 < 3; ++a1) {
    const int a2 = (a1 + 1) % 3, a3 = (a1 + 2) % 3;
    for (float s1 : {-1.0f, 1.0f})
      for (float s2 : {-1.0f, 1.0f}) {
        // With `first` set, the point lies on the rim of the face across a1, otherwise on the rim
        // of the face across a2. t picks the end along the third axis. The four calls below
        // therefore span the gap between two inset faces exactly.
        auto pt = [&](int first, float t) {
          V3 p;
          float* q = &p.x;
          q[a1] = s1 * (first ? (&h.x)[a1] : (&in.x)[a1]);
          q[a2] = s2 * (first ? (&in.x)[a2] : (&h.x)[a2]);
          q[a3] = t * (&in.x)[a3];
          return c + p;
        };
        V3 n;
        (&n.x)[a1] = s1;
        (&n.x)[a2] = s2;
        Poly(part, {pt(1, -1), pt(1, 1), pt(0, 1), pt(0, -1)}, Norm(n));
      }
  }
  // The three points are the nearest corners of the three faces that meet here, so the triangle
  // closes the hole left by the strips.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        Poly(part,
             {c + V3(sx * h.x, sy * in.y, sz * in.z), c + V3(sx * in.x, sy * h.y, sz * in.z),
              c + V3(sx * in.x, sy * in.y, sz * h.z)},
             Norm({sx, sy, sz}));
}

// A surface of revolution about the y axis through `c`: profile points (radius,
// height) from bottom to top, smooth normals along the profile, radii scaled by
// `sx`/`sz` for oval sections. UV: u around (metres of circumference), v along.
void Lathe(Part& part, V3 c, const std::vector<std::pair<float, float>>& prof, int segs,
           float sx = 1, float sz = 1, float a0 = 0, float a1 = 2 * kPi) {
  // Needs at least two profile points and non-zero sx and sz. The profile is followed with its
  // outside on one side: points going up face away from the axis and points going down face
  // towards it, which the inner wall of the fighter's exhaust uses.
  const uint32_t base = static_cast<uint32_t>(part.verts.size());
  const size_t n = prof.size();
  float rmax = 0;
  for (auto& p : prof) rmax = std::max(rmax, p.first);
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i)
    along[i] = along[i - 1] +
               std::hypot(prof[i].first - prof[i - 1].first, prof[i].second - prof[i - 1].second);
  // Runs to segs inclusive: the last column repeats the first position with its own u, so the
  // texture does not run backwards across the seam. The vertices added number prof.size() * (segs
  // + 1).
  for (int s = 0; s <= segs; ++s) {
    const float a = a0 + (a1 - a0) * s / segs;
    const float ca = std::cos(a), sa = std::sin(a);
    for (size_t i = 0; i < n; ++i) {
      // Takes the slope from the neighbours on both sides, or from one side at the ends of the
      // profile. This rounds the shading over corners; Cyl adds its caps as separate polygons and
      // so keeps a sharp rim.
      const size_t i0 = i ? i - 1 : i, i1 = i + 1 < n ? i + 1 : i;
      const float dr = prof[i1].first - prof[i0].first, dy = prof[i1].second - prof[i0].second;
      // Outward normal of the profile: (dy, -dr) in (radius, height).
      V3 nn = Norm(V3(dy * ca / sx, -dr, dy * sa / sz));
      Vert v{c + V3(prof[i].first * ca * sx, prof[i].second, prof[i].first * sa * sz), nn};
      // Uses the largest radius for the whole profile, so u stays the same along a column and the
      // picture is squeezed where the shape narrows.
      v.u = a * rmax / gTile;
      v.v = along[i] / gTile;
      part.verts.push_back(v);
    }
  }
  for (int s = 0; s < segs; ++s)
    for (size_t i = 0; i + 1 < n; ++i) {
      const uint32_t a = base + uint32_t(s * n + i), b = a + uint32_t(n);
      // Two neighbouring points on the axis would span only triangles without area. A single one,
      // as at the pole of an ellipsoid, is kept and leaves one useful triangle in each pair.
      if (prof[i].first < 1e-6f && prof[i + 1].first < 1e-6f) continue;
      part.idx.insert(part.idx.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

// A cylinder along y from y0 to y1 with flat caps.
void Cyl(Part& part, V3 c, float r, float y0, float y1, int segs, bool caps = true) {
  Lathe(part, c, {{r, y0}, {r, y1}}, segs);
  if (!caps) return;
  // The caps have vertices of their own with straight up or down normals. Sharing those of the
  // side would round the shading across the rim.
  for (float y : {y0, y1}) {
    std::vector<V3> pts;
    for (int s = 0; s < segs; ++s) {
      const float a = 2 * kPi * s / segs;
      pts.push_back(c + V3(r * std::cos(a), y, r * std::sin(a)));
    }
    Poly(part, pts, V3(0, y == y1 ? 1.0f : -1.0f, 0));
  }
}

void Ellipsoid(Part& part, V3 c, V3 r, int rings, int segs) {
  std::vector<std::pair<float, float>> prof;
  for (int i = 0; i <= rings; ++i) {
    const float t = -kPi / 2 + kPi * i / rings;
    prof.push_back({std::cos(t) * r.x, std::sin(t) * r.y});
  }
  // Rounding can make the cosine at the lower pole slightly negative, which would put that point
  // on the far side of the axis.
  if (prof.front().first < 0) prof.front().first = 0;
  Lathe(part, c, prof, segs, 1, r.z / r.x);
  // Lathe's normals assume a round section scaled afterwards; recompute exactly.
  const size_t n = prof.size() * (segs + 1);
  for (size_t i = part.verts.size() - n; i < part.verts.size(); ++i) {
    const V3 d = part.verts[i].p - c;
    // The gradient of the ellipsoid's equation, which is exact for three different radii. At a
    // pole two components are almost zero and the normal points along y.
    part.verts[i].n = Norm(V3(d.x / (r.x * r.x), d.y / (r.y * r.y), d.z / (r.z * r.z)));
  }
}

// Moves the vertices added since `from`: rotation about the origin, then offset.
void Xform(Part& part, size_t from, Quat q, V3 t) {
  // Builders note the vertex count, add a shape around the origin, then call this to turn and
  // place it. Texture coordinates stay as they were, so the grain turns with the part.
  for (size_t i = from; i < part.verts.size(); ++i) {
    part.verts[i].p = Rotate(q, part.verts[i].p) + t;
    part.verts[i].n = Rotate(q, part.verts[i].n);
  }
}

// A lifting surface: span along `spanAxis`, chord along `chordAxis`, thickness
// along the third. Stations give (span position, leading edge, trailing edge,
// thickness); the section is a thin lens, fuller near the front.
struct Station {
  float span, lead, trail, thick;
};
// Axes are numbered 0 to 2 for x, y and z. `lead` and `trail` are positions, not lengths, and
// `lead` may be the greater one, as on the fighter, whose wings run from z = 1 back to z = -1. The
// upper and lower skins are built separately, then the two ends are closed.
void Slab(Part& part, V3 c, int spanAxis, int chordAxis, const std::vector<Station>& st,
          int chordSegs = 6) {
  // The axis numbers add up to 3, so the one left over is the thickness: span 0 and chord 2 leave
  // 1, the y axis.
  const int thickAxis = 3 - spanAxis - chordAxis;
  auto pos = [&](float s, float ch, float th) {
    V3 p;
    (&p.x)[spanAxis] = s;
    (&p.x)[chordAxis] = ch;
    (&p.x)[thickAxis] = th;
    return c + p;
  };
  auto half = [&](float t) {
    // Half the thickness at a share t of the chord. The exponent 0.7 moves the thickest point
    // forward to about t = 0.37, where it reaches 0.5. The clamp matters at t = 1, where a sine
    // just below zero would make the outer power undefined.
    return 0.5f * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.7f))), 0.8f);
  };
  for (float side : {1.0f, -1.0f}) {
    const uint32_t base = static_cast<uint32_t>(part.verts.size());
    for (const Station& s : st)
      for (int k = 0; k <= chordSegs; ++k) {
        const float t = float(k) / chordSegs;
        const float ch = s.lead + (s.trail - s.lead) * t;
        // At the leading and trailing edges the section would shrink to nothing. The minimum of
        // 0.002 keeps the two skins apart there.
        Vert v{pos(s.span, ch, side * std::max(half(t) * s.thick, 0.002f)), V3()};
        // Slope of the section for the normal.
        const float dt = 0.01f, t2 = std::min(1.0f, t + dt), t1 = std::max(0.0f, t - dt);
        const float slope = (half(t2) - half(t1)) * s.thick / ((t2 - t1) * (s.trail - s.lead));
        V3 n;
        (&n.x)[thickAxis] = side;
        (&n.x)[chordAxis] = -side * slope;
        v.n = Norm(n);
        v.u = (&v.p.x)[spanAxis] / gTile;
        v.v = (&v.p.x)[chordAxis] / gTile;
        part.verts.push_back(v);
      }
    const uint32_t row = chordSegs + 1;
    for (size_t i = 0; i + 1 < st.size(); ++i)
      for (int k = 0; k < chordSegs; ++k) {
        // Vertices lie station by station, chordSegs + 1 to a row, so a + row is the same chord
        // position at the next station.
        const uint32_t a = base + uint32_t(i) * row + k;
        part.idx.insert(part.idx.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
      }
  }
  // Close both ends of the span.
  for (const Station* s : {&st.front(), &st.back()}) {
    // The outline goes along the upper skin and back along the lower one. With 6 chord steps that
    // is 14 points, placed by the same formula as the skins, so the cap meets them without a gap.
    std::vector<V3> pts;
    for (int k = 0; k <= chordSegs; ++k) {
      const float t = float(k) / chordSegs;
      pts.push_back(
          pos(s->span, s->lead + (s->trail - s->lead) * t, std::max(half(t) * s->thick, 0.002f)));
    }
    for (int k = chordSegs; k >= 0; --k) {
      const float t = float(k) / chordSegs;
      pts.push_back(
          pos(s->span, s->lead + (s->trail - s->lead) * t, -std::max(half(t) * s->thick, 0.002f)));
    }
    V3 n;
    (&n.x)[spanAxis] = s == &st.front() ? -1.0f : 1.0f;
    // Stations may also be listed from the far end inwards; the caps must then swap direction to
    // keep facing outwards, as the winding is taken from these normals.
    if (st.front().span > st.back().span) n = -n;
    Poly(part, pts, n);
  }
}

// ---------------------------------------------------------------- models

struct Material {
  std::string name;
  float r = 1, g = 1, b = 1, a = 1;
  float metallic = 0, roughness = 0.8f;
  // Names of pictures without folder or extension. They must match names saved by the texture
  // functions, as a misspelt one is written into the model without complaint.
  std::string texture, normal;
  float er = 0, eg = 0, eb = 0;
  bool blend = false, doubleSided = false;
};

// Refers to its mesh and children by index, so nodes can be added freely. The position and
// rotation are in the engine's frame and are mirrored only when the model is written.
struct Node {
  std::string name;
  V3 t;
  Quat r;
  V3 s{1, 1, 1};
  int mesh = -1;
  std::vector<int> children;
};

struct ModelB {
  std::string name;
  std::vector<Material> materials;
  // A deque, so that a Part reference held by a builder survives when Add creates further meshes.
  // Nodes are in a vector instead and must be remembered by their index.
  std::deque<MeshB> meshes;
  std::vector<Node> nodes;
  int Mat(const Material& m) {
    materials.push_back(m);
    return int(materials.size()) - 1;
  }
  // A node under `parent` (-1 for a root); with a mesh when `withMesh`.
  int Add(const std::string& nm, int parent, V3 t, Quat r = {}, V3 s = {1, 1, 1},
          bool withMesh = true) {
    Node n{nm, t, r, s, -1, {}};
    // Each node with a mesh gets a new one of its own, never a shared one. BakeTree relies on
    // this: a mesh used twice would be divided twice.
    if (withMesh) {
      meshes.emplace_back();
      n.mesh = int(meshes.size()) - 1;
    }
    nodes.push_back(n);
    const int id = int(nodes.size()) - 1;
    if (parent >= 0) nodes[parent].children.push_back(id);
    return id;
  }
  // Only valid for a node added with a mesh; pivots have the index -1.
  MeshB& M(int node) { return meshes[nodes[node].mesh]; }
  Part& P(int node, int material) { return M(node).P(material); }
  // A node with a scale stands for a scene object of that size: its subtree was
  // built in metres in the node's frame and is divided by the scale here (see the
  // top of the file). Its descendants must be unrotated and unscaled.
  void BakeTree(int node) {
    // The scale itself stays on the node, so the viewer multiplies back what is divided here. For
    // the plane's fuselage, scaled 1.2 x 4 x 1.2, a radius of 0.6 becomes 0.5 and y = 4 becomes 1.
    const V3 s = nodes[node].s;
    std::vector<int> todo = {node};
    while (!todo.empty()) {
      const int n = todo.back();
      todo.pop_back();
      // Descendants inherit the scale, so their offsets must shrink as well. The node's own
      // position lies outside its scale and is left alone.
      if (n != node) nodes[n].t = V3(nodes[n].t.x / s.x, nodes[n].t.y / s.y, nodes[n].t.z / s.z);
      if (nodes[n].mesh >= 0)
        for (Part& p : M(n).parts)
          for (Vert& v : p.verts) {
            v.p = V3(v.p.x / s.x, v.p.y / s.y, v.p.z / s.z);
            // Normals go the opposite way from positions: when points are divided by the scale,
            // normals are multiplied by it to stay at right angles to the surface, then brought
            // back to length 1.
            v.n = Norm(Mul(v.n, s));
          }
      for (int c : nodes[n].children) todo.push_back(c);
    }
  }
  void BakeScaled() {
    // To be run once per finished model. The scale is not reset, so a second run would shrink the
    // geometry again.
    for (size_t i = 0; i < nodes.size(); ++i) {
      const V3 s = nodes[i].s;
      if (s.x != 1 || s.y != 1 || s.z != 1) BakeTree(int(i));
    }
  }
};

// Writes the model as .glb; returns its triangle count, -1 on failure.
long WriteModel(const ModelB& mb, const std::filesystem::path& path) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "ironvale-make-models";
  m.buffers.emplace_back();
  std::vector<unsigned char>& data = m.buffers[0].data;
  // Everything goes into one buffer. Each block starts on a multiple of 4, which glTF needs for
  // float data: after three 16-bit indices, 6 bytes, two zero bytes follow before the next block.
  auto view = [&](const void* src, size_t bytes, int target) {
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView bv;
    bv.buffer = 0;
    bv.byteOffset = data.size();
    bv.byteLength = bytes;
    bv.target = target;
    const auto* p = static_cast<const unsigned char*>(src);
    data.insert(data.end(), p, p + bytes);
    m.bufferViews.push_back(bv);
    return int(m.bufferViews.size()) - 1;
  };
  auto accessor = [&](int bv, int compType, size_t count, int type) {
    tinygltf::Accessor a;
    a.bufferView = bv;
    a.componentType = compType;
    a.count = count;
    a.type = type;
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
  };

  std::map<std::string, int> textures;
  // Each picture enters the file once, however many materials use it, and later requests get the
  // index of the first. The map covers this one model only.
  auto texture = [&](const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    if (m.samplers.empty()) {
      tinygltf::Sampler s;
      s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
      s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
      m.samplers.push_back(s);
    }
    tinygltf::Image img;
    // Relative to the .glb file, so it works only while the models and textures folders stay side
    // by side as main creates them.
    img.uri = "../textures/" + name + ".png";
    img.mimeType = "image/png";
    m.images.push_back(img);
    tinygltf::Texture t;
    t.sampler = 0;
    t.source = int(m.images.size()) - 1;
    m.textures.push_back(t);
    return textures[name] = int(m.textures.size()) - 1;
  };
  for (const Material& mat : mb.materials) {
    tinygltf::Material g;
    g.name = mat.name;
    g.pbrMetallicRoughness.baseColorFactor = {mat.r, mat.g, mat.b, mat.a};
    g.pbrMetallicRoughness.metallicFactor = mat.metallic;
    g.pbrMetallicRoughness.roughnessFactor = mat.roughness;
    // An empty name leaves the index unset, which means the material has no picture.
    if (!mat.texture.empty()) g.pbrMetallicRoughness.baseColorTexture.index = texture(mat.texture);
    if (!mat.normal.empty()) g.normalTexture.index = texture(mat.normal);
    if (mat.er + mat.eg + mat.eb > 0) g.emissiveFactor = {mat.er, mat.eg, mat.eb};
    // Without this, glTF treats the material as opaque and ignores the alpha of its picture.
    if (mat.blend) g.alphaMode = "BLEND";
    g.doubleSided = mat.doubleSided;
    m.materials.push_back(g);
  }

  long triangles = 0;
  for (const MeshB& mesh : mb.meshes) {
    tinygltf::Mesh gm;
    for (const Part& part : mesh.parts) {
      if (part.idx.empty()) continue;
      // Mirror x into glTF's right-handed frame.
      std::vector<Vert> vs = part.verts;
      for (Vert& v : vs) v.p.x = -v.p.x, v.n.x = -v.n.x;
      std::vector<uint32_t> idx = part.idx;
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Compares the direction given by the corner order with the sum of the three normals and
        // swaps two corners if they disagree. This runs on the mirrored copies, since mirroring
        // reverses the winding as well.
        const Vert &a = vs[idx[t]], &b = vs[idx[t + 1]], &c = vs[idx[t + 2]];
        if (Dot(Cross(b.p - a.p, c.p - a.p), a.n + b.n + c.n) < 0)
          std::swap(idx[t + 1], idx[t + 2]);
      }
      triangles += long(idx.size() / 3);
      // Tangents along +u from the triangles, handedness from +v.
      std::vector<V3> tan(vs.size()), bit(vs.size());
      // Each triangle solves for the directions in which u and v grow and adds them to its three
      // corners. Shared vertices thus end up with a blend of their neighbours.
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vert &a = vs[idx[t]], &b = vs[idx[t + 1]], &c = vs[idx[t + 2]];
        const V3 e1 = b.p - a.p, e2 = c.p - a.p;
        const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
        const float det = du1 * dv2 - du2 * dv1;
        // A triangle without area in the picture gives no direction, and dividing by its
        // determinant would spoil the tangents of its corners.
        if (std::fabs(det) < 1e-12f) continue;
        const float k = 1.0f / det;
        const V3 tt = (e1 * dv2 - e2 * dv1) * k, bb = (e2 * du1 - e1 * du2) * k;
        for (int j = 0; j < 3; ++j)
          tan[idx[t + j]] = tan[idx[t + j]] + tt, bit[idx[t + j]] = bit[idx[t + j]] + bb;
      }
      std::vector<float> pos, nor, uv, tg;
      // Start values beyond any real coordinate, so the first vertex replaces them. glTF requires
      // these bounds for positions, and they are taken after the mirroring.
      std::vector<double> mn = {1e30, 1e30, 1e30}, mx = {-1e30, -1e30, -1e30};
      for (size_t i = 0; i < vs.size(); ++i) {
        const Vert& v = vs[i];
        pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
        const V3 n = Norm(v.n);
        nor.insert(nor.end(), {n.x, n.y, n.z});
        // glTF's v runs down the picture.
        uv.insert(uv.end(), {v.u, 1.0f - v.v});
        // Removes the part of the tangent that runs along the normal, so both are at right angles
        // even after blending.
        V3 t = tan[i] - n * Dot(n, tan[i]);
        // Vertices that got no usable tangent still need a valid one. The axis crossed with the
        // normal is changed when the normal is nearly vertical, because the product would
        // otherwise vanish.
        if (Len(t) < 1e-8f) t = Cross(std::fabs(n.y) < 0.9f ? V3(0, 1, 0) : V3(1, 0, 0), n);
        t = Norm(t);
        // The picture's v is flipped, so the stored bitangent runs the other way.
        const float w = Dot(Cross(n, t), bit[i]) < 0 ? 1.0f : -1.0f;
        tg.insert(tg.end(), {t.x, t.y, t.z, w});
        const float* p = &v.p.x;
        for (int k = 0; k < 3; ++k)
          mn[k] = std::min(mn[k], double(p[k])), mx[k] = std::max(mx[k], double(p[k]));
      }
      tinygltf::Primitive prim;
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      // Materials were written in the same order as in the model, so the index carries over
      // unchanged.
      prim.material = part.material;
      const int ap = accessor(view(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                              TINYGLTF_COMPONENT_TYPE_FLOAT, vs.size(), TINYGLTF_TYPE_VEC3);
      m.accessors[ap].minValues = mn;
      m.accessors[ap].maxValues = mx;
      prim.attributes["POSITION"] = ap;
      prim.attributes["NORMAL"] =
          accessor(view(nor.data(), nor.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_FLOAT, vs.size(), TINYGLTF_TYPE_VEC3);
      prim.attributes["TEXCOORD_0"] =
          accessor(view(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_FLOAT, vs.size(), TINYGLTF_TYPE_VEC2);
      prim.attributes["TANGENT"] =
          accessor(view(tg.data(), tg.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                   TINYGLTF_COMPONENT_TYPE_FLOAT, vs.size(), TINYGLTF_TYPE_VEC4);
      // The largest index is one below the vertex count, so up to 65535 vertices fit into 16 bits
      // without touching the value 65535, which glTF reserves. This halves the size of the index
      // data.
      if (vs.size() < 65536) {
        std::vector<uint16_t> i16(idx.begin(), idx.end());
        prim.indices =
            accessor(view(i16.data(), i16.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, i16.size(), TINYGLTF_TYPE_SCALAR);
      } else {
        prim.indices =
            accessor(view(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, idx.size(), TINYGLTF_TYPE_SCALAR);
      }
      gm.primitives.push_back(prim);
    }
    // An empty mesh is added too, so that mesh numbers still match those of the nodes until the
    // renumbering below.
    m.meshes.push_back(gm);
  }
  for (const Node& n : mb.nodes) {
    tinygltf::Node g;
    g.name = n.name;
    g.mesh = n.mesh >= 0 && !m.meshes[n.mesh].primitives.empty() ? n.mesh : -1;
    g.children = n.children;
    if (n.t.x != 0 || n.t.y != 0 || n.t.z != 0) g.translation = {-n.t.x, n.t.y, n.t.z};
    // Mirroring x keeps the turn about the x axis and reverses the turns about y and z, so those
    // two components change sign. The translation above changes its x for the same reason, while a
    // scale is unaffected.
    if (n.r.x != 0 || n.r.y != 0 || n.r.z != 0) g.rotation = {n.r.x, -n.r.y, -n.r.z, n.r.w};
    if (n.s.x != 1 || n.s.y != 1 || n.s.z != 1) g.scale = {n.s.x, n.s.y, n.s.z};
    m.nodes.push_back(g);
  }
  // Meshes that ended up empty (nodes used only as pivots) are dropped by
  // leaving them unreferenced; glTF forbids meshes without primitives, so
  // give those an index of their own.
  {
    std::vector<int> remap(m.meshes.size(), -1);
    std::vector<tinygltf::Mesh> kept;
    for (size_t i = 0; i < m.meshes.size(); ++i)
      if (!m.meshes[i].primitives.empty()) remap[i] = int(kept.size()), kept.push_back(m.meshes[i]);
    m.meshes = kept;
    for (tinygltf::Node& g : m.nodes)
      if (g.mesh >= 0) g.mesh = remap[g.mesh];
    for (size_t i = 0; i < m.meshes.size(); ++i) m.meshes[i].name = "";
    for (tinygltf::Node& g : m.nodes)
      if (g.mesh >= 0) m.meshes[g.mesh].name = g.name;
  }
  tinygltf::Scene scene;
  // A node that nobody lists as a child is a root. Only roots go into the scene, because their
  // children are reached through them.
  std::vector<bool> isChild(mb.nodes.size(), false);
  for (const Node& n : mb.nodes)
    for (int c : n.children) isChild[c] = true;
  for (size_t i = 0; i < mb.nodes.size(); ++i)
    if (!isChild[i]) scene.nodes.push_back(int(i));
  scene.name = mb.name;
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  tinygltf::TinyGLTF gltf;
  // The pictures live beside the models as files of their own: keep their URIs.
  gltf.SetImageWriter(nullptr, nullptr);
  // The flags leave pictures outside the file, put the geometry inside it, skip the readable
  // layout and choose the binary form.
  if (!gltf.WriteGltfSceneToFile(&m, path.string(), false, true, false, true)) return -1;
  return triangles;
}

// Common materials.
Material Mt(const std::string& name, V3 c, float metallic, float rough, const std::string& tex = "",
            const std::string& nrm = "") {
  Material m;
  m.name = name;
  m.r = c.x, m.g = c.y, m.b = c.z;
  m.metallic = metallic, m.roughness = rough;
  m.texture = tex, m.normal = nrm;
  return m;
}

// ---- weapons

// Assault rifle, barrel along +z, origin at the pistol grip.
ModelB Rifle() {
  ModelB mb{"Rifle", {}, {}, {}};
  gTile = 0.3f;
  const int gun =
      mb.Mat(Mt("GunMetal", {0.16f, 0.15f, 0.14f}, 0.3f, 0.6f, "metal", "metal_normal"));
  const int poly = mb.Mat(Mt("Polymer", {0.085f, 0.085f, 0.08f}, 0.0f, 0.7f, "concrete"));
  const int root = mb.Add("Rifle", -1, {}, {}, {1, 1, 1}, false);
  const int body = mb.Add("Body", root, {});
  Part& b = mb.P(body, gun);
  Box(b, {0, 0.055f, 0.06f}, {0.055f, 0.07f, 0.36f}, 0.008f);  // receiver
  Box(b, {0, 0.1f, 0.06f}, {0.022f, 0.018f, 0.34f}, 0.003f);   // top rail
  for (int i = 0; i < 12; ++i) Box(b, {0, 0.112f, -0.09f + i * 0.026f}, {0.026f, 0.008f, 0.012f});
  Box(b, {0, 0.118f, -0.08f}, {0.03f, 0.03f, 0.04f}, 0.004f);    // rear sight
  Box(b, {0.03f, 0.06f, 0.1f}, {0.012f, 0.03f, 0.08f}, 0.003f);  // ejection port cover
  Part& hg = mb.P(body, poly);
  Box(hg, {0, 0.052f, 0.33f}, {0.06f, 0.065f, 0.2f}, 0.012f);  // handguard
  for (int i = 0; i < 5; ++i)
    Box(hg, {0, 0.052f, 0.26f + i * 0.035f}, {0.064f, 0.02f, 0.012f}, 0.003f);
  size_t from = hg.verts.size();
  Box(hg, {0, -0.045f, 0}, {0.032f, 0.1f, 0.045f}, 0.008f);  // pistol grip
  Xform(hg, from, AxisAngle({1, 0, 0}, 18), {0, 0, -0.005f});
  Box(hg, {0, 0.012f, 0.035f}, {0.012f, 0.01f, 0.08f}, 0.002f);  // trigger guard
  Box(b, {0, 0.01f, 0.045f}, {0.008f, 0.02f, 0.01f}, 0.002f);    // trigger
  const int mag = mb.Add("Magazine", root, {0, 0.02f, 0.12f});
  Part& mp = mb.P(mag, gun);
  // Four short boxes form the curved magazine. Each is turned about the origin and then moved: the
  // last by 24 degrees, 0.165 down and 0.072 forward, since the forward shift grows with the
  // square of i.
  for (int i = 0; i < 4; ++i) {
    from = mp.verts.size();
    Box(mp, {0, -0.03f, 0}, {0.026f, 0.062f, 0.07f}, 0.005f);
    Xform(mp, from, AxisAngle({1, 0, 0}, -8.0f * i), {0, -0.055f * i, 0.008f * i * i});
  }
  const int stock = mb.Add("Stock", root, {0, 0.055f, -0.12f});
  Part& sp = mb.P(stock, poly);
  Box(sp, {0, -0.005f, -0.1f}, {0.04f, 0.06f, 0.2f}, 0.01f);
  Box(sp, {0, -0.02f, -0.21f}, {0.045f, 0.11f, 0.03f}, 0.008f);  // butt
  {
    const size_t f2 = sp.verts.size();
    Cyl(sp, {0, 0, 0}, 0.014f, 0.0f, 0.16f, 12);
    // Turns the tube from +y to -z, so it runs back from the receiver over the stock.
    Xform(sp, f2, AxisAngle({1, 0, 0}, -90), {0, 0.025f, 0});
  }
  const int barrel = mb.Add("Barrel", root, {0, 0.06f, 0.43f});
  Part& bp = mb.P(barrel, gun);
  from = bp.verts.size();
  Lathe(bp, {},
        {{0, 0},
         {0.012f, 0},
         {0.012f, 0.16f},
         {0.016f, 0.17f},
         {0.016f, 0.22f},
         {0.009f, 0.225f},
         {0, 0.225f}},
        14);
  // Points the barrel along +z. The Muzzle node below must follow its length: the barrel starts at
  // z = 0.43 and is 0.225 long, which ends at 0.655.
  Xform(bp, from, AxisAngle({1, 0, 0}, 90), {});
  Box(bp, {0, 0.045f, 0.12f}, {0.012f, 0.05f, 0.02f}, 0.002f);  // front sight post
  Box(bp, {0, 0.02f, 0.12f}, {0.026f, 0.02f, 0.03f}, 0.004f);
  mb.Add("Muzzle", root, {0, 0.06f, 0.655f}, {}, {1, 1, 1}, false);
  return mb;
}

ModelB SniperRifle() {
  ModelB mb{"SniperRifle", {}, {}, {}};
  gTile = 0.3f;
  const int gun =
      mb.Mat(Mt("GunMetal", {0.15f, 0.14f, 0.13f}, 0.3f, 0.55f, "metal", "metal_normal"));
  const int stockMat =
      mb.Mat(Mt("Stock", {0.1f, 0.1f, 0.095f}, 0.0f, 0.7f, "concrete", "concrete_normal"));
  // Coated glass: near black, with a sharp glint of the sky.
  const int lens = mb.Mat(Mt("Lens", {0.06f, 0.08f, 0.1f}, 0.5f, 0.12f, "screen"));
  const int root = mb.Add("SniperRifle", -1, {}, {}, {1, 1, 1}, false);
  const int body = mb.Add("Body", root, {});
  Part& b = mb.P(body, gun);
  Box(b, {0, 0.05f, 0.08f}, {0.05f, 0.055f, 0.3f}, 0.01f);  // action
  {
    const size_t f = b.verts.size();
    Cyl(b, {}, 0.01f, 0, 0.06f, 8);  // bolt handle
    Xform(b, f, AxisAngle({0, 0, 1}, -70), {0.02f, 0.06f, -0.02f});
    Ellipsoid(b, {0.08f, 0.04f, -0.02f}, {0.012f, 0.012f, 0.012f}, 6, 8);
  }
  Box(b, {0, 0.012f, 0.045f}, {0.012f, 0.01f, 0.07f}, 0.002f);
  Part& s = mb.P(body, stockMat);
  Box(s, {0, 0.025f, 0.3f}, {0.06f, 0.06f, 0.3f}, 0.015f);     // fore-end
  Box(s, {0, 0.01f, -0.06f}, {0.055f, 0.08f, 0.12f}, 0.015f);  // wrist
  size_t f = s.verts.size();
  Box(s, {0, -0.04f, 0}, {0.035f, 0.1f, 0.05f}, 0.01f);  // grip
  Xform(s, f, AxisAngle({1, 0, 0}, 15), {0, 0, 0});
  Box(s, {0, 0.0f, -0.25f}, {0.05f, 0.1f, 0.28f}, 0.015f);       // butt stock
  Box(s, {0, 0.045f, -0.22f}, {0.04f, 0.03f, 0.16f}, 0.01f);     // cheek rest
  Box(s, {0, -0.01f, -0.395f}, {0.055f, 0.14f, 0.02f}, 0.006f);  // butt pad
  const int scope = mb.Add("Scope", root, {0, 0.115f, 0.07f});
  Part& sc = mb.P(scope, gun);
  f = sc.verts.size();
  Lathe(sc, {},
        {{0, -0.17f},
         {0.024f, -0.17f},
         {0.024f, -0.12f},
         {0.016f, -0.09f},
         {0.016f, 0.07f},
         {0.026f, 0.11f},
         {0.026f, 0.17f},
         {0, 0.17f}},
        16);
  Cyl(sc, {}, 0.012f, 0.0f, 0.03f, 10);  // turret
  Xform(sc, f, AxisAngle({1, 0, 0}, 90), {});
  Box(sc, {0, -0.03f, -0.06f}, {0.02f, 0.04f, 0.02f}, 0.003f);
  Box(sc, {0, -0.03f, 0.06f}, {0.02f, 0.04f, 0.02f}, 0.003f);
  Part& ln = mb.P(scope, lens);
  // Lies 0.001 in front of the tube's end at z = 0.17. In the same plane the two faces would
  // flicker.
  Poly(ln,
       {{-0.02f, -0.02f, 0.171f},
        {0.02f, -0.02f, 0.171f},
        {0.02f, 0.02f, 0.171f},
        {-0.02f, 0.02f, 0.171f}},
       {0, 0, 1});
  const int barrel = mb.Add("Barrel", root, {0, 0.05f, 0.23f});
  Part& bp = mb.P(barrel, gun);
  f = bp.verts.size();
  Lathe(bp, {},
        {{0, 0},
         {0.014f, 0},
         {0.011f, 0.55f},
         {0.011f, 0.62f},
         {0.017f, 0.63f},
         {0.017f, 0.69f},
         {0, 0.69f}},
        14);
  Xform(bp, f, AxisAngle({1, 0, 0}, 90), {});
  const int bipod = mb.Add("Bipod", root, {0, 0.0f, 0.42f});
  Part& bi = mb.P(bipod, gun);
  Box(bi, {0, 0.005f, 0}, {0.05f, 0.02f, 0.03f}, 0.004f);
  for (float sx : {-1.0f, 1.0f}) {
    f = bi.verts.size();
    Cyl(bi, {}, 0.006f, -0.2f, 0, 8);
    // Turns first about z to spread the leg 8 degrees sideways, then about x to fold it forward
    // under the barrel. In the other order the spread would act on a leg that is already folded.
    Xform(bi, f, AxisAngle({1, 0, 0}, -75) * AxisAngle({0, 0, 1}, sx * 8), {sx * 0.018f, 0, 0});
  }
  // The end of the barrel: its node starts at z = 0.23 and the lathed shape is 0.69 long.
  mb.Add("Muzzle", root, {0, 0.05f, 0.92f}, {}, {1, 1, 1}, false);
  return mb;
}

// ---- household targets, each filling its level box (sizes from the levels)

Material Enamel(const std::string& name, V3 c) { return Mt(name, c, 0.0f, 0.35f, "enamel"); }

ModelB Fridge() {  // 1 x 2 x 0.8
  ModelB mb{"Fridge", {}, {}, {}};
  gTile = 1.0f;
  const int en = mb.Mat(Enamel("Enamel", {1, 1, 1}));
  const int steel = mb.Mat(Mt("Steel", {0.8f, 0.8f, 0.82f}, 0.45f, 0.3f, "metal", "metal_normal"));
  const int dark = mb.Mat(Mt("Plinth", {0.12f, 0.12f, 0.12f}, 0.0f, 0.8f, "concrete"));
  const int root = mb.Add("Fridge", -1, {}, {}, {1, 2, 0.8f});
  Part& b = mb.P(root, en);
  // Reaches from z = -0.32 to 0.4, leaving the front 0.08 for the doors, so both together fill the
  // depth of 0.8.
  Box(b, {0, 0.02f, 0.04f}, {1.0f, 1.96f, 0.72f}, 0.03f);
  Part& d = mb.P(root, dark);
  Box(d, {0, -0.97f, -0.25f}, {0.94f, 0.06f, 0.28f}, 0.005f);  // kick plate
  for (float sx : {-0.42f, 0.42f}) Cyl(d, {sx, 0, 0.3f}, 0.03f, -1.0f, -0.96f, 8);
  // Doors hinge on the right-hand edge (seen from the front), so each is a node
  // whose origin is its hinge.
  struct DoorSpec {
    const char* name;
    float y0, y1;
  };
  for (DoorSpec ds : {DoorSpec{"Freezer Door", 0.36f, 0.98f}, DoorSpec{"Door", -0.92f, 0.34f}}) {
    // Both hinges have y = 0, so the door heights above are in the fridge's own frame. The door is
    // built towards -x from its hinge and swings when the node turns about y.
    const int door = mb.Add(ds.name, root, {0.49f, 0, -0.32f});
    Part& p = mb.P(door, en);
    Box(p, {-0.49f, (ds.y0 + ds.y1) / 2, -0.04f}, {0.97f, ds.y1 - ds.y0, 0.08f}, 0.02f);
    Part& h = mb.P(door, steel);
    // The handle starts 0.06 above the door's lower edge and is at most 0.5 long. On the freezer
    // both limits give the same upper end, 0.92.
    const float hy0 = ds.y0 + 0.06f, hy1 = std::min(ds.y1 - 0.06f, hy0 + 0.5f);
    Box(h, {-0.9f, (hy0 + hy1) / 2, -0.105f}, {0.035f, hy1 - hy0, 0.03f}, 0.01f);
    Box(h, {-0.9f, hy0 + 0.02f, -0.09f}, {0.03f, 0.03f, 0.03f});
    Box(h, {-0.9f, hy1 - 0.02f, -0.09f}, {0.03f, 0.03f, 0.03f});
  }
  return mb;
}

ModelB Washer() {  // 0.9 x 1 x 0.9
  ModelB mb{"Washer", {}, {}, {}};
  gTile = 1.0f;
  const int en = mb.Mat(Enamel("Enamel", {1, 1, 1}));
  const int steel =
      mb.Mat(Mt("Chrome", {0.85f, 0.86f, 0.88f}, 0.45f, 0.35f, "metal", "metal_normal"));
  const int glassMat = mb.Mat(Mt("Window", {0.6f, 0.7f, 0.8f}, 0.1f, 0.1f, "screen"));
  const int grey = mb.Mat(Mt("Panel", {0.75f, 0.77f, 0.8f}, 0.0f, 0.5f, "enamel"));
  const int root = mb.Add("Washer", -1, {}, {}, {0.9f, 1, 0.9f});
  Part& b = mb.P(root, en);
  Box(b, {0, 0, 0.01f}, {0.9f, 1.0f, 0.88f}, 0.025f);
  Part& pn = mb.P(root, grey);
  Box(pn, {0, 0.42f, -0.44f}, {0.86f, 0.14f, 0.02f}, 0.005f);  // control panel
  Part& k = mb.P(root, steel);
  size_t f = k.verts.size();
  Lathe(k, {}, {{0, 0}, {0.05f, 0}, {0.05f, 0.03f}, {0.04f, 0.045f}, {0, 0.045f}}, 16);
  Xform(k, f, AxisAngle({1, 0, 0}, -90), {0.28f, 0.42f, -0.45f});
  Part& disp = mb.P(root, glassMat);
  Box(disp, {-0.05f, 0.42f, -0.452f}, {0.2f, 0.06f, 0.01f});
  for (int i = 0; i < 3; ++i)
    Box(k, {-0.3f + i * 0.06f, 0.42f, -0.455f}, {0.035f, 0.025f, 0.01f}, 0.004f);
  Box(pn, {-0.25f, -0.44f, -0.445f}, {0.2f, 0.08f, 0.01f}, 0.005f);  // detergent drawer hint
  // Round door, hinged on its left edge.
  const int door = mb.Add("Door", root, {-0.28f, -0.05f, -0.395f});
  Part& ring = mb.P(door, steel);
  f = ring.verts.size();
  Lathe(ring, {},
        {{0.2f, 0}, {0.27f, 0}, {0.29f, 0.02f}, {0.28f, 0.045f}, {0.22f, 0.055f}, {0.19f, 0.04f}},
        32);
  // The profile's heights turn into depth towards the viewer. From the hinge at z = -0.395 the
  // ring stands out 0.055 and ends at -0.45, the front of the level's box. The shift of 0.28
  // brings its centre back to the middle.
  Xform(ring, f, AxisAngle({1, 0, 0}, -90), {0.28f, 0, 0});
  Box(ring, {0.53f, 0, -0.04f}, {0.04f, 0.12f, 0.03f}, 0.01f);  // handle
  Part& win = mb.P(door, glassMat);
  f = win.verts.size();
  Lathe(win, {}, {{0.2f, 0.04f}, {0.1f, 0.045f}, {0, 0.05f}}, 32);
  Xform(win, f, AxisAngle({1, 0, 0}, -90), {0.28f, 0, 0});
  return mb;
}

ModelB Tv() {  // 1.4 x 0.85 x 0.15
  ModelB mb{"TV", {}, {}, {}};
  gTile = 1.0f;
  const int frame = mb.Mat(Mt("Bezel", {0.06f, 0.06f, 0.07f}, 0.2f, 0.4f, "metal"));
  const int scr = mb.Mat(Mt("Screen", {1, 1, 1}, 0.0f, 0.08f, "screen"));
  // The root has a scale but no mesh: the whole box is shared by the frame and the screen, and
  // baking still divides both children by this scale.
  const int root = mb.Add("TV", -1, {}, {}, {1.4f, 0.85f, 0.15f}, false);
  const int f = mb.Add("Frame", root, {});
  Part& p = mb.P(f, frame);
  Box(p, {0, 0.04f, -0.045f}, {1.4f, 0.77f, 0.04f}, 0.01f);  // panel
  Box(p, {0, 0.03f, 0.01f}, {1.1f, 0.55f, 0.07f}, 0.03f);    // back housing
  Box(p, {0, -0.345f, 0.0f}, {0.08f, 0.08f, 0.05f}, 0.01f);  // neck
  Box(p, {0, -0.41f, 0.0f}, {0.5f, 0.03f, 0.15f}, 0.01f);    // foot
  Box(p, {0.6f, -0.345f, -0.067f}, {0.01f, 0.01f, 0.005f});  // power light
  const int s = mb.Add("Screen", root, {0, 0.04f, -0.066f});
  Part& sp = mb.P(s, scr);
  Poly(sp, {{-0.67f, -0.36f, 0}, {0.67f, -0.36f, 0}, {0.67f, 0.36f, 0}, {-0.67f, 0.36f, 0}},
       {0, 0, -1}, false);
  // The picture is stretched once over the screen rather than tiled by size, so the box projection
  // was switched off. v is 0 at the lower edge here; WriteModel turns it over for glTF.
  sp.verts[0].u = 0, sp.verts[0].v = 0, sp.verts[1].u = 1, sp.verts[1].v = 0;
  sp.verts[2].u = 1, sp.verts[2].v = 1, sp.verts[3].u = 0, sp.verts[3].v = 1;
  return mb;
}

ModelB Microwave() {  // 0.8 x 0.5 x 0.5
  ModelB mb{"Microwave", {}, {}, {}};
  gTile = 0.5f;
  const int body = mb.Mat(Mt("Casing", {0.55f, 0.56f, 0.58f}, 0.4f, 0.4f, "metal", "metal_normal"));
  const int scr = mb.Mat(Mt("Window", {0.9f, 0.9f, 0.9f}, 0.0f, 0.1f, "screen"));
  const int black = mb.Mat(Mt("Trim", {0.08f, 0.08f, 0.09f}, 0.0f, 0.5f, "enamel"));
  const int root = mb.Add("Microwave", -1, {}, {}, {0.8f, 0.5f, 0.5f});
  Part& b = mb.P(root, body);
  Box(b, {0, 0.0f, 0.02f}, {0.8f, 0.48f, 0.46f}, 0.02f);
  for (float sx : {-0.34f, 0.34f})
    for (float sz : {-0.17f, 0.2f}) Cyl(mb.P(root, black), {sx, 0, sz}, 0.02f, -0.25f, -0.24f, 8);
  Part& t = mb.P(root, black);
  Box(t, {0.29f, 0.0f, -0.215f}, {0.2f, 0.44f, 0.01f}, 0.004f);  // control panel
  Part& dsp = mb.P(root, scr);
  Box(dsp, {0.29f, 0.15f, -0.222f}, {0.14f, 0.05f, 0.006f});
  Part& btn = mb.P(root, body);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      Box(btn, {0.25f + c * 0.04f, 0.07f - r * 0.04f, -0.224f}, {0.03f, 0.025f, 0.01f}, 0.004f);
  size_t f = btn.verts.size();
  Lathe(btn, {}, {{0, 0}, {0.035f, 0}, {0.035f, 0.025f}, {0, 0.025f}}, 16);
  // Turned by -90 degrees about x, a profile built upwards faces -z, the side of the shooter. The
  // toaster's knob is placed the same way.
  Xform(btn, f, AxisAngle({1, 0, 0}, -90), {0.29f, -0.12f, -0.22f});
  // Door hinged on the left.
  const int door = mb.Add("Door", root, {-0.4f, 0, -0.21f});
  Part& dp = mb.P(door, black);
  Box(dp, {0.2f, 0, -0.015f}, {0.58f, 0.44f, 0.03f}, 0.01f);
  Part& w = mb.P(door, scr);
  Box(w, {0.18f, 0.0f, -0.031f}, {0.42f, 0.3f, 0.004f});
  Part& h = mb.P(door, body);
  Box(h, {0.45f, 0, -0.04f}, {0.03f, 0.3f, 0.02f}, 0.008f);
  return mb;
}

ModelB Toaster() {  // 0.45 x 0.3 x 0.3
  ModelB mb{"Toaster", {}, {}, {}};
  gTile = 0.3f;
  const int en = mb.Mat(Enamel("Enamel", {1, 1, 1}));
  const int chrome =
      mb.Mat(Mt("Chrome", {0.85f, 0.85f, 0.87f}, 0.45f, 0.35f, "metal", "metal_normal"));
  const int black = mb.Mat(Mt("Slot", {0.04f, 0.04f, 0.04f}, 0.0f, 0.9f));
  const int root = mb.Add("Toaster", -1, {}, {}, {0.45f, 0.3f, 0.3f});
  Part& b = mb.P(root, en);
  Box(b, {0, -0.005f, 0}, {0.4f, 0.27f, 0.28f}, 0.05f);
  Part& c = mb.P(root, chrome);
  Box(c, {0, -0.135f, 0}, {0.42f, 0.03f, 0.3f}, 0.01f);  // base
  Part& s = mb.P(root, black);
  // The slots are flat dark boxes rather than holes: the body ends at y = 0.13 and they reach
  // 0.133, just enough to be seen on top of it.
  for (float z : {-0.05f, 0.05f}) Box(s, {0, 0.131f, z}, {0.3f, 0.004f, 0.035f});
  Box(c, {0.215f, 0.05f, 0}, {0.03f, 0.03f, 0.07f}, 0.008f);  // lever
  size_t f = c.verts.size();
  Lathe(c, {}, {{0, 0}, {0.025f, 0}, {0.025f, 0.02f}, {0, 0.02f}}, 12);
  Xform(c, f, AxisAngle({1, 0, 0}, -90), {0.1f, -0.07f, -0.14f});
  return mb;
}

// A kettle standing in for a cylinder object: built for a 0.35 x 0.3 x 0.35 scale
// (0.6 m tall primitive), base on the counter.
ModelB Kettle() {
  ModelB mb{"Kettle", {}, {}, {}};
  gTile = 0.3f;
  const int steel =
      mb.Mat(Mt("Steel", {0.85f, 0.86f, 0.88f}, 0.45f, 0.35f, "metal", "metal_normal"));
  const int black = mb.Mat(Mt("Plastic", {0.06f, 0.06f, 0.06f}, 0.0f, 0.6f));
  const int root = mb.Add("Kettle", -1, {}, {}, {0.35f, 0.3f, 0.35f});
  Part& b = mb.P(root, steel);
  Lathe(b, {},
        {{0, -0.25f},
         {0.12f, -0.25f},
         {0.14f, -0.23f},
         {0.15f, -0.15f},
         {0.14f, 0.0f},
         {0.115f, 0.1f},
         {0.08f, 0.16f},
         {0.075f, 0.17f},
         {0, 0.17f}},
        24);
  Part& k = mb.P(root, black);
  Lathe(k, {}, {{0, 0.17f}, {0.03f, 0.17f}, {0.025f, 0.2f}, {0.035f, 0.22f}, {0, 0.23f}}, 12);
  Lathe(k, {}, {{0, -0.265f}, {0.14f, -0.265f}, {0.14f, -0.25f}, {0, -0.25f}}, 24);  // base plate
  // Spout towards -x, handle arching over +x.
  size_t f = b.verts.size();
  Lathe(b, {}, {{0.04f, 0}, {0.03f, 0.1f}, {0.02f, 0.17f}, {0, 0.17f}}, 10);
  // Leans the spout 50 degrees from upright towards -x and lets its wide end start inside the
  // body, so no gap shows at the joint.
  Xform(b, f, AxisAngle({0, 0, 1}, 50), {-0.11f, -0.02f, 0});
  for (int i = 0; i < 7; ++i) {
    const float a0 = -0.3f + i * 0.45f;
    f = k.verts.size();
    Box(k, {}, {0.03f, 0.1f, 0.04f}, 0.01f);
    Xform(k, f, AxisAngle({0, 0, 1}, -a0 * 57.3f),
          {0.1f + 0.1f * std::cos(a0), -0.02f + 0.16f * std::sin(a0) * 0.8f + 0.1f, 0});
  }
  return mb;
}

ModelB Bottle() {
  // Built for the stands' 0.15 x 0.25 x 0.15 cylinder scale (0.5 m tall); a
  // slimmer bottle object simply narrows it.
  ModelB mb{"Bottle", {}, {}, {}};
  gTile = 0.3f;
  Material gl = Mt("Glass", {0.8f, 0.9f, 0.85f}, 0.0f, 0.08f, "glass");
  // Multiplied by the alpha of the glass picture, 0.7 to 0.95, this gives about 0.63 to 0.86.
  gl.a = 0.9f;
  gl.blend = true;
  const int glass = mb.Mat(gl);
  const int label = mb.Mat(Mt("Label", {1, 1, 1}, 0.0f, 0.7f, "label"));
  const int cap = mb.Mat(Mt("Cap", {0.75f, 0.6f, 0.2f}, 0.45f, 0.35f, "metal"));
  const int root = mb.Add("Bottle", -1, {}, {}, {0.15f, 0.25f, 0.15f});
  Part& b = mb.P(root, glass);
  Lathe(b, {},
        {{0, -0.245f},
         {0.055f, -0.25f},
         {0.07f, -0.245f},
         {0.075f, -0.225f},
         {0.075f, 0.03f},
         {0.07f, 0.07f},
         {0.045f, 0.12f},
         {0.028f, 0.15f},
         {0.025f, 0.2f},
         {0.028f, 0.215f},
         {0.028f, 0.23f},
         {0, 0.23f}},
        24);
  Part& l = mb.P(root, label);
  const size_t f = l.verts.size();
  // An open band without ends, 0.0015 outside the glass at 0.075, so that the label does not
  // flicker against it.
  Lathe(l, {}, {{0.0765f, -0.14f}, {0.0765f, -0.01f}}, 24);
  for (size_t i = f; i < l.verts.size(); ++i) {
    l.verts[i].u = std::atan2(l.verts[i].p.z, l.verts[i].p.x) / (2 * kPi) + 0.5f;
    // Fits the picture's height to the band: y = -0.14 gives 0 and y = -0.01 gives 1.
    l.verts[i].v = (l.verts[i].p.y + 0.14f) / 0.13f;
  }
  // The seam vertex at the wrap gets u = 1 instead of 0.
  for (size_t i = f; i < f + 2; ++i) l.verts[i].u = 0;
  for (size_t i = l.verts.size() - 2; i < l.verts.size(); ++i) l.verts[i].u = 1;
  Part& c = mb.P(root, cap);
  Lathe(c, {}, {{0, 0.228f}, {0.03f, 0.228f}, {0.03f, 0.25f}, {0, 0.25f}}, 16);
  return mb;
}

ModelB GlassPane() {  // 1.2 x 0.9 x 0.05 (fits any pane box)
  ModelB mb{"Glass", {}, {}, {}};
  gTile = 0.5f;
  Material gl = Mt("Glass", {0.85f, 0.95f, 1.0f}, 0.0f, 0.05f, "glass");
  gl.blend = true;
  // The pane is to be seen from either side, so its back faces are drawn too.
  gl.doubleSided = true;
  const int glass = mb.Mat(gl);
  const int frame = mb.Mat(Mt("Frame", {0.3f, 0.3f, 0.32f}, 0.45f, 0.4f, "metal", "metal_normal"));
  const int root = mb.Add("Glass", -1, {}, {}, {1.2f, 0.9f, 0.05f});
  Part& g = mb.P(root, glass);
  // Fits exactly between the frame bars: half of 1.14 is 0.57, where the side bars begin, and half
  // of 0.84 is 0.42, where the upper and lower ones do.
  Box(g, {0, 0, 0}, {1.14f, 0.84f, 0.012f});
  Part& f = mb.P(root, frame);
  Box(f, {0, 0.435f, 0}, {1.2f, 0.03f, 0.05f}, 0.005f);
  Box(f, {0, -0.435f, 0}, {1.2f, 0.03f, 0.05f}, 0.005f);
  Box(f, {0.585f, 0, 0}, {0.03f, 0.84f, 0.05f}, 0.005f);
  Box(f, {-0.585f, 0, 0}, {0.03f, 0.84f, 0.05f}, 0.005f);
  return mb;
}

ModelB Table() {  // 5.5 x 1 x 1 bottle stand: planked top, trestle legs, shelf
  ModelB mb{"Table", {}, {}, {}};
  gTile = 1.0f;
  const int wood = mb.Mat(Mt("Wood", {1, 1, 1}, 0.0f, 0.75f, "wood", "wood_normal"));
  const int dark = mb.Mat(Mt("Frame", {0.7f, 0.65f, 0.6f}, 0.0f, 0.8f, "wood", "wood_normal"));
  const int root = mb.Add("Table", -1, {}, {}, {5.5f, 1, 1});
  Part& t = mb.P(root, wood);
  // Planks 0.245 wide stand 0.25 apart, which leaves gaps of 0.005 between them and keeps the top
  // within the depth of 1.
  for (int i = 0; i < 4; ++i)
    Box(t, {0, 0.465f, -0.375f + i * 0.25f}, {5.5f, 0.07f, 0.245f}, 0.01f);
  Part& d = mb.P(root, dark);
  Box(d, {0, 0.36f, -0.45f}, {5.3f, 0.14f, 0.05f}, 0.01f);  // aprons
  Box(d, {0, 0.36f, 0.45f}, {5.3f, 0.14f, 0.05f}, 0.01f);
  for (int i = 0; i < 4; ++i) {
    const float x = -2.6f + i * (5.2f / 3);
    for (float z : {-0.44f, 0.44f}) Box(d, {x, -0.07f, z}, {0.1f, 0.86f, 0.1f}, 0.01f);
    Box(d, {x, -0.3f, 0}, {0.08f, 0.08f, 0.8f}, 0.01f);  // stretcher
  }
  Box(t, {0, -0.25f, 0}, {5.3f, 0.04f, 0.7f}, 0.005f);  // lower shelf
  return mb;
}

ModelB Crate() {  // 1 x 1 x 1
  ModelB mb{"Crate", {}, {}, {}};
  gTile = 1.0f;
  const int wood = mb.Mat(Mt("Crate", {1, 1, 1}, 0.0f, 0.8f, "crate", "crate_normal"));
  const int root = mb.Add("Crate", -1, {});
  Box(mb.P(root, wood), {}, {1, 1, 1}, 0.02f);
  return mb;
}

ModelB Wall() {  // 4 x 3 x 0.3 modular panel: brick faces, concrete cap and footing
  ModelB mb{"Wall", {}, {}, {}};
  gTile = 1.0f;
  const int brick = mb.Mat(Mt("Brick", {1, 1, 1}, 0.0f, 0.85f, "brick", "brick_normal"));
  const int conc = mb.Mat(Mt("Concrete", {1, 1, 1}, 0.0f, 0.9f, "concrete", "concrete_normal"));
  const int root = mb.Add("Wall", -1, {}, {}, {4, 3, 0.3f});
  // Bricks fill y from -1.35 to 1.35, and cap and footing add 0.15 each for a height of 3. The
  // bricks are 0.02 shallower on each side, so cap and footing stand out.
  Box(mb.P(root, brick), {0, 0, 0}, {4.0f, 2.7f, 0.26f});
  Box(mb.P(root, conc), {0, 1.425f, 0}, {4.0f, 0.15f, 0.3f}, 0.02f);
  Box(mb.P(root, conc), {0, -1.425f, 0}, {4.0f, 0.15f, 0.3f}, 0.02f);
  return mb;
}

ModelB Sandbags() {  // 4 x 0.8 x 0.8 wall of bags, three courses
  ModelB mb{"Sandbags", {}, {}, {}};
  gTile = 0.6f;
  const int cloth = mb.Mat(Mt("Hessian", {0.78f, 0.7f, 0.52f}, 0.0f, 0.95f, "sand", "sand_normal"));
  const int root = mb.Add("Sandbags", -1, {}, {}, {4, 0.8f, 0.8f});
  Part& p = mb.P(root, cloth);
  for (int row = 0; row < 3; ++row)
    for (int d = 0; d < 2; ++d) {
      const int count = row % 2 ? 7 : 8;
      for (int i = 0; i < count; ++i) {
        // Courses of 8 and 7 bags alternate and the shorter one is moved by half a bag, so each
        // bag lies over a joint. The first course starts at x = -1.75, the second at -1.5.
        const float x = -2.0f + 0.25f + i * 0.5f + (row % 2) * 0.25f;
        // At most 0.02 either way, and used twice: as a shift in z and, times 100, as a turn of up
        // to 2 degrees. It comes from the hash, so the wall looks the same in each run.
        const float jitter = (Rand01(row, i, d) - 0.5f) * 0.04f;
        const float y = -0.4f + 0.13f + row * 0.27f;
        const size_t f = p.verts.size();
        Ellipsoid(p, {}, {0.25f, 0.13f, 0.2f}, 6, 10);
        Xform(p, f, AxisAngle({0, 1, 0}, jitter * 100), {x, y, -0.2f + d * 0.4f + jitter});
      }
    }
  return mb;
}

// A 200 l drum standing in for a 0.8 x 0.5 x 0.8 cylinder (1 m tall).
ModelB FuelDrum() {
  ModelB mb{"FuelDrum", {}, {}, {}};
  gTile = 1.0f;
  const int paint = mb.Mat(Mt("Paint", {1, 1, 1}, 0.5f, 0.5f, "panel", "panel_normal"));
  const int steel = mb.Mat(Mt("Steel", {0.5f, 0.5f, 0.5f}, 0.45f, 0.4f, "metal", "metal_normal"));
  const int root = mb.Add("FuelDrum", -1, {}, {}, {0.8f, 0.5f, 0.8f});
  Part& b = mb.P(root, paint);
  std::vector<std::pair<float, float>> prof = {
      {0, -0.5f}, {0.38f, -0.5f}, {0.395f, -0.48f}, {0.4f, -0.46f}};
  // Adds the two ribs in rising order of height. Lathe takes the outside from the direction of the
  // profile, so points out of order would turn normals inwards.
  for (float ry : {-0.17f, 0.17f}) {
    prof.push_back({0.4f, ry - 0.03f});
    prof.push_back({0.41f, ry - 0.01f});
    prof.push_back({0.41f, ry + 0.01f});
    prof.push_back({0.4f, ry + 0.03f});
  }
  // The last two points step down to y = 0.48 inside the rim at 0.5, which makes a sunken lid. The
  // two bungs below stand on it.
  prof.insert(prof.end(),
              {{0.4f, 0.46f}, {0.395f, 0.48f}, {0.38f, 0.5f}, {0.37f, 0.48f}, {0, 0.48f}});
  Lathe(b, {}, prof, 28);
  Part& s = mb.P(root, steel);
  Cyl(s, {0.22f, 0, 0.1f}, 0.035f, 0.48f, 0.5f, 10);
  Cyl(s, {-0.2f, 0, -0.15f}, 0.025f, 0.48f, 0.495f, 10);
  return mb;
}

// ---- the soldier: every node the soldier prefab has, placed as the prefab
// places it (its joints: hips and shoulders, the parts below them hanging from
// there); each part built to fill its object's box.
ModelB Soldier() {
  ModelB mb{"Soldier", {}, {}, {}};
  gTile = 0.5f;
  const int camo = mb.Mat(Mt("Camo", {1, 1, 1}, 0.0f, 0.9f, "camo"));
  const int vest = mb.Mat(Mt("Vest", {0.55f, 0.58f, 0.42f}, 0.0f, 0.85f, "camo"));
  const int webbing = mb.Mat(Mt("Webbing", {0.22f, 0.24f, 0.16f}, 0.0f, 0.9f, "concrete"));
  const int skin = mb.Mat(Mt("Skin", {0.85f, 0.66f, 0.52f}, 0.0f, 0.6f));
  const int boot = mb.Mat(Mt("Leather", {0.1f, 0.09f, 0.08f}, 0.0f, 0.5f, "concrete"));
  const int helmet =
      mb.Mat(Mt("Helmet", {0.34f, 0.38f, 0.26f}, 0.1f, 0.7f, "concrete", "concrete_normal"));
  const int gun = mb.Mat(Mt("GunMetal", {0.15f, 0.15f, 0.16f}, 0.45f, 0.5f, "metal"));
  const int eyes = mb.Mat(Mt("Eyes", {0.1f, 0.08f, 0.07f}, 0.0f, 0.4f));
  const int root = mb.Add("SoldierModel", -1, {}, {}, {1, 1, 1}, false);

  const int torso =
      mb.Add("Torso", root, {0, 0.2f, 0}, {}, {0.46f, 0.6f, 0.26f});  // 0.46 x 0.6 x 0.26
  Box(mb.P(torso, camo), {0, 0, 0}, {0.42f, 0.6f, 0.22f}, 0.05f);
  Part& v = mb.P(torso, vest);
  Box(v, {0, 0.04f, 0}, {0.46f, 0.42f, 0.26f}, 0.04f);
  Part& w = mb.P(torso, webbing);
  for (int i = 0; i < 3; ++i)
    Box(w, {-0.12f + i * 0.12f, -0.04f, 0.125f}, {0.1f, 0.12f, 0.01f}, 0.01f);  // pouches
  Box(w, {0, 0.27f, 0}, {0.2f, 0.06f, 0.2f}, 0.02f);                            // collar
  Box(w, {0, 0.06f, -0.125f}, {0.3f, 0.3f, 0.01f}, 0.02f);                      // back plate

  const int belt =
      mb.Add("Belt", root, {0, -0.08f, 0}, {}, {0.48f, 0.08f, 0.28f});  // 0.48 x 0.08 x 0.28
  Part& bl = mb.P(belt, webbing);
  Box(bl, {0, 0, 0}, {0.48f, 0.08f, 0.28f}, 0.02f);
  Box(mb.P(belt, gun), {0, 0, 0.14f}, {0.06f, 0.05f, 0.004f});

  const int head = mb.Add("Head", root, {0, 0.68f, 0}, {}, {0.26f, 0.26f, 0.26f});  // 0.26 sphere
  Ellipsoid(mb.P(head, skin), {0, 0, 0}, {0.13f, 0.13f, 0.13f}, 10, 16);
  Part& ey = mb.P(head, eyes);
  for (float sx : {-0.045f, 0.045f})
    Ellipsoid(ey, {sx, 0.01f, 0.112f}, {0.015f, 0.01f, 0.01f}, 4, 6);

  const int helm =
      mb.Add("Helmet", root, {0, 0.76f, 0}, {}, {0.32f, 0.2f, 0.34f});  // 0.32 x 0.2 x 0.34
  Part& hp = mb.P(helm, helmet);
  {
    std::vector<std::pair<float, float>> prof = {
        {0.13f, -0.085f}, {0.16f, -0.1f}, {0.16f, -0.085f}};
    for (int i = 0; i <= 8; ++i) {
      const float a = kPi / 2 * i / 8;
      prof.push_back({0.15f * std::cos(a), -0.08f + 0.18f * std::sin(a)});
    }
    // The cosine of a quarter turn is not exactly zero in floats, so the top point is put on the
    // axis to close the dome.
    prof.back().first = 0;
    // The brim's radius of 0.16 gives a width of 0.32, and the z factor stretches the depth to
    // 0.34, which matches the node's box.
    Lathe(hp, {}, prof, 20, 1, 0.34f / 0.32f);
  }
  Box(mb.P(helm, webbing), {0, -0.03f, 0}, {0.31f, 0.03f, 0.33f});  // band

  const int rifle = mb.Add("Rifle", root, {0.12f, 0.22f, 0.22f}, {},
                           {0.06f, 0.08f, 0.72f});  // 0.06 x 0.08 x 0.72
  Part& rp = mb.P(rifle, gun);
  Box(rp, {0, 0.015f, 0.0f}, {0.045f, 0.05f, 0.3f}, 0.006f);
  Box(rp, {0, 0.015f, 0.2f}, {0.05f, 0.045f, 0.12f}, 0.008f);
  {
    const size_t f = rp.verts.size();
    Cyl(rp, {}, 0.009f, 0.0f, 0.12f, 8);
    Xform(rp, f, AxisAngle({1, 0, 0}, 90), {0, 0.015f, 0.24f});
  }
  Box(rp, {0, -0.02f, 0.04f}, {0.025f, 0.04f, 0.05f}, 0.004f);  // magazine
  Box(rp, {0, -0.02f, -0.06f}, {0.03f, 0.04f, 0.03f}, 0.004f);  // grip
  Box(rp, {0, 0.0f, -0.27f}, {0.04f, 0.06f, 0.18f}, 0.008f);    // stock
  Box(rp, {0, 0.035f, 0.0f}, {0.02f, 0.01f, 0.2f});             // rail

  for (int side = 0; side < 2; ++side) {
    const float sx = side ? 0.12f : -0.12f;
    const std::string s = side ? "Right" : "Left";
    // The joint is a pivot without a mesh. Turning it swings leg and boot together, and the leg
    // hangs from it: its centre is 0.36 lower, half its height of 0.72, so its top lies at the
    // joint.
    const int hip = mb.Add(s + " Hip", root, {sx, -0.12f, 0}, {}, {1, 1, 1}, false);
    const int leg =
        mb.Add(s + " Leg", hip, {0, -0.36f, 0}, {}, {0.17f, 0.72f, 0.2f});  // 0.17 x 0.72 x 0.2
    Part& lp = mb.P(leg, camo);
    Box(lp, {0, 0.18f, 0}, {0.17f, 0.36f, 0.2f}, 0.04f);
    Box(lp, {0, -0.18f, 0}, {0.14f, 0.36f, 0.17f}, 0.035f);
    Box(mb.P(leg, webbing), {0, 0.0f, 0.09f}, {0.12f, 0.1f, 0.02f}, 0.01f);  // knee pad
    Box(mb.P(leg, webbing), {side ? 0.08f : -0.08f, 0.14f, 0}, {0.01f, 0.1f, 0.1f},
        0.004f);  // thigh pocket
    // A child of the hip and not of the leg: a child of the leg would inherit the leg's scale. Its
    // top at -0.7 reaches 0.02 into the leg, which ends at -0.72.
    const int bt = mb.Add(s + " Boot", hip, {0, -0.74f, 0.04f}, {},
                          {0.18f, 0.08f, 0.28f});  // 0.18 x 0.08 x 0.28
    Part& bp = mb.P(bt, boot);
    Box(bp, {0, 0.005f, 0.0f}, {0.17f, 0.07f, 0.27f}, 0.03f);
    Box(bp, {0, -0.03f, 0.0f}, {0.18f, 0.02f, 0.28f}, 0.005f);

    const float ax = side ? 0.3f : -0.3f;
    const int sh = mb.Add(s + " Shoulder", root, {ax, 0.44f, 0}, {}, {1, 1, 1}, false);
    // Hangs from the shoulder as the leg does from the hip: 0.27 is half of 0.54. The hand below
    // it overlaps the sleeve by 0.01.
    const int arm =
        mb.Add(s + " Arm", sh, {0, -0.27f, 0}, {}, {0.13f, 0.54f, 0.14f});  // 0.13 x 0.54 x 0.14
    Part& ap = mb.P(arm, camo);
    Box(ap, {0, 0.12f, 0}, {0.13f, 0.3f, 0.14f}, 0.04f);
    Box(ap, {0, -0.15f, 0}, {0.11f, 0.24f, 0.12f}, 0.035f);
    Box(mb.P(arm, webbing), {0, 0.16f, 0}, {0.135f, 0.04f, 0.145f}, 0.01f);  // sleeve band
    Box(mb.P(arm, webbing), {0, -0.25f, 0}, {0.12f, 0.04f, 0.13f}, 0.01f);   // cuff
    const int hand =
        mb.Add(s + " Hand", sh, {0, -0.58f, 0}, {}, {0.11f, 0.1f, 0.11f});  // 0.11 x 0.1 x 0.11
    Part& hn = mb.P(hand, skin);
    Box(hn, {0, 0.0f, 0}, {0.11f, 0.1f, 0.11f}, 0.03f);
  }
  return mb;
}

// ---- the enemy fighter, in the prefab's "Fighter Model" frame (nose +z)
ModelB EnemyFighter() {
  ModelB mb{"EnemyFighter", {}, {}, {}};
  gTile = 2.0f;
  const int paint = mb.Mat(Mt("Paint", {0.55f, 0.55f, 0.55f}, 0.4f, 0.5f, "panel", "panel_normal"));
  const int dark = mb.Mat(Mt("Dark", {0.35f, 0.35f, 0.37f}, 0.4f, 0.5f, "metal", "metal_normal"));
  Material canopy = Mt("Canopy", {0.5f, 0.7f, 0.9f}, 0.3f, 0.05f, "glass");
  // Blending is not switched on, so the canopy is drawn opaque and takes only the colour from the
  // glass picture.
  const int glass = mb.Mat(canopy);
  Material flame = Mt("Afterburner", {1.0f, 0.8f, 0.5f}, 0.0f, 0.5f);
  // Emission makes the flame visible without light falling on it. WriteModel writes it only if one
  // of the three values is above zero.
  flame.er = 1.0f, flame.eg = 0.5f, flame.eb = 0.15f;
  const int glow = mb.Mat(flame);
  const int root = mb.Add("Fighter Model", -1, {}, {}, {1, 1, 1}, false);

  // The node is turned so that local +y, along which Lathe builds, becomes the nose direction +z.
  // The profile runs from -3.5 to 3.5, matching a cylinder object whose half height is 3.5.
  const int fus = mb.Add("Fuselage", root, {}, Euler(90, 0, 0), {1.1f, 3.5f, 1.1f});
  {
    // Local +y is the nose.
    Part& p = mb.P(fus, paint);
    Lathe(p, {},
          {{0, -3.5f},
           {0.3f, -3.45f},
           {0.38f, -3.1f},
           {0.5f, -2.2f},
           {0.55f, -0.5f},
           {0.55f, 0.8f},
           {0.5f, 1.8f},
           {0.38f, 2.6f},
           {0.2f, 3.2f},
           {0.05f, 3.48f},
           {0, 3.5f}},
          20);
    Part& d = mb.P(fus, dark);
    for (float sx : {-1.0f, 1.0f})
      Box(d, {sx * 0.45f, 0.9f, -0.1f}, {0.18f, 1.2f, 0.35f}, 0.05f);  // intakes
  }
  const int can =
      mb.Add("Canopy", root, {0, 0.5f, 1.2f}, {}, {0.8f, 0.6f, 1.6f});  // 0.8 x 0.6 x 1.6
  Ellipsoid(mb.P(can, glass), {0, 0, 0}, {0.4f, 0.3f, 0.8f}, 10, 16);
  Box(mb.P(can, dark), {0, 0.05f, -0.2f}, {0.62f, 0.04f, 0.06f});  // frame bow

  const int wings = mb.Add("Wings", root, {0, -0.1f, -0.3f}, {}, {9, 0.18f, 2});  // 9 x 0.18 x 2
  // The leading edge moves back from z = 1 at the middle to -0.1 at the tips while the trailing
  // edge stays straight: a swept wing whose chord shrinks from 2 to 0.9.
  Slab(mb.P(wings, paint), {}, 0, 2,
       {{-4.5f, -0.1f, -1.0f, 0.07f},
        {-2.0f, 0.6f, -1.0f, 0.12f},
        {0, 1.0f, -1.0f, 0.18f},
        {2.0f, 0.6f, -1.0f, 0.12f},
        {4.5f, -0.1f, -1.0f, 0.07f}});
  for (const char* nm : {"Left Wing Tip", "Right Wing Tip"}) {
    const float x = nm[0] == 'L' ? -4.5f : 4.5f;
    const int tip =
        mb.Add(nm, root, {x, -0.1f, -0.3f}, {}, {0.25f, 0.3f, 1.6f});  // 0.25 x 0.3 x 1.6
    Part& p = mb.P(tip, dark);
    const size_t f = p.verts.size();
    // The factor 0.15 / 0.12 stretches local z, which becomes the height once the pod is turned:
    // 0.24 wide and 0.3 high.
    Lathe(p, {},
          {{0, -0.8f}, {0.1f, -0.78f}, {0.12f, -0.5f}, {0.12f, 0.4f}, {0.06f, 0.7f}, {0, 0.8f}}, 12,
          1, 0.15f / 0.12f);
    Xform(p, f, AxisAngle({1, 0, 0}, 90), {});
    Slab(p, {0, 0, -0.2f}, 1, 2, {{0.0f, 0.3f, -0.6f, 0.02f}, {0.15f, 0.1f, -0.6f, 0.02f}},
         3);  // fin
  }
  const int tail =
      mb.Add("Tailplane", root, {0, 0.1f, -3.1f}, {}, {3.2f, 0.15f, 0.9f});  // 3.2 x 0.15 x 0.9
  Slab(mb.P(tail, paint), {}, 0, 2,
       {{-1.6f, -0.05f, -0.45f, 0.06f}, {0, 0.45f, -0.45f, 0.15f}, {1.6f, -0.05f, -0.45f, 0.06f}});
  const int fin =
      mb.Add("Fin", root, {0, 0.8f, -3.0f}, {}, {0.15f, 1.4f, 1.1f});  // 0.15 x 1.4 x 1.1
  Slab(mb.P(fin, paint), {}, 1, 2, {{-0.7f, 0.55f, -0.55f, 0.15f}, {0.7f, -0.15f, -0.55f, 0.07f}});
  const int ex = mb.Add("Exhaust", root, {0, 0, -3.6f}, {}, {0.6f, 0.6f, 0.5f});  // 0.6 x 0.6 x 0.5
  {
    Part& p = mb.P(ex, dark);
    size_t f = p.verts.size();
    // Starts inside the nozzle, goes down the inner wall, round the lip and up the outside, so one
    // profile gives both walls with normals facing the right way.
    Lathe(p, {}, {{0.24f, 0.0f}, {0.22f, -0.25f}, {0.27f, -0.25f}, {0.3f, -0.05f}, {0.3f, 0.25f}},
          20);
    Xform(p, f, AxisAngle({1, 0, 0}, 90), {});
    Part& g = mb.P(ex, glow);
    f = g.verts.size();
    Lathe(g, {}, {{0, -0.22f}, {0.15f, -0.2f}, {0.24f, -0.05f}}, 20);
    Xform(g, f, AxisAngle({1, 0, 0}, 90), {});
  }
  return mb;
}

// ---- the player's plane, in "Plane Model"'s frame (nose towards -x)
ModelB VudazaPlane() {
  ModelB mb{"VudazaPlane", {}, {}, {}};
  gTile = 2.0f;
  const int paint =
      mb.Mat(Mt("Paint", {0.62f, 0.66f, 0.56f}, 0.3f, 0.55f, "panel", "panel_normal"));
  const int surf =
      mb.Mat(Mt("Surfaces", {0.55f, 0.58f, 0.5f}, 0.3f, 0.6f, "panel", "panel_normal"));
  const int dark = mb.Mat(Mt("Dark", {0.3f, 0.3f, 0.32f}, 0.4f, 0.45f, "metal", "metal_normal"));
  const int red = mb.Mat(Mt("Band", {0.75f, 0.15f, 0.1f}, 0.2f, 0.5f, "panel"));
  const int glass = mb.Mat(Mt("Canopy", {0.5f, 0.7f, 0.9f}, 0.3f, 0.05f, "glass"));
  const int rubber = mb.Mat(Mt("Tyre", {0.08f, 0.08f, 0.08f}, 0.0f, 0.9f, "concrete"));
  const int chrome = mb.Mat(Mt("Strut", {0.8f, 0.8f, 0.82f}, 0.45f, 0.3f, "metal", "metal_normal"));
  const int root = mb.Add("VUDAZA PLANE", -1, {}, {}, {1, 1, 1}, false);
  const int model = mb.Add("Plane Model", root, {}, {}, {1, 1, 1}, false);

  // Turned about z so that local +y, the nose end of the profile, points towards -x, the flight
  // direction of this model.
  const int fus = mb.Add("Fuselage", model, {}, Euler(0, 0, 90), {1.2f, 4, 1.2f});
  {
    Part& p = mb.P(fus, paint);  // local +y is the nose
    Lathe(p, {},
          {{0, -4},
           {0.35f, -3.95f},
           {0.42f, -3.6f},
           {0.55f, -2.5f},
           {0.6f, -1.0f},
           {0.6f, 1.5f},
           {0.57f, 2.6f},
           {0.48f, 3.3f},
           {0.3f, 3.8f},
           {0.1f, 3.98f},
           {0, 4}},
          22);
    Part& d = mb.P(fus, dark);
    Lathe(d, {0, 3.95f, 0}, {{0.0f, 0.0f}, {0.12f, 0.0f}, {0.1f, 0.06f}, {0, 0.1f}},
          12);  // nose cap
    for (float sz : {-1.0f, 1.0f})
      Box(d, {0, 1.5f, sz * 0.52f}, {0.4f, 1.0f, 0.16f}, 0.05f);  // intakes
  }
  const int band =
      mb.Add("Nose Band", model, {-3.1f, 0, 0}, Euler(0, 0, 90), {1.22f, 0.08f, 1.22f});
  Lathe(mb.P(band, red), {}, {{0.58f, -0.08f}, {0.61f, -0.06f}, {0.61f, 0.06f}, {0.58f, 0.08f}},
        24);
  const int can =
      mb.Add("Canopy", model, {-1.6f, 0.55f, 0}, {}, {1.8f, 0.8f, 0.9f});  // 1.8 x 0.8 x 0.9
  Ellipsoid(mb.P(can, glass), {}, {0.9f, 0.4f, 0.45f}, 10, 16);
  Box(mb.P(can, dark), {0.25f, 0.05f, 0}, {0.06f, 0.04f, 0.75f});
  const int wing =
      mb.Add("Wing", model, {0.2f, -0.1f, 0}, {}, {2.4f, 0.16f, 10});  // 2.4 x 0.16 x 10
  // Here the span runs along z and the chord along x. The leading edge has the smaller x because
  // the nose points to -x.
  Slab(mb.P(wing, paint), {}, 2, 0,
       {{-5.0f, 0.3f, 1.2f, 0.06f},
        {-2.5f, -0.4f, 1.2f, 0.11f},
        {0, -1.2f, 1.2f, 0.16f},
        {2.5f, -0.4f, 1.2f, 0.11f},
        {5.0f, 0.3f, 1.2f, 0.06f}});
  const int tail =
      mb.Add("Tailplane", model, {3.2f, 0.1f, 0}, {}, {1.0f, 0.12f, 3.6f});  // 1.0 x 0.12 x 3.6
  Slab(mb.P(tail, paint), {}, 2, 0,
       {{-1.8f, 0.1f, 0.5f, 0.05f}, {0, -0.5f, 0.5f, 0.12f}, {1.8f, 0.1f, 0.5f, 0.05f}});
  const int fin =
      mb.Add("Fin", model, {3.2f, 0.95f, 0}, {}, {1.1f, 1.5f, 0.14f});  // 1.1 x 1.5 x 0.14
  Slab(mb.P(fin, paint), {}, 1, 0, {{-0.75f, -0.55f, 0.55f, 0.14f}, {0.75f, 0.15f, 0.55f, 0.06f}});
  const int noz =
      mb.Add("Exhaust Nozzle", model, {4.0f, 0, 0}, Euler(0, 0, 90), {0.7f, 0.15f, 0.7f});
  Lathe(mb.P(noz, dark), {},
        {{0.25f, -0.15f},
         {0.3f, -0.15f},
         {0.35f, 0.0f},
         {0.35f, 0.15f},
         {0.3f, 0.15f},
         {0.28f, 0.0f}},
        20);
  const int bay =
      mb.Add("Weapons Bay", model, {-0.4f, -0.5f, 0}, {}, {2.2f, 0.1f, 0.95f});  // 2.2 x 0.1 x 0.95
  Box(mb.P(bay, dark), {}, {2.2f, 0.1f, 0.95f}, 0.02f);

  // Hinged surfaces: the pivot objects, each with its surface hanging behind the
  // hinge line.
  struct Surface {
    const char *pivot, *name;
    V3 at, offset, size;
  };
  // Each pivot lies on the trailing edge it belongs to: the wing ends at x = 0.2 + 1.2 = 1.4 and
  // the tailplane at 3.2 + 0.5 = 3.7. The offset is half the surface's chord, so the surface
  // starts at the hinge and turns about its front edge.
  const Surface surfaces[] = {
      {"Left Aileron",
       "Left Aileron Surface",
       {1.4f, -0.1f, -3.8f},
       {0.3f, 0, 0},
       {0.6f, 0.1f, 2.2f}},
      {"Right Aileron",
       "Right Aileron Surface",
       {1.4f, -0.1f, 3.8f},
       {0.3f, 0, 0},
       {0.6f, 0.1f, 2.2f}},
      {"Left Flap", "Left Flap Surface", {1.4f, -0.1f, -1.9f}, {0.3f, 0, 0}, {0.6f, 0.1f, 1.6f}},
      {"Right Flap", "Right Flap Surface", {1.4f, -0.1f, 1.9f}, {0.3f, 0, 0}, {0.6f, 0.1f, 1.6f}},
      {"Left Elevator",
       "Left Elevator Surface",
       {3.7f, 0.1f, -1.05f},
       {0.25f, 0, 0},
       {0.5f, 0.1f, 1.4f}},
      {"Right Elevator",
       "Right Elevator Surface",
       {3.7f, 0.1f, 1.05f},
       {0.25f, 0, 0},
       {0.5f, 0.1f, 1.4f}},
  };
  for (const Surface& s : surfaces) {
    const int pv = mb.Add(s.pivot, model, s.at, {}, {1, 1, 1}, false);
    const int n = mb.Add(s.name, pv, s.offset, {}, s.size);
    const float hx = s.size.x / 2, hz = s.size.z / 2;
    // Two equal stations give a surface of constant chord, centred on its node. The dark strip
    // added next covers the edge at the hinge.
    Slab(mb.P(n, surf), {}, 2, 0, {{-hz, -hx, hx, s.size.y}, {hz, -hx, hx, s.size.y}}, 4);
    Box(mb.P(n, dark), {-hx + 0.02f, 0, 0}, {0.04f, s.size.y, s.size.z * 0.98f});
  }
  {
    const int yl = mb.Add("Rudder Yaw Left", model, {3.75f, 0.95f, 0}, {}, {1, 1, 1}, false);
    // The second yaw pivot sits in the first one at the same place, so the turns of both add up at
    // the rudder.
    const int yr = mb.Add("Rudder Yaw Right", yl, {}, {}, {1, 1, 1}, false);
    const int r = mb.Add("Rudder", yr, {0.25f, 0, 0}, {}, {0.5f, 1.4f, 0.1f});  // 0.5 x 1.4 x 0.1
    Slab(mb.P(r, surf), {}, 1, 0, {{-0.7f, -0.25f, 0.25f, 0.1f}, {0.7f, -0.25f, 0.25f, 0.1f}}, 4);
    Box(mb.P(r, dark), {-0.23f, 0, 0}, {0.04f, 1.37f, 0.1f});
  }
  for (int side = 0; side < 2; ++side) {
    const float sz = side ? 1.0f : -1.0f;
    const std::string s = side ? "Right" : "Left";
    const int door =
        mb.Add(s + " Weapons Door", model, {-0.4f, -0.62f, sz * 0.5f}, {}, {1, 1, 1}, false);
    // Hinged at the outer edge: the panel is 0.5 wide and set inwards by half of that, so the
    // closed doors meet on the centre line.
    const int panel = mb.Add(s + " Weapons Door Panel", door, {0, 0, -sz * 0.25f}, {},
                             {2.2f, 0.05f, 0.5f});  // 2.2 x 0.05 x 0.5
    Box(mb.P(panel, surf), {}, {2.2f, 0.05f, 0.5f}, 0.01f);
    for (int i = 0; i < 3; ++i)
      Box(mb.P(panel, dark), {-0.7f + i * 0.7f, -0.02f, 0}, {0.05f, 0.01f, 0.46f});
  }
  struct Gear {
    const char *pivot, *strut, *wheel;
    V3 at;
    float sr, wr, ww;
  };
  const Gear gears[] = {
      {"Nose Gear", "Nose Strut", "Nose Wheel", {-2.6f, -0.55f, 0}, 0.1f, 0.4f, 0.08f},
      {"Left Main Gear",
       "Left Main Strut",
       "Left Main Wheel",
       {0.5f, -0.5f, -1.4f},
       0.12f,
       0.5f,
       0.1f},
      {"Right Main Gear",
       "Right Main Strut",
       "Right Main Wheel",
       {0.5f, -0.5f, 1.4f},
       0.12f,
       0.5f,
       0.1f}};
  // The three legs are sized to stand level. The nose wheel's lowest point is -0.55 - 0.75 - 0.2 =
  // -1.5 and that of the main wheels is -0.5 - 0.75 - 0.25 = -1.5.
  for (const Gear& g : gears) {
    const int pv = mb.Add(g.pivot, model, g.at, {}, {1, 1, 1}, false);
    const int st = mb.Add(g.strut, pv, {0, -0.35f, 0}, {}, {g.sr, 0.35f, g.sr});
    Part& sp = mb.P(st, chrome);
    Lathe(sp, {},
          {{0, -0.35f},
           {g.sr * 0.35f, -0.35f},
           {g.sr * 0.35f, 0.05f},
           {g.sr * 0.5f, 0.08f},
           {g.sr * 0.5f, 0.35f},
           {0, 0.35f}},
          10);
    // Wheel: a cylinder object turned on its side; its local y is the axle.
    const int wh = mb.Add(g.wheel, pv, {0, -0.75f, 0}, Euler(90, 0, 0), {g.wr, g.ww, g.wr});
    // The object's x scale is a diameter, its y scale a half width, as the cylinder it stands for
    // spans -1 to 1 in y.
    const float R = g.wr / 2, W = g.ww;
    Lathe(mb.P(wh, rubber), {},
          {{R * 0.6f, -W},
           {R * 0.9f, -W},
           {R, -W * 0.6f},
           {R, W * 0.6f},
           {R * 0.9f, W},
           {R * 0.6f, W}},
          18);
    // The two hub plates list their points in opposite directions, inwards here and outwards
    // below, so that each faces away from the wheel.
    Lathe(mb.P(wh, chrome), {}, {{R * 0.6f, W * 0.9f}, {R * 0.2f, W * 0.7f}, {0, W * 0.7f}}, 14);
    Lathe(mb.P(wh, chrome), {}, {{0, -W * 0.7f}, {R * 0.2f, -W * 0.7f}, {R * 0.6f, -W * 0.9f}}, 14);
  }
  // The cannon pods that drop out of the belly.
  for (int i = 0; i < 2; ++i) {
    const int an = mb.Add(i ? "VUDAZA CANNON ANIMATED (1)" : "VUDAZA CANNON ANIMATED", root,
                          {-2, -1, i ? -2.0f : 2.0f}, {}, {1, 1, 1}, false);
    const int mount = mb.Add("Cannon Mount", an, {}, {}, {1, 1, 1}, false);
    const int pod = mb.Add("Cannon Pod", mount, {}, {}, {1.0f, 0.35f, 0.35f});  // 1.0 x 0.35 x 0.35
    Part& p = mb.P(pod, dark);
    const size_t f = p.verts.size();
    Lathe(p, {},
          {{0, -0.5f}, {0.12f, -0.48f}, {0.175f, -0.3f}, {0.175f, 0.3f}, {0.12f, 0.48f}, {0, 0.5f}},
          14);
    // The vertices are turned here, not the node, because the pod's scale is already given as a
    // box that is long in x. The barrel below turns its node instead, so its scale is long in y.
    Xform(p, f, AxisAngle({0, 0, 1}, 90), {});
    Box(p, {0, 0.16f, 0}, {0.6f, 0.03f, 0.1f}, 0.01f);  // pylon
    const int barrel =
        mb.Add("Cannon Barrel", mount, {-1.0f, 0, 0}, Euler(0, 0, 90), {0.12f, 0.7f, 0.12f});
    Part& b = mb.P(barrel, dark);
    // The profile ends by going back down to 0.66 inside the muzzle, which leaves a bore 0.04
    // deep.
    Lathe(b, {},
          {{0, -0.7f},
           {0.05f, -0.7f},
           {0.04f, 0.55f},
           {0.06f, 0.58f},
           {0.06f, 0.7f},
           {0.03f, 0.7f},
           {0.03f, 0.66f},
           {0, 0.66f}},
          12);
  }
  return mb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ironvale-make-models OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out / "models", ec);
  std::filesystem::create_directories(out / "textures", ec);
  if (ec) {
    std::fprintf(stderr, "make-models: cannot create %s: %s\n", out.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  // The textures are made first only by convention of this function: the models refer to them by
  // name and never read them. A failed picture is reported and remembered, and the models are
  // still written.
  TextureSet tex{out / "textures"};
  MakeWood(tex);
  MakeCrate(tex);
  MakeMetal(tex);
  MakeConcrete(tex);
  MakePanel(tex);
  MakeBrick(tex);
  MakePlaster(tex);
  MakeGlass(tex);
  MakeSand(tex);
  MakeGrass(tex);
  MakeCamo(tex);
  MakeEnamel(tex);
  MakeScreen(tex);
  MakeLabel(tex);
  MakeHay(tex);
  std::printf("textures: %zu bytes\n", tex.bytes);

  // The first entry is the file name and the second the function that builds the model. Building
  // them one after another is what lets the builders share gTile.
  const std::vector<std::pair<std::string, std::function<ModelB()>>> models = {
      {"rifle", Rifle},
      {"sniper_rifle", SniperRifle},
      {"fridge", Fridge},
      {"washer", Washer},
      {"tv", Tv},
      {"microwave", Microwave},
      {"toaster", Toaster},
      {"kettle", Kettle},
      {"bottle", Bottle},
      {"glass", GlassPane},
      {"table", Table},
      {"crate", Crate},
      {"wall", Wall},
      {"sandbags", Sandbags},
      {"fuel_drum", FuelDrum},
      {"soldier", Soldier},
      {"enemy_fighter", EnemyFighter},
      {"plane", VudazaPlane},
  };
  bool ok = tex.ok;
  size_t modelBytes = 0;
  for (const auto& [name, build] : models) {
    ModelB mb = build();
    // Must come between building and writing: WriteModel takes vertices as they are and writes the
    // node scales next to them, so without this step scaled models would come out at the wrong
    // size.
    mb.BakeScaled();
    const auto path = out / "models" / (name + ".glb");
    const long tris = WriteModel(mb, path);
    if (tris < 0) {
      std::fprintf(stderr, "make-models: cannot write %s\n", path.string().c_str());
      ok = false;
      // A model that cannot be written does not stop the others; the exit code at the end still
      // tells of the failure.
      continue;
    }
    const size_t bytes = std::filesystem::file_size(path);
    modelBytes += bytes;
    std::printf("%-14s %6ld triangles %8zu bytes  nodes:", name.c_str(), tris, bytes);
    // Lists the node names so that they can be compared with the names the scenes use.
    for (const Node& n : mb.nodes) std::printf(" [%s]", n.name.c_str());
    std::printf("\n");
  }
  std::printf("models: %zu bytes\n", modelBytes);
  return ok ? 0 : 1;
}
