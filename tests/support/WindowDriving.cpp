/*
 * Looks up tools through the shell and works out click positions by laying a scene out in a
 * headless engine of the window's size.
 */
#include "tests/support/WindowDriving.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

WindowPoint CentreInWindow(const std::string& scene, const std::string& object, int width,
                           int height) {
  engine::EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  TestEngine te(config);
  EXPECT_TRUE(te->LoadBuildList());
  EXPECT_TRUE(te->LoadSceneNow(scene)) << scene;
  engine::GameObject* go = te.Object(object);
  EXPECT_NE(go, nullptr) << object << " in " << scene;
  // EXPECT_NE records the failure but does not return, so null has to be handled here.
  if (!go) return {};
  engine::ui::LayoutAll(*te);
  const engine::Rect r = engine::ui::GeometryOf(go->transform()).rect;
  // UI rectangles measure y from the bottom, the window from the top: at height 720, a rectangle
  // with y 100 and height 40 has its centre at 720 - 120 = 600.
  return {static_cast<int>(r.x + r.width / 2), height - static_cast<int>(r.y + r.height / 2)};
}

}  // namespace testing_support
