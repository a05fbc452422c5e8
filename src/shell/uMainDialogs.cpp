// Dialogs the main window opens for a single value: the default settings (with the folder
// browser) and the purchase link of a song.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "playlist/uPaypalLink.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"
#include "shell/uBrowesfolder.h"
#include "shell/uDefSet.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

void TfrmMain::connectDialogCommands() {
    connect(ui->miDefSet, &QAction::triggered, this, &TfrmMain::openDefaultSettings);
    connect(ui->bbPaypalLink, &QPushButton::clicked, this, &TfrmMain::choosePurchaseLink);
}

void TfrmMain::openDefaultSettings() {
    auto* browser = OwnedDialog<TfrmBF>(this);
    browser->setDialogs(&m_dialogs);
    auto* dialog = OwnedDialog<TfrmDefSet>(this);
    dialog->setDialogs(&m_dialogs);
    dialog->setFolderBrowser(browser);
    if (dialog->execFor(m_settings, m_folders.UserDir)) {
        SaveDefaults();
    }
}

void TfrmMain::choosePurchaseLink() {
    auto* dialog = OwnedDialog<TfrmPaypalLink>(this);
    dialog->setDialogs(&m_dialogs);
    if (!dialog->execForLink()) {
        return;
    }
    m_songEditor->markPending(ui->edPurchaseLink);
    ui->edPurchaseLink->setText(dialog->link());
    m_songEditor->commit(ui->edPurchaseLink);
}
