/*
 * Drives the window's publishing commands end to end. It publishes a one-song project into empty,
 * non-empty and refused folders. It checks that previews open through the shared local preview
 * server and that the address is shown when no browser starts. It also stores FTP settings and
 * uploads a published folder to a local FTP server. Modal dialogs are answered by callbacks
 * registered with answerModal before the command that opens them, and nested registrations answer
 * the dialogs opened from inside those dialogs.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

#include "LocalFtpServer.h"
#include "ProjectRig.h"
#include "TestMain.h"
#include "ftp/uFtpSetting.h"
#include "ftp/unitFtp.h"
#include "platform/PreviewServer.h"
#include "publishing/fPublishing.h"
#include "publishing/uEmbedWizard.h"

namespace {

using Answer = UserDialogs::Answer;

// A project with one default song, ready to publish.
void songProject(ProjectRig& rig) {
    // The default-song settings are set before newProject, so the new project starts with the one
    // song written under the rig's root. That song is later expected in the output as
    // brelmusic/radio/song.mp3.
    rig.window->settings().cbdefs = 1;
    rig.window->settings().defs1 = rig.root.write(QStringLiteral("in/song.mp3"), "music");
    rig.window->settings().defs2.clear();
    rig.newProject();
}

}  // namespace

class TestPublishCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publishIntoAnEmptyFolder();
    void publishIntoAFolderWithFiles();
    void publishFolderInsideTheProjectIsRefused();
    void previewsOpenThePageFromTheLocalServer();
    void noBrowserShowsTheAddress();
    void ftpSettingsAreStored();
    void uploadFromThePublishingDialog();
};

void TestPublishCommands::publishIntoAnEmptyFolder() {
    ProjectRig rig;
    songProject(rig);
    const QString folder = rig.root.path() + QStringLiteral("site");
    QDir().mkpath(folder);
    rig.dialogs.expectFolder(folder);
    // From the publishing dialog the embed wizard opens on the same publish.
    bool answered = false;
    bool wizardShown = false;
    // The wizard's answer is registered inside the publishing dialog's callback, before its button
    // is clicked, so it is in place when the wizard opens. Both flags must be set afterwards.
    answerModal<TfrmPublishing>(answered, [&wizardShown](TfrmPublishing* dialog) {
        answerModal<TfrmEmbedWizard>(wizardShown,
                                     [](TfrmEmbedWizard* wizard) { wizard->reject(); });
        dialog->findChild<QPushButton*>(QStringLiteral("btnEmbedWizard"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    // The toolbar button runs the publish; its folder dialog takes the queued site folder.
    rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click();
    QVERIFY(answered);
    QVERIFY(wizardShown);
    // The folder dialog must have opened in the default publish folder from the settings.
    QCOMPARE(rig.dialogs.fileDialogFolders().last(), rig.window->settings().defpf);
    QVERIFY(rig.dialogs.shown().isEmpty());
    const QStringList files = filesBelow(folder);
    // Each listed path, relative to the publish folder, must exist. The small image must not be in
    // the output, and the page must link the player page inside brelmusic.
    for (const char* expected :
         {"musicplayer.htm", "brelmusic/mp3player.xml", "brelmusic/mp3player.swf",
          "brelmusic/radio/song.mp3", "brelmusic/brelplayer.js"}) {
        QVERIFY2(files.contains(QString::fromLatin1(expected)), expected);
    }
    QVERIFY(!files.contains(QStringLiteral("brelmusic/mp3player_s.jpg")));
    QVERIFY(readAll(folder + QStringLiteral("/musicplayer.htm")).contains("brelmusic/player.htm"));
}

void TestPublishCommands::publishIntoAFolderWithFiles() {
    ProjectRig rig;
    songProject(rig);
    const QString folder = rig.root.path() + QStringLiteral("site/");
    // A single hidden file is enough to make the folder count as not empty and raise the overwrite
    // question.
    rig.root.write(QStringLiteral("site/.hidden"), "x");
    rig.dialogs.expectFolder(folder);
    // Answering No must stop the publish before anything is written, leaving only the hidden file.
    rig.dialogs.expectMessage(Answer::No);
    rig.action("miPPL")->trigger();
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{QStringLiteral("Selected folder is not empty,\n\rall duplicated files "
                                        "will be overwritten.\r\nContinue?")});
    QCOMPARE(filesBelow(folder), QStringList{QStringLiteral(".hidden")});

    // The second attempt answers Yes. The page must be written even though the publishing dialog
    // that follows is rejected.
    rig.dialogs.clearShown();
    rig.dialogs.expectFolder(folder);
    rig.dialogs.expectMessage(Answer::Yes);
    bool answered = false;
    answerModal<TfrmPublishing>(answered, [](TfrmPublishing* dialog) { dialog->reject(); });
    rig.action("miPPL")->trigger();
    QVERIFY(answered);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("musicplayer.htm")));
}

void TestPublishCommands::publishFolderInsideTheProjectIsRefused() {
    ProjectRig rig;
    songProject(rig);
    // The chosen folder is the radio folder inside the project's working folder. One error box
    // appears, and neither the player folder nor the page is written there.
    rig.dialogs.expectFolder(rig.work(QStringLiteral("radio")));
    rig.dialogs.expectMessage(Answer::Ok);
    rig.action("miPPL")->trigger();
    QCOMPARE(rig.dialogs.shown().size(), 1);
    QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
    QVERIFY(!QFileInfo::exists(rig.work(QStringLiteral("radio/brelmusic"))));
    QVERIFY(!QFileInfo::exists(rig.work(QStringLiteral("radio/musicplayer.htm"))));
}

// Every preview opens the page from the local server, never a file: address, and all of them
// share one server.
void TestPublishCommands::previewsOpenThePageFromTheLocalServer() {
    ProjectRig rig;
    songProject(rig);
    // The toolbar preview writes publish_page.htm into the working folder, framing player.htm; it
    // becomes the first browser page.
    rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
    QVERIFY(readAll(rig.work(QStringLiteral("publish_page.htm"))).contains("src=\"player.htm\""));

    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    rig.root.write(QStringLiteral("mine.htm"), "<p>{brellin_durud_ridad_player}</p>");
    // The queued file answer, mine.htm, is the page the wizard later previews as the fourth
    // browser page.
    rig.dialogs.expectFolder(folder);
    rig.dialogs.expectFile(rig.root.path() + QStringLiteral("mine.htm"));
    bool answered = false;
    answerModal<TfrmPublishing>(answered, [](TfrmPublishing* dialog) {
        // Preview and the preview link each open the published musicplayer.htm, giving browser
        // pages two and three.
        dialog->findChild<QPushButton*>(QStringLiteral("bbPreview"))->click();
        QTest::mouseClick(dialog->findChild<QLabel*>(QStringLiteral("lbPreviewLink")),
                          Qt::LeftButton);
        bool wizardShown = false;
        answerModal<TfrmEmbedWizard>(wizardShown, [](TfrmEmbedWizard* wizard) {
            // The wizard's steps are clicked in order up to its own preview.
            for (const char* button :
                 {"btNext1", "btBrowse", "btNext2", "btProcess", "btPreview"}) {
                wizard->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            }
            wizard->reject();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("btnEmbedWizard"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click();
    QVERIFY(answered);

    QCOMPARE(rig.browserPages.size(), 4);
    const QStringList pages{QStringLiteral("publish_page.htm"), QStringLiteral("musicplayer.htm"),
                            QStringLiteral("musicplayer.htm"), QStringLiteral("mine.htm")};
    for (int i = 0; i < pages.size(); ++i) {
        const QUrl& url = rig.browserPages.at(i);
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.port(), int(PreviewServer::shared().port()));
        QVERIFY2(url.path().endsWith(QLatin1Char('/') + pages.at(i)), qPrintable(url.toString()));
    }
    // The working folder and the publish folder each have their own prefix; the published page,
    // the embed wizard's page beside it and a second preview share the publish folder's.
    const QString workToken = PreviewServer::shared().tokenOf(rig.browserPages.at(0));
    const QString siteToken = PreviewServer::shared().tokenOf(rig.browserPages.at(1));
    // Both tokens must be present and must differ. Page four, from the wizard's page beside the
    // published one, must carry the publish folder's token.
    QVERIFY(!workToken.isEmpty() && !siteToken.isEmpty() && workToken != siteToken);
    QCOMPARE(PreviewServer::shared().tokenOf(rig.browserPages.at(3)), siteToken);
    QVERIFY(rig.dialogs.shown().isEmpty());
}

// A browser that does not start leaves the address in a message, so it can be pasted.
void TestPublishCommands::noBrowserShowsTheAddress() {
    ProjectRig rig;
    songProject(rig);
    // With the browser made to fail, the preview still records the one page it tried. The single
    // message box must hold that address, fully encoded.
    rig.browserStarts = false;
    rig.dialogs.expectMessage(Answer::Ok);
    rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
    QCOMPARE(rig.browserPages.size(), 1);
    QCOMPARE(rig.dialogs.shownTexts(),
             QStringList{PagePreview::noBrowserMessage(rig.browserPages.first())});
    QVERIFY(rig.dialogs.shownTexts().first().contains(
        rig.browserPages.first().toString(QUrl::FullyEncoded)));
}

void TestPublishCommands::ftpSettingsAreStored() {
    ProjectRig rig;
    bool answered = false;
    // No project is needed. After a host is entered and OK is clicked, the value must be in the
    // settings and in the ini file beside the executable.
    answerModal<TfrmFtpSetting>(answered, [](TfrmFtpSetting* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edFtpHost"))
            ->setText(QStringLiteral("ftp.example.org"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    rig.action("miFtpSetting")->trigger();
    QVERIFY(answered);
    QCOMPARE(rig.window->settings().defFtpHost, QStringLiteral("ftp.example.org"));
    QVERIFY(
        readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("ftp.example.org"));
}

// "Upload" in the publishing dialog opens the upload window on the folder just published,
// which sends it into the host directory on the server.
void TestPublishCommands::uploadFromThePublishingDialog() {
    ProjectRig rig;
    songProject(rig);
    // The server serves a scratch folder with an empty www directory, which defFtpDir names as the
    // upload target. The settings take the port only after START_SERVER.
    ScratchFolder serverRoot;
    QDir(serverRoot.path()).mkpath(QStringLiteral("www"));
    LocalFtpServer server(serverRoot.path());
    START_SERVER(server);
    AppSettings& settings = rig.window->settings();
    settings.defFtpHost = QStringLiteral("127.0.0.1");
    settings.defFtpUser = LocalFtpServer::user();
    settings.defFtpPass = LocalFtpServer::password();
    settings.defFtpPort = QString::number(server.port());
    settings.defFtpDir = QStringLiteral("www");
    settings.defTransferMode = QStringLiteral("passive");
    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    rig.dialogs.expectFolder(folder);

    bool published = false;
    bool uploaded = false;
    QString lastPage;
    answerModal<TfrmPublishing>(published, [&](TfrmPublishing* dialog) {
        answerModal<TfrmFtpModule>(uploaded, [&lastPage](TfrmFtpModule* window) {
            // The guard closes the upload window even when a QTRY check fails and returns early
            // from the callback, so the modal loop cannot hang the test. lastPage carries the
            // outcome out to be compared there.
            const auto closeAnyway = qScopeGuard([window] { window->done(QDialog::Rejected); });
            auto* pages = window->findChild<QStackedWidget*>(QStringLiteral("pcStatus"));
            const auto page = [pages] { return pages->currentWidget()->objectName(); };
            // The window must reach its Initial page within 30 seconds before Start is pressed,
            // and then its Complete page within 60.
            QTRY_COMPARE_WITH_TIMEOUT(page(), QStringLiteral("Initial"), 30000);
            window->findChild<QPushButton*>(QStringLiteral("btnStart"))->click();
            QTRY_COMPARE_WITH_TIMEOUT(page(), QStringLiteral("Complete"), 60000);
            lastPage = page();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("bbUpload"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    rig.action("miPPL")->trigger();
    QVERIFY(published);
    QVERIFY(uploaded);
    QCOMPARE(lastPage, QStringLiteral("Complete"));
    const QString remote = serverRoot.path() + QStringLiteral("www/");
    // Beside the published files, the upload leaves the manifest of what it sent.
    QStringList expected = filesBelow(folder) << QStringLiteral(".brelmanifest.json");
    // The list is sorted after the manifest is added, then compared with the server's listing.
    // Each published file must also arrive byte for byte.
    expected.sort();
    QCOMPARE(filesBelow(remote), expected);
    for (const QString& file : filesBelow(folder)) {
        QVERIFY2(readAll(remote + file) == readAll(folder + file), qPrintable(file));
    }
    QVERIFY(rig.dialogs.shown().isEmpty());
}

BREL_TEST_MAIN(TestPublishCommands)
#include "tst_PublishCommands.moc"
