// Dialogs the main window opens for a single value: the default settings (with the folder
// browser) and the purchase link of a song.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "playlist/uPaypalLink.h"
#include "shell/uBrowesfolder.h"
#include "shell/uDefSet.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

// The dialog of that class made at start-up, or one made now for this window.
template <typename Dialog>
Dialog* ownedDialog(QWidget* window) {
    if (auto* existing = window->findChild<Dialog*>()) {
        return existing;
    }
    return new Dialog(window);
}

}  // namespace

void TfrmMain::connectDialogCommands() {
    connect(ui->miDefSet, &QAction::triggered, this, &TfrmMain::openDefaultSettings);
    connect(ui->bbPaypalLink, &QPushButton::clicked, this, &TfrmMain::choosePurchaseLink);
}

void TfrmMain::openDefaultSettings() {
    auto* browser = ownedDialog<TfrmBF>(this);
    browser->setDialogs(&m_dialogs);
    auto* dialog = ownedDialog<TfrmDefSet>(this);
    dialog->setDialogs(&m_dialogs);
    dialog->setFolderBrowser(browser);
    if (dialog->execFor(m_settings, m_folders.ExeDir)) {
        SaveDefaults();
    }
}

void TfrmMain::choosePurchaseLink() {
    auto* dialog = ownedDialog<TfrmPaypalLink>(this);
    if (!dialog->execForLink()) {
        return;
    }
    m_editPending = true;
    ui->edPurchaseLink->setText(dialog->link());
    CommitFieldEdit(ui->edPurchaseLink);
}
