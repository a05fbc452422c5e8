// The main window's command state, tool icons, keyboard and Help commands.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>

#include "platform/ShockwaveDurud.h"
#include "platform/UserDialogs.h"
#include "publishing/PagePreview.h"
#include "shell/CommandWiring.h"
#include "shell/EditorColours.h"
#include "shell/HelpLinks.h"
#include "shell/MainControls.h"
#include "shell/MainFrame.h"
#include "shell/SongPanel.h"
#include "shell/ToolIcons.h"
#include "shell/uAbout.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

// Colours a list or editor the way a project state shows it: the window colour while it can be
// edited, the button-face colour while there is nothing to edit.
void colourBase(QWidget* widget, bool projectOpen) {
    SetBaseColour(widget, projectOpen ? StandardBase(widget) : ButtonFace(widget));
}

}  // namespace

void TfrmMain::SetCommandState(bool projectOpen) {
    for (QAction* item :
         {ui->miSPL, ui->miUpdatePlayer, ui->miSas, ui->miClose, ui->miPPL, ui->miPiB,
          ui->miRefresh, ui->miCS, ui->mnDefaultSettings, ui->mnDisplayOptions, ui->mnTextLabels}) {
        item->setEnabled(projectOpen);
    }
    // The tool buttons follow the commands they show.
    for (QWidget* control : std::initializer_list<QWidget*>{ui->SwfPlayer, ui->CtrlPage}) {
        control->setEnabled(projectOpen);
    }
    for (QMenu* menu : {ui->mnAlbum, ui->mnSong}) {
        menu->setEnabled(projectOpen);
        menu->menuAction()->setEnabled(projectOpen);
    }
    colourBase(ui->ListAl, projectOpen);
    // Passing through another page makes every page repaint; the playlist page ends on top.
    m_frame->showPage(ui->tsButtons);
    showPageSongs();
    colourBase(ui->ListSg, projectOpen);
    ui->ToolButton4->setDown(false);
    ui->rbMp3Local->setEnabled(projectOpen);
    ui->rbMp3Remote->setEnabled(projectOpen);
    // The picture's switches follow the skin's support for song pictures.
    if (m_songPanel->pictureSupported()) {
        ui->rbPicLocal->setEnabled(projectOpen);
        ui->rbPicRemote->setEnabled(projectOpen);
    }
    colourListsAndEditors(projectOpen);
}

void TfrmMain::colourListsAndEditors(bool projectOpen) {
    const SongFieldEdits song = songFieldEdits(*ui);
    for (QWidget* editor : std::initializer_list<QWidget*>{
             ui->edAName, song.title, song.composer, song.file, song.picture, ui->edComment}) {
        colourBase(editor, projectOpen);
    }
}

void TfrmMain::shareWithButton(QAction* command, QToolButton* button) {
    ShareWithButton(command, button);
}

void TfrmMain::setUpKeyboard() {
    // Delete acts on the list that has the focus; in an editor it stays a key of the editor.
    for (const auto& [command, list] :
         {std::pair{ui->miAlbumDelete, ui->ListAl}, std::pair{ui->miSongDelete, ui->ListSg}}) {
        command->setShortcut(QKeySequence(Qt::Key_Delete));
        command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        list->addAction(command);
    }
    ui->miRefresh->setShortcut(QKeySequence(Qt::Key_F5));
}

void TfrmMain::connectHelpCommands() {
    // The guide is read from the copy installed with the program, in the browser the previews
    // use; a missing copy is said plainly instead of showing the browser's "file not found".
    const auto opens = [this](QAction* item, const HelpLinks::GuidePage& page) {
        connect(item, &QAction::triggered, this, [this, page] {
            const QUrl url = HelpLinks::GuidePageUrl(m_folders.ExeDir, page);
            if (!url.isValid()) {
                m_dialogs.error(this, HelpLinks::MissingGuideMessage(m_folders.ExeDir + page.file));
                return;
            }
            pagePreview().openAddress(this, url, HelpLinks::NoBrowserForGuideMessage(url));
        });
    };
    opens(ui->miHelp, HelpLinks::userGuide());
    opens(ui->miCSupport, HelpLinks::support());
    opens(ui->miProducts, HelpLinks::otherProducts());
    shareWithButton(ui->miHelp, ui->ToolButton11);
}

void TfrmMain::showAboutBox() {
    // Made for this showing only and freed when it closes.
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::setUpToolIcons() {
    const auto show = [](QToolButton* button, ToolIcon kind, QAction* sameCommand = nullptr) {
        const QIcon icon = MakeToolIcon(kind);
        button->setIcon(icon);
        if (sameCommand != nullptr) {
            sameCommand->setIcon(icon);
        }
    };
    show(ui->ToolButton1, ToolIcon::New, ui->miNew);
    show(ui->ToolButton2, ToolIcon::Open, ui->miOPL);
    show(ui->ToolButton3, ToolIcon::Save, ui->miSPL);
    show(ui->ToolButton4, ToolIcon::Close, ui->miClose);
    show(ui->ToolButton6, ToolIcon::Publish, ui->miPPL);
    show(ui->ToolButton8, ToolIcon::Refresh, ui->miRefresh);
    show(ui->ToolButton9, ToolIcon::PreviewInBrowser, ui->miPiB);
    show(ui->ToolButton11, ToolIcon::UserGuide, ui->miHelp);
    show(ui->albTntToolButton1, ToolIcon::Add, ui->miAlbumAdd);
    show(ui->albTntToolButton2, ToolIcon::Remove, ui->miAlbumDelete);
    show(ui->albTntToolButton3, ToolIcon::MoveUp, ui->miAlbumUp);
    show(ui->albTntToolButton4, ToolIcon::MoveDown, ui->miAlbumDown);
    show(ui->songTntToolButton9, ToolIcon::AddLocalSongs, ui->miSongAddLocal);
    show(ui->songTntToolButton5, ToolIcon::AddRemoteSong, ui->miSongAddRemote);
    show(ui->songTntToolButton6, ToolIcon::Remove, ui->miSongDelete);
    show(ui->songTntToolButton7, ToolIcon::MoveUp, ui->miSongUp);
    show(ui->songTntToolButton8, ToolIcon::MoveDown, ui->miSongDown);
}
