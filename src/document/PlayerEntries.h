#pragma once

#include <array>

// The player options and text labels the program reads from the player data document, in the
// order they are read, with the text used when an entry is missing.
struct PlayerEntry {
    const char* id;
    const char* defaultText;
};

inline constexpr std::array<PlayerEntry, 7> kPlayerOptions{{
    {"play_start", "no"},
    {"play_mode", "all"},
    {"volume", "30"},
    {"album_countsongs", "yes"},
    {"album_sublist", "yes"},
    {"show_songtime", "yes"},
    {"show_song_url", "no"},
}};

// `c_progess` is spelled that way in every player document.
inline constexpr std::array<PlayerEntry, 14> kPlayerCaptions{{
    {"c_choose", "Choose a category:"},
    {"c_song_album", "Category:"},
    {"c_song_name", "Title:"},
    {"c_song_author", "Composer:"},
    {"c_load", "LOAD STATUS"},
    {"c_progess", "Playing progress"},
    {"c_button_prev", "Previous Track"},
    {"c_button_play", "Play"},
    {"c_button_pause", "Pause"},
    {"c_button_stop", "Stop"},
    {"c_button_next", "Next Track"},
    {"c_button_loop", "Auto Loop Songs"},
    {"c_button_volume", "Volume Control"},
    {"c_song_url", "Purchase Now!"},
}};
