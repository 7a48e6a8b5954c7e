// ironvale-make-pictures OUTDIR [CONTROLSDIR [ICONDIR]]: draws the consent screen's three
// pictures (UserSplash.jpg, ConsentS1.jpg, ConsentS2.jpg) and writes them as baseline
// JPEGs; with CONTROLSDIR also the on-screen touch controls as PNGs with alpha
// (stick_base.png, stick_knob.png, fire_button.png, scope_button.png, jump_button.png,
// round_button.png), the menu pictures (sliced button_*.png and panel.png, the
// icon_*.png icons) and the weapon HUD's reticle.png, hit_marker.png and
// scope_overlay.png; with ICONDIR the application icon as SVG and as PNGs from 16 to 512
// pixels. Run once when the look changes; the results are committed under
// assets/streaming/, assets/ui/ and packaging/icons/.
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <jpeglib.h>
#include <png.h>
// clang-format on

#include <algorithm>
#include <array>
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

// ---- menu pictures: sliced rounded boxes and icons ----

// A rounded rectangle [x0, x1] x [y0, y1] with corner radius r.
std::function<bool(float, float)> RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 &&
           (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
std::function<bool(float, float)> Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
std::function<bool(float, float)> Band(std::function<bool(float, float)> shape, float y0,
                                       float y1) {
  return [=](float x, float y) { return y >= y0 && y < y1 && shape(x, y); };
}

// 96 x 96, sliced with a 32-pixel border on every side: the middle stays flat white
// so the button's own colour shows there unchanged; a darker lip at the bottom and
// a dark rim give it depth. Pressed: a little darker, the lip gone, a shade at the
// top instead (pushed in).
Icon MenuButton(bool pressed) {
  Icon p(96);
  const float r = 28;
  auto body = RoundRect(1, 1, 95, 95, r);
  p.Paint(body, {20, 24, 32, 0.55f});  // the rim
  p.Paint(RoundRect(3, 3, 93, 93, r - 2), {255, 255, 255, 1});
  if (!pressed) {
    for (int y = 72; y < 93; ++y) {  // the lip: darker towards the bottom edge
      const float k = 1 - 0.32f * float(y - 72) / 21.0f;
      p.Paint(Band(RoundRect(3, 3, 93, 93, r - 2), float(y), float(y + 1)),
              {255 * k, 255 * k, 255 * k, 1});
    }
    p.Paint(Band(RoundRect(6, 5, 90, 60, r - 5), 5, 9), {255, 255, 255, 1});
  } else {
    p.Paint(RoundRect(3, 3, 93, 93, r - 2), {218, 218, 218, 1});
    for (int y = 3; y < 20; ++y) {  // the shade under the pressed-in top edge
      const float k = 0.62f + 0.23f * float(y - 3) / 17.0f;
      p.Paint(Band(RoundRect(3, 3, 93, 93, r - 2), float(y), float(y + 1)),
              {255 * k, 255 * k, 255 * k, 1});
    }
  }
  return p;
}

// 96 x 96, sliced with a 32-pixel border: a light rim, a soft top-to-bottom shade.
Icon Panel() {
  Icon p(96);
  p.Paint(RoundRect(0, 0, 96, 96, 30), {255, 255, 255, 0.85f});
  for (int y = 2; y < 94; ++y) {
    const float k = 0.86f - 0.12f * float(y - 2) / 92.0f;
    p.Paint(Band(RoundRect(2.5f, 2.5f, 93.5f, 93.5f, 27.5f), float(y), float(y + 1)),
            {255 * k, 255 * k, 255 * k, 1});
  }
  return p;
}

const Rgba kIcon{255, 255, 255, 1};
const Rgba kEdge{15, 18, 24, 0.55f};

Icon PauseIcon() {
  Icon p(128);
  p.Paint(RoundRect(30, 22, 56, 106, 6), kEdge);
  p.Paint(RoundRect(72, 22, 98, 106, 6), kEdge);
  p.Paint(RoundRect(33, 25, 53, 103, 4), kIcon);
  p.Paint(RoundRect(75, 25, 95, 103, 4), kIcon);
  return p;
}

Icon PlayIcon() {
  Icon p(128);
  p.Paint(Triangle(34, 14, 34, 114, 114, 64), kEdge);
  p.Paint(Triangle(40, 24, 40, 104, 104, 64), kIcon);
  return p;
}

Icon BackIcon() {
  Icon p(128);
  p.Paint(Line(28, 64, 64, 28, 24), kEdge);
  p.Paint(Line(28, 64, 64, 100, 24), kEdge);
  p.Paint(Line(28, 64, 104, 64, 24), kEdge);
  p.Paint(Line(30, 64, 64, 30, 17), kIcon);
  p.Paint(Line(30, 64, 64, 98, 17), kIcon);
  p.Paint(Line(30, 64, 102, 64, 17), kIcon);
  return p;
}

Icon GearIcon() {
  Icon p(128);
  auto gear = [](float grow) {
    return [=](float x, float y) {
      const float dx = x - 64, dy = y - 64, d = std::sqrt(dx * dx + dy * dy);
      if (d <= 15 - grow) return false;  // the hole
      if (d <= 38 + grow) return true;
      // Eight teeth: within the tooth angle and out to 52.
      const float a = std::atan2(dy, dx) * 8 / 6.2831853f;
      const float frac = a - std::floor(a);
      const float half = 0.2f + grow / (2 * 3.14159f * d / 8);
      return d <= 52 + grow && std::fabs(frac - 0.5f) <= half;
    };
  };
  p.Paint(gear(3), kEdge);
  p.Paint(gear(0), kIcon);
  return p;
}

Icon LockIcon() {
  Icon p(128);
  p.Paint(Ring(64, 50, 33, 17), kEdge);
  p.Paint(RoundRect(22, 50, 106, 116, 10), kEdge);
  p.Paint(Band(Ring(64, 50, 30, 11), 0, 60), {255, 255, 255, 1});
  p.Paint(RoundRect(25, 53, 103, 113, 8), {255, 214, 90, 1});
  p.Paint(RoundRect(25, 53, 103, 64, 6), {255, 236, 160, 1});
  p.Paint(Disc(64, 78, 8), {90, 64, 20, 1});
  p.Paint(Line(64, 80, 64, 98, 7), {90, 64, 20, 1});
  return p;
}

Icon CoinIcon() {
  Icon p(128);
  p.Paint(Disc(64, 64, 58), {120, 78, 10, 1});
  p.Paint(Disc(64, 64, 53), {250, 196, 46, 1});
  p.Paint(Ring(64, 64, 42, 5), {214, 150, 24, 1});
  p.Paint(Box(56, 38, 72, 90), {214, 150, 24, 1});                 // a bar stamped in the middle
  p.Paint(Band(Disc(64, 64, 50), 10, 30), {255, 232, 140, 0.7f});  // shine
  return p;
}

Icon DiamondIcon() {
  Icon p(128);
  p.Paint(Triangle(8, 44, 120, 44, 64, 122), {20, 60, 90, 1});
  p.Paint(Triangle(8, 44, 34, 14, 94, 14), {20, 60, 90, 1});
  p.Paint(Triangle(8, 44, 94, 14, 120, 44), {20, 60, 90, 1});
  p.Paint(Triangle(14, 46, 114, 46, 64, 114), {70, 200, 245, 1});
  p.Paint(Triangle(14, 42, 37, 19, 91, 19), {170, 240, 255, 1});
  p.Paint(Triangle(14, 42, 91, 19, 114, 42), {120, 225, 255, 1});
  p.Paint(Triangle(40, 46, 88, 46, 64, 110), {40, 160, 220, 1});
  return p;
}

Icon GemIcon() {
  Icon p(128);
  auto hex = [](float r) {
    return [=](float x, float y) {
      const float dx = std::fabs(x - 64), dy = std::fabs(y - 64);
      return dy <= r * 0.866f && dx * 0.866f + dy * 0.5f <= r * 0.866f;
    };
  };
  p.Paint(hex(58), {70, 10, 50, 1});
  p.Paint(hex(52), {220, 50, 150, 1});
  p.Paint(hex(32), {250, 120, 200, 1});
  p.Paint(Band(hex(52), 18, 40), {255, 190, 230, 0.6f});
  return p;
}

// Weapons side on, muzzle to the right, in white with a dark edge.
void Weapon(Icon& p, const std::vector<std::array<float, 5>>& strokes) {
  for (const auto& s : strokes) p.Paint(Line(s[0], s[1], s[2], s[3], s[4] + 6), kEdge);
  for (const auto& s : strokes) p.Paint(Line(s[0], s[1], s[2], s[3], s[4]), kIcon);
}

Icon RifleIcon() {
  Icon p(128);
  Weapon(p, {{14, 62, 40, 60, 16},    // stock
             {36, 58, 92, 58, 12},    // body
             {90, 57, 118, 57, 5},    // barrel
             {58, 64, 52, 86, 10},    // grip
             {72, 64, 78, 88, 11}});  // magazine
  return p;
}

Icon SniperIcon() {
  Icon p(128);
  Weapon(p, {{8, 66, 34, 62, 14},    // stock
             {30, 62, 80, 62, 10},   // body
             {78, 61, 122, 61, 4},   // long barrel
             {44, 50, 76, 50, 9},    // the scope
             {56, 52, 56, 58, 4},    // its mount
             {46, 68, 42, 86, 9}});  // grip
  return p;
}

Icon RocketsIcon() {
  Icon p(128);
  Weapon(p, {{14, 44, 98, 44, 14}, {14, 84, 98, 84, 14}});
  p.Paint(Triangle(96, 36, 96, 52, 116, 44), kIcon);
  p.Paint(Triangle(96, 76, 96, 92, 116, 84), kIcon);
  p.Paint(Triangle(12, 34, 26, 44, 12, 54), {255, 140, 40, 1});
  p.Paint(Triangle(12, 74, 26, 84, 12, 94), {255, 140, 40, 1});
  return p;
}

Icon GunsIcon() {
  Icon p(128);
  Weapon(p, {{16, 48, 110, 48, 8}, {16, 80, 110, 80, 8}, {16, 64, 52, 64, 26}});
  return p;
}

// The weapon HUD: a crosshair of four bars and a dot, each with a dark outline.
Icon Reticle() {
  Icon p(128);
  const float c = 64;
  const float bars[4][4] = {{c, 14, c, 48}, {c, 80, c, 114}, {14, c, 48, c}, {80, c, 114, c}};
  for (const auto& b : bars) p.Paint(Line(b[0], b[1], b[2], b[3], 12), {0, 0, 0, 0.7f});
  p.Paint(Disc(c, c, 7), {0, 0, 0, 0.7f});
  for (const auto& b : bars) p.Paint(Line(b[0], b[1], b[2], b[3], 6), {255, 255, 255, 1});
  p.Paint(Disc(c, c, 4), {255, 255, 255, 1});
  return p;
}

// An X of four short strokes around an empty middle.
Icon HitMarker() {
  Icon p(128);
  const float s[4][4] = {
      {22, 22, 48, 48}, {106, 22, 80, 48}, {22, 106, 48, 80}, {106, 106, 80, 80}};
  for (const auto& l : s) p.Paint(Line(l[0], l[1], l[2], l[3], 14), {0, 0, 0, 0.6f});
  for (const auto& l : s) p.Paint(Line(l[0], l[1], l[2], l[3], 8), {255, 255, 255, 1});
  return p;
}

// A plain white square: the immediate GUI fills its rectangles (the scope's black
// bands) with a tinted picture.
Icon SolidWhite() {
  Icon p(4);
  p.Paint([](float, float) { return true; }, {255, 255, 255, 1});
  return p;
}

// 1024 x 1024: black outside the lens, a dark ring fading in at its edge, clear
// glass with a fine reticle (thicker posts towards the rim) and mil dots.
Icon ScopeOverlay() {
  const int n = 1024;
  Icon p(n);
  const float c = n / 2.0f, lens = n * 0.47f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::sqrt(dx * dx + dy * dy);
      const float edge = 40;  // the ring's soft inner edge
      float a = d >= lens ? 1.0f : d <= lens - edge ? 0.0f : (d - (lens - edge)) / edge;
      a = a * a * (3 - 2 * a);
      p.px[size_t(y) * n + x] = {6, 7, 9, a};
    }
  const Rgba ink{0, 0, 0, 0.9f};
  const float thin = 2.5f, post = 12;
  p.Paint(Line(c - lens, c, c + lens, c, thin), ink);
  p.Paint(Line(c, c - lens, c, c + lens, thin), ink);
  p.Paint(Line(c - lens, c, c - 150, c, post), ink);  // posts from the rim
  p.Paint(Line(c + 150, c, c + lens, c, post), ink);
  p.Paint(Line(c, c + 150, c, c + lens, post), ink);
  for (int i = 1; i <= 4; ++i) {  // mil dots
    const float o = 30.0f * i;
    p.Paint(Disc(c + o, c, 4), ink);
    p.Paint(Disc(c - o, c, 4), ink);
    p.Paint(Disc(c, c + o, 4), ink);
    p.Paint(Disc(c, c - o, 4), ink);
  }
  return p;
}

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
  const std::pair<const char*, Icon> icons[] = {{"stick_base.png", StickBase()},
                                                {"stick_knob.png", StickKnob()},
                                                {"fire_button.png", FireButton()},
                                                {"scope_button.png", ScopeButton()},
                                                {"jump_button.png", JumpButton()},
                                                {"round_button.png", RoundButton()},
                                                {"button.png", MenuButton(false)},
                                                {"button_pressed.png", MenuButton(true)},
                                                {"panel.png", Panel()},
                                                {"icon_pause.png", PauseIcon()},
                                                {"icon_play.png", PlayIcon()},
                                                {"icon_back.png", BackIcon()},
                                                {"icon_settings.png", GearIcon()},
                                                {"icon_lock.png", LockIcon()},
                                                {"icon_coin.png", CoinIcon()},
                                                {"icon_diamond.png", DiamondIcon()},
                                                {"icon_gem.png", GemIcon()},
                                                {"icon_rifle.png", RifleIcon()},
                                                {"icon_sniper.png", SniperIcon()},
                                                {"icon_rockets.png", RocketsIcon()},
                                                {"icon_guns.png", GunsIcon()},
                                                {"reticle.png", Reticle()},
                                                {"hit_marker.png", HitMarker()},
                                                {"scope_overlay.png", ScopeOverlay()},
                                                {"solid_white.png", SolidWhite()}};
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

// ---- the application icon: one drawing, as SVG and as PNG at each size ----

// A mark of the icon in a 256 x 256 square: a rounded box (x0, y0, x1, y1, radius), a
// triangle (three corners), a ring (centre, outer radius, width), a stroke with round
// ends (two ends, width) or a dot (centre, radius).
struct Mark {
  enum Kind { RoundBox, Tri, Ring, Stroke, Dot } kind;
  std::array<float, 6> v;
  Rgba c;
};

const Rgba kSlate{38, 50, 58, 1}, kHills{79, 107, 69, 1}, kFarHills{61, 84, 62, 1},
    kSight{242, 153, 46, 1};

// A valley under a rifle sight, on a dark rounded square.
const std::vector<Mark>& AppIconMarks() {
  static const std::vector<Mark> marks = {
      {Mark::RoundBox, {12, 12, 244, 244, 48, 0}, kSlate},
      {Mark::Tri, {96, 204, 170, 110, 226, 204}, kFarHills},
      {Mark::Tri, {30, 204, 96, 100, 168, 204}, kHills},
      {Mark::Ring, {128, 120, 80, 14, 0, 0}, kSight},
      {Mark::Stroke, {128, 30, 128, 80, 12, 0}, kSight},
      {Mark::Stroke, {128, 160, 128, 210, 12, 0}, kSight},
      {Mark::Stroke, {38, 120, 88, 120, 12, 0}, kSight},
      {Mark::Stroke, {168, 120, 218, 120, 12, 0}, kSight},
      {Mark::Dot, {128, 120, 9, 0, 0, 0}, kSight},
  };
  return marks;
}

std::function<bool(float, float)> MarkShape(const Mark& m) {
  const auto& v = m.v;
  switch (m.kind) {
    case Mark::RoundBox:
      return RoundRect(v[0], v[1], v[2], v[3], v[4]);
    case Mark::Tri:
      return Triangle(v[0], v[1], v[2], v[3], v[4], v[5]);
    case Mark::Ring:
      return Ring(v[0], v[1], v[2], v[3]);
    case Mark::Stroke:
      return Line(v[0], v[1], v[2], v[3], v[4]);
    case Mark::Dot:
      return Disc(v[0], v[1], v[2]);
  }
  return [](float, float) { return false; };
}

Icon AppIcon(int n) {
  Icon p(n);
  const float k = 256.0f / float(n);
  for (const Mark& m : AppIconMarks()) {
    const auto inside = MarkShape(m);
    p.Paint([&](float x, float y) { return inside(x * k, y * k); }, m.c);
  }
  return p;
}

std::string Hex(const Rgba& c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", int(c.r), int(c.g), int(c.b));
  return out;
}

std::string Num(float f) {
  char out[32];
  std::snprintf(out, sizeof out, "%g", double(f));
  return out;
}

std::string AppIconSvg() {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n";
  for (const Mark& m : AppIconMarks()) {
    const auto& v = m.v;
    const std::string colour = Hex(m.c);
    switch (m.kind) {
      case Mark::RoundBox:
        s += "  <rect x=\"" + Num(v[0]) + "\" y=\"" + Num(v[1]) + "\" width=\"" + Num(v[2] - v[0]) +
             "\" height=\"" + Num(v[3] - v[1]) + "\" rx=\"" + Num(v[4]) + "\" fill=\"" + colour +
             "\"/>\n";
        break;
      case Mark::Tri:
        s += "  <polygon points=\"" + Num(v[0]) + "," + Num(v[1]) + " " + Num(v[2]) + "," +
             Num(v[3]) + " " + Num(v[4]) + "," + Num(v[5]) + "\" fill=\"" + colour + "\"/>\n";
        break;
      case Mark::Ring:  // the stroke is centred on the circle's line
        s += "  <circle cx=\"" + Num(v[0]) + "\" cy=\"" + Num(v[1]) + "\" r=\"" +
             Num(v[2] - v[3] / 2) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
             Num(v[3]) + "\"/>\n";
        break;
      case Mark::Stroke:
        s += "  <line x1=\"" + Num(v[0]) + "\" y1=\"" + Num(v[1]) + "\" x2=\"" + Num(v[2]) +
             "\" y2=\"" + Num(v[3]) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(v[4]) +
             "\" stroke-linecap=\"round\"/>\n";
        break;
      case Mark::Dot:
        s += "  <circle cx=\"" + Num(v[0]) + "\" cy=\"" + Num(v[1]) + "\" r=\"" + Num(v[2]) +
             "\" fill=\"" + colour + "\"/>\n";
        break;
    }
  }
  return s + "</svg>\n";
}

const char* kAppId = "io.ironvale.Ironvale";

// ICONDIR/io.ironvale.Ironvale.svg and io.ironvale.Ironvale-<size>.png for the usual
// icon theme sizes.
int WriteAppIcon(const std::string& dir) {
  const std::string svg = dir + "/" + kAppId + ".svg";
  FILE* f = std::fopen(svg.c_str(), "wb");
  const std::string text = AppIconSvg();
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::cerr << "ironvale-make-pictures: cannot write " << svg << "\n";
    return 2;
  }
  std::cout << svg << "\n";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string path = dir + "/" + kAppId + "-" + std::to_string(size) + ".png";
    if (!WritePng(AppIcon(size), path)) {
      std::cerr << "ironvale-make-pictures: cannot write " << path << "\n";
      return 2;
    }
    std::cout << path << " " << size << "x" << size << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: ironvale-make-pictures OUTDIR [CONTROLSDIR [ICONDIR]]\n";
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
  if (argc >= 3)
    if (const int code = WriteControls(argv[2])) return code;
  return argc == 4 ? WriteAppIcon(argv[3]) : 0;
}
