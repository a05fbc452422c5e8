/*
 * Tests the default settings dialog (TfrmDefSet), the folder browser (TfrmBF) it opens, and the
 * naming of new folders. A Rig makes a scratch installation with exe, music, image, publish and
 * base folders, two songs and a plain file. It wires both dialogs to one ScriptedDialogs and the
 * browser into the settings dialog, then fills AppSettings. Modal runs go through run: whenShown
 * queues the test's steps on a zero-delay timer so they execute inside the dialog's own event
 * loop, and the result of execFor tells whether anything was stored. Browser tests call prepare
 * and show directly and drive the tree, its buttons and its name editor.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "app/AppSettings.h"
#include "platform/FolderNames.h"
#include "shell/FolderTree.h"
#include "shell/uBrowesfolder.h"
#include "shell/uDefSet.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The error the browser shows for a refused folder name, compared word for word.
const QString kNameRefused = QStringLiteral(
    "A folder name must not be empty, \".\" or \"..\", and must not contain \"/\" or \"\\\".");

// A missing control ends the run with qFatal, because every caller uses the pointer at once.
template <typename T = QLineEdit>
T* control(const QWidget& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("control %s missing", qPrintable(name));
    }
    return found;
}

// Replaces the field's text as a user typing would.
void typeInto(QLineEdit* field, const QString& text) {
    // Selecting all first makes the typed text replace the old one. For empty text, a Backspace
    // deletes the selection, since keyClicks with an empty string types nothing.
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
}

// Runs `whileShown` once the modal window that is about to open is up. A check that fails in it
// returns early and leaves the window open: the window is then closed so the test ends.
void whenShown(const std::function<void()>& whileShown) {
    // A zero-delay timer fires once the event loop runs again, which is inside the exec of the
    // modal window opened next. Calling whenShown from within the steps therefore reaches a second
    // modal opened by the first.
    QTimer::singleShot(0, qApp, [whileShown] {
        // Taken before the steps run, and held in a QPointer so that a window deleted by the steps
        // reads as null.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        whileShown();
        if (QTest::currentTestFailed() && modal != nullptr && modal->isVisible()) {
            modal->close();
        }
    });
}

// An installation folder and a few folders and songs beside it, with the two dialogs wired as
// the program wires them.
class Rig {
public:
    // The settings point at the music, image and publish folders with trailing separators and at
    // a.mp3 as the first song, with no second song.
    Rig() {
        for (const char* folder : {"exe", "music", "image", "publish", "base"}) {
            QDir().mkpath(dir.path() + QString::fromLatin1(folder));
        }
        dir.write(QStringLiteral("songs/a.mp3"), "ID3");
        dir.write(QStringLiteral("songs/b.mp3"), "ID3");
        dir.write(QStringLiteral("file.txt"), "x");
        // Both dialogs report through the same script, and the settings dialog's folder buttons
        // open this browser.
        browser.setDialogs(&dialogs);
        defSet.setDialogs(&dialogs);
        defSet.setFolderBrowser(&browser);
        settings.defmf = path(QStringLiteral("music/"));
        settings.defif = path(QStringLiteral("image/"));
        settings.defpf = path(QStringLiteral("publish/"));
        settings.defs1 = path(QStringLiteral("songs/a.mp3"));
        settings.defs2.clear();
    }

    QString path(const QString& relative) const { return dir.path() + relative; }
    QString exeDir() const { return path(QStringLiteral("exe/")); }

    // The steps are queued before execFor starts its modal loop; its result is read by the tests
    // as whether settings were stored.
    bool run(const std::function<void()>& whileShown) {
        whenShown(whileShown);
        return defSet.execFor(settings, exeDir());
    }
    void clickDefSet(const QString& button) {
        QTest::mouseClick(control<QPushButton>(defSet, button), Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the settings dialog goes before the browser, and
    // both go before the scripted dialogs they were given.
    ScratchFolder dir;
    ScriptedDialogs dialogs;
    TfrmBF browser;
    TfrmDefSet defSet;
    AppSettings settings;
};

FolderTree* tree(const TfrmBF& browser) {
    return control<FolderTree>(browser, QStringLiteral("stw"));
}

void selectInTree(const TfrmBF& browser, const QString& folder) {
    tree(browser)->setCurrentItem(tree(browser)->itemForPath(folder));
}

// The editor open on the selected folder's name, if any.
QLineEdit* nameEditor(const TfrmBF& browser) {
    QTreeView* view = tree(browser);
    // While a name is being edited, the editor is the widget of the current index; otherwise the
    // cast yields null.
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
}

void click(const TfrmBF& browser, const char* button) {
    control<QPushButton>(browser, QString::fromLatin1(button))->click();
}

// Names of subfolders only, sorted by name, without "." and "..".
QStringList foldersIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestDefaultSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // OK with no edits returns false and stores nothing, not even the tidied values, and changed()
    // stays false.
    void okWithoutTouchingAnythingStoresNothing() {
        Rig rig;
        // Values the dialog would tidy (no separator, missing song) must still not be stored.
        rig.settings.defmf = rig.path(QStringLiteral("music"));
        rig.settings.defs2 = rig.path(QStringLiteral("songs/gone.mp3"));
        rig.settings.cbdefs = 0;
        const AppSettings before = rig.settings;
        QVERIFY(!rig.run([&] { rig.clickDefSet(QStringLiteral("btnOk")); }));
        QCOMPARE(rig.settings.defmf, before.defmf);
        QCOMPARE(rig.settings.defs2, before.defs2);
        QCOMPARE(rig.settings.cbdefs, 0);
        QVERIFY(!rig.defSet.changed());
    }

    // A folder field is stored with a trailing separator, or as the installation folder when its
    // text is empty, missing or names a file. For example, typing ".../music" stores ".../music/",
    // while typing ".../gone" stores the exe folder.
    void foldersAreStoredWithSeparatorOrReplacedByExeDir_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");   // relative to the scratch folder; "-" for empty
        QTest::addColumn<QString>("stored");  // relative; "EXE" for ExeDir
        QTest::newRow("separator added") << u"edtmf"_s << u"music"_s << u"music/"_s;
        QTest::newRow("separator kept") << u"edtmf"_s << u"image/"_s << u"image/"_s;
        QTest::newRow("missing folder") << u"edtmf"_s << u"gone"_s << u"EXE"_s;
        QTest::newRow("empty field") << u"edtmf"_s << u"-"_s << u"EXE"_s;
        QTest::newRow("a file is no folder") << u"edtmf"_s << u"file.txt"_s << u"EXE"_s;
        QTest::newRow("image folder") << u"edtif"_s << u"gone/"_s << u"EXE"_s;
        QTest::newRow("publish folder") << u"edtpf"_s << u"base"_s << u"base/"_s;
    }
    void foldersAreStoredWithSeparatorOrReplacedByExeDir() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Rig rig;
        const AppSettings before = rig.settings;
        QString fieldAfterOk;
        // The field is read right after the OK click, so the test also sees the separator shown in
        // it.
        QVERIFY(rig.run([&] {
            typeInto(control(rig.defSet, field),
                     typed == QLatin1String("-") ? QString() : rig.path(typed));
            rig.clickDefSet(QStringLiteral("btnOk"));
            fieldAfterOk = control(rig.defSet, field)->text();
        }));
        const QString expected = stored == QLatin1String("EXE") ? rig.exeDir() : rig.path(stored);
        // Each folder setting is paired with its field, so only the edited one may differ from
        // before.
        const QList<std::pair<QString, QString>> stores = {{u"edtmf"_s, rig.settings.defmf},
                                                           {u"edtif"_s, rig.settings.defif},
                                                           {u"edtpf"_s, rig.settings.defpf}};
        const QList<QString> storedBefore = {before.defmf, before.defif, before.defpf};
        for (qsizetype i = 0; i < stores.size(); ++i) {
            // The untouched keys are stored as they were.
            QCOMPARE(stores.at(i).second,
                     stores.at(i).first == field ? expected : storedBefore.at(i));
        }
        if (typed != QLatin1String("-")) {
            QVERIFY(fieldAfterOk.endsWith(QLatin1Char('/')));
        }
        // A folder edit leaves the first default song untouched.
        QCOMPARE(rig.settings.defs1, before.defs1);
    }

    // Cancel, Escape and the window's close box all leave without storing.
    void leavingWithoutOkDiscardsEdits_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"btnClose"_s;
        QTest::newRow("Escape") << u"Escape"_s;
        QTest::newRow("close box") << u"close"_s;
    }
    void leavingWithoutOkDiscardsEdits() {
        QFETCH(QString, how);
        Rig rig;
        const AppSettings before = rig.settings;
        // The edit first marks the dialog changed. Leaving then makes execFor return false, keeps
        // the old folder and clears changed().
        QVERIFY(!rig.run([&] {
            typeInto(control(rig.defSet, QStringLiteral("edtmf")),
                     rig.path(QStringLiteral("base")));
            QVERIFY(rig.defSet.changed());
            if (how == QLatin1String("Escape")) {
                QTest::keyClick(control(rig.defSet, QStringLiteral("edtmf")), Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                rig.defSet.close();
            } else {
                rig.clickDefSet(how);
            }
        }));
        QCOMPARE(rig.settings.defmf, before.defmf);
        QVERIFY(!rig.defSet.changed());
    }

    // The default-song controls are not shown, but they still edit their settings.
    void hiddenSongControlsEditTheirSettings() {
        // With cbdefs 0, the song buttons start disabled. Clicking cbaddefs enables the song
        // fields and stores cbdefs 1, and clicking cbbsa turns bsan from 1 to 0. The missing first
        // song is stored as empty text, while the existing second song is stored as typed.
        Rig rig;
        rig.settings.cbdefs = 0;
        rig.settings.bsan = 1;
        bool enabledBefore = true;
        bool enabledAfter = false;
        QVERIFY(rig.run([&] {
            QVERIFY(!control<QWidget>(rig.defSet, QStringLiteral("grpDefaultSongs"))->isVisible());
            enabledBefore =
                control<QPushButton>(rig.defSet, QStringLiteral("btndefs1"))->isEnabled();
            control<QCheckBox>(rig.defSet, QStringLiteral("cbaddefs"))->click();
            enabledAfter = control(rig.defSet, QStringLiteral("edtdefs2"))->isEnabled();
            control<QCheckBox>(rig.defSet, QStringLiteral("cbbsa"))->click();
            typeInto(control(rig.defSet, QStringLiteral("edtdefs1")),
                     rig.path(QStringLiteral("songs/gone.mp3")));
            typeInto(control(rig.defSet, QStringLiteral("edtdefs2")),
                     rig.path(QStringLiteral("songs/b.mp3")));
            rig.clickDefSet(QStringLiteral("btnOk"));
        }));
        QVERIFY(!enabledBefore);
        QVERIFY(enabledAfter);
        QCOMPARE(rig.settings.cbdefs, 1);
        QCOMPARE(rig.settings.bsan, 0);
        QCOMPARE(rig.settings.defs1, QString());
        QCOMPARE(rig.settings.defs2, rig.path(QStringLiteral("songs/b.mp3")));
    }

    // Each row gives the music field's text, the folder the browser must select at start, the
    // folder picked (empty for Cancel) and the field afterwards. Empty and missing fields start at
    // the exe folder, and a picked folder comes back with a separator.
    void folderButtonRunsTheBrowser_data() {
        QTest::addColumn<QString>("fieldText");   // relative; "-" for empty
        QTest::addColumn<QString>("startsAt");    // relative; "EXE" for ExeDir
        QTest::addColumn<QString>("pick");        // relative; empty: Cancel
        QTest::addColumn<QString>("fieldAfter");  // relative
        QTest::newRow("starts at the field")
            << u"music/"_s << u"music/"_s << u"base"_s << u"base/"_s;
        QTest::newRow("empty field starts at ExeDir")
            << u"-"_s << u"EXE"_s << u"image"_s << u"image/"_s;
        QTest::newRow("missing folder starts at ExeDir")
            << u"gone"_s << u"EXE"_s << u"base"_s << u"base/"_s;
        QTest::newRow("cancel leaves the field")
            << u"music/"_s << u"music/"_s << u""_s << u"music/"_s;
    }
    void folderButtonRunsTheBrowser() {
        QFETCH(QString, fieldText);
        QFETCH(QString, startsAt);
        QFETCH(QString, pick);
        QFETCH(QString, fieldAfter);
        Rig rig;
        rig.settings.defmf = fieldText == QLatin1String("-") ? QString() : rig.path(fieldText);
        QString selectedAtStart;
        QString fieldAfterBrowse;
        bool changedAfterBrowse = false;
        const bool stored = rig.run([&] {
            // Queued before btnmf is clicked, so these steps run inside the browser's modal loop
            // while the outer steps wait for that click to return.
            whenShown([&] {
                selectedAtStart = rig.browser.selectedFolder();
                if (pick.isEmpty()) {
                    click(rig.browser, "btnCancel");
                } else {
                    selectInTree(rig.browser, rig.path(pick));
                    click(rig.browser, "btnOk");
                }
            });
            rig.clickDefSet(QStringLiteral("btnmf"));
            fieldAfterBrowse = control(rig.defSet, QStringLiteral("edtmf"))->text();
            changedAfterBrowse = rig.defSet.changed();
            rig.clickDefSet(QStringLiteral("btnOk"));
        });
        QCOMPARE(selectedAtStart,
                 startsAt == QLatin1String("EXE") ? rig.exeDir() : rig.path(startsAt));
        QCOMPARE(fieldAfterBrowse, rig.path(fieldAfter));
        // After a Cancel, the field keeps "music/" and changed() stays false, so the OK that
        // follows returns false and stores nothing.
        QCOMPARE(changedAfterBrowse, !pick.isEmpty());
        QCOMPARE(stored, !pick.isEmpty());
        if (stored) {
            QCOMPARE(rig.settings.defmf, rig.path(fieldAfter));
        }
    }

    // The file dialog starts in the current song's folder. With an empty song field, it starts in
    // the music field's text exactly as typed, with no separator added. The answer column is the
    // chosen file, empty for a cancel.
    void songButtonStartsBesideTheSongOrInTheMusicField_data() {
        QTest::addColumn<QString>("song");        // relative; empty field when empty
        QTest::addColumn<QString>("musicField");  // typed into edtmf, relative
        QTest::addColumn<QString>("startsIn");    // relative
        QTest::addColumn<QString>("answer");      // relative; empty: the user cancels
        QTest::newRow("beside the current song")
            << u"songs/a.mp3"_s << u"music/"_s << u"songs/"_s << u"songs/b.mp3"_s;
        QTest::newRow("empty field: typed music folder")
            << u""_s << u"base"_s << u"base"_s << u"songs/b.mp3"_s;
        QTest::newRow("cancelled") << u"songs/a.mp3"_s << u"music/"_s << u"songs/"_s << u""_s;
    }
    void songButtonStartsBesideTheSongOrInTheMusicField() {
        QFETCH(QString, song);
        QFETCH(QString, musicField);
        QFETCH(QString, startsIn);
        QFETCH(QString, answer);
        Rig rig;
        rig.settings.defs1 = song.isEmpty() ? QString() : rig.path(song);
        rig.dialogs.expectFile(answer.isEmpty() ? QString() : rig.path(answer));
        bool changedAfterBrowse = true;
        const bool stored = rig.run([&] {
            control(rig.defSet, QStringLiteral("edtmf"))->setText(rig.path(musicField));
            control<QPushButton>(rig.defSet, QStringLiteral("btndefs1"))->click();
            changedAfterBrowse = rig.defSet.changed();
            rig.clickDefSet(QStringLiteral("btnOk"));
        });
        // Exactly one file dialog opened, in that folder, with the mp3 filter.
        QCOMPARE(rig.dialogs.fileDialogFolders(), QStringList{rig.path(startsIn)});
        QCOMPARE(rig.dialogs.fileDialogFilters(),
                 QStringList{QStringLiteral("mp3 music (*.mp3)|*.mp3")});
        QCOMPARE(changedAfterBrowse, !answer.isEmpty());
        QCOMPARE(stored, !answer.isEmpty());
        // A cancel keeps the old song; a chosen song is stored and marks the dialog changed.
        QCOMPARE(rig.settings.defs1, answer.isEmpty() ? rig.path(song) : rig.path(answer));
    }

    // prepare selects the start folder with a separator, or the exe folder when the start is
    // missing, a file or empty. The selected item is also expanded.
    void browserSelectsStartFolderOrExeFolder_data() {
        QTest::addColumn<QString>("start");  // relative; "-" for empty
        QTest::addColumn<QString>("selected");
        QTest::newRow("existing") << u"base/"_s << u"base/"_s;
        QTest::newRow("without separator") << u"music"_s << u"music/"_s;
        QTest::newRow("missing") << u"gone/"_s << u"exe/"_s;
        QTest::newRow("a file") << u"file.txt"_s << u"exe/"_s;
        QTest::newRow("empty") << u"-"_s << u"exe/"_s;
    }
    void browserSelectsStartFolderOrExeFolder() {
        QFETCH(QString, start);
        QFETCH(QString, selected);
        Rig rig;
        rig.browser.prepare(start == QLatin1String("-") ? QString() : rig.path(start),
                            rig.exeDir());
        QCOMPARE(rig.browser.selectedFolder(), rig.path(selected));
        QVERIFY(tree(rig.browser)->currentItem()->isExpanded());
    }

    // With no current item, OK neither closes the browser nor chooses a folder; Cancel still
    // closes it.
    void okWithNothingSelectedKeepsBrowserOpen() {
        Rig rig;
        rig.browser.prepare(rig.path(QStringLiteral("base")), rig.exeDir());
        rig.browser.show();
        tree(rig.browser)->setCurrentItem(nullptr);
        click(rig.browser, "btnOk");
        QVERIFY(rig.browser.isVisible());
        QCOMPARE(rig.browser.chosenFolder(), QString());
        click(rig.browser, "btnCancel");
        QVERIFY(!rig.browser.isVisible());
    }

    // With "New Folder2" taken, the gap "New Folder1" is reused. "new folder1" blocks 1, so names
    // are compared without case. A file also takes a name, while "New Folder 1" with a blank does
    // not match.
    void newFolderNames_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList() << QStringList() << u"New Folder1"_s;
        QTest::newRow("first taken")
            << QStringList{u"New Folder1"_s} << QStringList() << u"New Folder2"_s;
        QTest::newRow("gap is reused")
            << QStringList{u"New Folder2"_s} << QStringList() << u"New Folder1"_s;
        QTest::newRow("letter case")
            << QStringList{u"new folder1"_s} << QStringList() << u"New Folder2"_s;
        QTest::newRow("a file takes the name")
            << QStringList() << QStringList{u"New Folder1"_s} << u"New Folder2"_s;
        QTest::newRow("blank is no match")
            << QStringList{u"New Folder 1"_s} << QStringList() << u"New Folder1"_s;
    }
    void newFolderNames() {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, next);
        ScratchFolder dir;
        for (const QString& folder : folders) {
            QVERIFY(QDir(dir.path()).mkdir(folder));
        }
        for (const QString& file : files) {
            dir.write(file, "x");
        }
        QCOMPARE(FolderNames::nextNewFolderName(dir.path()), next);
    }

    // Two new folders in one folder, the second renamed at once: OK returns the renamed folder.
    void createTwiceThenRename_data() {
        QTest::addColumn<bool>("confirmWithEnter");
        QTest::newRow("name confirmed with Enter") << true;
        QTest::newRow("OK while the name is edited") << false;
    }
    // The first create selects "New Folder1/" and opens its name editor. base is selected again so
    // that the second folder is made beside the first, not inside it.
    void createTwiceThenRename() {
        QFETCH(bool, confirmWithEnter);
        Rig rig;
        const QString base = rig.path(QStringLiteral("base/"));
        rig.browser.prepare(base, rig.exeDir());
        rig.browser.show();
        click(rig.browser, "btnCreateNew");
        QCOMPARE(rig.browser.selectedFolder(), base + QStringLiteral("New Folder1/"));
        QVERIFY(nameEditor(rig.browser) != nullptr);
        selectInTree(rig.browser, base);
        click(rig.browser, "btnCreateNew");
        QCOMPARE(foldersIn(base), (QStringList{u"New Folder1"_s, u"New Folder2"_s}));
        QLineEdit* editor = nameEditor(rig.browser);
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QStringLiteral("New Folder2"));
        typeInto(editor, QStringLiteral("Live Songs"));
        // With Enter, the rename happens while the browser stays open. Without it, OK commits the
        // name still being edited.
        if (confirmWithEnter) {
            QTest::keyClick(editor, Qt::Key_Return);
            // Polled with QTRY because the rename may land only after more events run.
            QTRY_COMPARE(foldersIn(base), (QStringList{u"Live Songs"_s, u"New Folder1"_s}));
            QVERIFY(rig.browser.isVisible());
        }
        click(rig.browser, "btnOk");
        QCOMPARE(foldersIn(base), (QStringList{u"Live Songs"_s, u"New Folder1"_s}));
        QCOMPARE(rig.browser.chosenFolder(), base + QStringLiteral("Live Songs/"));
        QVERIFY(!rig.browser.isVisible());
        // No message was shown on either path.
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    // Empty, blank and dot names, and names with a separator, get the fixed refusal. A sibling's
    // name, in any letter case, gets the already-exists message.
    void refusedNamesKeepTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // "TAKEN": the already-exists message
        QTest::newRow("empty") << u""_s << kNameRefused;
        QTest::newRow("blank") << u"   "_s << kNameRefused;
        QTest::newRow("dot") << u"."_s << kNameRefused;
        QTest::newRow("dot dot") << u".."_s << kNameRefused;
        QTest::newRow("slash") << u"a/b"_s << kNameRefused;
        QTest::newRow("backslash") << u"a\\b"_s << kNameRefused;
        QTest::newRow("sibling") << u"Taken"_s << u"TAKEN"_s;
        QTest::newRow("sibling in other case") << u"TAKEN"_s << u"TAKEN"_s;
    }
    void refusedNamesKeepTheFolder() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Rig rig;
        const QString base = rig.path(QStringLiteral("base/"));
        QVERIFY(QDir(base).mkdir(QStringLiteral("Old")));
        QVERIFY(QDir(base).mkdir(QStringLiteral("Taken")));
        rig.browser.prepare(base + QStringLiteral("Old"), rig.exeDir());
        rig.browser.show();
        // F2 opens the name editor on the selected folder "Old".
        QTest::keyClick(tree(rig.browser), Qt::Key_F2);
        QLineEdit* editor = nameEditor(rig.browser);
        QVERIFY(editor != nullptr);
        // The refusal is answered with OK, and the answer is scripted before the name is
        // confirmed.
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        typeInto(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(rig.dialogs.shown().size(), 1);
        // The already-exists message shows the parent as a cleaned native path, without a trailing
        // separator.
        const QString expected =
            message == QLatin1String("TAKEN")
                ? QStringLiteral("A file or folder named \"Taken\" already exists in \"%1\".")
                      .arg(QDir::toNativeSeparators(QDir::cleanPath(base)))
                : message;
        QCOMPARE(rig.dialogs.shown().first().text, expected);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        // Neither folder was renamed, and OK still returns "Old" with a separator.
        QCOMPARE(foldersIn(base), (QStringList{u"Old"_s, u"Taken"_s}));
        click(rig.browser, "btnOk");
        QCOMPARE(rig.browser.chosenFolder(), base + QStringLiteral("Old/"));
    }

    // A refused name at OK shows the refusal and keeps the browser open with nothing chosen. A
    // second OK then returns the folder under its created name.
    void refusedNameAtOkKeepsBrowserOpen() {
        Rig rig;
        const QString base = rig.path(QStringLiteral("base/"));
        rig.browser.prepare(base, rig.exeDir());
        rig.browser.show();
        click(rig.browser, "btnCreateNew");
        typeInto(nameEditor(rig.browser), QStringLiteral(".."));
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        click(rig.browser, "btnOk");
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{kNameRefused});
        QVERIFY(rig.browser.isVisible());
        QCOMPARE(rig.browser.chosenFolder(), QString());
        click(rig.browser, "btnOk");
        QCOMPARE(rig.browser.chosenFolder(), base + QStringLiteral("New Folder1/"));
    }

    // The file system refuses: the selected folder was removed behind the browser's back.
    void fileSystemRefusalsAreReported() {
        Rig rig;
        const QString gone = rig.path(QStringLiteral("base/gone"));
        QVERIFY(QDir().mkpath(gone));
        rig.browser.prepare(gone, rig.exeDir());
        rig.browser.show();
        QTest::keyClick(tree(rig.browser), Qt::Key_F2);
        typeInto(nameEditor(rig.browser), QStringLiteral("kept"));
        // The folder is removed after editing starts, so both the rename at OK and the later
        // create inside it fail. One OK answer is scripted before each click.
        QVERIFY(QDir(gone).removeRecursively());
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        click(rig.browser, "btnOk");
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        click(rig.browser, "btnCreateNew");
        // Both messages name the path with native separators.
        const QString native = QDir::toNativeSeparators(gone);
        QCOMPARE(
            rig.dialogs.shownTexts(),
            (QStringList{
                QStringLiteral("The folder \"%1\" could not be renamed to \"kept\".").arg(native),
                QStringLiteral("The folder \"%1/New Folder1\" could not be created.")
                    .arg(native)}));
        // Nothing was made under the new name.
        QVERIFY(!QFileInfo::exists(rig.path(QStringLiteral("base/kept"))));
    }

    // A right click selects the item under the pointer before Cancel, and browse then returns an
    // empty string.
    void rightClickSelectsAndCancelGivesNothing() {
        Rig rig;
        const QString base = rig.path(QStringLiteral("base/"));
        QVERIFY(QDir(base).mkdir(QStringLiteral("child")));
        QString result = QStringLiteral("not run");
        whenShown([&] {
            FolderTree* view = tree(rig.browser);
            QTreeWidgetItem* child = view->itemForPath(base + QStringLiteral("child"));
            // The item is scrolled into view and its rectangle is waited for, so the click lands
            // on it.
            view->scrollToItem(child);
            QTRY_VERIFY(!view->visualItemRect(child).isEmpty());
            QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                              view->visualItemRect(child).center());
            QCOMPARE(rig.browser.selectedFolder(), base + QStringLiteral("child/"));
            click(rig.browser, "btnCancel");
        });
        // browse opens the browser modally, and the queued steps run inside it.
        result = rig.browser.browse(base, rig.exeDir());
        QCOMPARE(result, QString());
    }
};

BREL_TEST_MAIN(TestDefaultSettings)
#include "tst_DefaultSettings.moc"
