/*
 * Tests how a chosen language reaches the main window and its dialogs, and how returning to
 * English restores the design texts. The texts come from language files and reach actions, labels,
 * menus, tabs and dialog captions. The choice is written to the ini file in the exe folder and
 * read back by a window made later. Helpers write a two-language set, list a menu's items with a
 * mark on the checked one, find a Language menu item by its shown text, and gather every visible
 * text of a window so one before/after comparison covers it all. Tests set the language and write
 * the files before calling show, and check the texts after it.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>

#include "ProjectRig.h"
#include "TestMain.h"
#include "app/AppStartup.h"
#include "platform/ShockwaveDurud.h"
#include "player/uPlayerOptions.h"
#include "shell/HistoryController.h"
#include "shell/OwnedDialog.h"
#include "shell/uDefSet.h"
#include "shell/uWizard.h"

namespace {

// Writes a list naming English and German and a German file only; the test that uses it expects
// entries from both of the file's blocks, the upper-case FORM one and the lower-case form one, to
// take effect.
void writeLanguages(ProjectRig& rig) {
    rig.root.write(QStringLiteral("exe/lang/language.xml"),
                   "<languages><lang code=\"en\" charset=\"0\">English</lang>"
                   "<lang code=\"de\" charset=\"0\">Deutsch</lang></languages>");
    // The umlaut is written as raw UTF-8 bytes, so the later comparison with the decoded word
    // passes only if the file is read as UTF-8.
    rig.root.write(QStringLiteral("exe/lang/de/lang.xml"),
                   "<lang><FORM name=\"frmMain\">"
                   "<control name=\"miNew\"><text>&amp;Neu...</text></control>"
                   "<control name=\"lblAlbums\"><hint>Alben</hint></control>"
                   "</FORM><form name=\"frmmain\">"
                   "<control name=\"pmiAlAdd\"><text>Hinzuf\xc3\xbcgen</text></control>"
                   "</form></lang>");
}

// A "*" is appended to checked items, so one list comparison checks both the order and which
// language is checked.
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
    }
    return texts;
}

// Matches the exact shown text, ampersands included; returns nullptr when no item matches, which
// callers that trigger the result straight away do not check.
QAction* languageItem(const TfrmMain& window, const QString& name) {
    for (QAction* item : window.findChild<QMenu*>(QStringLiteral("miLang"))->actions()) {
        if (item->text() == name) {
            return item;
        }
    }
    return nullptr;
}

// Every text a user reads on a window and its dialogs: menu items, tabs, labels, buttons, boxes.
QStringList visibleTexts(const QWidget& window) {
    // Each entry is prefixed with the object's name and "=", so a mismatch tells which object
    // changed; two calls on an unchanged widget tree give equal lists.
    QStringList texts;
    for (const QAction* a : window.findChildren<QAction*>()) {
        texts << a->objectName() + QLatin1Char('=') + a->text();
    }
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        texts << l->objectName() + QLatin1Char('=') + l->text();
    }
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        texts << b->objectName() + QLatin1Char('=') + b->text();
    }
    for (const QGroupBox* g : window.findChildren<QGroupBox*>()) {
        texts << g->objectName() + QLatin1Char('=') + g->title();
    }
    for (const QTabWidget* t : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < t->count(); ++i) {
            // Tabs have no objects of their own, so each tab text is keyed by the name of its page
            // widget.
            texts << t->widget(i)->objectName() + QLatin1Char('=') + t->tabText(i);
        }
    }
    // Dialogs parented to the window are windows themselves and add their captions; findChildren
    // returns only descendants, so the main window's own caption is not in the list.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow()) {
            texts << w->objectName() + QStringLiteral(" caption=") + w->windowTitle();
        }
    }
    return texts;
}

}  // namespace

class TestMainLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenLanguageIsApplied() {
        ProjectRig rig(false);
        writeLanguages(rig);
        rig.window->settings().Language = QStringLiteral("de");
        rig.window->show();
        QCOMPARE(rig.action("miNew")->text(), QStringLiteral("&Neu..."));
        // The status tip is the text without its ampersand: "&Neu..." gives "Neu...".
        QCOMPARE(rig.action("miNew")->statusTip(), QStringLiteral("Neu..."));
        // Its tool tip is the hint of the tool button that shows the command.
        QCOMPARE(rig.action("miNew")->toolTip(), QStringLiteral("New"));
        // A hint without a text clears the caption.
        QCOMPARE(rig.window->findChild<QLabel*>(QStringLiteral("lblAlbums"))->text(), QString());
        // The pop-up translation reaches its twin in the menu bar.
        QCOMPARE(rig.action("miAlbumAdd")->text(), QStringLiteral("Hinzuf\u00fcgen"));
        // German is checked and English is not, so the menu marks the language in use.
        QCOMPARE(menuTexts(rig.window->findChild<QMenu*>(QStringLiteral("miLang"))),
                 (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch*")}));

        // Choosing English from the menu stores it; its file repeats the design texts.
        rig.window->findChild<QMenu*>(QStringLiteral("miLang"))->actions().first()->trigger();
        // The choice is kept in the settings and written to the ini file at once, before the
        // window closes.
        QCOMPARE(rig.window->settings().Language, QStringLiteral("en"));
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("Language=en"));
        // The label that the hint-only German entry cleared is back to its design caption.
        QCOMPARE(rig.window->findChild<QLabel*>(QStringLiteral("lblAlbums"))->text(),
                 QStringLiteral("Albums"));
    }

    void unreadableLanguageFallsBackToTheFirstThatReads() {
        ProjectRig rig(false);
        writeLanguages(rig);
        // "xx" is not in the list, so the first listed language, English, is used instead and
        // stored.
        rig.window->settings().Language = QStringLiteral("xx");
        rig.window->show();
        QCOMPARE(rig.window->settings().Language, QStringLiteral("en"));
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("Language=en"));
        QCOMPARE(menuTexts(rig.window->findChild<QMenu*>(QStringLiteral("miLang"))),
                 (QStringList{QStringLiteral("English*"), QStringLiteral("Deutsch")}));
    }

    void unreadableListKeepsTheBuiltInTexts() {
        ProjectRig rig(false);
        // A truncated list cannot be parsed, so the error dialog is answered with Ok and the
        // built-in texts stay.
        rig.root.write(QStringLiteral("exe/lang/language.xml"), "<languages><lang");
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.window->show();
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Error in saving XML file")});
        QCOMPARE(rig.action("miNew")->text(), QStringLiteral("&New..."));
    }

    // The shipped languages: choosing "Deutsch" retitles the menus and the dialogs that exist
    // at once, is stored, and the next start comes up in German; back in English, every text
    // is the design text again.
    void deutschAtOnceStoredAndAtNextStart() {
        ProjectRig rig(false);
        // The dialogs are made before show, so they exist when the language is applied and when
        // the baseline is taken.
        CreateAppDialogs(rig.window.get());
        auto* defSet = OwnedDialog<TfrmDefSet>(rig.window.get());
        rig.window->show();
        // Baseline of every English text, taken before any choice and compared again at the end.
        const QStringList english = visibleTexts(*rig.window);
        QVERIFY(rig.window->findChild<QMenu*>(QStringLiteral("miLang"))->menuAction()->isVisible());
        // An open dialog, so the retitling is checked on a shown window as well as on hidden ones.
        defSet->show();
        QAction* deutsch = languageItem(*rig.window, QStringLiteral("Deutsch"));
        QVERIFY(deutsch);
        QVERIFY(languageItem(*rig.window, QStringLiteral("Fran\u00e7ais")));
        QVERIFY(languageItem(*rig.window, QStringLiteral("Espa\u00f1ol")));
        deutsch->trigger();

        QCOMPARE(rig.action("mnFile")->text(), QStringLiteral("&Datei"));
        QCOMPARE(rig.action("miNew")->text(), QStringLiteral("&Neu \u2026"));
        QCOMPARE(rig.action("miAlbumAdd")->text(), QStringLiteral("Hinzuf\u00fcgen"));
        // Menus the window makes in code follow too.
        QCOMPARE(rig.window->findChild<QMenu*>(QStringLiteral("mnEdit"))->title(),
                 QStringLiteral("&Bearbeiten"));
        QCOMPARE(rig.action("miSongCheck")->text(), QStringLiteral("Titel pr\u00fcfen\u2026"));
        QCOMPARE(rig.window->findChild<QTabWidget*>()->tabText(0),
                 QStringLiteral("Wiedergabeliste"));
        QCOMPARE(defSet->windowTitle(), QStringLiteral("Grundeinstellungen"));
        QCOMPARE(defSet->findChild<QGroupBox*>(QStringLiteral("grpDefaultFolders"))->title(),
                 QStringLiteral("Standardordner"));
        // The Language menu is rebuilt with the texts; its new Deutsch item is the checked one.
        QVERIFY(languageItem(*rig.window, QStringLiteral("Deutsch"))->isChecked());
        QVERIFY(!languageItem(*rig.window, QStringLiteral("English"))->isChecked());
        // No project is open: the preview shows the German placeholder.
        QCOMPARE(rig.window->findChild<TShockwaveDurudEx*>(QStringLiteral("SwfPlayer"))->Movie(),
                 rig.exeDir + QStringLiteral("lang/de/no_project.swf"));
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("Language=de"));

        // The next start reads the stored language.
        rig.window.reset();
        // The new window uses the rig's exe folder and dialogs, with data and temp folders under
        // the rig root.
        rig.window = std::make_unique<TfrmMain>(
            FolderInputs{rig.exeDir, PrepareAppDataDir(rig.root.path() + QStringLiteral("data")),
                         rig.root.path() + QStringLiteral("tmp")},
            rig.dialogs);
        CreateAppDialogs(rig.window.get());
        rig.window->show();
        QCOMPARE(rig.window->settings().Language, QStringLiteral("de"));
        QCOMPARE(rig.action("mnFile")->text(), QStringLiteral("&Datei"));
        QVERIFY(languageItem(*rig.window, QStringLiteral("Deutsch"))->isChecked());

        languageItem(*rig.window, QStringLiteral("English"))->trigger();
        // Objects deleted later, such as the Language items replaced when the menu is rebuilt,
        // would still be found by findChildren and add stale entries to the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTexts(*rig.window), english);
    }

    // A dialog made after the choice (the start wizard is made for each showing) comes up in the
    // language when first shown; what its own code writes later stays until the next choice.
    void dialogMadeLaterComesUpInTheLanguage() {
        ProjectRig rig(false);
        rig.window->show();
        languageItem(*rig.window, QStringLiteral("Deutsch"))->trigger();

        // Made after the choice; the next comparison shows it still holds the design text until it
        // is shown.
        TfrmWizard wizard(rig.dialogs, WizardActions{}, rig.window.get());
        auto* newProject = wizard.findChild<QAbstractButton*>(QStringLiteral("radNew"));
        auto* loading = wizard.findChild<QLabel*>(QStringLiteral("lblLoading"));
        QCOMPARE(newProject->text(), QStringLiteral("&Start New Project"));
        wizard.show();
        QCOMPARE(newProject->text(), QStringLiteral("&Neues Projekt beginnen"));
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Assistent"));
        // A text the wizard's code sets itself survives hiding and showing again in the same
        // language.
        loading->setText(QStringLiteral("C:/Musik/Alben.brel"));
        wizard.hide();
        wizard.show();
        QCOMPARE(loading->text(), QStringLiteral("C:/Musik/Alben.brel"));

        // An open dialog follows the next choice at once.
        languageItem(*rig.window, QStringLiteral("Fran\u00e7ais"))->trigger();
        QCOMPARE(newProject->text(), QStringLiteral("&Cr\u00e9er un nouveau projet"));
        // A new choice replaces even the code-set text with the translated design caption.
        QCOMPARE(loading->text(), QStringLiteral("\u00c0 ouvrir\u00a0:"));
    }

    // A caption the dialog writes with a value after it keeps the value and takes the language.
    void volumeCaptionFollowsTheLanguage() {
        ProjectRig rig(false);
        auto* options = OwnedDialog<TfrmPlayerOptions>(rig.window.get());
        rig.window->show();
        options->findChild<QSlider*>(QStringLiteral("tbVolume"))->setValue(40);
        auto* volume = options->findChild<QLabel*>(QStringLiteral("lblVolume"));
        // The English format puts a space before the colon; the German one does not, and the
        // number 40 is kept across the change.
        QCOMPARE(volume->text(), QStringLiteral("Volume : 40"));
        languageItem(*rig.window, QStringLiteral("Deutsch"))->trigger();
        QCOMPARE(volume->text(), QStringLiteral("Lautst\u00e4rke: 40"));
        // A later change of value is written with the German caption, not the English one.
        options->findChild<QSlider*>(QStringLiteral("tbVolume"))->setValue(45);
        QCOMPARE(volume->text(), QStringLiteral("Lautst\u00e4rke: 45"));
        languageItem(*rig.window, QStringLiteral("English"))->trigger();
        QCOMPARE(volume->text(), QStringLiteral("Volume : 45"));
    }

    // Undo and Redo name their step in the chosen language: a step taken before the choice is
    // renamed with it, and back in English the items read as before.
    void undoAndRedoInTheLanguage_data() {
        // verbs holds the bare Undo and Redo items, shown when there is no step to name.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("undoItem");  // after the edit
        QTest::addColumn<QString>("redoItem");  // after Undo
        QTest::addColumn<QStringList>("verbs");
        const QStringList german{QStringLiteral("&R\u00fcckg\u00e4ngig"),
                                 QStringLiteral("&Wiederholen")};
        const QStringList french{QStringLiteral("&Annuler"), QStringLiteral("&R\u00e9tablir")};
        const QStringList spanish{QStringLiteral("&Deshacer"), QStringLiteral("&Rehacer")};
        QTest::newRow("Deutsch, add album")
            << QStringLiteral("Deutsch") << QStringLiteral("add album")
            << QStringLiteral("&R\u00fcckg\u00e4ngig: Album hinzuf\u00fcgen")
            << QStringLiteral("&Wiederholen: Album hinzuf\u00fcgen") << german;
        QTest::newRow("Deutsch, delete song")
            << QStringLiteral("Deutsch") << QStringLiteral("delete song")
            << QStringLiteral("&R\u00fcckg\u00e4ngig: Titel l\u00f6schen")
            << QStringLiteral("&Wiederholen: Titel l\u00f6schen") << german;
        QTest::newRow("Fran\u00e7ais, add album")
            << QStringLiteral("Fran\u00e7ais") << QStringLiteral("add album")
            << QStringLiteral("&Annuler\u00a0: Ajouter un album")
            << QStringLiteral("&R\u00e9tablir\u00a0: Ajouter un album") << french;
        QTest::newRow("Fran\u00e7ais, delete song")
            << QStringLiteral("Fran\u00e7ais") << QStringLiteral("delete song")
            << QStringLiteral("&Annuler\u00a0: Supprimer le morceau")
            << QStringLiteral("&R\u00e9tablir\u00a0: Supprimer le morceau") << french;
        QTest::newRow("Espa\u00f1ol, add album")
            << QStringLiteral("Espa\u00f1ol") << QStringLiteral("add album")
            << QStringLiteral("&Deshacer: A\u00f1adir \u00e1lbum")
            << QStringLiteral("&Rehacer: A\u00f1adir \u00e1lbum") << spanish;
        QTest::newRow("Espa\u00f1ol, delete song")
            << QStringLiteral("Espa\u00f1ol") << QStringLiteral("delete song")
            << QStringLiteral("&Deshacer: Eliminar canci\u00f3n")
            << QStringLiteral("&Rehacer: Eliminar canci\u00f3n") << spanish;
        // English names the step after the verb with no colon, for example "&Undo Delete Song".
        QTest::newRow("English, delete song")
            << QStringLiteral("English") << QStringLiteral("delete song")
            << QStringLiteral("&Undo Delete Song") << QStringLiteral("&Redo Delete Song")
            << QStringList{QStringLiteral("&Undo"), QStringLiteral("&Redo")};
    }
    void undoAndRedoInTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, edit);
        QFETCH(QString, undoItem);
        QFETCH(QString, redoItem);
        QFETCH(QStringList, verbs);
        ProjectRig rig;
        loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("s0"), QStringLiteral("s1")}}});
        QAction* undo = rig.action("miUndo");
        QAction* redo = rig.action("miRedo");
        // The same edit is made twice; for "delete song" it selects row 1, which is s1, before
        // deleting.
        const auto makeEdit = [&] {
            if (edit == QLatin1String("add album")) {
                rig.window->playlist().AddAlbum();
            } else {
                rig.setCurrentRow("ListSg", 1);
                rig.window->playlist().DeleteSongs();
            }
        };
        makeEdit();
        // The English item is kept so the last comparison can check that returning to English
        // restores it exactly.
        const QString englishUndo = undo->text();
        QVERIFY2(englishUndo.startsWith(QStringLiteral("&Undo ")), qPrintable(englishUndo));

        languageItem(*rig.window, language)->trigger();
        QCOMPARE(undo->text(), undoItem);
        // Right after an edit there is nothing to redo, so Redo shows only its verb.
        QCOMPARE(redo->text(), verbs.at(1));
        rig.window->edits().UndoEdit();
        QCOMPARE(undo->text(), verbs.at(0));
        QCOMPARE(redo->text(), redoItem);
        // A step taken in the language is named in it as well.
        makeEdit();
        QCOMPARE(undo->text(), undoItem);
        QCOMPARE(redo->text(), verbs.at(1));

        languageItem(*rig.window, QStringLiteral("English"))->trigger();
        QCOMPARE(undo->text(), englishUndo);
        QCOMPARE(redo->text(), QStringLiteral("&Redo"));
    }
};

BREL_TEST_MAIN(TestMainLanguage)
#include "tst_MainLanguage.moc"
