// The weapon carousels: the start state, wrapping at both ends with its log lines,
// the hide order of each shown icon, and entries beyond the used ones left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/weapontoggler.h"
#include "controls/weapontoggler1.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using ironvale::WeaponCarousel;
using testing_support::TestEngine;

namespace {

// Writes "-k" into a shared list when its icon is hidden.
class HideProbe : public engine::Component {
 public:
  // Null until Make sets it just after adding the component; with no list, a hide is not recorded.
  std::vector<std::string>* events = nullptr;
  // Runs when an active icon is switched off. Hiding an icon that is already hidden adds no entry,
  // so the list holds real changes in the order they happened.
  void OnDisable() override {
    if (events) events->push_back("-" + gameObject()->name());
  }
};

// Builds a carousel by its registered type name, runs it through the engine and reads two results:
// which icons are shown now, and in which order icons were hidden on the way.
class CarouselTest : public ::testing::Test {
 protected:
  // A carousel of the given type name with `count` icons named "0", "1", ...
  WeaponCarousel* Make(const std::string& type, int count, int configuredIndex = 0) {
    GameObject* go = GameObject::Create("Carousel");
    auto* c = dynamic_cast<WeaponCarousel*>(go->AddComponent(type));
    for (int k = 0; k < count; ++k) {
      // The name is the icon's index as text, so an entry "-2" in the hidden list means icons[2]
      // was switched off.
      GameObject* icon = GameObject::Create(std::to_string(k));
      icon->AddComponent<HideProbe>()->events = &hidden;
      icons.push_back(icon);
      c->icons.emplace_back(icon);
    }
    // Set before the test runs its first frame, so the start code already sees this index.
    c->i = configuredIndex;
    return c;
  }
  // Indices of the shown icons among the first `count`.
  std::vector<int> Shown(int count) const {
    std::vector<int> out;
    for (int k = 0; k < count; ++k)
      if (icons[static_cast<size_t>(k)]->activeSelf()) out.push_back(k);
    return out;
  }
  void ShowAll() {
    for (GameObject* g : icons) g->SetActive(true);
    // Cleared last, so that only hides after this call are compared.
    hidden.clear();
  }

  // Declared before the engine: the icons still report hiding while it shuts down.
  std::vector<std::string> hidden;
  std::vector<GameObject*> icons;
  TestEngine te;
};

TEST_F(CarouselTest, StartShowsTheFirstIconWhateverTheIndex) {
  WeaponCarousel* c = Make("weapontoggler", 3, 2);
  te.Frames(1);
  EXPECT_EQ(Shown(3), std::vector<int>{0});
  // All three icons begin active, so the first frame must hide 1 and 2, each once and in this
  // order.
  EXPECT_EQ(hidden, (std::vector<std::string>{"-1", "-2"}));
  EXPECT_EQ(c->i, 2);
  // The first forward press steps from the configured 2 and wraps to 0.
  c->arrowforward();
  // With three icons, 2 + 1 passes the last index and becomes 0. Had the start reset the index to
  // 0, this press would give 1.
  EXPECT_EQ(c->i, 0);
  EXPECT_EQ(Shown(3), std::vector<int>{0});
  EXPECT_TRUE(te.log().Has("i = 0"));
}

struct StepCase {
  const char* type;
  int icons;
  std::vector<int> steps;  // +1 forward, -1 backward
  std::vector<std::string> logs;
  int shown;
};

class CarouselStepTest : public CarouselTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CarouselStepTest, ArrowsWrapAndLogTheIndex) {
  const StepCase& s = GetParam();
  WeaponCarousel* c = Make(s.type, s.icons);
  te.Frames(1);
  // Drops anything logged during the first frame, because the log is compared as a whole with the
  // expected lines below.
  te.log().Clear();
  for (int step : s.steps) step > 0 ? c->arrowforward() : c->arrowbackward();
  EXPECT_EQ(te.log().Texts(), s.logs);
  EXPECT_EQ(c->i, s.shown);
  EXPECT_EQ(Shown(s.icons), std::vector<int>{s.shown});
}

// Every case starts at index 0. With three icons, the steps -1, -1, +1 go 0 to 2, 2 to 1 and 1 to
// 2, with one log line for each step, and leave icon 2 shown.
INSTANTIATE_TEST_SUITE_P(
    Steps, CarouselStepTest,
    ::testing::Values(
        StepCase{"weapontoggler", 3, {-1}, {"i = 2"}, 2},
        StepCase{"weapontoggler", 3, {+1, +1, +1}, {"i = 1", "i = 2", "i = 0"}, 0},
        StepCase{"weapontoggler", 3, {-1, -1, +1}, {"i = 2", "i = 1", "i = 2"}, 2},
        StepCase{"weapontoggler1", 4, {-1}, {"i = 3"}, 3},
        StepCase{"weapontoggler1", 4, {-1, +1}, {"i = 3", "i = 0"}, 0},
        StepCase{"weapontoggler1", 4, {+1, +1, +1, +1}, {"i = 1", "i = 2", "i = 3", "i = 0"}, 0}));

struct HideCase {
  const char* type;
  int icons;
  int index;
  std::vector<std::string> hidden;
};

class CarouselHideOrderTest : public CarouselTest,
                              public ::testing::WithParamInterface<HideCase> {};

TEST_P(CarouselHideOrderTest, HidesTheOtherIconsInTheVariantsOrder) {
  const HideCase& h = GetParam();
  WeaponCarousel* c = Make(h.type, h.icons);
  te.Frames(1);
  // After the first frame only icon 0 is still active, so the other icons could not report a hide.
  // Showing them all again makes each hide done by changer visible in the list.
  ShowAll();
  c->i = h.index;
  c->changer();
  EXPECT_EQ(hidden, h.hidden);
  EXPECT_EQ(Shown(h.icons), std::vector<int>{h.index});
}

// The vectors are compared element by element, so order matters. Index 3 of weapontoggler1 is the
// one case that is not ascending: 0, 2, 1. Sorting the hides would fail here.
INSTANTIATE_TEST_SUITE_P(Orders, CarouselHideOrderTest,
                         ::testing::Values(HideCase{"weapontoggler", 3, 0, {"-1", "-2"}},
                                           HideCase{"weapontoggler", 3, 1, {"-0", "-2"}},
                                           HideCase{"weapontoggler", 3, 2, {"-0", "-1"}},
                                           HideCase{"weapontoggler1", 4, 0, {"-1", "-2", "-3"}},
                                           HideCase{"weapontoggler1", 4, 1, {"-0", "-2", "-3"}},
                                           HideCase{"weapontoggler1", 4, 2, {"-0", "-1", "-3"}},
                                           HideCase{"weapontoggler1", 4, 3, {"-0", "-2", "-1"}}));

// weapontoggler1 works on four icons, so 4 and 5 are extra. They are given opposite states, which
// catches code that shows every extra entry as well as code that hides every one.
TEST_F(CarouselTest, EntriesBeyondTheUsedOnesKeepTheirVisibility) {
  WeaponCarousel* c = Make("weapontoggler1", 6);
  icons[4]->SetActive(true);
  icons[5]->SetActive(false);
  te.Frames(1);
  // Five steps back go 0, 3, 2, 1, 0, 3: one full round past the wrap and one more. Wrapping on
  // the list size of 6 would give 5 on the first step.
  for (int k = 0; k < 5; ++k) c->arrowbackward();
  EXPECT_TRUE(icons[4]->activeSelf());
  EXPECT_FALSE(icons[5]->activeSelf());
  EXPECT_EQ(Shown(4), std::vector<int>{3});
}

// Two icons are fewer than the four weapontoggler1 uses. The start and the press each add one
// error line, the index still moves to 1 and is logged, and both icons stay active.
TEST_F(CarouselTest, TooFewIconsIsOneErrorLineAndNothingSwitched) {
  WeaponCarousel* c = Make("weapontoggler1", 2);
  te.Frames(1);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  c->arrowforward();
  EXPECT_TRUE(te.log().Has("i = 1"));
  EXPECT_EQ(te.log().Errors().size(), 2u);
  EXPECT_TRUE(icons[0]->activeSelf());
  EXPECT_TRUE(icons[1]->activeSelf());
}

TEST_F(CarouselTest, BothVariantsAreSceneTypesWithTheirFieldsAndOperations) {
  for (const char* type : {"weapontoggler", "weapontoggler1"}) {
    SCOPED_TRACE(type);
    const engine::TypeInfo* info = engine::Registry::Get().FindType(type);
    // An assertion that stops the test, because the checks below dereference info.
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("icons"), nullptr);
    EXPECT_NE(info->FindField("i"), nullptr);
    for (const char* op : {"arrowforward", "arrowbackward", "changer"})
      EXPECT_NE(info->FindOp(op), nullptr) << op;
  }
  WeaponCarousel* c = Make("weapontoggler", 3);
  te.Frames(1);
  // Goes through the registry instead of a direct C++ call; one step back from 0 with three icons
  // gives 2.
  EXPECT_TRUE(engine::CallOperation(*c, "arrowbackward"));
  EXPECT_EQ(c->i, 2);
}

}  // namespace
