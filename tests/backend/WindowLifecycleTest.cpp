// The window saves the settings store when it loses focus and when the system is about to suspend
// or end the game, not only on quit: a player who alt-tabs away and never comes back, or whose
// phone puts the game in the background and later kills it, keeps their progress.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/WindowLifecycle.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::backend::ClassifyLifecycleEvent;
using engine::backend::LifecycleEvent;
using engine::backend::SaveOnLifecycleEvent;

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  return ev;
}

SDL_Event TypedEvent(Uint32 type) {
  SDL_Event ev{};
  ev.type = type;
  return ev;
}

// What the store file holds, read by a store of its own.
int StoredLevel(const testing_support::TestEngine& t) {
  engine::SettingsStore s(t.dataDir() / "settings.ivs");
  s.Load();
  return s.GetInt("CurrentLevel", -1);
}

TEST(WindowLifecycle, EventsThatSaveAndEventsThatDoNot) {
  struct Case {
    const char* name;
    SDL_Event ev;
    LifecycleEvent kind;
  };
  const Case cases[] = {
      {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), LifecycleEvent::FocusLost},
      {"about to be suspended", TypedEvent(SDL_APP_WILLENTERBACKGROUND),
       LifecycleEvent::WillEnterBackground},
      {"about to be ended", TypedEvent(SDL_APP_TERMINATING), LifecycleEvent::Terminating},
      {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), LifecycleEvent::None},
      {"window hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), LifecycleEvent::None},
      {"back from the background", TypedEvent(SDL_APP_DIDENTERFOREGROUND), LifecycleEvent::None},
      {"a key", TypedEvent(SDL_KEYDOWN), LifecycleEvent::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyLifecycleEvent(c.ev), c.kind);
    testing_support::TestEngine t;
    t->store().SetInt("CurrentLevel", 4);
    const bool saves = c.kind != LifecycleEvent::None;
    EXPECT_EQ(SaveOnLifecycleEvent(*t, ClassifyLifecycleEvent(c.ev)), saves);
    EXPECT_EQ(StoredLevel(t), saves ? 4 : -1);
    EXPECT_EQ(t->store().Dirty(), !saves);
    EXPECT_TRUE(t.log().Errors().empty());
  }
}

TEST(WindowLifecycle, OnlyUnsavedChangesAreWrittenAndAFailedSaveIsRetried) {
  testing_support::TestEngine t;
  const auto focusLost = ClassifyLifecycleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(SaveOnLifecycleEvent(*t, focusLost)) << "nothing to save";
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "settings.ivs"));

  // A folder where the temp file must go makes the save fail: one error line, still unsaved.
  t->store().SetInt("CurrentLevel", 7);
  std::filesystem::create_directory(t.dataDir() / "settings.ivs.tmp");
  EXPECT_FALSE(SaveOnLifecycleEvent(*t, focusLost));
  EXPECT_EQ(t.log().Errors().size(), 1u);
  EXPECT_TRUE(t->store().Dirty());

  std::filesystem::remove(t.dataDir() / "settings.ivs.tmp");
  EXPECT_TRUE(SaveOnLifecycleEvent(*t, focusLost));
  EXPECT_EQ(StoredLevel(t), 7);
  EXPECT_FALSE(SaveOnLifecycleEvent(*t, focusLost)) << "saved already";
}

// The events as SDL itself queues and delivers them (no display needed for the event queue).
TEST(WindowLifecycle, EventsFromTheSdlQueueSave) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  for (Uint32 type : {Uint32{SDL_APP_WILLENTERBACKGROUND}, Uint32{SDL_APP_TERMINATING}}) {
    testing_support::TestEngine t;
    t->store().SetInt("CurrentLevel", 9);
    SDL_Event pushed = TypedEvent(type);
    ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
    SDL_Event ev;
    bool saved = false;
    while (SDL_PollEvent(&ev)) saved |= SaveOnLifecycleEvent(*t, ClassifyLifecycleEvent(ev));
    EXPECT_TRUE(saved);
    EXPECT_EQ(StoredLevel(t), 9);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
