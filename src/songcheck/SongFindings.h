#pragma once

#include <QList>
#include <QString>

// How bad a finding is for the visitors of the published page.
enum class FindingLevel {
    Fine,     // plays as it should
    Warning,  // may fail in some browsers or lose seeking
    Error,    // will not play
};

// "fine", "warning" or "error": the word the command line prints.
QString FindingLevelName(FindingLevel level);

// The two song fields that name a file.
namespace SongMediaFields {
inline QString file() {
    return QStringLiteral("file");
}
inline QString picture() {
    return QStringLiteral("artistpic");
}
}  // namespace SongMediaFields

// One music file or picture of one song, as the document holds it.
struct CheckedMedia {
    int album = -1;
    int song = -1;
    QString albumName;
    QString title;
    QString field;  // SongMediaFields::file() or picture()
    QString value;  // the stored path or address

    bool isSongFile() const { return field == SongMediaFields::file(); }
};

// A change of the field that cures the finding.
struct SongFix {
    QString value;   // the new value of the field
    QString button;  // what the fix button says
    bool isValid() const { return !value.isEmpty(); }
};

// What the check found out about one file of one song.
struct SongFinding {
    CheckedMedia media;
    FindingLevel level = FindingLevel::Fine;
    QString text;  // a sentence a site owner understands
    SongFix fix;   // empty when there is nothing the program can change
};

// The finding's sentence, saying "Picture:" first when it is about the song's picture.
QString FindingSentence(const SongFinding& finding);

// The totals of a check.
struct SongCheckSummary {
    int songs = 0;
    int errors = 0;
    int warnings = 0;
};

// Counts the songs among `media` and the errors and warnings among `findings`.
SongCheckSummary SummarizeFindings(const QList<CheckedMedia>& media,
                                   const QList<SongFinding>& findings);

// "N songs checked, E errors, W warnings".
QString SummaryLine(const SongCheckSummary& summary);

// Findings in playlist order (album, song, music file before picture); the order of findings
// of one file is kept.
void SortFindings(QList<SongFinding>& findings);
