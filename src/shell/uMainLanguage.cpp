// The texts of the chosen language on every window, and the Language menu.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>

#include "document/LanguageFiles.h"
#include "platform/UserDialogs.h"
#include "player/LivePreview.h"
#include "shell/HistoryController.h"
#include "shell/LanguageKeeper.h"
#include "shell/PreviewController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

void TfrmMain::LoadLanguages() {
    const QString listPath = LanguageListPath(m_folders.ExeDir);
    if (!QFileInfo::exists(listPath)) {
        CopyContextCaptions();
        return;
    }
    const ResultOf<QList<LanguageEntry>> read = ReadLanguageList(listPath);
    if (!read) {
        m_dialogs.error(this, read.message());
        return;
    }
    const QList<LanguageEntry>& languages = read.value();
    fillLanguageMenu(languages);
    const LanguageChoice choice = ChooseLanguage(m_folders.ExeDir, languages, m_settings.Language);
    if (!choice.found()) {
        return;
    }
    if (choice.code != m_settings.Language) {
        // The language whose file could be read becomes the current one, as if chosen.
        m_settings.Language = choice.code;
        reportSettingsWrite(m_settingsFile->writeLanguage(choice.code));
        checkLanguageItem(choice.listIndex);
    }
    if (choice.listIndex >= 0) {
        m_settings.LanguageCharset = languages[choice.listIndex].charset;
    }
    // Every dialog there is changes at once; those made later get the texts when first shown.
    QList<QWidget*> windows{this};
    for (QDialog* dialog : findChildren<QDialog*>()) {
        windows << dialog;
    }
    auto* keeper = findChild<LanguageKeeper*>(QString(), Qt::FindDirectChildrenOnly);
    if (keeper == nullptr) {
        keeper = new LanguageKeeper(this);
    }
    // A caption the language gives the main window replaces the program's, before the project's
    // name and unsaved mark are put in front of it again.
    setWindowTitle(m_programCaption);
    keeper->apply(choice.texts, windows);
    // Undo and Redo name their step after the verb the language gives them.
    m_historyController->setTexts(UndoTexts(choice.texts));
    m_programCaption = windowTitle();
    updateCaption();
    m_previews->live().setLanguage(m_settings.Language);
    CopyContextCaptions();
    if (ui->ListAl->currentRow() >= 0 && ui->ListAl->selectedCount() == 1) {
        ShowAlbum(ui->ListAl->currentRow());
    }
}

void TfrmMain::fillLanguageMenu(const QList<LanguageEntry>& languages) {
    ui->LangCombo->clear();
    ui->CharsetCombo->clear();
    // The item being clicked is among these: it goes once its click has been handled.
    for (QAction* old : ui->miLang->actions()) {
        ui->miLang->removeAction(old);
        old->deleteLater();
    }
    // There is a choice to offer only when more than one language is installed.
    ui->miLang->menuAction()->setVisible(languages.size() > 1);
    for (int i = 0; i < languages.size(); ++i) {
        const LanguageEntry& language = languages[i];
        ui->LangCombo->addItem(language.code);
        ui->CharsetCombo->addItem(QString::number(language.charset));
        QAction* item = ui->miLang->addAction(language.displayName);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { SelectLanguage(i); });
        if (language.code == m_settings.Language) {
            item->setChecked(true);
            m_settings.LanguageCharset = language.charset;
        }
    }
}

void TfrmMain::checkLanguageItem(int position) {
    const QList<QAction*> items = ui->miLang->actions();
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setChecked(i == position);
    }
}

void TfrmMain::SelectLanguage(int position) {
    if (position < 0 || position >= ui->LangCombo->count()) {
        return;
    }
    checkLanguageItem(position);
    m_settings.Language = ui->LangCombo->itemText(position);
    m_settings.LanguageCharset = ui->CharsetCombo->itemText(position).toInt();
    reportSettingsWrite(m_settingsFile->writeLanguage(m_settings.Language));
    if (QFileInfo::exists(LanguageListPath(m_folders.ExeDir))) {
        LoadLanguages();
    }
    if (documentPath().isEmpty()) {
        m_previews->live().showPlaceholder();  // the placeholder movie in the new language
    }
}

void TfrmMain::CopyContextCaptions() {
    // A translation names only the pop-up items; the menu bar's twins follow them.
    const std::array<std::pair<const char*, QAction*>, 12> twins{{
        {"pmiAlAdd", ui->miAlbumAdd},
        {"pmiAlEdit", ui->miAlbumEdit},
        {"pmiAlDelete", ui->miAlbumDelete},
        {"pmiAlUp", ui->miAlbumUp},
        {"pmiAlDown", ui->miAlbumDown},
        {"pmiAlSelectAll", ui->miAlbumSelectAll},
        {"pmiSgAddRemote", ui->miSongAddRemote},
        {"pmiSgEdit", ui->miSongEdit},
        {"pmiSgDelete", ui->miSongDelete},
        {"pmiSgUp", ui->miSongUp},
        {"pmiSgDown", ui->miSongDown},
        {"pmiSgSelectAll", ui->miSongSelectAll},
    }};
    for (const auto& [popUpName, menuItem] : twins) {
        QMenu* popUp = QLatin1String(popUpName).startsWith(QLatin1String("pmiAl")) ? pmAl : pmSg;
        if (const auto* source = popUp->findChild<QAction*>(QString::fromLatin1(popUpName))) {
            menuItem->setText(source->text());
        }
    }
}
