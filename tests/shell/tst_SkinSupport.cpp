/*
 * Tests how the project window follows what the current skin declares it supports: which button,
 * song and player option controls are enabled, how button edits and the player options dialog
 * write to the project document, and how changing skin, updating the player and installing a skin
 * package copy files between the installation and the project's working folder. Each test builds
 * its own ProjectRig, starts a project (most with the pod-aurora skin), then drives the window
 * through its widgets, actions or public methods. Dialogs are answered in advance through
 * expectMessage, expectFile, expectSkin and answerModal, so each answer must be queued before the
 * action that shows it, in the order the dialogs appear. Results are checked by reading the
 * document file back from disk, by widget state and by the modified flag.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <functional>

#include "ProjectRig.h"
#include "TestMain.h"
#include "ZipTestSupport.h"
#include "player/uPlayerOptions.h"
#include "shell/SkinsController.h"

namespace {

// Replaces everything between the root's start tag and its end tag with `entries`, then
// loads the document as opening a project would.
void loadEntries(ProjectRig& rig, const QByteArray& entries) {
    replaceDocumentPart(rig, "<musicplayer", entries, true);
}

// Looks up a named descendant of the main window. A missing name logs a warning and returns null.
// Callers dereference the result at once, so the warning is what names the control that was
// missing. T defaults to QWidget for checks that need only the enabled state.
template <typename T = QWidget>
T* child(const ProjectRig& rig, const char* name) {
    auto* found = rig.window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qWarning("no child %s", name);
    }
    return found;
}

// Reads a config entry by id from the loaded document, with an empty string as the default, and
// unwraps the result with value().
QString configValue(ProjectRig& rig, const char* id) {
    return rig.window->document().ReadConfigValue(QString::fromLatin1(id), QString()).value();
}

}  // namespace

// QtTest runs each slot as one test case, and the _data slot supplies the rows for the slot of the
// same name.
class TestSkinSupport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsFollowTheSupportFlags();
    void showThisButtonWritesAtOnce();
    void writeButtonLinksWritesAllSix();
    void optionsDialogOpensOnItsPage_data();
    void optionsDialogOpensOnItsPage();
    void optionsDialogWritesOnlyOnOk();
    void changeSkinKeepsTheProjectsValues();
    void updatePlayerInProject();
    void installPlayerDesign();
};

// Starts from a skin that enables button 3 and the purchase link. It then swaps in entries that
// declare no support and checks that every dependent control, in the main window and in the
// options dialog, turns off.
void TestSkinSupport::controlsFollowTheSupportFlags() {
    ProjectRig rig;
    rig.newProject(QStringLiteral("pod-aurora"));
    // Before the reload, pod-aurora's own entries enable both controls. This shows that the
    // disabled states checked later come from the new entries and not from a skin that never
    // offered them.
    QVERIFY(child<QGroupBox>(rig, "gbButton3")->isEnabled());
    QVERIFY(child<QLineEdit>(rig, "edPurchaseLink")->isEnabled());

    // Nothing declared supported: nothing offered. Button 3 follows only its own flag.
    loadEntries(rig,
                "<config id=\"gui_title\"/><config id=\"show_song_url\" value=\"no\"/>"
                "<caption id=\"c_choose\"><![CDATA[Pick]]></caption>"
                "<button id=\"1\" text=\"a\" link=\"b\" display=\"no\"/>"
                "<button id=\"2\" text=\"a\" link=\"b\" display=\"no\" enable=\"YES\"/>"
                "<button id=\"3\" text=\"a\" link=\"b\" display=\"no\" enable=\"no\"/>"
                "<station name=\"A\"/>");
    // Button 1 has no enable attribute and is off. Button 2's enable="YES" is honoured despite its
    // case. Button 3's enable="no" turns it off even though its other attributes match button 2's.
    QVERIFY(!child<QGroupBox>(rig, "gbButton1")->isEnabled());
    QVERIFY(child<QGroupBox>(rig, "gbButton2")->isEnabled());
    QVERIFY(!child<QGroupBox>(rig, "gbButton3")->isEnabled());
    // The new entries declare nothing for these song fields, the purchase and payment links or the
    // song picture choices, so each must be disabled.
    for (const char* name : {"TntEdit1", "TntEdit2", "TntEdit4", "edPurchaseLink", "bbPaypalLink",
                             "rbPicLocal", "rbPicRemote", "btnSongPic"}) {
        QVERIFY2(!child(rig, name)->isEnabled(), name);
    }
    // The options dialog already exists as a child of the window, so its controls are checked
    // without opening it. edSongUrl is among them, and the entries set show_song_url to no.
    auto* options = rig.window->findChild<TfrmPlayerOptions*>();
    QVERIFY(options != nullptr);
    for (const char* name :
         {"rgPlayStart", "rgPlayMode", "rbDispNameYes", "edChCat", "edSongUrl"}) {
        QWidget* control = options->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control != nullptr && !control->isEnabled(), name);
    }
    // Choosing Local or Remote for a picture the skin cannot show does nothing.
    auto* remote = child<QRadioButton>(rig, "rbPicRemote");
    // Records the state first because the skin may have left either choice checked. The click must
    // leave that state unchanged rather than flip it.
    const bool wasChecked = remote->isChecked();
    remote->click();
    QCOMPARE(remote->isChecked(), wasChecked);
    // Showing a song does not switch the picture on either.
    rig.window->ShowAlbum(0);
    rig.window->playlist().AddRemoteSong();
    QCOMPARE(rig.items("ListSg"), QStringList{QStringLiteral("New Song1")});
    QVERIFY(!child(rig, "TntEdit4")->isEnabled());
    QVERIFY(!child(rig, "btnSongPic")->isEnabled());
    // Switching the project commands on again leaves them to the skin.
    rig.window->SetCommandState(true);
    QVERIFY(!child(rig, "rbPicLocal")->isEnabled());
    QVERIFY(child(rig, "rbMp3Local")->isEnabled());
}

// Ticking the show box for button 2 is written to the document file at once, with no separate
// write step, and marks the project modified. Unticking writes display="no" back the same way.
void TestSkinSupport::showThisButtonWritesAtOnce() {
    ProjectRig rig;
    rig.newProject(QStringLiteral("pod-aurora"));
    auto* shown = child<QCheckBox>(rig, "cbB2");
    // pod-aurora starts with button 2 hidden, so the first click switches display on.
    QVERIFY(!shown->isChecked());
    shown->click();
    QVERIFY(
        readAll(rig.window->documentPath())
            .contains(
                "<button id=\"2\" text=\"Blog\" link=\"http://www.example.com/\" display=\"yes\""));
    QVERIFY(rig.window->isModified());
    shown->click();
    QVERIFY(
        readAll(rig.window->documentPath())
            .contains(
                "<button id=\"2\" text=\"Blog\" link=\"http://www.example.com/\" display=\"no\""));
}

// setText fires no editing-finished signal, so both fields hold uncommitted values and
// WriteButtonLinks must read every button field itself. Button 1 gets its new text and keeps its
// old link. Button 3 keeps its old text and gets the new link.
void TestSkinSupport::writeButtonLinksWritesAllSix() {
    ProjectRig rig;
    rig.newProject(QStringLiteral("pod-aurora"));
    // Typed without being committed.
    child<QLineEdit>(rig, "bt1")->setText(QStringLiteral("Shop"));
    child<QLineEdit>(rig, "bu3")->setText(QStringLiteral("https://example.org/contact"));
    rig.window->WriteButtonLinks();
    const QByteArray document = readAll(rig.window->documentPath());
    QVERIFY(document.contains("<button id=\"1\" text=\"Shop\" link=\"http://www.example.com/\""));
    QVERIFY(document.contains(
        "<button id=\"3\" text=\"Contact\" link=\"https://example.org/contact\""));
}

// Each row pairs a control with the tab of the options dialog it must open on. The test looks for
// a push button of that name first and falls back to a window action, so menu items and buttons
// share one table.
void TestSkinSupport::optionsDialogOpensOnItsPage_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("page");
    QTest::newRow("Default Settings item")
        << QStringLiteral("mnDefaultSettings") << QStringLiteral("tsDefaultSettings");
    QTest::newRow("Display Options button")
        << QStringLiteral("btnDisplayOptions") << QStringLiteral("tsPlayerOptions");
    QTest::newRow("Text Labels button")
        << QStringLiteral("btnTextLabels") << QStringLiteral("tsTextLabels");
}

void TestSkinSupport::optionsDialogOpensOnItsPage() {
    QFETCH(QString, trigger);
    QFETCH(QString, page);
    ProjectRig rig;
    rig.newProject();
    bool answered = false;
    QString shownPage;
    // Registered before the click because the dialog runs modally. The handler records which tab
    // is current when the dialog appears, then rejects it so nothing is written.
    answerModal<TfrmPlayerOptions>(answered, [&shownPage](TfrmPlayerOptions* dialog) {
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("pcPlayerOptions"));
        shownPage = pages->currentWidget()->objectName();
        dialog->reject();
    });
    if (auto* button = rig.window->findChild<QPushButton*>(trigger)) {
        button->click();
    } else {
        rig.action(qPrintable(trigger))->trigger();
    }
    QVERIFY(answered);
    QCOMPARE(shownPage, page);
}

// A mode is chosen both times. Cancel must leave the file bytes and the modified flag untouched.
// OK must write play_mode as shuffle, leave volume reading 70, and mark the project modified.
void TestSkinSupport::optionsDialogWritesOnlyOnOk() {
    ProjectRig rig;
    rig.newProject();
    const QByteArray before = readAll(rig.window->documentPath());
    // Clicks every radio button in the play mode group whose label starts with Shuffle. Clicking
    // an already checked radio button keeps it checked.
    const auto chooseShuffle = [](TfrmPlayerOptions* dialog) {
        const auto buttons = dialog->findChild<QWidget*>(QStringLiteral("rgPlayMode"))
                                 ->findChildren<QRadioButton*>();
        for (QRadioButton* button : buttons) {
            if (button->text().startsWith(QStringLiteral("Shuffle"))) {
                button->click();
            }
        }
    };
    bool answered = false;
    answerModal<TfrmPlayerOptions>(answered, [&](TfrmPlayerOptions* dialog) {
        chooseShuffle(dialog);
        dialog->reject();
    });
    // DefaultSettings selects the page the dialog opens on, the same page the Default Settings row
    // of the table expects.
    rig.window->openPlayerOptions(TfrmPlayerOptions::DefaultSettings);
    QVERIFY(answered);
    QCOMPARE(readAll(rig.window->documentPath()), before);
    QVERIFY(!rig.window->isModified());

    answered = false;
    answerModal<TfrmPlayerOptions>(answered, [&](TfrmPlayerOptions* dialog) {
        chooseShuffle(dialog);
        dialog->accept();
    });
    rig.window->openPlayerOptions(TfrmPlayerOptions::DefaultSettings);
    QVERIFY(answered);
    QCOMPARE(configValue(rig, "play_mode"), QStringLiteral("shuffle"));
    QCOMPARE(configValue(rig, "volume"), QStringLiteral("70"));
    QVERIFY(rig.window->isModified());
}

// A cancelled skin choice changes nothing. A chosen skin rewrites the skin entry with its size
// while keeping the project's button texts. It also copies the skin's movie and the installation's
// runtime script into the working folder, resizes the preview and marks the project modified.
void TestSkinSupport::changeSkinKeepsTheProjectsValues() {
    ProjectRig rig;
    rig.newProject(QStringLiteral("pod-aurora"));
    child<QLineEdit>(rig, "bt1")->setText(QStringLiteral("Shop"));
    rig.window->WriteButtonLinks();
    // expectCancel and expectSkin queue the skin chooser's answer, and askedWithSkinIds records
    // which skin each opening started on.
    rig.skins.expectCancel();
    const QByteArray before = readAll(rig.window->documentPath());
    rig.window->skins().ChangeSkin();
    QCOMPARE(readAll(rig.window->documentPath()), before);
    QVERIFY(child<QGroupBox>(rig, "gbButton1")->isEnabled());

    // A project made with an older runtime gets the installation's with the new skin.
    rig.root.write(QStringLiteral("old.js"), "older runtime");
    QFile::remove(rig.work(QStringLiteral("brelplayer.js")));
    QFile::copy(rig.root.path() + QStringLiteral("old.js"),
                rig.work(QStringLiteral("brelplayer.js")));
    rig.skins.expectSkin(QStringLiteral("mini-pebble"));
    rig.window->skins().ChangeSkin();
    // The chooser opened on the project's skin at that moment, not on the one about to be chosen.
    QCOMPARE(rig.skins.askedWithSkinIds.last(), QStringLiteral("pod-aurora"));
    QCOMPARE(readAll(rig.work(QStringLiteral("brelplayer.js"))),
             readAll(rig.exeDir + QStringLiteral("files/common/brelplayer.js")));
    const QByteArray document = readAll(rig.window->documentPath());
    QVERIFY(document.contains("id=\"mini-pebble\" width=\"320\" height=\"132\""));
    QVERIFY(document.contains("<button id=\"1\" text=\"Shop\""));
    // The new skin does not enable button 1, so its group turns off even though the button's text
    // stays in the document.
    QVERIFY(!child<QGroupBox>(rig, "gbButton1")->isEnabled());
    QCOMPARE(readAll(rig.work(QStringLiteral("mp3player.swf"))),
             readAll(rig.exeDir + QStringLiteral("Skins/mini-pebble/mp3player.swf")));
    QCOMPARE(child(rig, "SwfPlayer")->size(), QSize(320, 132));
    QVERIFY(rig.window->isModified());
    // The next choice starts at the project's new skin.
    rig.skins.expectCancel();
    rig.window->skins().ChangeSkin();
    QCOMPARE(rig.skins.askedWithSkinIds.last(), QStringLiteral("mini-pebble"));
}

// Update Player asks for confirmation. It then replaces the project's movie with the
// installation's copy for the project's skin (mini-pebble for a project made by newProject()) and
// the stylesheet with the installation's. It does not mark the project modified. The two queued
// answers cover the question and the completion notice, in that order.
void TestSkinSupport::updatePlayerInProject() {
    ProjectRig rig;
    rig.newProject();
    const QString movie = rig.work(QStringLiteral("mp3player.swf"));
    QFile::remove(movie);
    rig.root.write(QStringLiteral("old.swf"), "older movie");
    QFile::copy(rig.root.path() + QStringLiteral("old.swf"), movie);
    rig.root.write(QStringLiteral("old.css"), "older style");
    QFile::remove(rig.work(QStringLiteral("brelplayer.css")));
    QFile::copy(rig.root.path() + QStringLiteral("old.css"),
                rig.work(QStringLiteral("brelplayer.css")));
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.action("miUpdatePlayer")->trigger();
    // The runtime comes with the movie.
    QCOMPARE(readAll(rig.work(QStringLiteral("brelplayer.css"))),
             readAll(rig.exeDir + QStringLiteral("files/common/brelplayer.css")));
    QCOMPARE(rig.dialogs.shownTexts(),
             (QStringList{
                 QStringLiteral("Player file in your project will be replaced with the "
                                "one that comes with the software installation.\nAre you sure?"),
                 QStringLiteral("Update Complete!")}));
    QCOMPARE(readAll(movie),
             readAll(rig.exeDir + QStringLiteral("Skins/mini-pebble/mp3player.swf")));
    QVERIFY(!rig.window->isModified());

    // A skin the installation no longer has copies nothing.
    QVERIFY(QDir(rig.exeDir + QStringLiteral("Skins/mini-pebble")).removeRecursively());
    QFile::remove(movie);
    QFile::copy(rig.root.path() + QStringLiteral("old.swf"), movie);
    rig.dialogs.clearShown();
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.action("miUpdatePlayer")->trigger();
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{QStringLiteral(
                 "Player mini-pebble is not installed with your Brellin Durud Ridad Player")});
    QCOMPARE(readAll(movie), QByteArray("older movie"));
}

// Installing a package opens the file dialog on the installation folder with a zip filter, and a
// valid archive unpacks each skin folder under Skins. A package in which any skin lacks its movie
// installs nothing. A file that is not an archive is reported first as an incorrect project file
// and then as an incorrect package, which needs two queued answers.
void TestSkinSupport::installPlayerDesign() {
    ProjectRig rig;
    const QString package = rig.root.path() + QStringLiteral("skins.zip");
    QVERIFY(ZipTestSupport::writeArchive(
        package, {{"fresh/mp3player.xml", "<musicplayer/>"}, {"fresh/mp3player.swf", "movie"}}));
    rig.dialogs.expectFile(package);
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.action("miIPD")->trigger();
    QCOMPARE(rig.dialogs.fileDialogFilters().last(), QStringLiteral("Zip Files (*.zip)|*.zip"));
    QCOMPARE(rig.dialogs.fileDialogFolders().last(), rig.exeDir);
    QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Installation complete")});
    QVERIFY(QFileInfo::exists(rig.exeDir + QStringLiteral("Skins/fresh/mp3player.xml")));

    // A skin without its movie is not installed, and neither is the good one beside it.
    rig.dialogs.clearShown();
    const QString halfBroken = rig.root.path() + QStringLiteral("half.zip");
    // good has both files and bad has only its xml. The whole package is rejected, so neither
    // folder may appear.
    QVERIFY(ZipTestSupport::writeArchive(halfBroken, {{"good/mp3player.xml", "<musicplayer/>"},
                                                      {"good/mp3player.swf", "movie"},
                                                      {"bad/mp3player.xml", "<musicplayer/>"}}));
    rig.dialogs.expectFile(halfBroken);
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.action("miIPD")->trigger();
    QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Incorrect package file")});
    QVERIFY(!QFileInfo::exists(rig.exeDir + QStringLiteral("Skins/good")));
    QVERIFY(!QFileInfo::exists(rig.exeDir + QStringLiteral("Skins/bad")));

    rig.dialogs.clearShown();
    // Plain text under a .zip name, so opening it as an archive fails.
    rig.root.write(QStringLiteral("broken.zip"), "no archive");
    rig.dialogs.expectFile(rig.root.path() + QStringLiteral("broken.zip"));
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
    rig.action("miIPD")->trigger();
    QCOMPARE(rig.dialogs.shownTexts(), (QStringList{QStringLiteral("Incorrect project file"),
                                                    QStringLiteral("Incorrect package file")}));
}

BREL_TEST_MAIN(TestSkinSupport)
#include "tst_SkinSupport.moc"
