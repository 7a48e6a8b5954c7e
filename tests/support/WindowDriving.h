#pragma once
// What the tests that drive the game's real window with X events share: whether
// a tool is installed, and where a person would click a UI object.
#include <string>

namespace testing_support {

// True when `tool` is on the PATH.
bool HaveTool(const char* tool);

struct WindowPoint {
  int x = 0, y = 0;
};
// A UI object's centre in window pixels (top-left origin), laid out headless
// at the window's size; {0, 0} with a test failure when it is missing.
WindowPoint CentreInWindow(const std::string& scene, const std::string& object, int width,
                           int height);

}  // namespace testing_support
