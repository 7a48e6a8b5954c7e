/*
 * Handles the main menu's buttons: they click, then change scene, open a store page or switch the
 * exit dialog. Play and Continue share one scene step, Exit and ButtonNo use one switch in
 * opposite directions, and only ButtonYes quits.
 */
#include "menus/MainMenu.h"

#include "monetization/CustomAnalytics.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"

namespace ironvale {

namespace {
constexpr const char* kScreen = "MainMenu";

// The mode selection follows the main menu directly in the build order.
void LoadNextScene() {
  // The target is found by position, so reordering the build list changes where Play and Continue
  // lead.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}
}  // namespace

void MainMenu::ClickSound() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(buttonSound);
}

// The dialog gets the opposite of `on`, so it is not shown together with the three buttons.
void MainMenu::ShowMenuButtons(bool on) {
  dialogexit->SetActive(!on);
  play->SetActive(on);
  feedback->SetActive(on);
  exitbt->SetActive(on);
}

void MainMenu::Play() {
  ClickSound();
  // The trailing space is part of the event name.
  CustomAnalytics::logLevelStarted("Play ", kScreen);
  LoadNextScene();
}

void MainMenu::Continue() {
  ClickSound();
  LoadNextScene();
}

void MainMenu::FeedBack() {
  CustomAnalytics::logLevelStarted("Rate ", kScreen);
  OrvellaAds::Instance()->RateUs();
  ClickSound();
}

void MainMenu::moreapps() {
  CustomAnalytics::logLevelStarted("More ", kScreen);
  OrvellaAds::Instance()->MoreApps();
  ClickSound();
}

void MainMenu::Exit() {
  CustomAnalytics::logLevelStarted("Exit", kScreen);
  ClickSound();
  ShowMenuButtons(false);
}

void MainMenu::ButtonYes() {
  CustomAnalytics::logLevelStarted("Exit_Yes", kScreen);
  ClickSound();
  engine::Application::Quit();
}

void MainMenu::ButtonNo() {
  CustomAnalytics::logLevelStarted("Exit_No", kScreen);
  ClickSound();
  ShowMenuButtons(true);
}

}  // namespace ironvale
