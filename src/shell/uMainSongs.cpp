// Showing a song: the song page itself is the SongPanel's.
#include <QStackedWidget>

#include "shell/PlaylistBox.h"
#include "shell/SongEditorController.h"
#include "shell/SongPanel.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

void TfrmMain::setUpSongPanel() {
    m_songPanel = std::make_unique<SongPanel>(
        CommandContext{*this, m_dialogs, m_folders, *m_document, *m_songEditor}, m_settings, *ui);
}

// Pending edits are committed first. An empty song list shows nothing. A negative index shows the
// song page with the editor cleared. Otherwise the SongPanel fills the page.
void TfrmMain::ShowSong(int song) {
    m_songEditor->commitPending();
    if (ui->ListSg->count() == 0) {
        return;
    }
    ui->nbkEdit->setCurrentWidget(ui->pgSong);
    if (song < 0) {
        m_playlist->clearSongEditor();
        return;
    }
    m_songPanel->show(song);
}
