/*
 * Runs the flight HUD as a small state machine: OnGUI looks at Mode on each pass and plays (0),
 * waits out a death (1), shows a pause screen (2) or draws nothing. Start takes the kill total
 * from the level's objectives and finds the kill counter, the player and its weapons. Playing then
 * copies their state into labels and icons. GameManager sets Mode 1 on death, and two seconds
 * later the failure dialog is asked for.
 */
#include "level/GameUI.h"

#include <cmath>
#include <string>

#include "level/GameDialogs.h"
#include "level/GameManager.h"
#include "level/GameManager1.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/gui/GUI.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/PlayerController.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"

namespace ironvale {

namespace {

using engine::flight::PlayerController;
using engine::flight::WeaponController;

void SetTextEnabled(const engine::Ref<engine::Text>& t, bool on) {
  if (engine::Text* text = t.get()) text->SetEnabled(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}

}  // namespace

// Adds up the objects tied to Kill objectives, not the objectives themselves: two Kill objectives
// with 3 and 2 objects give 5.
int GameUI::ObjectiveKills(const Level& level) {
  int kills = 0;
  for (const Objective& o : level.All)
    if (o.type == ObjectiveTypes::Kill) kills += static_cast<int>(o.AsociatedObjects.size());
  return kills;
}

void GameUI::FollowObjectives() {
  // One HUD serves every level of the scene, so the count after the slash comes
  // from the level's objectives; a scene without a list for the level keeps the
  // count it was given.
  const ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
  if (!tracker) return;
  // The index can hold any value, so both ends are checked before it is cast to an unsigned
  // subscript.
  const int index = GlobalScripts::CurrLevelIndex;
  if (index < 0 || index >= static_cast<int>(tracker->AllObjectives.size())) return;
  const Level& level = tracker->AllObjectives[static_cast<size_t>(index)];
  if (level.All.empty()) return;
  totalenemies = ObjectiveKills(level);
}

// Both references change together, so weapon never outlives a player that was not found.
void GameUI::FindPlayer() {
  play = engine::FindObjectOfType<PlayerController>();
  weapon = play ? play->GetComponent<WeaponController>() : nullptr;
}

void GameUI::Start() {
  FollowObjectives();
  game = engine::FindObjectOfType<GameManager>();
  FindPlayer();
  engine::log::Info(std::to_string(weapon ? weapon->CurrentWeapon : 0));
}

void GameUI::SetIcon(int slot, bool on) {
  if (slot < 0 || slot >= static_cast<int>(weaponicons.size())) return;
  if (engine::GameObject* icon = weaponicons[static_cast<size_t>(slot)].get()) icon->SetActive(on);
}

void GameUI::OnGUI() {
  if (skin.assigned()) engine::GUI::skin = &skin;
  // Leaving Mode 1 re-arms the failure call for the next death; a call already scheduled still
  // runs.
  if (Mode != 1) deathPending_ = false;
  switch (Mode) {
    case 0:
      Playing();
      break;
    case 1:
      // One failure call per death: a call every pass would report the failure
      // dozens of times a second and pile up calls while time stands still.
      if (!deathPending_) {
        deathPending_ = true;
        Invoke(&GameUI::death, 2.0f);
      }
      break;
    case 2:
      Paused();
      break;
    default:
      break;
  }
}

void GameUI::Playing() {
  // The key is read before the player check, so pausing works without a player. It goes through
  // the play controller's dialogs and leaves Mode alone.
  if (engine::Input::GetKeyDown(engine::KeyCode::P)) {
    GameManager1* pc = GameManager1::instance.get();
    if (!pc) pc = engine::FindObjectOfType<GameManager1>();
    if (pc) pc->OnTapPause();
  }
  // Until a player exists, each pass only searches; the labels start on the pass after it is
  // found.
  if (!play) {
    FindPlayer();
    return;
  }
  // Undoes the false that Paused sets, since Resume only changes Mode and the clock.
  play->Active = true;

  if (GameManager* g = game.get())
    if (g->Killed <= totalenemies)
      SetText(killedtext, std::to_string(g->Killed) + "/" + std::to_string(totalenemies));

  if (auto* dm = play->GetComponent<engine::flight::DamageManager>())
    SetText(healthtext, std::to_string(dm->HP));

  WeaponController* w = weapon.get();
  // Here i is the weapon index awaited next, so the swap and its sound run once per match, not on
  // every pass. At i = 0 icon 3 goes off, icon 0 comes on and i becomes 1; at 3 it wraps to 0.
  if (w && i == w->CurrentWeapon) {
    SetIcon(i == 0 ? 3 : i - 1, false);
    SetTextEnabled(Reloadingtext, false);
    SetIcon(i, true);
    if (auto* source = GetComponent<engine::AudioSource>(); source && !buttonsound.empty())
      source->PlayOneShot(buttonsound);
    i = i >= 3 ? 0 : i + 1;
  }

  if (engine::flight::WeaponLauncher* current = w ? w->current() : nullptr) {
    if (current->Ammo < 1 && current->ReloadingProcess() > 0) {
      if (current->InfinityAmmo) {
        SetTextEnabled(Reloadingtext, false);
      } else {
        SetTextEnabled(Reloadingtext, true);
        // The process value counts down from 1: 0.25 left shows 75%. From 97% the label is hidden
        // again.
        const int p = static_cast<int>(std::floor((1.0f - current->ReloadingProcess()) * 100.0f));
        SetText(Reloadingtext, "Reloading " + std::to_string(p) + "%");
        if (p >= 97) SetTextEnabled(Reloadingtext, false);
      }
    } else if (current->InfinityAmmo) {
      SetTextEnabled(ammotext, false);
    } else {
      SetTextEnabled(ammotext, true);
      SetTextEnabled(Reloadingtext, false);
      SetText(ammotext, std::to_string(current->Ammo));
    }
  }

  // The labels are drawn large on the left, then small on the right; the pause
  // screen's label keeps the last size.
  if (skin.assigned()) {
    skin.label.alignment = engine::TextAnchor::UpperLeft;
    skin.label.fontSize = 30;
    skin.label.alignment = engine::TextAnchor::UpperRight;
    skin.label.fontSize = 16;
    skin.label.alignment = engine::TextAnchor::UpperLeft;
  }
}

void GameUI::Paused() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  // Runs on every pass in Mode 2, so the clock stays frozen until a button changes Mode as well as
  // the time scale.
  if (PlayerController* p = play.get()) p->Active = false;
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
  engine::Time::SetTimeScale(0);

  // A copy, so centring the title leaves the skin's own label style alone.
  engine::GUIStyle title = engine::GUI::skin ? engine::GUI::skin->label : engine::GUIStyle{};
  title.alignment = engine::TextAnchor::MiddleCenter;
  if (!skin.assigned()) title.fontSize = 16;
  engine::GUI::Label(engine::Rect(0, h / 2 + 10, w, 30), "Pause", title);

  if (!Logo.empty())
    engine::GUI::DrawTexture(
        engine::Rect(w / 2 - Logo.width() / 2, h / 2 - 150, Logo.width(), Logo.height()), Logo);

  if (engine::GUI::Button(engine::Rect(w / 2 - 150, h / 2 + 50, 300, 40), "Resume")) {
    Mode = 0;
    engine::Time::SetTimeScale(1);
  }
  if (engine::GUI::Button(engine::Rect(w / 2 - 150, h / 2 + 100, 300, 40), "Main menu")) {
    // The time scale outlives the scene, so it is restored before the menu loads.
    engine::Time::SetTimeScale(1);
    Mode = 0;
    engine::SceneManager::LoadScene("Mainmenu");
  }
}

void GameUI::death() {
  if (GameDialogs* d = engine::FindObjectOfType<GameDialogs>()) {
    d->Dia_Failed();
  } else {
    engine::log::Error(name() + ": GameUI.death: no GameDialogs in the scene");
  }
}

}  // namespace ironvale
