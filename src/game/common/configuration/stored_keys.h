#pragma once

#include "game/common/vocabulary/enums.h"

#include <string>
#include <string_view>

// The keys of the stored settings; a missing key reads as 0.
namespace Lumora::Game::Common::StoredKeys {

inline constexpr std::string_view NumCoins = "num_coins";
inline constexpr std::string_view NumDiamonds = "num_diamonds";
inline constexpr std::string_view NumLives = "num_lives";
inline constexpr std::string_view NextLifeTime = "next_life_time";
// The furthest level reached; 0 means 1.
inline constexpr std::string_view NextLevel = "next_level";
inline constexpr std::string_view SoundEnabled = "sound_enabled";
inline constexpr std::string_view MusicEnabled = "music_enabled";
inline constexpr std::string_view AvatarSelected = "avatar_selected";
inline constexpr std::string_view StartedAGame = "started_a_game";
inline constexpr std::string_view DailyBonusDay = "daily_bonus_day";
inline constexpr std::string_view DateLastPlayed = "date_last_played";
inline constexpr std::string_view DateLastSpin = "date_last_spin";
inline constexpr std::string_view NumSpins = "num_spins";

// "num_powerUps_" and the power-up's number, not its name.
inline std::string PowerUpCountKey(PowerUpType type) {
    return "num_powerUps_" + std::to_string(static_cast<int>(type));
}

// Boosters the player owns, by the booster's number (1 bomb, 2 firework, 3 crystal ball).
inline std::string BoosterCountKey(BoosterType type) {
    return "num_boosters_" + std::to_string(static_cast<int>(type));
}

// 1 when the start popup chose that booster for the next game; the game's first action clears it.
inline std::string BoosterSelectedKey(BoosterType type) {
    return "booster_selected_" + std::to_string(static_cast<int>(type));
}

inline std::string LevelStarsKey(int levelId) {
    return "level_stars_" + std::to_string(levelId);
}

inline std::string LevelScoreKey(int levelId) {
    return "level_score_" + std::to_string(levelId);
}

} // namespace Lumora::Game::Common::StoredKeys
