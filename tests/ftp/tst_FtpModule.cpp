/*
 * Runs the upload window TfrmFtpModule against a LocalFtpServer that serves one scratch folder
 * from another, with message boxes answered by ScriptedDialogs and browser requests recorded
 * instead of opened. Rig holds the state each test shares: the two folders, the server, the
 * dialogs and the window. start() must run before the one-argument open(), because that overload
 * reads server->settings(). The tests follow the window through the named pages of its pcStatus
 * stack (Connecting, Initial, Uploading, Complete, Failed) with WAIT_PAGE. They then check the
 * server's folder on disk, the labels, and the boxes that were shown.
 */
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "LocalFtpServer.h"
#include "ModalAnswer.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "ftp/FtpUpload.h"
#include "ftp/uFtpCreateDirectory.h"
#include "ftp/unitFtp.h"
#include "ftp/unitPublishUrl.h"

namespace {

using Answer = UserDialogs::Answer;
// The exact question expected when the window is closed during an upload, carriage return and line
// feed included.
const QString kLeaveQuestion =
    QStringLiteral("Upload is still in progress.\r\nAre you sure you want to exit?");

// A publish folder as the publish command leaves it: six files, two subfolders of brelmusic.
void writePublishFolder(const ScratchFolder& local) {
    local.write(QStringLiteral("musicplayer.htm"), "<html>player</html>");
    local.write(QStringLiteral("brelmusic/mp3player.xml"), "<musicplayer/>");
    // Together the six files come to 19 + 14 + 204800 + 7 + 921600 + 5000 = 1131440 bytes, which
    // the complete page reports as 1.08 MB.
    local.write(QStringLiteral("brelmusic/mp3player.swf"), PatternBytes(200 * 1024, 7));
    local.write(QStringLiteral("brelmusic/brelplayer.js"), "play();");
    local.write(QStringLiteral("brelmusic/radio/Lied eins.mp3"), PatternBytes(900 * 1024, 11));
    local.write(QStringLiteral("brelmusic/images/cover.jpg"), PatternBytes(5000, 3));
}

// The files of a publish folder and the manifest an upload leaves beside them.
QStringList withManifest(QStringList files) {
    // Sorted because the tests compare whole QStringLists, where order counts.
    files << QStringLiteral(".brelmanifest.json");
    files.sort();
    return files;
}

// One upload window on a real server over scratch folders, with scripted boxes and browser.
struct Rig {
    ScratchFolder local;
    ScratchFolder root;  // the server's files
    ScriptedDialogs dialogs;
    QStringList opened;  // addresses handed to the browser
    std::unique_ptr<LocalFtpServer> server;
    std::unique_ptr<TfrmFtpModule> window;

    // The server serves `root`; on failure the error is logged and false is returned so the
    // caller's QVERIFY fails.
    bool start(const LocalFtpServer::Options& options = {}) {
        server = std::make_unique<LocalFtpServer>(root.path(), options);
        QString error;
        if (!server->start(error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }
    void open(const QString& hostDirectory, const FtpSettings& settings) {
        window = std::make_unique<TfrmFtpModule>();
        window->setDialogs(&dialogs);
        window->setUrlOpener([this](const QString& address) {
            opened << address;
            return true;
        });
        window->prepare(settings, hostDirectory, local.path(), FtpTimeouts{5, 3});
        window->show();
    }
    // Needs start() first, since it reads the running server's settings.
    void open(const QString& hostDirectory = {}) { open(hostDirectory, server->settings()); }

    // A missing object name aborts the whole run through qFatal rather than failing one test.
    template <class T>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    // The page is identified by the object name of the stack's current widget.
    QString page() const {
        return control<QStackedWidget>("pcStatus")->currentWidget()->objectName();
    }
    QTreeWidget* remote() const { return control<QTreeWidget>("lvRemote"); }
    // "name (kind)" for every entry of the remote list, in its order.
    QStringList remoteEntries() const {
        QStringList entries;
        for (int i = 0; i < remote()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = remote()->topLevelItem(i);
            entries << item->text(0) + QStringLiteral(" (") + item->text(1) + QLatin1Char(')');
        }
        return entries;
    }
    // True only when all four remote controls are enabled.
    bool remoteButtonsEnabled() const {
        return control<QToolButton>("sbCreateDirectory")->isEnabled() &&
               control<QToolButton>("sbUpOneLevel")->isEnabled() &&
               control<QToolButton>("sbRefresh")->isEnabled() && remote()->isEnabled();
    }
    // isHidden is used rather than isVisible, so the answer does not depend on whether the window
    // itself is shown.
    bool emptyLabelShown() const { return !control<QLabel>("lbEmptyDirectory")->isHidden(); }
    void doubleClick(const QString& name) const {
        const auto items = remote()->findItems(name, Qt::MatchExactly);
        // A failed QVERIFY2 here returns only from this helper; the failure is still recorded for
        // the test.
        QVERIFY2(items.size() == 1, qPrintable(name));
        const QPoint centre = remote()->visualItemRect(items.first()).center();
        // As a mouse sends it: the first click, then the second one that makes it double.
        QTest::mouseClick(remote()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(remote()->viewport(), Qt::LeftButton, {}, centre);
    }
    void click(const char* name) const { control<QAbstractButton>(name)->click(); }
    // Clicks Upload; the local files the upload starts to send are added to `started`.
    void startUpload(QStringList& started) const {
        // The FtpUpload child is looked up after the click, because clicking Upload is what
        // creates it.
        click("btnStart");
        // The window is the connection's context, so the connection ends with the window;
        // `started` is captured by reference and must outlive the upload.
        QObject::connect(window->findChild<FtpUpload*>(), &FtpUpload::fileStarted, window.get(),
                         [&started](int, int, const QString& local) { started << local; });
    }
    // Answers the create-directory dialog with `name` (or cancels it) and clicks the button.
    void createDirectory(const QString& name, bool ok = true) {
        bool answered = false;
        // The answer is armed before the click that opens the modal dialog; `answered` proves the
        // dialog really appeared.
        answerModal<TfrmFtpCreateDirectory>(answered, [name, ok](TfrmFtpCreateDirectory* d) {
            d->findChild<QLineEdit*>(QStringLiteral("edDirectoryName"))->setText(name);
            d->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        });
        click("sbCreateDirectory");
        QVERIFY(answered);
    }
};

// Retries the page comparison for up to 30 seconds, since connecting and uploading run
// asynchronously.
#define WAIT_PAGE(rig, name) QTRY_COMPARE_WITH_TIMEOUT((rig).page(), QStringLiteral(name), 30000)

}  // namespace

class TestFtpModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The whole road: connect, browse into a subfolder, upload, the complete page's addresses.
    void uploadsIntoAChosenSubfolder() {
        Rig rig;
        writePublishFolder(rig.local);
        // An empty subfolder and a loose file under public_html give the remote list one entry of
        // each kind.
        QDir(rig.root.path()).mkpath(QStringLiteral("public_html/ridad"));
        rig.root.write(QStringLiteral("public_html/old.txt"), "x");
        QVERIFY(rig.start());
        rig.open(QStringLiteral("public_html"));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Publish To FTP"));
        WAIT_PAGE(rig, "Initial");
        QVERIFY(rig.control<QPushButton>("btnStart")->isEnabled());
        // The host directory "public_html" is shown with a leading and a trailing slash.
        QCOMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/public_html/"));
        QCOMPARE(rig.remoteEntries(), (QStringList{QStringLiteral("ridad (directory)"),
                                                   QStringLiteral("old.txt (file)")}));
        QVERIFY(rig.remote()->isColumnHidden(1));
        QVERIFY(!rig.remote()->topLevelItem(0)->icon(0).isNull());
        QVERIFY(!rig.emptyLabelShown());
        // The local list is read-only here and shows each of the six files with a leading slash.
        auto* local = rig.control<QListWidget>("tntlbLocal");
        QVERIFY(!local->isEnabled());
        QCOMPARE(local->count(), 6);
        QCOMPARE(local->item(0)->text(), QStringLiteral("/musicplayer.htm"));

        // Double-clicking a file must leave the folder unchanged; the next check proves that only
        // ridad was entered.
        rig.doubleClick(QStringLiteral("old.txt"));  // a file: nothing happens
        rig.doubleClick(QStringLiteral("ridad"));
        QTRY_COMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/public_html/ridad/"));
        QVERIFY(rig.emptyLabelShown());
        // Entering ridad derives the address from the remote folder: the full address keeps
        // public_html, and the suggested one drops it.
        QCOMPARE(rig.window->address().full,
                 QStringLiteral("http://127.0.0.1/public_html/ridad/musicplayer.htm"));
        QCOMPARE(rig.window->address().suggested,
                 QStringLiteral("http://127.0.0.1/ridad/musicplayer.htm"));

        QStringList counters;
        rig.click("btnStart");
        auto* upload = rig.window->findChild<FtpUpload*>();
        QVERIFY(upload != nullptr);
        // Records the counter and the page at each file start: the expected list below is six
        // entries, from "(1 of 6) Uploading" to "(6 of 6) Uploading".
        connect(upload, &FtpUpload::fileStarted, this,
                [&] { counters << rig.text("lbCounter") + QLatin1Char(' ') + rig.page(); });
        // While uploading, Upload and every remote control are disabled.
        QVERIFY(!rig.control<QPushButton>("btnStart")->isEnabled());
        QVERIFY(!rig.remoteButtonsEnabled());
        WAIT_PAGE(rig, "Complete");

        const QString remote = rig.root.path() + QStringLiteral("public_html/ridad/");
        // The upload adds only the manifest beside the sent files.
        QCOMPARE(filesBelow(remote), withManifest(filesBelow(rig.local.path())));
        for (const QString& file : filesBelow(rig.local.path())) {
            QVERIFY2(readAll(remote + file) == readAll(rig.local.path() + file), qPrintable(file));
        }
        // 6 sent files, the manifest and the old old.txt make 8 files below public_html.
        QCOMPARE(filesBelow(rig.root.path() + QStringLiteral("public_html")).size(), 8);
        QStringList expected;
        for (int i = 1; i <= 6; ++i) {
            expected << QStringLiteral("(%1 of 6) Uploading").arg(i);
        }
        QCOMPARE(counters, expected);
        QCOMPARE(rig.control<QProgressBar>("pbUpload")->value(), 1000);
        // 1131440 bytes / 1048576 = 1.079, shown as 1.08 MB.
        QCOMPARE(rig.text("lbAmount"), QStringLiteral("1.08 MB of 1.08 MB"));
        // The list is refreshed after the upload: folders come first, then files, and the manifest
        // sorts before musicplayer.htm.
        QCOMPARE(rig.remoteEntries(), (QStringList{QStringLiteral("brelmusic (directory)"),
                                                   QStringLiteral(".brelmanifest.json (file)"),
                                                   QStringLiteral("musicplayer.htm (file)")}));
        QCOMPARE(rig.text("lbSummary"), QStringLiteral("6 files sent, 0 unchanged"));
        QVERIFY(!rig.remoteButtonsEnabled());
        QCOMPARE(rig.control<QPushButton>("btnClose")->text(), QStringLiteral("Close"));

        // The two addresses open in the browser; "Click Here" corrects them.
        Q_EMIT rig.control<QLabel>("lblC_Url_suggest")->linkActivated(QStringLiteral("#"));
        Q_EMIT rig.control<QLabel>("lblC_Url")->linkActivated(QStringLiteral("#"));
        QCOMPARE(
            rig.opened,
            (QStringList{QStringLiteral("http://127.0.0.1/ridad/musicplayer.htm"),
                         QStringLiteral("http://127.0.0.1/public_html/ridad/musicplayer.htm")}));
        bool answered = false;
        // Handles the modal "Click Here" dialog. It opens on the full address, and the test
        // replaces that with a folder address that has no file.
        answerModal<TfrmPublishUrl>(answered, [](TfrmPublishUrl* dialog) {
            QCOMPARE(dialog->address(),
                     QStringLiteral("http://127.0.0.1/public_html/ridad/musicplayer.htm"));
            dialog->setAddress(QStringLiteral("http://www.example.org/public_html/ridad"));
            dialog->accept();
        });
        Q_EMIT rig.control<QLabel>("lbClickHere")->linkActivated(QStringLiteral("#"));
        QVERIFY(answered);
        // The entered address gets a trailing slash, and the suggestion drops public_html from it,
        // as for an edited address in SuggestPublishedAddress.
        QCOMPARE(rig.window->address().full,
                 QStringLiteral("http://www.example.org/public_html/ridad/"));
        QCOMPARE(rig.window->address().suggested, QStringLiteral("http://www.example.org/ridad/"));
        QCOMPARE(rig.text("lblC_Url_suggest"),
                 QStringLiteral("<a href=\"#\">http://www.example.org/ridad/</a>"));

        // Once the upload has ended, Close asks nothing and only hides the window.
        rig.click("btnClose");  // no question once the upload has ended
        QVERIFY(rig.dialogs.shown().isEmpty());
        QVERIFY(!rig.window->isVisible());
    }

    // The same folder again: the upload sends no file and says so. "Show what will change"
    // lists it all as kept and changes nothing. Removal, when asked for, takes only what the
    // last upload sent.
    void secondUploadSendsOnlyWhatChanged() {
        Rig rig;
        writePublishFolder(rig.local);
        QVERIFY(rig.start());
        rig.open();
        WAIT_PAGE(rig, "Initial");
        // By default only changed files are sent and nothing is removed from the server.
        QVERIFY(rig.control<QCheckBox>("cbChangedOnly")->isChecked());
        QVERIFY(!rig.control<QCheckBox>("cbRemoveDeleted")->isChecked());
        rig.click("btnStart");
        WAIT_PAGE(rig, "Complete");

        // Snapshot of the server after the first upload, to show the second one leaves it byte for
        // byte the same.
        const QStringList uploaded = filesBelow(rig.root.path());
        const QByteArray manifest = readAll(rig.root.path() + QStringLiteral(".brelmanifest.json"));
        QVERIFY(!manifest.isEmpty());
        rig.open();
        WAIT_PAGE(rig, "Initial");
        QStringList startedUnchanged;
        rig.startUpload(startedUnchanged);
        WAIT_PAGE(rig, "Complete");
        // No file start is signalled at all when every file is unchanged.
        QVERIFY(startedUnchanged.isEmpty());
        QCOMPARE(rig.text("lbSummary"), QStringLiteral("6 files unchanged; nothing was sent"));
        QCOMPARE(rig.text("lbCompleteTitle"), QStringLiteral("Upload Complete"));
        QCOMPARE(filesBelow(rig.root.path()), uploaded);
        QCOMPARE(readAll(rig.root.path() + QStringLiteral(".brelmanifest.json")), manifest);

        // A file put on the server by hand, which no upload sent, must survive removal.
        rig.root.write(QStringLiteral("byhand.txt"), "mine");
        QVERIFY(QFile::remove(rig.local.path() + QStringLiteral("brelmusic/brelplayer.js")));
        const QStringList before = filesBelow(rig.root.path());
        rig.open();
        WAIT_PAGE(rig, "Initial");
        rig.control<QCheckBox>("cbRemoveDeleted")->setChecked(true);
        // Queues the answer for the box that lists the planned changes.
        rig.dialogs.expectMessage(Answer::Ok);
        rig.click("btnShowChanges");
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.shown().size(), 1, 30000);
        const QString listed = rig.dialogs.shown().first().text;
        // Of the six files sent before, one was deleted locally: 5 unchanged and 1 to remove.
        QVERIFY2(listed.startsWith(QLatin1String("0 files to send, 5 unchanged, 1 to remove")),
                 qPrintable(listed));
        QVERIFY(listed.contains(QLatin1String("remove brelmusic/brelplayer.js")));
        // The preview leaves the server untouched.
        QCOMPARE(filesBelow(rig.root.path()), before);
        // The button is disabled while the preview runs and comes back afterwards.
        QTRY_VERIFY(rig.control<QPushButton>("btnShowChanges")->isEnabled());

        QStringList started;
        rig.startUpload(started);
        WAIT_PAGE(rig, "Complete");
        QVERIFY(started.isEmpty());
        // Removal still counts as a completed upload even though no file was sent.
        QCOMPARE(rig.text("lbSummary"), QStringLiteral("0 files sent, 5 unchanged, 1 removed"));
        QVERIFY(!QFile::exists(rig.root.path() + QStringLiteral("brelmusic/brelplayer.js")));
        // Only what the manifest records as sent is removed, so the hand-made file stays.
        QCOMPARE(readAll(rig.root.path() + QStringLiteral("byhand.txt")), QByteArray("mine"));
    }

    // A server the system cannot vouch for: the window shows the certificate's fingerprint and
    // asks once; yes remembers it and uploads over TLS, no ends on the failure page. A
    // certificate other than the one trusted is refused with a warning and never asked about.
    void serverIdentityIsAskedAboutOnce_data() {
        QTest::addColumn<bool>("trustedBefore");
        // The answer is kept as an int column and cast back with Answer(answer).
        QTest::addColumn<int>("answer");
        QTest::newRow("unknown, accepted") << false << int(Answer::Yes);
        QTest::newRow("unknown, refused") << false << int(Answer::No);
        // A different fingerprint is already trusted, so the window warns instead of asking; Ok
        // just closes the warning.
        QTest::newRow("changed") << true << int(Answer::Ok);
    }
    void serverIdentityIsAskedAboutOnce() {
        QFETCH(bool, trustedBefore);
        QFETCH(int, answer);
        Rig rig;
        writePublishFolder(rig.local);
        QTemporaryDir keys;
        LocalFtpServer::Options options;
        // Giving a certificate path makes the server use TLS, as the protocol check below
        // confirms.
        options.tlsCertificate = keys.filePath(QStringLiteral("server.pem"));
        QVERIFY(rig.start(options));
        FtpSettings settings = rig.server->settings();
        QCOMPARE(settings.protocol, FtpProtocol::FtpTls);
        // A trust file in the temporary folder keeps each row from seeing another row's trusted
        // hosts.
        settings.trustFile = keys.filePath(QStringLiteral("trusted.json"));
        if (trustedBefore) {
            QVERIFY(FtpClient::trustIdentity(
                settings, {QString(), QStringLiteral("SHA256:someoneelse"), "sha256//x"}));
        }
        rig.dialogs.expectMessage(Answer(answer));
        rig.open(QString(), settings);
        // Both refusal paths end on Failed after exactly one box: a warning when the identity
        // changed, and a confirmation otherwise.
        if (Answer(answer) != Answer::Yes) {
            WAIT_PAGE(rig, "Failed");
            QCOMPARE(rig.dialogs.shown().size(), 1);
            const UserDialogs::Kind kind = rig.dialogs.shown().first().kind;
            QCOMPARE(kind,
                     trustedBefore ? UserDialogs::Kind::Warning : UserDialogs::Kind::Confirmation);
            QVERIFY(rig.text("lbReason").contains(QLatin1String("SHA256:")));
            QCOMPARE(rig.text("lbReason").startsWith(QLatin1String("WARNING:")), trustedBefore);
            // A refused new identity is not stored, and a changed one leaves the earlier
            // fingerprint in place.
            QCOMPARE(TrustedHosts(settings.trustFile).find(settings.address()).fingerprint,
                     trustedBefore ? QStringLiteral("SHA256:someoneelse") : QString());
            QVERIFY(filesBelow(rig.root.path()).isEmpty());
            return;
        }
        WAIT_PAGE(rig, "Initial");
        const HostIdentity trusted = TrustedHosts(settings.trustFile).find(settings.address());
        QVERIFY(!trusted.isEmpty());
        QCOMPARE(rig.dialogs.shown().size(), 1);
        // The question shows the same fingerprint that accepting it stores.
        QVERIFY(rig.dialogs.shown().first().text.contains(trusted.fingerprint));
        rig.click("btnStart");
        // On a timeout the failure reason is printed, so a TLS failure can be diagnosed.
        QTRY_VERIFY2_WITH_TIMEOUT(rig.page() == QLatin1String("Complete"),
                                  qPrintable(rig.text("lbReason")), 30000);
        for (const QString& file : filesBelow(rig.local.path())) {
            QVERIFY2(readAll(rig.root.path() + file) == readAll(rig.local.path() + file),
                     qPrintable(file));
        }
        // A second window trusts the server without asking.
        rig.open(QString(), settings);
        WAIT_PAGE(rig, "Initial");
        QCOMPARE(rig.dialogs.shown().size(), 1);
    }

    // The server lists the folder in capitals: it is not made again and its files are replaced.
    void existingFolderInCapitalsIsReused() {
        Rig rig;
        writePublishFolder(rig.local);
        // The old file is longer than the new one, so a partial overwrite would leave extra bytes
        // and fail the comparison.
        rig.root.write(QStringLiteral("site/brelmusic/mp3player.xml"), "old and longer content");
        // The log sits beside the local folder rather than inside it, so it is not uploaded.
        const QString log = rig.local.path() + QStringLiteral("../commands.log");
        LocalFtpServer::Options options;
        options.capitals = true;
        options.commandLog = log;
        QVERIFY(rig.start(options));
        rig.open(QStringLiteral("site"));
        WAIT_PAGE(rig, "Initial");
        rig.click("btnStart");
        WAIT_PAGE(rig, "Complete");
        const QString remote = rig.root.path() + QStringLiteral("site/");
        QCOMPARE(filesBelow(remote), withManifest(filesBelow(rig.local.path())));
        QCOMPARE(readAll(remote + QStringLiteral("brelmusic/mp3player.xml")),
                 QByteArray("<musicplayer/>"));
        const QString commands = QString::fromUtf8(readAll(log));
        // The radio subfolder does not exist on the server yet, so it must be made.
        QVERIFY(commands.contains(QStringLiteral("MKD /site/brelmusic/radio")));
        // The newline anchors the match, so "MKD /site/brelmusic/radio" does not count as making
        // brelmusic itself.
        QVERIFY2(!commands.contains(QStringLiteral("MKD /site/brelmusic\n")), qPrintable(commands));
    }

    // The three listing kinds a server may send all fill the remote list the same way.
    void remoteListReadsEveryListingStyle_data() {
        QTest::addColumn<bool>("machineListing");
        QTest::addColumn<bool>("windowsListing");
        QTest::newRow("MLSD") << true << false;
        QTest::newRow("Unix LIST") << false << false;
        QTest::newRow("Windows LIST") << false << true;
    }
    void remoteListReadsEveryListingStyle() {
        QFETCH(bool, machineListing);
        QFETCH(bool, windowsListing);
        Rig rig;
        // Double spaces in names check that listing parsing keeps every space in an entry name.
        rig.root.write(QStringLiteral("b  file.txt"), "x");
        rig.root.write(QStringLiteral("a file.htm"), "x");
        QDir(rig.root.path()).mkpath(QStringLiteral("z  folder"));
        QDir(rig.root.path()).mkpath(QStringLiteral("Music"));
        LocalFtpServer::Options options;
        options.machineListing = machineListing;
        options.windowsListing = windowsListing;
        QVERIFY(rig.start(options));
        rig.open();
        WAIT_PAGE(rig, "Initial");
        // The expected order is folders first, then files, each group alphabetical, whichever
        // listing style was sent.
        QCOMPARE(rig.remoteEntries(),
                 (QStringList{
                     QStringLiteral("Music (directory)"), QStringLiteral("z  folder (directory)"),
                     QStringLiteral("a file.htm (file)"), QStringLiteral("b  file.txt (file)")}));
        rig.doubleClick(QStringLiteral("z  folder"));
        QTRY_COMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/z  folder/"));
        // Going up from "/z  folder/" returns to the root with all four entries again.
        rig.click("sbUpOneLevel");
        QTRY_COMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/"));
        QCOMPARE(rig.remoteEntries().size(), 4);
    }

    // An empty host directory starts at the root; an empty folder says so.
    void emptyRootAndCreatingFolders() {
        Rig rig;
        QVERIFY(rig.start());
        // An empty host directory opens the server root "/".
        rig.open(QString());
        WAIT_PAGE(rig, "Initial");
        QCOMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/"));
        QVERIFY(rig.emptyLabelShown());
        QCOMPARE(rig.control<QLabel>("lbEmptyDirectory")->text(),
                 QStringLiteral("This is an empty directory"));

        // Spaces around the typed name are trimmed before the folder is made.
        rig.createDirectory(QStringLiteral("  music  "));
        QTRY_COMPARE(rig.remoteEntries(), QStringList{QStringLiteral("music (directory)")});
        QVERIFY(!rig.emptyLabelShown());
        QVERIFY(QFileInfo(rig.root.path() + QStringLiteral("music")).isDir());

        // Only the exact name is refused; another letter case goes to the server.
        rig.dialogs.expectMessage(Answer::Ok);
        // An exact duplicate is refused with a box, and no folder is made.
        rig.createDirectory(QStringLiteral("music"));
        QCOMPARE(rig.dialogs.shownTexts(),
                 QStringList{QStringLiteral(
                     "Directory already exist, please select another directory name!")});
        // Differing only in letter case, the name is sent to the server, which makes a second
        // folder.
        rig.createDirectory(QStringLiteral("Music"));
        QTRY_COMPARE(rig.remoteEntries().size(), 2);
        QVERIFY(QFileInfo(rig.root.path() + QStringLiteral("Music")).isDir());

        // Blank names and Cancel do nothing; a name with a path is refused before the server.
        rig.createDirectory(QStringLiteral("   "));
        rig.createDirectory(QStringLiteral("other"), false);
        rig.dialogs.clearShown();
        rig.dialogs.expectMessage(Answer::Ok);
        // A name with a path part gets one box, and the server's folder keeps only the two folders
        // made above.
        rig.createDirectory(QStringLiteral("../escape"));
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(QDir(rig.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Music"), QStringLiteral("music")}));

        // A folder gone from the server since the listing is reported in an error box.
        QDir(rig.root.path() + QStringLiteral("music")).removeRecursively();
        rig.dialogs.clearShown();
        rig.dialogs.expectMessage(Answer::Ok);
        rig.doubleClick(QStringLiteral("music"));
        QTRY_COMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        // After the error, the window stays in the folder it was in.
        QCOMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/"));
        rig.click("sbRefresh");
        QTRY_COMPARE(rig.remoteEntries(), QStringList{QStringLiteral("Music (directory)")});
    }

    void refusedFolderIsReported() {
        Rig rig;
        LocalFtpServer::Options options;
        // The server refuses every MKD, so the window must report it instead of adding an entry.
        options.fault = QStringLiteral("mkd-refused");
        QVERIFY(rig.start(options));
        rig.open();
        WAIT_PAGE(rig, "Initial");
        rig.dialogs.expectMessage(Answer::Ok);
        rig.createDirectory(QStringLiteral("new"));
        QTRY_COMPARE(rig.dialogs.shownTexts(),
                     QStringList{QStringLiteral(
                         "Fail to create directory, please check your account permission!")});
        // Nothing is added, so the empty-folder label still shows.
        QVERIFY(rig.emptyLabelShown());
    }

    void informationRows() {
        Rig rig;
        // No server and no dialogs: only the labels filled in by prepare are checked, and the
        // window is never shown.
        rig.window = std::make_unique<TfrmFtpModule>();
        FtpSettings settings;
        settings.host = QStringLiteral("ftp.example.org");
        settings.login = QStringLiteral("ann");
        settings.password = QStringLiteral("pä ss");
        // A port outside the valid range is shown as 21.
        settings.portText = QStringLiteral("99999");
        // Backslashes in the host directory become slashes, with a leading and a trailing slash
        // added.
        rig.window->prepare(settings, QStringLiteral("\\www\\ridad"), rig.local.path());
        QCOMPARE(rig.text("lblFtpServer"), QStringLiteral("ftp.example.org"));
        QCOMPARE(rig.text("lblPort"), QStringLiteral("21"));
        QCOMPARE(rig.text("lblUsername"), QStringLiteral("ann"));
        // The password also has five characters, so this does not show whether the mask follows
        // its length.
        QCOMPARE(rig.text("lblPassword"), QStringLiteral("*****"));
        QCOMPARE(rig.text("lblLocalFolder"), rig.local.path());
        QCOMPARE(rig.control<QLabel>("lblLocalFolder")->toolTip(), rig.local.path());
        QCOMPARE(rig.text("lblRemoteFolder"), QStringLiteral("/www/ridad/"));
        QCOMPARE(rig.control<QLabel>("lblRemoteFolder")->toolTip(), QStringLiteral("/www/ridad/"));
        QCOMPARE(rig.control<QPushButton>("btnStart")->text(), QStringLiteral("&Upload"));
        QCOMPARE(rig.control<QPushButton>("btnClose")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(rig.control<QToolButton>("sbUpOneLevel")->toolTip(),
                 QStringLiteral("Up one level"));
    }

    void openingFailures_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("hostDirectory");
        QTest::addColumn<QString>("reason");
        QTest::newRow("login") << QStringLiteral("wrong") << QString()
                               << QStringLiteral("530 Authentication failed.");
        // A missing host directory fails after login with the server's 550 reply.
        QTest::newRow("folder") << LocalFtpServer::password() << QStringLiteral("no such")
                                << QStringLiteral("550");
    }
    void openingFailures() {
        QFETCH(QString, password);
        QFETCH(QString, hostDirectory);
        QFETCH(QString, reason);
        Rig rig;
        QVERIFY(rig.start());
        FtpSettings settings = rig.server->settings();
        settings.password = password;
        rig.open(hostDirectory, settings);
        WAIT_PAGE(rig, "Failed");
        QVERIFY2(rig.text("lbReason").contains(reason), qPrintable(rig.text("lbReason")));
        QVERIFY(!rig.control<QPushButton>("btnStart")->isEnabled());
        QVERIFY(!rig.remoteButtonsEnabled());
        QCOMPARE(rig.control<QPushButton>("btnClose")->text(), QStringLiteral("Close"));
        // Escape closes a failed window without any question.
        QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        QVERIFY(!rig.window->isVisible());
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    // A server that accepts the connection and then says nothing: the window stays usable,
    // shows that it connects, and can be closed at once.
    void silentServerDoesNotFreezeTheWindow() {
        Rig rig;
        QVERIFY(rig.start());
        // The server accepts connections but does not answer once paused.
        rig.server->pause();
        rig.open();
        QElapsedTimer timer;
        timer.start();
        // The ticker fires every 50 ms; in 1000 ms that allows up to 20 ticks, so at least 10
        // shows the event loop was not blocked.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        QTest::qWait(1000);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(rig.page(), QStringLiteral("Connecting"));
        QVERIFY(rig.text("lbConnecting").startsWith(QStringLiteral("Connecting to 127.0.0.1")));
        rig.click("btnClose");
        QVERIFY(!rig.window->isVisible());
        timer.restart();
        // Destroying the window while the server stays silent must take under 2.5 seconds.
        rig.window.reset();
        QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
    }

    // Leaving while the upload runs asks first. Cancel keeps it running; OK stops it, closes
    // the window and lets the window go quickly, also when the server has stopped answering.
    void leavingDuringUpload_data() {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("server answering") << false;
        QTest::newRow("server frozen") << true;
    }
    void leavingDuringUpload() {
        QFETCH(bool, frozen);
        Rig rig;
        for (int i = 1; i <= 3; ++i) {
            // Three files of 24 << 20 = 25165824 bytes each, large enough that the upload cannot
            // end before the test acts.
            rig.local.write(QStringLiteral("brelmusic/song%1.mp3").arg(i),
                            PatternBytes(24 << 20, i));
        }
        QVERIFY(rig.start());
        rig.open();
        WAIT_PAGE(rig, "Initial");
        rig.click("btnStart");
        auto* upload = rig.window->findChild<FtpUpload*>();
        // The server is frozen at the next bytes whenever `hold` is set, which keeps the upload
        // in its first files however fast the machine is.
        qint64 sent = 0;
        // Starting at 0, the first bytes sent trigger the hold.
        qint64 holdAfter = 0;  // bytes that must have gone before the server is held
        bool hold = true;
        bool paused = false;
        // The third argument is the total sent so far in this upload, which is what `sent` tracks.
        connect(upload, &FtpUpload::bytesSent, this, [&](qint64, qint64, qint64 all) {
            sent = all;
            if (hold && all > holdAfter) {
                hold = false;
                paused = true;
                rig.server->pause();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(paused, 30000);
        QCOMPARE(rig.page(), QStringLiteral("Uploading"));

        // Cancel must leave the upload running and the window open.
        rig.dialogs.expectMessage(Answer::Cancel);
        rig.click("btnClose");
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{kLeaveQuestion});
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Confirmation);
        QCOMPARE(rig.dialogs.shown().first().buttons, UserDialogs::Buttons::OkCancel);
        QVERIFY(rig.window->isVisible());
        // Held again at the first new bytes: on a fast machine the rest of the upload could
        // otherwise finish before the test gets to leave the window.
        paused = false;
        // Any byte beyond what had gone before proves the upload went on after Cancel.
        holdAfter = sent;
        hold = true;
        rig.server->resume();
        QTRY_VERIFY_WITH_TIMEOUT(paused, 30000);
        QVERIFY(sent > holdAfter);  // it went on sending after Cancel
        QVERIFY(!upload->hasEnded());

        // OK while the server holds the upload mid-file: no later file may start.
        const QStringList filesAtLeaving = filesBelow(rig.root.path());
        rig.dialogs.expectMessage(Answer::Ok);
        // Escape asks the same question as Close; the record now holds two boxes.
        QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        QCOMPARE(rig.dialogs.shown().size(), 2);
        QVERIFY(!rig.window->isVisible());
        // In the answering row the server is resumed before the window is released; in the frozen
        // row it stays paused.
        if (!frozen) {
            rig.server->resume();
        }
        QElapsedTimer timer;
        timer.start();
        // Releasing the window must take under 3 seconds, even with the server frozen.
        rig.window.reset();
        qInfo("window released in %lld ms", timer.elapsed());
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        // Resumed afterwards, with half a second for any late transfer to show up on disk.
        rig.server->resume();
        QTest::qWait(500);
        QCOMPARE(filesBelow(rig.root.path()), filesAtLeaving);
    }
};

BREL_TEST_MAIN(TestFtpModule)
#include "tst_FtpModule.moc"
