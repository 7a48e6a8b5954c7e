#pragma once
// Every key the game's own components keep in the settings store, named once.
// The literals are stored on players' devices: never change one (the odd
// spellings "Enviroment" and "Game Type" included), or saved progress is lost.
#include <array>

namespace ironvale::keys {

// ---- progression and play ----
inline constexpr const char* CurrentLevel = "CurrentLevel";  // int, first-mission level 1-10
inline constexpr const char* LevelOpen = "LevelOpen";        // int, unlocked levels / missions
inline constexpr const char* Tank2 = "Tank2";                // int, unlocked levels of mission 2
inline constexpr const char* Tank3 = "Tank3";                // int, unlocked levels of mission 3
inline constexpr const char* Tank4 = "Tank4";                // int, unlocked levels of mission 4
inline constexpr const char* Mode = "Mode";                  // int, play mode
inline constexpr const char* Enviroment = "Enviroment";      // int, sky backdrop 0-3
inline constexpr const char* GameType = "Game Type";         // int, sandbox map mode 0-2
inline constexpr const char* onfail = "onfail";              // int, failure counter 0-4
// int, 1 after quitting during a level
inline constexpr const char* InventoryStoredToLoad = "InventoryStoredToLoad";
inline constexpr const char* Rated = "Rated";                // int, 1 once rated
inline constexpr const char* RateSeen = "RateSeen";          // int, rating prompts declined
inline constexpr const char* xx = "xx";                      // float, fire control x
inline constexpr const char* yy = "yy";                      // float, fire control y
inline constexpr const char* pos = "pos";                    // float, written only
inline constexpr const char* ConsentValue = "ConsentValue";  // int, analytics consent

// ---- consent screen, prize wheel, character selection ----
inline constexpr const char* ConsentAd = "ConsentAd";          // int, ad consent
inline constexpr const char* GameId = "GameId";                // string, game identifier
inline constexpr const char* Coins = "Coins";                  // int
inline constexpr const char* Diamonds = "Diamonds";            // int
inline constexpr const char* Gems = "Gems";                    // int
inline constexpr const char* first_time = "first_time";        // int, prize-wheel first visit
inline constexpr const char* SelectedHorse = "SelectedHorse";  // int, item shown
inline constexpr const char* Playerselect1 = "Playerselect1";  // int, unlocked item count

// ---- the player's settings (state/PlayerSettings.h) ----
inline constexpr const char* LookSensitivity = "LookSensitivity";  // float, 0.1-5, default 1
inline constexpr const char* InvertY = "InvertY";                  // int, 1: look up/down inverted
inline constexpr const char* MasterVolume = "MasterVolume";        // float, 0-1, default 1
inline constexpr const char* MusicVolume = "MusicVolume";          // float, 0-1, default 1
inline constexpr const char* EffectsVolume = "EffectsVolume";      // float, 0-1, default 1
inline constexpr const char* Fullscreen = "Fullscreen";            // int, 1: desktop fullscreen
inline constexpr const char* ShowFps = "ShowFps";                  // int, 1: frame-rate readout

// All of the above, for checks that no two keys (or a package's key) collide.
// clang-format off
inline constexpr std::array<const char*, 31> kAll = {
    CurrentLevel, LevelOpen, Tank2, Tank3, Tank4, Mode, Enviroment, GameType, onfail,
    InventoryStoredToLoad, Rated, RateSeen, xx, yy, pos, ConsentValue,
    ConsentAd, GameId, Coins, Diamonds, Gems, first_time, SelectedHorse, Playerselect1,
    LookSensitivity, InvertY, MasterVolume, MusicVolume, EffectsVolume, Fullscreen, ShowFps};
// clang-format on

}  // namespace ironvale::keys
