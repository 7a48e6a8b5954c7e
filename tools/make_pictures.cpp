// ironvale-make-pictures OUTDIR: draws the consent screen's three pictures
// (UserSplash.jpg, ConsentS1.jpg, ConsentS2.jpg) and writes them as baseline JPEGs.
// Run once when the look changes; the results are committed under assets/streaming/.
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <cstring>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ironvale-make-pictures OUTDIR\n";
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
  return 0;
}
