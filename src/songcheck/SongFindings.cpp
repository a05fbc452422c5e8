/*
 * Helpers shared by the check, its window and the command line: level words, finding sentences,
 * the totals of a check, and the playlist order of findings.
 */
#include "songcheck/SongFindings.h"

#include <QSet>

#include <algorithm>
#include <utility>

QString FindingLevelName(FindingLevel level) {
    switch (level) {
        case FindingLevel::Fine:
            return QStringLiteral("fine");
        case FindingLevel::Warning:
            return QStringLiteral("warning");
        case FindingLevel::Error:
            return QStringLiteral("error");
    }
    // Reached only for a value outside the enum, and then gives an empty word.
    return QString();
}

QString FindingSentence(const SongFinding& finding) {
    return finding.media.isSongFile() ? finding.text : QStringLiteral("Picture: ") + finding.text;
}

SongCheckSummary SummarizeFindings(const QList<CheckedMedia>& media,
                                   const QList<SongFinding>& findings) {
    // Songs are counted by distinct album and song pairs, so a song's music file and its picture
    // count once. For example, media at (0,1) file, (0,1) picture and (1,0) file give 2 songs.
    SongCheckSummary summary;
    QSet<std::pair<int, int>> songs;
    for (const CheckedMedia& item : media) {
        songs.insert({item.album, item.song});
    }
    summary.songs = int(songs.size());
    // Fine findings count in neither total.
    for (const SongFinding& finding : findings) {
        if (finding.level == FindingLevel::Error) {
            ++summary.errors;
        } else if (finding.level == FindingLevel::Warning) {
            ++summary.warnings;
        }
    }
    return summary;
}

QString SummaryLine(const SongCheckSummary& summary) {
    return QStringLiteral("%1 songs checked, %2 errors, %3 warnings")
        .arg(summary.songs)
        .arg(summary.errors)
        .arg(summary.warnings);
}

void SortFindings(QList<SongFinding>& findings) {
    // stable_sort keeps the arrival order among findings that share a key. The third key element
    // puts the music file (0) before the picture (1).
    std::stable_sort(findings.begin(), findings.end(),
                     [](const SongFinding& a, const SongFinding& b) {
                         const auto key = [](const CheckedMedia& m) {
                             return std::tuple(m.album, m.song, m.isSongFile() ? 0 : 1);
                         };
                         return key(a.media) < key(b.media);
                     });
}
