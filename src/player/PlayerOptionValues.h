#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>

#include "platform/Result.h"

// How the player options and text labels of the player data document meet the controls of the
// options dialog: which control state a stored text selects, what each state writes back, and
// the order of the writes when the dialog is confirmed. No widgets here.

// One value to write into the document: `kind` "config" (an option's value) or "caption" (a
// label's text), the entry's `id` and the text.
struct OptionWrite {
    QString kind;
    QString id;
    QString value;
};

inline bool operator==(const OptionWrite& a, const OptionWrite& b) {
    return a.kind == b.kind && a.id == b.id && a.value == b.value;
}

inline constexpr int kVolumeMinimum = 0;
inline constexpr int kVolumeMaximum = 100;

// The items of the play mode choice, in the order they are listed.
enum PlayModeItem { StopAfterCurrent = 0, LoopAlbum = 1, LoopAll = 2, Shuffle = 3 };

// The yes/no display options, in the order they are written.
inline constexpr std::array<const char*, 4> kDisplayOptionIds{
    {"album_countsongs", "album_sublist", "show_songtime", "show_song_url"}};

// `play_start`: only the exact text "yes" starts the player.
bool PlayStartSelectsYes(const QString& stored);
// `play_mode`: "none", "album", "all" pick the first three items; any other text is shuffle.
PlayModeItem PlayModeFromText(const QString& stored);
// The display options accept "yes" in any letter case.
bool DisplayFlagSelectsYes(const QString& stored);
// `volume`: a decimal integer, shown at the nearest end of 0..100 when outside. A text that is
// not an integer fails with "'<text>' is not a valid integer value".
ResultOf<int> VolumePosition(const QString& stored);

QString YesNoText(bool yes);
// "none", "album", "all" or "shuffle".
QString PlayModeText(PlayModeItem item);
QString VolumeText(int position);

// What the dialog's controls hold when it is confirmed.
struct PlayerOptionState {
    bool playStart = false;
    PlayModeItem playMode = LoopAll;
    int volume = 0;
    QHash<QString, bool> displayFlags;  // by option id; a missing id means No
    QHash<QString, QString> captions;   // by caption id; a missing id means an empty text
};

// The twenty-one writes of a confirmed dialog, in order: the four display options, `play_start`,
// `play_mode`, `volume`, then every caption in the order the document layer reads them.
QList<OptionWrite> OptionWrites(const PlayerOptionState& state);
