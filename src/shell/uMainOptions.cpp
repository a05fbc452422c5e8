// The skin's support flags on the main window, the Button Links page and the Player Options
// page with its dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "document/PlayerDocument.h"
#include "document/PlayerEntries.h"
#include "document/SkinLayout.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/PlayerOptionValues.h"
#include "player/uPlayerOptions.h"
#include "shell/DocumentHistory.h"
#include "shell/EditorColours.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

// Entry kinds used both to ask the document what the skin supports and to write values into it.
const QString kConfig = QStringLiteral("config");
const QString kCaption = QStringLiteral("caption");
const QString kButton = QStringLiteral("button");

// A usable field gets a white base; an unusable one gets the widget's button face colour.
void colourByUse(QWidget* widget, bool usable) {
    SetBaseColour(widget, usable ? QColor(Qt::white) : ButtonFace(widget));
}

}  // namespace

// Each of the three display check boxes writes its own button number, counted from 1. Each options
// command and its push button open the dialog on one page, and the button triggers the action so
// both take the same path.
void TfrmMain::connectOptionCommands() {
    const std::array<QCheckBox*, 3> shown{ui->cbB1, ui->cbB2, ui->cbB3};
    for (int number = 1; number <= 3; ++number) {
        connect(shown[std::size_t(number - 1)], &QCheckBox::clicked, this,
                [this, number](bool checked) { writeButtonDisplay(number, checked); });
    }
    const auto opens = [this](QAction* item, QPushButton* button, int page) {
        connect(item, &QAction::triggered, this, [this, page] { openPlayerOptions(page); });
        connect(button, &QPushButton::clicked, item, &QAction::trigger);
    };
    opens(ui->mnDefaultSettings, ui->btnDefaultSettings, TfrmPlayerOptions::DefaultSettings);
    opens(ui->mnDisplayOptions, ui->btnDisplayOptions, TfrmPlayerOptions::DisplayOptions);
    opens(ui->mnTextLabels, ui->btnTextLabels, TfrmPlayerOptions::TextLabels);
}

// The dialog is made on the first request and kept in m_playerOptions. Later calls return the same
// dialog, so what it was told about support and values stays with it.
TfrmPlayerOptions* TfrmMain::playerOptions() {
    if (m_playerOptions == nullptr) {
        m_playerOptions = OwnedDialog<TfrmPlayerOptions>(this);
    }
    return m_playerOptions;
}

void TfrmMain::showOption(const QString& id, const QString& value) {
    // The document converts the volume before handing it over and reports a bad one itself.
    [[maybe_unused]] const Result shown = playerOptions()->showOption(id, value);
}

void TfrmMain::showCaption(const QString& id, const QString& text) {
    playerOptions()->showCaption(id, text);
}

// The skin type string is not used. The support flags are refreshed before the layout is read from
// the loaded document's path.
void TfrmMain::applySkinType(const QString&) {
    applySkinSupport();
    // The preview takes its size and scale mode from the root of the document just loaded.
    SkinLayout layout;
    Result status = ReadSkinLayout(m_document->documentPath(), layout);
    // A failed read skips applying the layout, and either failure is shown once.
    if (status) {
        status = m_preview->applySkinLayout(layout);
    }
    if (!status) {
        m_dialogs.error(this, status.message());
    }
}

// A failed query counts as unsupported, so its control ends up disabled.
bool TfrmMain::entrySupported(const QString& kind, const QString& id) {
    const DocumentResult<bool> supported = m_document->IsEntryEnabled(kind, id);
    return supported.ok() && supported.value;
}

void TfrmMain::applySkinSupport() {
    // Only what the skin's movie shows can be edited.
    const std::array<QGroupBox*, 3> buttons{ui->gbButton1, ui->gbButton2, ui->gbButton3};
    // Button entries are named by their number as text, "1" to "3".
    for (int number = 1; number <= 3; ++number) {
        buttons[std::size_t(number - 1)]->setEnabled(
            entrySupported(kButton, QString::number(number)));
    }
    const bool purchase = entrySupported(kConfig, QStringLiteral("show_song_url"));
    for (QWidget* control : std::initializer_list<QWidget*>{ui->edPurchaseLink, ui->lblPurchaseLink,
                                                            ui->bbPaypalLink}) {
        control->setEnabled(purchase);
    }
    colourByUse(ui->edPurchaseLink, purchase);
    ui->TntEdit1->setEnabled(entrySupported(kConfig, QStringLiteral("gui_title")));
    ui->TntEdit2->setEnabled(entrySupported(kConfig, QStringLiteral("gui_composer")));
    ui->edComment->setEnabled(entrySupported(kConfig, QStringLiteral("gui_comment")));
    m_songPictureSupported = entrySupported(kConfig, QStringLiteral("gui_artistpic"));
    for (QWidget* control : std::initializer_list<QWidget*>{ui->TntEdit4, ui->rbPicLocal,
                                                            ui->rbPicRemote, ui->btnSongPic}) {
        control->setEnabled(m_songPictureSupported);
    }
    // When pictures are supported, the picture mode is applied again from the state of the Local
    // radio button.
    if (m_songPictureSupported) {
        setPictureMode(ui->rbPicLocal->isChecked());
    }
    // The dialog is told, for each option and caption id in the program's tables, whether the skin
    // supports it.
    for (const PlayerEntry& option : kPlayerOptions) {
        const QString id = QString::fromLatin1(option.id);
        playerOptions()->setEntrySupported(kConfig, id, entrySupported(kConfig, id));
    }
    for (const PlayerEntry& label : kPlayerCaptions) {
        const QString id = QString::fromLatin1(label.id);
        playerOptions()->setEntrySupported(kCaption, id, entrySupported(kCaption, id));
    }
}

// Writes yes or no into the display field of the numbered button entry. The preview refresh is
// requested even when the write fails.
void TfrmMain::writeButtonDisplay(int number, bool shown) {
    const DocumentResult<bool> written = m_document->WriteDocumentValue(
        shown ? QStringLiteral("yes") : QStringLiteral("no"), kButton, QString(), 0, number,
        QStringLiteral("display"), true);
    if (!written.ok()) {
        m_dialogs.error(this, written.status.message());
    }
    RequestPreviewRefresh();
}

// Writes the text and link boxes of all three buttons, six writes in one "Change Button" history
// step. A failed write is reported, and the remaining writes still go ahead.
void TfrmMain::WriteButtonLinks() {
    const std::array<std::pair<QLineEdit*, QLineEdit*>, 3> boxes{
        {{ui->bt1, ui->bu1}, {ui->bt2, ui->bu2}, {ui->bt3, ui->bu3}}};
    const DocumentHistory::Step step(*m_history, QStringLiteral("Change Button"));
    for (int number = 1; number <= 3; ++number) {
        const auto& [text, link] = boxes[std::size_t(number - 1)];
        for (const auto& [box, field] :
             {std::pair{text, QStringLiteral("text")}, std::pair{link, QStringLiteral("link")}}) {
            const DocumentResult<bool> written = m_document->WriteDocumentValue(
                box->text(), kButton, QString(), 0, number, field, true);
            if (!written.ok()) {
                m_dialogs.error(this, written.status.message());
            }
        }
    }
}

// Commits typed song edits and loads the document's player settings before the dialog opens on the
// requested page. Cancelling the dialog writes nothing.
void TfrmMain::openPlayerOptions(int page) {
    m_songEditor->commitPending();
    if (const Result filled = m_document->ReadPlayerSettings(); !filled) {
        m_dialogs.error(this, filled.message());
        return;
    }
    if (!playerOptions()->execOnPage(page)) {
        return;
    }
    // Every value is written back, each as its own change of the document; the preview
    // reloads once for all of them, and Undo takes the dialog's changes back together.
    const DocumentHistory::Step step(*m_history, QStringLiteral("Player Options"));
    for (const OptionWrite& write : playerOptions()->valuesToWrite()) {
        // A config entry is written under its id with the value in the value field. Any other kind
        // names its id as the field instead.
        const bool isOption = write.kind == kConfig;
        const DocumentResult<bool> written = m_document->WriteDocumentValue(
            write.value, write.kind, isOption ? write.id : QString(), 0, 0,
            isOption ? QStringLiteral("value") : write.id, isOption);
        if (!written.ok()) {
            m_dialogs.error(this, written.status.message());
        }
        RequestPreviewRefresh();
    }
    RequestPreviewRefresh();
}
