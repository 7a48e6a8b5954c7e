/*
 * Compares the key constants with literals typed out by hand and with the kAll list. The table's
 * length is matched to kAll, and each literal is then looked up in a set built from it, so a key
 * missing from either side shows.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/Keys.h"

namespace keys = ironvale::keys;

namespace {

// The literals are on players' devices; each must stay exactly as first shipped.
TEST(Keys, EveryLiteralIsExactlyAsStored) {
  // Odd spellings such as Enviroment and the space in Game Type are part of the stored names;
  // correcting one would lose the value saved under it.
  const std::pair<const char*, const char*> table[] = {
      {keys::CurrentLevel, "CurrentLevel"},
      {keys::LevelOpen, "LevelOpen"},
      {keys::Tank2, "Tank2"},
      {keys::Tank3, "Tank3"},
      {keys::Tank4, "Tank4"},
      {keys::Mode, "Mode"},
      {keys::Enviroment, "Enviroment"},
      {keys::GameType, "Game Type"},
      {keys::onfail, "onfail"},
      {keys::InventoryStoredToLoad, "InventoryStoredToLoad"},
      {keys::Rated, "Rated"},
      {keys::RateSeen, "RateSeen"},
      {keys::xx, "xx"},
      {keys::yy, "yy"},
      {keys::pos, "pos"},
      {keys::ConsentValue, "ConsentValue"},
      {keys::ConsentAd, "ConsentAd"},
      {keys::GameId, "GameId"},
      {keys::Coins, "Coins"},
      {keys::Diamonds, "Diamonds"},
      {keys::Gems, "Gems"},
      {keys::first_time, "first_time"},
      {keys::SelectedHorse, "SelectedHorse"},
      {keys::Playerselect1, "Playerselect1"},
      {keys::LookSensitivity, "LookSensitivity"},
      {keys::InvertY, "InvertY"},
      {keys::MasterVolume, "MasterVolume"},
      {keys::MusicVolume, "MusicVolume"},
      {keys::EffectsVolume, "EffectsVolume"},
      {keys::Fullscreen, "Fullscreen"},
      {keys::ShowFps, "ShowFps"},
  };
  // With the sizes equal, every literal listed once means kAll has no duplicates.
  ASSERT_EQ(std::size(table), keys::kAll.size());
  // A set drops repeats, so a duplicate in kAll leaves some other literal missing and the check
  // below names it.
  std::set<std::string> listed(keys::kAll.begin(), keys::kAll.end());
  for (auto& [constant, literal] : table) {
    EXPECT_STREQ(constant, literal);
    EXPECT_EQ(listed.count(literal), 1u) << literal << " missing from keys::kAll";
  }
}

}  // namespace
