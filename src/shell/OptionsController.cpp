/*
 * Wires the main form's option commands to the document and keeps the editors in step with what
 * the loaded skin supports. The constructor connects the three button-display check boxes, the
 * three menu-item and button pairs that open the player options dialog on a page, the default
 * settings item and the purchase link button. The player options dialog is fetched through
 * playerOptions() and cached, so showOption, showCaption and applySkinSupport fill the same
 * instance the user later opens. Every write goes through the document's WriteDocumentValue; a
 * failure is shown as an error dialog, and the preview is asked to refresh after writes.
 */
#include "shell/OptionsController.h"
#include "shell/MainControls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "document/PlayerDocument.h"
#include "document/PlayerEntries.h"
#include "document/SkinLayout.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "player/PlayerOptionValues.h"
#include "player/uPlayerOptions.h"
#include "playlist/uPaypalLink.h"
#include "shell/DocumentHistory.h"
#include "shell/EditorColours.h"
#include "shell/OwnedDialog.h"
#include "shell/SongEditorController.h"
#include "shell/uBrowesfolder.h"
#include "shell/uDefSet.h"
#include "ui_uMain.h"

namespace {

// The kinds of document entry this controller reads and writes: player options, caption texts and
// the three link buttons.
const QString kConfig = QStringLiteral("config");
const QString kCaption = QStringLiteral("caption");
const QString kButton = QStringLiteral("button");

// A usable editor gets a white base and an unusable one the widget's button face colour, so the
// two look different beyond the disabled text.
void colourByUse(QWidget* widget, bool usable) {
    SetBaseColour(widget, usable ? QColor(Qt::white) : ButtonFace(widget));
}

}  // namespace

// Commands are connected once per controller, so a second controller built on the same form would
// connect each command twice.
OptionsController::OptionsController(CommandContext context, Collaborators collaborators,
                                     QObject* parent)
    : QObject(parent), m_context(context), m_with(std::move(collaborators)) {
    connectCommands();
}

void OptionsController::connectCommands() {
    Ui::TfrmMain& ui = m_with.form;
    // Check box N (1 to 3) writes the display flag of button N; the number is captured by value,
    // so each lambda keeps its own.
    const std::array<QCheckBox*, 3> shown{ui.cbB1, ui.cbB2, ui.cbB3};
    for (int number = 1; number <= 3; ++number) {
        connect(shown[std::size_t(number - 1)], &QCheckBox::clicked, this,
                [this, number](bool checked) { writeButtonDisplay(number, checked); });
    }
    // Each entry point is a menu action plus a button; the button only triggers the action, so
    // both paths reach openPlayerOptions with the same page.
    const auto opens = [this](QAction* item, QPushButton* button, int page) {
        connect(item, &QAction::triggered, this, [this, page] { openPlayerOptions(page); });
        connect(button, &QPushButton::clicked, item, &QAction::trigger);
    };
    opens(ui.mnDefaultSettings, ui.btnDefaultSettings, TfrmPlayerOptions::DefaultSettings);
    opens(ui.mnDisplayOptions, ui.btnDisplayOptions, TfrmPlayerOptions::DisplayOptions);
    opens(ui.mnTextLabels, ui.btnTextLabels, TfrmPlayerOptions::TextLabels);
    connect(ui.miDefSet, &QAction::triggered, this, &OptionsController::openDefaultSettings);
    connect(ui.bbPaypalLink, &QPushButton::clicked, this, &OptionsController::choosePurchaseLink);
}

// Made or found on first use and cached; OwnedDialog returns a child of the window the start-up
// already built, so later calls reuse that one dialog.
TfrmPlayerOptions* OptionsController::playerOptions() {
    if (m_playerOptions == nullptr) {
        m_playerOptions = OwnedDialog<TfrmPlayerOptions>(&m_context.window);
    }
    return m_playerOptions;
}

// Called as the document loads, possibly before the user ever opens the dialog; the dialog is
// created then if needed.
void OptionsController::showOption(const QString& id, const QString& value) {
    // The document converts the volume before handing it over and reports a bad one itself.
    [[maybe_unused]] const Result shown = playerOptions()->showOption(id, value);
}

void OptionsController::showCaption(const QString& id, const QString& text) {
    playerOptions()->showCaption(id, text);
}

// Editors are enabled first, then the preview is laid out. The preview is only touched when
// reading the layout succeeded, and a failure in either step ends in one error dialog.
void OptionsController::applySkinType() {
    applySkinSupport();
    // The preview takes its size and scale mode from the root of the document just loaded.
    const ResultOf<SkinLayout> layout = ReadSkinLayout(m_context.document.documentPath());
    Result status = layout.status();
    if (status) {
        status = m_with.preview.applySkinLayout(layout.value());
    }
    if (!status) {
        m_context.dialogs.error(&m_context.window, status.message());
    }
}

// A failed lookup counts as unsupported, so a document error disables the editor instead of being
// reported.
bool OptionsController::entrySupported(const QString& kind, const QString& id) {
    const ResultOf<bool> supported = m_context.document.IsEntryEnabled(kind, id);
    return supported.ok() && supported.value();
}

void OptionsController::applySkinSupport() {
    Ui::TfrmMain& ui = m_with.form;
    // Only what the skin's movie shows can be edited.
    const std::array<QGroupBox*, 3> buttons{ui.gbButton1, ui.gbButton2, ui.gbButton3};
    // Group box N is enabled when the button entry with id N as text, e.g. "2", is enabled in the
    // document.
    for (int number = 1; number <= 3; ++number) {
        buttons[std::size_t(number - 1)]->setEnabled(
            entrySupported(kButton, QString::number(number)));
    }
    // The purchase-link box, its label and the chooser button share the show_song_url flag, and
    // the box's colour follows it too.
    const bool purchase = entrySupported(kConfig, QStringLiteral("show_song_url"));
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui.edPurchaseLink, ui.lblPurchaseLink, ui.bbPaypalLink}) {
        control->setEnabled(purchase);
    }
    colourByUse(ui.edPurchaseLink, purchase);
    const SongFieldEdits song = songFieldEdits(ui);
    song.title->setEnabled(entrySupported(kConfig, QStringLiteral("gui_title")));
    song.composer->setEnabled(entrySupported(kConfig, QStringLiteral("gui_composer")));
    ui.edComment->setEnabled(entrySupported(kConfig, QStringLiteral("gui_comment")));
    // The four song picture controls share one flag; the signal passes it on so the picture's
    // Local and Remote state can follow.
    const bool pictures = entrySupported(kConfig, QStringLiteral("gui_artistpic"));
    for (QWidget* control : std::initializer_list<QWidget*>{song.picture, ui.rbPicLocal,
                                                            ui.rbPicRemote, ui.btnSongPic}) {
        control->setEnabled(pictures);
    }
    Q_EMIT songPictureSupportChanged(pictures);
    // The dialog learns, for every entry of kPlayerOptions and kPlayerCaptions, whether the skin
    // enables it, before the user opens it.
    for (const PlayerEntry& option : kPlayerOptions) {
        const QString id = QString::fromLatin1(option.id);
        playerOptions()->setEntrySupported(kConfig, id, entrySupported(kConfig, id));
    }
    for (const PlayerEntry& label : kPlayerCaptions) {
        const QString id = QString::fromLatin1(label.id);
        playerOptions()->setEntrySupported(kCaption, id, entrySupported(kCaption, id));
    }
}

// Writes "yes" or "no" into the display field of button `number`; the preview refresh is requested
// even when the write failed, after the error is shown.
void OptionsController::writeButtonDisplay(int number, bool shown) {
    const ResultOf<bool> written = m_context.document.WriteDocumentValue(
        shown ? QStringLiteral("yes") : QStringLiteral("no"), kButton, QString(), 0, number,
        QStringLiteral("display"), true);
    if (!written.ok()) {
        m_context.dialogs.error(&m_context.window, written.message());
    }
    m_with.preview.RequestPreviewRefresh();
}

// One history step wraps all six writes, so Undo takes the whole page back together; a failed
// write is reported and the remaining boxes are still written.
void OptionsController::WriteButtonLinks() {
    Ui::TfrmMain& ui = m_with.form;
    const std::array<std::pair<QLineEdit*, QLineEdit*>, 3> boxes{
        {{ui.bt1, ui.bu1}, {ui.bt2, ui.bu2}, {ui.bt3, ui.bu3}}};
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Change Button"));
    for (int number = 1; number <= 3; ++number) {
        const auto& [text, link] = boxes[std::size_t(number - 1)];
        for (const auto& [box, field] :
             {std::pair{text, QStringLiteral("text")}, std::pair{link, QStringLiteral("link")}}) {
            const ResultOf<bool> written = m_context.document.WriteDocumentValue(
                box->text(), kButton, QString(), 0, number, field, true);
            if (!written.ok()) {
                m_context.dialogs.error(&m_context.window, written.message());
            }
        }
    }
}

// Pending song-editor edits are committed and the dialog refilled from the document first; a read
// failure stops before the dialog opens, and Cancel writes nothing.
void OptionsController::openPlayerOptions(int page) {
    m_context.songEditor.commitPending();
    if (const Result filled = m_context.document.ReadPlayerSettings(); !filled) {
        m_context.dialogs.error(&m_context.window, filled.message());
        return;
    }
    if (!playerOptions()->execOnPage(page)) {
        return;
    }
    // Every value is written back, each as its own change of the document; the preview
    // reloads once for all of them, and Undo takes the dialog's changes back together.
    const DocumentHistory::Step step(m_with.history, QStringLiteral("Player Options"));
    for (const OptionWrite& write : playerOptions()->valuesToWrite()) {
        // An option is written as the value field of its entry under config, e.g. ("config", "x",
        // "1") becomes WriteDocumentValue("1", "config", "x", 0, 0, "value", true); a caption uses
        // no entry id and its id as the field name, with the last argument false.
        const bool isOption = write.kind == kConfig;
        const ResultOf<bool> written = m_context.document.WriteDocumentValue(
            write.value, write.kind, isOption ? write.id : QString(), 0, 0,
            isOption ? QStringLiteral("value") : write.id, isOption);
        if (!written.ok()) {
            m_context.dialogs.error(&m_context.window, written.message());
        }
        m_with.preview.RequestPreviewRefresh();
    }
    // One more request follows the loop, so a refresh is asked for even when the dialog returned
    // no values to write.
    m_with.preview.RequestPreviewRefresh();
}

// Both dialogs are found or made as children of the window; the folder browser is handed to the
// default settings dialog, and saveDefaults runs only when that dialog is accepted.
void OptionsController::openDefaultSettings() {
    auto* browser = OwnedDialog<TfrmBF>(&m_context.window);
    browser->setDialogs(&m_context.dialogs);
    auto* dialog = OwnedDialog<TfrmDefSet>(&m_context.window);
    dialog->setDialogs(&m_context.dialogs);
    dialog->setFolderBrowser(browser);
    if (dialog->execFor(m_with.settings, m_context.folders.UserDir)) {
        m_with.saveDefaults();
    }
}

// The chosen link goes through the song editor: the box is marked pending, its text set, then
// committed, so the song editor writes it as an edit of that box.
void OptionsController::choosePurchaseLink() {
    auto* dialog = OwnedDialog<TfrmPaypalLink>(&m_context.window);
    dialog->setDialogs(&m_context.dialogs);
    if (!dialog->execForLink()) {
        return;
    }
    QLineEdit* link = m_with.form.edPurchaseLink;
    m_context.songEditor.markPending(link);
    link->setText(dialog->link());
    m_context.songEditor.commit(link);
}
