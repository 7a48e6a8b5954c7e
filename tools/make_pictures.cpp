// ironvale-make-pictures OUTDIR [CONTROLSDIR]: draws the consent screen's three
// pictures (UserSplash.jpg, ConsentS1.jpg, ConsentS2.jpg) and writes them as baseline
// JPEGs; with CONTROLSDIR also the on-screen touch controls as PNGs with alpha
// (stick_base.png, stick_knob.png, fire_button.png, scope_button.png, jump_button.png,
// round_button.png). Run once when the look changes; the results are committed under
// assets/streaming/ and assets/ui/.
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int w, h;
  std::vector<unsigned char> rgb;
  Picture(int width, int height) : w(width), h(height), rgb(size_t(width) * height * 3) {}
  void Set(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
    p[0] = static_cast<unsigned char>(r);
    p[1] = static_cast<unsigned char>(g);
    p[2] = static_cast<unsigned char>(b);
  }
  void Fill(int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, r, g, b);
  }
  void Frame(int x0, int y0, int x1, int y1, int t, int r, int g, int b) {
    Fill(x0, y0, x1, y0 + t, r, g, b);
    Fill(x0, y1 - t, x1, y1, r, g, b);
    Fill(x0, y0, x0 + t, y1, r, g, b);
    Fill(x1 - t, y0, x1, y1, r, g, b);
  }
};

// A 5 x 7 block font, just the letters the pictures use.
const char* Glyph(char c) {
  switch (c) {
    case 'A':
      return "01110100011000111111100011000110001";
    case 'C':
      return "01110100011000010000100001000101110";
    case 'D':
      return "11110100011000110001100011000111110";
    case 'E':
      return "11111100001000011110100001000011111";
    case 'G':
      return "01110100011000010111100011000101111";
    case 'I':
      return "01110001000010000100001000010001110";
    case 'K':
      return "10001100101010011000101001001010001";
    case 'L':
      return "10000100001000010000100001000011111";
    case 'N':
      return "10001110011010110011100011000110001";
    case 'O':
      return "01110100011000110001100011000101110";
    case 'R':
      return "11110100011000111110101001001010001";
    case 'S':
      return "01111100001000001110000010000111110";
    case 'T':
      return "11111001000010000100001000010000100";
    case 'V':
      return "10001100011000110001100010101000100";
    default:
      return nullptr;
  }
}

int TextWidth(const std::string& s, int scale) { return int(s.size()) * 6 * scale - scale; }

void Text(Picture& p, const std::string& s, int x, int y, int scale, int r, int g, int b) {
  for (char c : s) {
    if (const char* bits = Glyph(c))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (bits[row * 5 + col] == '1')
            p.Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale,
                   r, g, b);
    x += 6 * scale;
  }
}

void CentredText(Picture& p, const std::string& s, int y, int scale, int r, int g, int b) {
  Text(p, s, (p.w - TextWidth(s, scale)) / 2, y, scale, r, g, b);
}

Picture Splash() {
  Picture p(320, 180);
  for (int y = 0; y < p.h; ++y)  // dusk sky
    p.Fill(0, y, p.w, y + 1, 20 + y / 4, 28 + y / 3, 48 + y / 2);
  for (int x = 0; x < p.w; ++x) {  // two ridges of mountains
    int far = 120 - std::abs((x % 120) - 60) / 2;
    int near = 150 - std::abs(((x + 50) % 160) - 80) / 2;
    p.Fill(x, far, x + 1, p.h, 52, 60, 72);
    p.Fill(x, near, x + 1, p.h, 30, 34, 40);
  }
  CentredText(p, "IRONVALE", 40, 5, 230, 196, 120);
  return p;
}

Picture Consent(bool ticked) {
  Picture p(256, 192);
  p.Fill(0, 0, p.w, p.h, 236, 238, 242);
  p.Frame(0, 0, p.w, p.h, 4, 60, 70, 90);
  CentredText(p, "AD CONSENT", 18, 3, 40, 48, 64);
  p.Fill(40, 82, 66, 108, 255, 255, 255);  // the tick box
  p.Frame(40, 82, 66, 108, 3, 60, 70, 90);
  if (ticked)
    for (int i = 0; i < 8; ++i) {  // a tick: short stroke down, long stroke up
      p.Fill(46 + i, 93 + i, 49 + i, 96 + i, 40, 150, 70);
      p.Fill(53 + i, 100 - 2 * i, 56 + i, 103 - 2 * i, 40, 150, 70);
    }
  Text(p, "I AGREE", 80, 88, 2, 40, 48, 64);
  p.Fill(88, 136, 168, 170, 60, 110, 200);  // the OK button
  CentredText(p, "OK", 146, 2, 255, 255, 255);
  return p;
}

bool WriteJpeg(const Picture& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(p.w);
  cinfo.image_height = static_cast<JDIMENSION>(p.h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 82, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&p.rgb[size_t(cinfo.next_scanline) * p.w * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

// ---- the touch controls: round pictures with alpha ----

struct Rgba {
  float r, g, b, a;  // 0-255, a 0-1
};

// A square RGBA picture drawn from shapes given as "is this point inside" tests.
// Each pixel is sampled 4 x 4 times, so the edges are smooth at any scale.
struct Icon {
  int n;
  std::vector<Rgba> px;
  explicit Icon(int size) : n(size), px(size_t(size) * size, Rgba{0, 0, 0, 0}) {}
  // Paints `c` over whatever is there, weighted by the share of the pixel inside.
  void Paint(const std::function<bool(float, float)>& inside, Rgba c) {
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
        if (!hits) continue;
        const float a = c.a * hits / 16.0f;
        Rgba& d = px[size_t(y) * n + x];
        const float out = a + d.a * (1 - a);
        if (out <= 0) continue;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
      }
  }
};

// Shapes in the picture's own units, centre (cx, cy).
std::function<bool(float, float)> Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
std::function<bool(float, float)> Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return d <= r && d >= r - width;
  };
}
// A stroke from (x0, y0) to (x1, y1) with round ends.
std::function<bool(float, float)> Line(float x0, float y0, float x1, float y1, float width) {
  return [=](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
    return ex * ex + ey * ey <= width * width / 4;
  };
}
std::function<bool(float, float)> Triangle(float ax, float ay, float bx, float by, float cx,
                                           float cy) {
  return [=](float x, float y) {
    auto side = [&](float px, float py, float qx, float qy) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  };
}

const Rgba kWhite{255, 255, 255, 0.9f};

// A button face: a filled disc with a light rim, the size of the whole picture.
Icon ButtonFace(Rgba fill) {
  Icon p(256);
  p.Paint(Disc(128, 128, 126), fill);
  p.Paint(Ring(128, 128, 126, 7), kWhite);
  return p;
}

Icon StickBase() {
  Icon p(256);
  p.Paint(Disc(128, 128, 126), {10, 14, 20, 0.35f});
  p.Paint(Ring(128, 128, 126, 6), {255, 255, 255, 0.75f});
  p.Paint(Ring(128, 128, 70, 2), {255, 255, 255, 0.35f});
  const Rgba arrow{255, 255, 255, 0.7f};  // the four directions, just inside the rim
  p.Paint(Triangle(128, 16, 112, 38, 144, 38), arrow);
  p.Paint(Triangle(128, 240, 112, 218, 144, 218), arrow);
  p.Paint(Triangle(16, 128, 38, 112, 38, 144), arrow);
  p.Paint(Triangle(240, 128, 218, 112, 218, 144), arrow);
  return p;
}

Icon StickKnob() {
  Icon p(128);
  p.Paint(Disc(64, 64, 62), {235, 238, 242, 0.85f});
  p.Paint(Ring(64, 64, 62, 4), {90, 100, 115, 0.9f});
  p.Paint(Disc(64, 64, 30), {200, 205, 212, 0.9f});
  return p;
}

Icon FireButton() {
  Icon p = ButtonFace({205, 40, 35, 0.8f});
  p.Paint(Ring(128, 128, 58, 9), kWhite);  // the crosshair
  p.Paint(Line(128, 38, 128, 96, 9), kWhite);
  p.Paint(Line(128, 160, 128, 218, 9), kWhite);
  p.Paint(Line(38, 128, 96, 128, 9), kWhite);
  p.Paint(Line(160, 128, 218, 128, 9), kWhite);
  p.Paint(Disc(128, 128, 8), kWhite);
  return p;
}

Icon ScopeButton() {
  Icon p = ButtonFace({35, 60, 90, 0.8f});
  p.Paint(Ring(112, 104, 46, 11), kWhite);  // a magnifying glass
  p.Paint(Line(146, 138, 184, 176, 20), kWhite);
  p.Paint(Line(92, 104, 132, 104, 7), kWhite);  // plus: magnify
  p.Paint(Line(112, 84, 112, 124, 7), kWhite);
  return p;
}

Icon JumpButton() {
  Icon p = ButtonFace({40, 120, 65, 0.8f});
  p.Paint(Triangle(128, 50, 72, 122, 184, 122), kWhite);  // an arrow up
  p.Paint(Line(128, 110, 128, 190, 34), kWhite);
  p.Paint(Line(84, 206, 172, 206, 10), kWhite);  // the ground it leaves
  return p;
}

Icon RoundButton() { return ButtonFace({235, 238, 242, 0.55f}); }

bool WritePng(const Icon& p, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, p.n, p.n, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(size_t(p.n) * 4);
  auto byte = [](float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 255.f)));
  };
  for (int y = 0; y < p.n; ++y) {
    for (int x = 0; x < p.n; ++x) {
      const Rgba& c = p.px[size_t(y) * p.n + x];
      row[size_t(x) * 4 + 0] = byte(c.r);
      row[size_t(x) * 4 + 1] = byte(c.g);
      row[size_t(x) * 4 + 2] = byte(c.b);
      row[size_t(x) * 4 + 3] = byte(c.a * 255);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

int WriteControls(const std::string& dir) {
  const std::pair<const char*, Icon> icons[] = {
      {"stick_base.png", StickBase()},   {"stick_knob.png", StickKnob()},
      {"fire_button.png", FireButton()}, {"scope_button.png", ScopeButton()},
      {"jump_button.png", JumpButton()}, {"round_button.png", RoundButton()}};
  for (const auto& [name, icon] : icons) {
    const std::string path = dir + "/" + name;
    if (!WritePng(icon, path)) {
      std::cerr << "ironvale-make-pictures: cannot write " << path << "\n";
      return 2;
    }
    std::cout << path << " " << icon.n << "x" << icon.n << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: ironvale-make-pictures OUTDIR [CONTROLSDIR]\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::pair<const char*, Picture> pictures[] = {{"UserSplash.jpg", Splash()},
                                                      {"ConsentS1.jpg", Consent(false)},
                                                      {"ConsentS2.jpg", Consent(true)}};
  for (const auto& [name, picture] : pictures) {
    const std::string path = dir + "/" + name;
    if (!WriteJpeg(picture, path)) {
      std::cerr << "ironvale-make-pictures: cannot write " << path << "\n";
      return 2;
    }
    std::cout << path << " " << picture.w << "x" << picture.h << "\n";
  }
  return argc == 3 ? WriteControls(argv[2]) : 0;
}
