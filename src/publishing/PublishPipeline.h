#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

// Names a published folder and its embed code are built from.
namespace PublishNames {
inline const QString kMusicFolder = QStringLiteral("brelmusic");
inline const QString kBaseFolder = QStringLiteral("brelmusic/");
inline const QString kPage = QStringLiteral("musicplayer.htm");
inline const QString kPreviewPage = QStringLiteral("publish_page.htm");
inline const QString kEmbedSymbol = QStringLiteral("{brellin_durud_ridad_player}");
inline const QString kPageTemplate = QStringLiteral("files/publish_page.htm");
inline const QString kEmbedTemplate = QStringLiteral("files/embed_page_nojs.htm");
}  // namespace PublishNames

// What the publishing dialog and the embed wizard get after a publish.
struct PublishResult {
    QString width, height;         // player size as decimal text
    QString baseFolder;            // "brelmusic/"
    QString embedSymbol;           // "{brellin_durud_ridad_player}"
    QString embedTemplatePath;     // installation folder + "files/embed_page_nojs.htm"
    QStringList placeholderNames;  // width, height and base folder placeholders, in that order
    QString publishFolder;         // the chosen folder, with a trailing separator
};

// True when the folder holds no entry at all, hidden ones included; a missing folder is empty.
bool FolderIsEmpty(const QString& path);

// `path` with a trailing '/' unless it has one already; an empty path stays empty.
QString WithTrailingSeparator(const QString& path);

// Refuses a publish folder that is the working folder or lies inside it (a publish there would
// copy its own output). Worth checking as soon as the folder is chosen, before any question.
Result CheckPublishFolder(const QString& workDir, const QString& publishFolder);

// Writes the published folder: removes AC_RunActiveContent.js and publish_page.htm from the
// working folder, copies the working folder into `publishFolder` + "brelmusic/" (overwriting,
// deleting nothing), drops the skin preview pictures mp3player_s.jpg and mp3player.jpg from
// it, gives an `Images` or `Radio` subfolder of any letter case its lower-case name, and makes
// `publishFolder` + "musicplayer.htm" from the page template with base folder "brelmusic/".
// Links in the working folder are not published, and a link at `brelmusic` is replaced by a
// folder. Fails without making the page when a file cannot be copied (what was copied stays,
// and no folder is removed whose files were not all copied), with "Cannot modify
// publish_page.htm file" when the page cannot be made, and before touching anything when
// CheckPublishFolder refuses the folder or the working folder cannot be read.
Result PublishFiles(const QString& workDir, const QString& exeDir, const QString& publishFolder,
                    QSize playerSize);

// The values a publish into `publishFolder` hands on to the publishing dialog.
PublishResult MakePublishResult(const QString& exeDir, const QString& publishFolder,
                                QSize playerSize);

// Makes the page of Preview in Browser: publish_page.htm in the working folder, referring to
// the player files beside it. Gives the page's path.
ResultOf<QString> MakePreviewPage(const QString& workDir, const QString& exeDir, QSize playerSize);
