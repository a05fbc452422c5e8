/*
 * Connects the main window to the song check. The menu action runs a full check in a modal results
 * window. checkBeforePublish runs a check whose window stays hidden when the check ends quickly
 * and finds nothing. writeFix is the fix writer that both windows use. Each call collects the
 * document's media afresh and runs its check inside a TfrmSongCheck made on the stack, so no check
 * outlives the call that started it.
 */
#include "songcheck/SongCheckCommand.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEventLoop>
#include <QTimer>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "songcheck/uSongCheck.h"

namespace {

// A check that ends sooner than this before a publish never shows its window.
constexpr int kQuietCheckMs = 400;

}  // namespace

SongCheckCommand::SongCheckCommand(TfrmMain& window, std::function<QString()> siteAddress)
    : QObject(&window), m_window(window), m_siteAddress(std::move(siteAddress)) {
    // Owned by this command through its parent, so the action lives exactly as long as the
    // command.
    m_action = new QAction(QStringLiteral("Check Songs..."), this);
    m_action->setObjectName(QStringLiteral("miSongCheck"));
    connect(m_action, &QAction::triggered, this, &SongCheckCommand::checkSongs);
}

void SongCheckCommand::checkSongs() {
    m_window.songEditor().commitPending();
    const ResultOf<QList<CheckedMedia>> media = SongCheck::CollectMedia(m_window.document());
    if (!media.ok()) {
        m_window.dialogs().error(&m_window, media.message());
        return;
    }
    // exec() blocks until the window closes. The check is started before it, so lines and progress
    // appear while the window is shown, and the dialog's SongCheck is destroyed with the dialog.
    TfrmSongCheck results(&m_window);
    results.setFixWriter([this](const SongFinding& finding) { return writeFix(finding); });
    results.start(TfrmSongCheck::Mode::Check, media.value(),
                  {m_window.folders().WorkDir, m_siteAddress(), m_limits});
    results.exec();
}

bool SongCheckCommand::checkBeforePublish() {
    m_window.songEditor().commitPending();
    const ResultOf<QList<CheckedMedia>> media = SongCheck::CollectMedia(m_window.document());
    // A document that cannot be read is the publish's own message to give.
    if (!media.ok() ||
        !SongCheck::NeedsCheckBeforePublish(media.value(), m_window.folders().WorkDir)) {
        return true;
    }
    TfrmSongCheck results(&m_window);
    results.setFixWriter([this](const SongFinding& finding) { return writeFix(finding); });
    results.start(TfrmSongCheck::Mode::BeforePublish, media.value(),
                  {m_window.folders().WorkDir, m_siteAddress(), m_limits});
    // A short wait without user input: most checks of a few songs end in it, and then no window
    // flashes up.
    QEventLoop quiet;
    // Whichever comes first, the end of the check or the timer, ends the wait. Both are tied to
    // the loop, so neither reaches it after this call returns.
    connect(&results.check(), &SongCheck::finished, &quiet, &QEventLoop::quit);
    QTimer::singleShot(kQuietCheckMs, &quiet, &QEventLoop::quit);
    // A check that is already over after start needs no wait. QEventLoop::quit does nothing on a
    // loop that is not yet running, so running exec here would sit out the whole timer.
    if (results.check().isRunning()) {
        quiet.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // checkFinished only accepts by itself while the window is visible, so a clean check that
    // ended before exec is let through here instead.
    if (!results.check().isRunning() && !results.hasProblems()) {
        return true;
    }
    // Accepted comes from Publish Anyway, or from a clean check ending while the window is shown.
    // Cancel, Escape and closing the window all reject.
    return results.exec() == QDialog::Accepted;
}

bool SongCheckCommand::writeFix(const SongFinding& finding) {
    const CheckedMedia& media = finding.media;
    const ResultOf<bool> written =
        m_window.document().WriteDocumentValue(finding.fix.value, QStringLiteral("song"), QString(),
                                               media.song, media.album, media.field, false);
    // The writer's error is shown here and counts as not written, so the results line keeps its
    // fix button.
    if (!written.ok()) {
        m_window.dialogs().error(&m_window, written.message());
        return false;
    }
    // A false value without an error also counts as not written: there is no preview refresh and
    // the line stays unfixed.
    if (!written.value()) {
        return false;
    }
    m_window.RequestPreviewRefresh();
    // The song editor shows the new value when it shows that song.
    const auto* albums = m_window.findChild<QAbstractItemView*>(QStringLiteral("ListAl"));
    const auto* songs = m_window.findChild<QAbstractItemView*>(QStringLiteral("ListSg"));
    // Both lists must exist, and their current rows must equal the fixed song's album and song. If
    // either list is missing, the redraw is skipped.
    if (albums != nullptr && songs != nullptr && albums->currentIndex().row() == media.album &&
        songs->currentIndex().row() == media.song) {
        m_window.ShowSong(media.song);
    }
    return true;
}
