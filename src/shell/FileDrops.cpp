/*
 * Turns the dropped URLs into one decision: open a project, add MP3 songs, or refuse with a
 * message. Project files are checked first, wherever the drop lands. The drop place and the album
 * selection only matter for songs, and rejected names are listed with a cap.
 */
#include "shell/FileDrops.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A long list of names would make a box taller than the screen.
constexpr qsizetype kNamesListed = 10;

bool isFileWithSuffix(const QUrl& url, const QString& suffix) {
    // Remote links never match, so at the song stage they count among the files not added.
    if (!url.isLocalFile()) {
        return false;
    }
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

QString shownName(const QUrl& url) {
    if (!url.isLocalFile()) {
        return url.toDisplayString(QUrl::RemoveUserInfo);
    }
    const QFileInfo file(url.toLocalFile());
    // A path with no file name part, such as a drive root, shows its whole path instead.
    return file.fileName().isEmpty() ? file.filePath() : file.fileName();
}

QString namesOf(const QList<QUrl>& urls) {
    QStringList names;
    for (qsizetype i = 0; i < urls.size() && i < kNamesListed; ++i) {
        names << shownName(urls[i]);
    }
    // Example: with 13 rejected files, ten names are listed, then "(and 3 more)".
    if (urls.size() > kNamesListed) {
        names << QStringLiteral("(and %1 more)").arg(urls.size() - kNamesListed);
    }
    return names.join(QStringLiteral("\r\n"));
}

DropDecision refuse(const QString& message) {
    DropDecision decision;
    decision.message = message;
    return decision;
}

}  // namespace

DropDecision DecideFileDrop(const QList<QUrl>& urls, DropPlace place, bool albumSelected) {
    const QString ppl = QStringLiteral("ppl");
    // Exactly one item that is a .ppl file opens, whether it lands on the song list or on the
    // window.
    if (urls.size() == 1 && isFileWithSuffix(urls.first(), ppl)) {
        DropDecision decision;
        decision.action = DropDecision::Action::OpenProject;
        decision.project = QFileInfo(urls.first().toLocalFile()).absoluteFilePath();
        return decision;
    }
    // With several items, any project among them refuses the whole drop rather than mixing opening
    // with adding songs.
    const bool anyProject = std::any_of(
        urls.begin(), urls.end(), [&ppl](const QUrl& url) { return isFileWithSuffix(url, ppl); });
    if (anyProject) {
        return refuse(QStringLiteral("Drop one project file at a time to open it."));
    }
    if (place == DropPlace::Window) {
        return refuse(
            QStringLiteral("Drop a project file (.ppl) here to open it, or MP3 files on the song "
                           "list to add them to the selected album."));
    }
    if (!albumSelected) {
        return refuse(QStringLiteral("Select an album to add the songs to."));
    }
    DropDecision decision;
    QList<QUrl> others;
    for (const QUrl& url : urls) {
        if (isFileWithSuffix(url, QStringLiteral("mp3"))) {
            decision.songs << QFileInfo(url.toLocalFile()).absoluteFilePath();
        } else {
            others << url;
        }
    }
    // With no MP3 at all the drop is refused. With some, the MP3 files still go in, in drop order,
    // and the rest are named in the message.
    if (decision.songs.isEmpty()) {
        return refuse(QStringLiteral("Only MP3 files can be added as songs. Not added:\r\n") +
                      namesOf(others));
    }
    decision.action = DropDecision::Action::AddSongs;
    if (!others.isEmpty()) {
        decision.message = QStringLiteral("Only MP3 files can be added as songs. Not added:\r\n") +
                           namesOf(others);
    }
    return decision;
}
