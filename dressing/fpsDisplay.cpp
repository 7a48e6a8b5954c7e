#include "dressing/fpsDisplay.h"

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

void fpsDisplay::OnGUI() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  engine::GUIStyle style;
  style.alignment = engine::TextAnchor::UpperLeft;
  style.fontSize = FontSize(h);
  style.normal.textColor = engine::Color::white();
  const engine::Rect rect(0, 0, static_cast<float>(w), static_cast<float>(LabelHeight(h)));
  engine::GUI::Label(rect, Readout(deltaTime), style);
}

}  // namespace ironvale
