// The level selection screens mark each locked level with a padlock: with the
// stored progress at a few values, exactly the locked buttons show the mark, on
// the first mission's screen and on missions 2-4.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/ui/UiModule.h"
#include "state/Keys.h"
#include "tests/menus/MenuTestUtil.h"

namespace {

using engine::PlayerPrefs;

struct LockCase {
  const char* scene;
  const char* key;
  std::optional<int> stored;  // nullopt: absent
  int open;                   // unlocked levels once the screen has clamped the key
};

class LockMarks : public menus_test::MenuTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockMarks, ExactlyTheLockedLevelsShowAPadlock) {
  const LockCase& c = GetParam();
  ASSERT_TRUE(eng->LoadBuildList());
  if (c.stored) PlayerPrefs::SetInt(c.key, *c.stored);
  Open(c.scene);
  Frames(2);
  std::set<std::string> drawn;
  for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(*eng))
    drawn.insert(item.object);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const bool locked = n > c.open;
    const std::string mark = "LockMark" + std::to_string(n);
    EXPECT_EQ(Active(mark), locked);
    // Drawn as a player sees it: the padlock's body over the button.
    EXPECT_EQ(drawn.count(mark + " Body"), locked ? 1u : 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, LockMarks,
                         ::testing::Values(LockCase{"Mission 1", "LevelOpen", std::nullopt, 1},
                                           LockCase{"Mission 1", "LevelOpen", 4, 4},
                                           LockCase{"Mission 1", "LevelOpen", 10, 10},
                                           LockCase{"Mission 1", "LevelOpen", 14, 10},
                                           LockCase{"Mission 2", "Tank2", 3, 3},
                                           LockCase{"Mission 2", "Tank2", 0, 1},
                                           LockCase{"Mission 3", "Tank3", 7, 7},
                                           LockCase{"Mission 3", "Tank3", 10, 10},
                                           LockCase{"Mission 4", "Tank4", std::nullopt, 1},
                                           LockCase{"Mission 4", "Tank4", 9, 9}));

}  // namespace
