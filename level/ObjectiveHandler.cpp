/*
 * Leads the player through a level's objectives in list order. InitObjeiveMech starts the
 * tracking, and EnemyKilled or Progressed moves Progress on. A step to a further objective starts
 * a fade, which Update runs and during which Swap exchanges the scene objects; a step past the
 * last one reports success to the play controller. Start has to run before InitObjeiveMech,
 * because it clears Started and picks the level.
 */
#include "level/ObjectiveHandler.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "combat/AS_BulletHiter.h"
#include "level/GameManager1.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

namespace {

// to_chars writes no terminating zero, so the string is built from the end pointer it returns. The
// text is the shortest that reads back as the same float, for example 0.5.
std::string FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// The message banner is the object holding the message label.
engine::GameObject& Banner(const engine::Text& label) {
  engine::GameObject* banner = label.gameObject()->ParentObject();
  if (!banner) throw std::runtime_error("lastcheckpointtext has no banner object above it");
  return *banner;
}

// Counts list entries without looking at AObject, so each entry stands for one kill.
int Count(const Objective& o) { return static_cast<int>(o.AsociatedObjects.size()); }

}  // namespace

void ObjectiveHandler::Awake() { instance = this; }

void ObjectiveHandler::Start() {
  Started = false;
  currentLevel = GlobalScripts::CurrLevelIndex;
}

// Returns null, after logging, for an index outside the lists and for an empty list. A non-null
// result therefore has at least one objective, which front() and size() - 1 in the callers rely
// on.
Level* ObjectiveHandler::LevelList() {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) {
    engine::Debug::LogError(name() + ": ObjectiveHandler has no objective list for level index " +
                            std::to_string(currentLevel) + " (AllObjectives has " +
                            std::to_string(AllObjectives.size()) + ")");
    return nullptr;
  }
  Level& level = AllObjectives[static_cast<size_t>(currentLevel)];
  if (level.All.empty()) {
    engine::Debug::LogError(name() + ": ObjectiveHandler's objective list for level index " +
                            std::to_string(currentLevel) + " is empty");
    return nullptr;
  }
  return &level;
}

// Clamps Progress into the list: with 3 objectives, a Progress of 3 after completion still gives
// entry 2.
const Objective& ObjectiveHandler::CurrentObjective(const Level& level) const {
  const size_t last = level.All.size() - 1;
  return level.All[std::min(static_cast<size_t>(std::max(Progress, 0)), last)];
}

void ObjectiveHandler::InitObjeiveMech() {
  Started = true;
  Progress = 0;
  Level* level = LevelList();
  if (!level) return;
  // The first objective's objects stay as the scene placed them.
  const Objective& first = level->All.front();
  if (first.type == ObjectiveTypes::Kill) Enemies = Count(first);
}

// Only sets the flags; Update does the fading. The alpha is not reset, so a fade begun during a
// fade-out goes on from the current alpha.
void ObjectiveHandler::BeginFade() {
  toFade->gameObject()->SetActive(true);
  fading = true;
  fadeIn = true;
  fadeOut = false;
}

// Advances whatever the type of the current objective, without looking at Enemies. With 3
// objectives the first two calls start a fade and the third completes the level.
void ObjectiveHandler::Progressed() {
  Level* level = LevelList();
  if (!level) return;
  Progress += 1;
  if (Progress < static_cast<int>(level->All.size()))
    BeginFade();
  else
    LevelCompleted();
}

void ObjectiveHandler::EnemyKilled() {
  // Every report re-arms the sniper kit's hit latch 3 s later, whatever it counts for.
  Invoke("setcheck", 3.0f);
  // Before the tracker starts there is no count yet (Enemies is 0): a kill then
  // would finish the first objective at once.
  if (!Started) return;
  Level* level = LevelList();
  if (!level) return;
  if (CurrentObjective(*level).type != ObjectiveTypes::Kill) return;
  // With two entries in the objective the first kill leaves 1 and returns; the second leaves 0 and
  // moves on.
  Enemies -= 1;
  if (Enemies > 0) return;
  Progress += 1;
  if (Progress < static_cast<int>(level->All.size())) {
    BeginFade();
    return;
  }
  LevelCompleted();
}

void ObjectiveHandler::LevelCompleted() {
  if (GameManager1::instance)
    GameManager1::instance->OnSuccessAfter();
  else
    engine::Debug::LogError(name() +
                            ": ObjectiveHandler found no play controller to report the "
                            "completed level to");
  engine::Debug::Log("Level completed");
  // Runs even when no play controller was found. The button's local position is stored and then
  // read back for the log, so the log shows the stored values.
  const engine::Vector3 at = fbtn->transform()->localPosition();
  engine::PlayerPrefs::SetFloat(keys::xx, at.x);
  engine::PlayerPrefs::SetFloat(keys::yy, at.y);
  engine::Debug::Log("xx = " + FloatText(engine::PlayerPrefs::GetFloat(keys::xx)));
  engine::Debug::Log("yy = " + FloatText(engine::PlayerPrefs::GetFloat(keys::yy)));
}

void ObjectiveHandler::Update() {
  if (!Started || !fading) return;
  engine::Color c = toFade->color;
  if (fadeIn) {
    // The alpha changes by the frame time, so each direction takes about one second. It may
    // overshoot, say from 0.99 to 1.01; the next frame then takes the else branch.
    if (c.a < 1.0f) {
      c.a += engine::Time::deltaTime();
      toFade->color = c;
    } else {
      fadeIn = false;
      fadeOut = true;
      // Done once per fade-in, when the overlay is at full alpha, so the change of objects happens
      // behind it.
      Swap();
    }
  } else if (fadeOut) {
    if (c.a > 0.0f) {
      c.a -= engine::Time::deltaTime();
      toFade->color = c;
    } else {
      fadeOut = false;
      fading = false;
      fadeIn = false;
      toFade->gameObject()->SetActive(false);
    }
  }
}

void ObjectiveHandler::Swap() {
  Level* level = LevelList();
  if (!level) return;
  const int size = static_cast<int>(level->All.size());
  // A kill during the fade-in can complete the objective just reached; then
  // there is a finished objective to retire but none left to show.
  const int previous = Progress - 1;
  if (previous >= 0 && previous < size)
    for (AssociatedObject& a : level->All[static_cast<size_t>(previous)].AsociatedObjects)
      if (a.DisableOnNext && a.AObject) a.AObject->SetActive(false);  // killed ones may be gone
  if (Progress < 0 || Progress >= size) return;
  Objective& current = level->All[static_cast<size_t>(Progress)];
  // Runs after the switching off above, so an object listed in both the old and the new objective
  // ends up on.
  for (AssociatedObject& a : current.AsociatedObjects)
    if (a.AObject) a.AObject->SetActive(true);
  if (current.type == ObjectiveTypes::Kill) Enemies = Count(current);
}

// The text changes at once, while the banner is switched on after 3 s and off after 15 s, giving
// about 12 s of display.
void ObjectiveHandler::checklastobjective(std::string text) {
  lastcheckpointtext->text = std::move(text);
  Invoke("on_highlightedtext", 3.0f);
  Invoke("off_highlightedtext", 15.0f);
}

// The quicker variant: on after 0.1 s and off after 5 s.
void ObjectiveHandler::settextontext(std::string settext) {
  lastcheckpointtext->text = std::move(settext);
  Invoke("on_highlightedtext", 0.1f);
  Invoke("off_highlightedtext", 5.0f);
}

void ObjectiveHandler::on_highlightedtext() { Banner(*lastcheckpointtext).SetActive(true); }

void ObjectiveHandler::off_highlightedtext() { Banner(*lastcheckpointtext).SetActive(false); }

void ObjectiveHandler::setcheck() { AS_BulletHiter::chek = true; }

void ObjectiveHandler::level_caseScenerio() {}

}  // namespace ironvale
