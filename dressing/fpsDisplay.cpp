#include "dressing/fpsDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/gui/GUI.h"

namespace ironvale {

namespace {

// `value` with `decimals` places. The value is first taken to 7 significant
// digits (what a float really holds), then rounded half away from zero on those
// decimal digits, so 16.65 reads 16.7 although its binary form is a hair below.
std::string Fixed(float value, int decimals) {
  if (!std::isfinite(value)) return "--";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  // buf is "d.dddddde+XX": seven digits and the power of ten of the first one.
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 6);
  const int exponent = std::atoi(buf + 9);
  // The value times 10^decimals is 0.digits times 10^keep.
  const int keep = exponent + 1 + decimals;
  std::string whole;
  char next = '0';
  if (keep <= 0) {
    whole = "0";
    if (keep == 0) next = digits[0];
  } else if (keep < static_cast<int>(digits.size())) {
    whole = digits.substr(0, static_cast<size_t>(keep));
    next = digits[static_cast<size_t>(keep)];
  } else {
    whole = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
  }
  if (next >= '5') {
    int i = static_cast<int>(whole.size()) - 1;
    while (i >= 0 && whole[static_cast<size_t>(i)] == '9') whole[static_cast<size_t>(i--)] = '0';
    if (i < 0)
      whole.insert(whole.begin(), '1');
    else
      ++whole[static_cast<size_t>(i)];
  }
  const size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
  const bool negative = value < 0 && whole != "0";
  if (whole.size() < static_cast<size_t>(decimals) + 1)
    whole.insert(0, static_cast<size_t>(decimals) + 1 - whole.size(), '0');
  if (decimals > 0) whole.insert(whole.size() - static_cast<size_t>(decimals), ".");
  return negative ? "-" + whole : whole;
}

}  // namespace

std::string fpsDisplay::Readout(float deltaTime) {
  const float msec = deltaTime * 1000.0f;
  const float fps = 1.0f / deltaTime;
  const std::string rate = deltaTime > 0.0f && std::isfinite(fps) ? Fixed(fps, 0) : "--";
  return Fixed(msec, 1) + " ms (" + rate + " fps)";
}

void fpsDisplay::Update() { deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f; }

namespace {
// The canvases' scale: (W/1280)^0.5 * (H/720)^0.5.
float CanvasScale(int w, int h) {
  if (w <= 0 || h <= 0) return 0.0f;
  return std::sqrt((static_cast<float>(w) / 1280.0f) * (static_cast<float>(h) / 720.0f));
}
}  // namespace

int fpsDisplay::FontSize(int screenWidth, int screenHeight) {
  return std::max(10,
                  static_cast<int>(std::lround(16.0f * CanvasScale(screenWidth, screenHeight))));
}

engine::Rect fpsDisplay::LabelRect(int screenWidth, int screenHeight) {
  const float font = static_cast<float>(FontSize(screenWidth, screenHeight));
  const float margin = std::round(6.0f * CanvasScale(screenWidth, screenHeight));
  const float height = std::round(font * 1.5f);
  // "1000.0 ms (10000 fps)" is about 11 font sizes wide.
  const float width = std::round(font * 12.0f);
  return engine::Rect(margin, static_cast<float>(screenHeight) - margin - height, width, height);
}

void fpsDisplay::OnGUI() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const engine::Rect rect = LabelRect(w, h);
  // A dim box keeps the white text readable over a bright sky.
  engine::GUI::Box(rect, "");
  engine::GUIStyle style;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.fontSize = FontSize(w, h);
  style.normal.textColor = engine::Color::white();
  engine::GUI::Label(rect, Readout(deltaTime), style);
}

}  // namespace ironvale
