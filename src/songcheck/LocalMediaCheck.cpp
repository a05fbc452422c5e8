#include "songcheck/LocalMediaCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/FileNames.h"

namespace {

// A finding with no fix attached.
SongFinding finding(const CheckedMedia& media, FindingLevel level, const QString& text) {
    return SongFinding{media, level, text, {}};
}

bool leadsOutside(const QString& value) {
    // Backslashes are normalised first so that Windows-style values are caught too. Example:
    // "C:\a.mp3" has ':' at index 1, so it is outside; "radio/../a.mp3" has a ".." part, so it is
    // outside; "radio/a..b.mp3" is not.
    const QString path = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path, or a drive letter from a document made on Windows.
    if (path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path.at(1) == QLatin1Char(':'))) {
        return true;
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.contains(QStringLiteral(".."));
}

bool isMpegFrameHeader(const QByteArray& head) {
    if (head.size() < 4) {
        return false;
    }
    const auto byte = [&head](int i) { return quint8(head.at(i)); };
    // Example: bytes FF FB 90 give version 3, layer 1, bitrate index 9 and sample rate index 0.
    // The first 11 bits are all set, so the header is accepted.
    const int version = (byte(1) >> 3) & 3;
    const int layer = (byte(1) >> 1) & 3;
    const int bitrate = byte(2) >> 4;
    const int sampleRate = (byte(2) >> 2) & 3;
    return byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0 && version != 1 && layer != 0 &&
           bitrate != 0xF && sampleRate != 3;
}

// The checks run in order, and the first one that fails returns a single finding.
QList<SongFinding> localFileFindings(const CheckedMedia& media, const QString& workDir) {
    const bool song = media.isSongFile();
    const FindingLevel missingLevel = song ? FindingLevel::Error : FindingLevel::Warning;
    const QString outcome = song ? QStringLiteral("the song will not play.")
                                 : QStringLiteral("the player shows no picture.");
    if (leadsOutside(media.value)) {
        return {finding(media, missingLevel,
                        QStringLiteral("%1 lies outside the project, so it is not published: %2")
                            .arg(media.value, outcome))};
    }
    const QString path = LocalMediaPath(media.value, workDir);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return {finding(
            media, missingLevel,
            QStringLiteral("The file %1 is not in the project: %2").arg(media.value, outcome))};
    }
    // The file is actually opened, so a file that exists but cannot be read is reported too.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {finding(media, missingLevel,
                        QStringLiteral("The file %1 cannot be read (%2): %3")
                            .arg(media.value, file.errorString(), outcome))};
    }
    // Ten bytes are enough for an "ID3" tag or a 4-byte frame header.
    if (song && !LooksLikeMp3(file.read(10))) {
        return {finding(media, FindingLevel::Error,
                        QStringLiteral("The file %1 is not an MP3 file (it does not start like "
                                       "one): the song will not play.")
                            .arg(media.value))};
    }
    return {finding(media, FindingLevel::Fine,
                    song ? QStringLiteral("The MP3 file is in the project.")
                         : QStringLiteral("The picture is in the project."))};
}

}  // namespace

AddressKind ClassifyAddress(const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        return AddressKind::Empty;
    }
    // A scheme needs "://" after it, so "C:\x.mp3" and "mailto:x" count as Local.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://(.*)$"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch()) {
        return AddressKind::Local;
    }
    const QString name = match.captured(1).toLower();
    if (name != QLatin1String("http") && name != QLatin1String("https")) {
        return AddressKind::OtherScheme;
    }
    return match.captured(2).isEmpty() ? AddressKind::BlankWeb : AddressKind::Web;
}

bool LooksLikeMp3(const QByteArray& head) {
    return head.startsWith("ID3") || isMpegFrameHeader(head);
}

QString LocalMediaPath(const QString& value, const QString& workDir) {
    // The outside check comes first, so no path outside the work folder is ever resolved.
    if (leadsOutside(value)) {
        return QString();
    }
    const QString relative = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return FileNames::resolve(FileNames::withSeparator(workDir), relative);
}

QList<SongFinding> LocalMediaFindings(const CheckedMedia& media, const QString& workDir) {
    const bool song = media.isSongFile();
    switch (ClassifyAddress(media.value)) {
        case AddressKind::Empty:
            if (!song) {
                return {};  // a song needs no picture
            }
            return {finding(media, FindingLevel::Error,
                            QStringLiteral("The song has no music file: it will not play."))};
        case AddressKind::BlankWeb:
            return {finding(media, song ? FindingLevel::Error : FindingLevel::Warning,
                            song
                                ? QStringLiteral("The song's address is only \"%1\": type the "
                                                 "address of the MP3 file.")
                                      .arg(media.value.trimmed())
                                : QStringLiteral("The picture's address is only \"%1\": the player "
                                                 "shows no picture.")
                                      .arg(media.value.trimmed()))};
        case AddressKind::OtherScheme:
            return {finding(media, song ? FindingLevel::Error : FindingLevel::Warning,
                            QStringLiteral("Browsers do not load files from %1: use an http or "
                                           "https address.")
                                .arg(media.value.trimmed()))};
        case AddressKind::Local:
            return localFileFindings(media, workDir);
        case AddressKind::Web:
            // A web address gives no finding here.
            break;
    }
    return {};
}
