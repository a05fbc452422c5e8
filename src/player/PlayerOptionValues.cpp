/*
 * Turns the option texts stored in the player data document into the states of the options
 * dialog's controls, and those states back into texts. Reading is lenient: an unknown play mode
 * falls to shuffle and an out-of-range volume is pulled into range. `OptionWrites` gathers every
 * value of a confirmed dialog into one ordered list of writes, which the caller applies to the
 * document.
 */
#include "player/PlayerOptionValues.h"

#include <algorithm>

#include "document/PlayerEntries.h"
#include "document/SkinLayout.h"

namespace {

// Display options, `play_start`, `play_mode` and `volume` all go under the "config" kind; only
// captions use another kind.
OptionWrite configWrite(const char* id, const QString& value) {
    return {QStringLiteral("config"), QString::fromLatin1(id), value};
}

}  // namespace

bool PlayStartSelectsYes(const QString& stored) {
    return stored == QLatin1String("yes");
}

PlayModeItem PlayModeFromText(const QString& stored) {
    if (stored == QLatin1String("none")) {
        return StopAfterCurrent;
    }
    if (stored == QLatin1String("album")) {
        return LoopAlbum;
    }
    if (stored == QLatin1String("all")) {
        return LoopAll;
    }
    // Empty or unknown text, and "shuffle" itself, all land here.
    return Shuffle;
}

bool DisplayFlagSelectsYes(const QString& stored) {
    return stored.toLower() == QLatin1String("yes");
}

// A failure of `LayoutInteger` is passed on unchanged; a whole number is clamped, so "150" shows
// as 100 and "-5" as 0.
ResultOf<int> VolumePosition(const QString& stored) {
    const ResultOf<int> value = LayoutInteger(stored);
    if (!value) {
        return value.status();
    }
    return std::clamp(value.value(), kVolumeMinimum, kVolumeMaximum);
}

QString YesNoText(bool yes) {
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

QString PlayModeText(PlayModeItem item) {
    switch (item) {
        case StopAfterCurrent:
            return QStringLiteral("none");
        case LoopAlbum:
            return QStringLiteral("album");
        case LoopAll:
            return QStringLiteral("all");
        // Shuffle leaves the switch and returns "shuffle" below, as does any value outside the
        // four items.
        case Shuffle:
            break;
    }
    return QStringLiteral("shuffle");
}

QString VolumeText(int position) {
    return QString::number(position);
}

QList<OptionWrite> OptionWrites(const PlayerOptionState& state) {
    QList<OptionWrite> writes;
    // A flag missing from `displayFlags` reads as false and is written as "no".
    for (const char* id : kDisplayOptionIds) {
        writes.append(
            configWrite(id, YesNoText(state.displayFlags.value(QString::fromLatin1(id)))));
    }
    writes.append(configWrite("play_start", YesNoText(state.playStart)));
    writes.append(configWrite("play_mode", PlayModeText(state.playMode)));
    writes.append(configWrite("volume", VolumeText(state.volume)));
    for (const PlayerEntry& label : kPlayerCaptions) {
        const QString id = QString::fromLatin1(label.id);
        // A caption missing from `captions` is written as an empty text.
        writes.append({QStringLiteral("caption"), id, state.captions.value(id)});
    }
    return writes;
}
