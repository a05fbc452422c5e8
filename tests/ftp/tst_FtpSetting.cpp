/*
 * Exercises the FTP settings dialog through its named controls. Each test builds a Rig, fills the
 * dialog from an AppSettings with fillFrom, drives its edits, radio buttons, combo box and
 * buttons, then checks the messages the scripted provider recorded, the dialog result and what
 * storeInto or execFor wrote back. Connection tests start a local FTP, FTPS or SFTP server in a
 * scratch folder and poll for up to 30 seconds until Test Connection is enabled again before
 * reading the result label. Each _data slot feeds the rows of the slot with the same name, which
 * reads them back with QFETCH.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "AnyLocalServer.h"
#include "LocalFtpServer.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "app/AppSettings.h"
#include "ftp/SavedFtpSettings.h"
#include "ftp/uFtpSetting.h"

namespace {

// Compared word for word against shownTexts(), so this must match the dialog's message exactly.
const QString kHostMessage =
    QStringLiteral("Please do not fill in any http:// or ftp:// in Ftp Host");
// Shown when the port text does not parse as a number at all, empty text included.
const QString kPortMessage = QStringLiteral("This is not a valid ftp port number");
// Shown when the port parses but lies outside 1 to 65535.
const QString kRangeMessage =
    QStringLiteral("The ftp port should be a number in between 1 - 65535");

// The dialog with its controls found by name, as the language files and the main window see it.
struct Rig {
    // Declared before dialog, so it is built first and destroyed after it, and it outlives every
    // call the dialog makes through it.
    ScriptedDialogs dialogs;
    TfrmFtpSetting dialog;

    // Every message or file prompt the dialog raises goes to the scripted provider, which the
    // tests read back through shown() and shownTexts().
    Rig() { dialog.setDialogs(&dialogs); }
    template <class T>
    T* control(const char* name) {
        // findChild searches all descendants by objectName, so the names passed in must be the
        // controls' object names.
        T* found = dialog.findChild<T*>(QLatin1String(name));
        // qFatal stops the whole run, so a renamed control fails loudly here rather than as a null
        // dereference in the caller.
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    QLabel* label(const char* name) { return control<QLabel>(name); }
    // QAbstractButton::click emits clicked and runs the connected slot before returning, so its
    // effects can be checked on the next line.
    void click(const char* name) { control<QPushButton>(name)->click(); }
};

// Host has spaces on both sides, the password holds a space and a non-ASCII letter, and the port
// is not the default, so tests can show values travel through the dialog untouched rather than
// trimmed or reset.
AppSettings storedSettings() {
    AppSettings settings;
    settings.defFtpHost = QStringLiteral(" ftp.example.com ");
    settings.defFtpUser = QStringLiteral("ann");
    settings.defFtpPass = QStringLiteral("pä ss");
    settings.defFtpDir = QStringLiteral("/public_html");
    settings.defFtpPort = QStringLiteral("2121");
    settings.defTransferMode = QStringLiteral("active");
    return settings;
}

}  // namespace

class TestFtpSetting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okChecksHostThenPort_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");  // empty: the dialog closes with OK
        QTest::newRow("plain") << QStringLiteral("ftp.example.com") << QStringLiteral("21")
                               << QString();
        QTest::newRow("ftp letters without scheme")
            << QStringLiteral("myftp.example.com") << QStringLiteral("21") << QString();
        // Only the scheme check applies to the host, so an empty host is accepted.
        QTest::newRow("empty host passes") << QString() << QStringLiteral("21") << QString();
        QTest::newRow("http") << QStringLiteral("http://example.com") << QStringLiteral("21")
                              << kHostMessage;
        QTest::newRow("ftp in capitals")
            << QStringLiteral("FTP://example.com") << QStringLiteral("21") << kHostMessage;
        // The scheme is found even past the start of the text and in mixed case.
        QTest::newRow("scheme inside")
            << QStringLiteral("example.com/Http://") << QStringLiteral("21") << kHostMessage;
        QTest::newRow("host checked before port")
            << QStringLiteral("ftp://example.com") << QStringLiteral("abc") << kHostMessage;
        QTest::newRow("letters") << QStringLiteral("h") << QStringLiteral("abc") << kPortMessage;
        QTest::newRow("empty port") << QStringLiteral("h") << QString() << kPortMessage;
        QTest::newRow("zero") << QStringLiteral("h") << QStringLiteral("0") << kRangeMessage;
        QTest::newRow("negative") << QStringLiteral("h") << QStringLiteral("-21") << kRangeMessage;
        // 65536 is the first refused value above the range, 65535 the last accepted one.
        QTest::newRow("65536") << QStringLiteral("h") << QStringLiteral("65536") << kRangeMessage;
        QTest::newRow("65535") << QStringLiteral("h") << QStringLiteral("65535") << QString();
        QTest::newRow("1") << QStringLiteral("h") << QStringLiteral("1") << QString();
    }
    // Each row types a host and port over the stored values, clicks OK and checks that at most one
    // message appeared, with its kind and buttons.
    void okChecksHostThenPort() {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, message);
        Rig rig;
        // Filled first, so every field other than the two under test holds a valid stored value.
        rig.dialog.fillFrom(storedSettings());
        rig.edit("edFtpHost")->setText(host);
        rig.edit("edFtpPort")->setText(port);
        // Only a refusal should raise a message, so one Ok answer is queued only for those rows.
        if (!message.isEmpty()) {
            rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        }
        rig.click("btnOk");
        QCOMPARE(rig.dialogs.shownTexts(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Information);
            QCOMPARE(rig.dialogs.shown().first().buttons, UserDialogs::Buttons::Ok);
        }
        // The dialog is accepted exactly when no message was shown; a refusal leaves it open and
        // not accepted.
        QCOMPARE(rig.dialog.result() == QDialog::Accepted, message.isEmpty());
        // A refused value stays as typed.
        QCOMPARE(rig.edit("edFtpHost")->text(), host);
    }

    // Only the exact lowercase word "active" selects Active; "Active", empty text and anything
    // else open as Passive, and storeInto writes the word for whichever button is checked.
    void transferModeOpensAndStores_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("passiveSelected");
        QTest::addColumn<QString>("written");
        QTest::newRow("active") << QStringLiteral("active") << false << QStringLiteral("active");
        QTest::newRow("passive") << QStringLiteral("passive") << true << QStringLiteral("passive");
        QTest::newRow("other text")
            << QStringLiteral("Active") << true << QStringLiteral("passive");
        QTest::newRow("empty") << QString() << true << QStringLiteral("passive");
    }
    void transferModeOpensAndStores() {
        QFETCH(QString, stored);
        QFETCH(bool, passiveSelected);
        QFETCH(QString, written);
        Rig rig;
        AppSettings settings = storedSettings();
        settings.defTransferMode = stored;
        rig.dialog.fillFrom(settings);
        QCOMPARE(rig.control<QRadioButton>("rbTransferModePassive")->isChecked(), passiveSelected);
        QCOMPARE(rig.control<QRadioButton>("rbTransferModeActive")->isChecked(), !passiveSelected);
        // Writes over defTransferMode, so "Active" comes back as "passive".
        rig.dialog.storeInto(settings);
        QCOMPARE(settings.defTransferMode, written);
    }

    // OK takes the values exactly as typed and nothing else; Cancel takes none.
    void execForWritesBackOnlyOnOk_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("ok") << QStringLiteral("btnOk");
        QTest::newRow("cancel") << QStringLiteral("btnCancel");
    }
    // execFor runs the dialog modally, so the changes are made from a timer that fires inside its
    // event loop.
    void execForWritesBackOnlyOnOk() {
        QFETCH(QString, button);
        Rig rig;
        AppSettings settings = storedSettings();
        settings.Language = QStringLiteral("de");
        QString filledHost;
        // A zero-delay timer with the dialog as context fires once execFor's loop is running; the
        // host is read first to prove execFor filled the fields before showing.
        QTimer::singleShot(0, &rig.dialog, [&] {
            filledHost = rig.edit("edFtpHost")->text();
            rig.edit("edFtpHost")->setText(QStringLiteral("  web.example.org "));
            rig.edit("edLogin")->setText(QStringLiteral("bob"));
            rig.edit("medPasswd")->setText(QStringLiteral(" x y "));
            rig.edit("edDefHostDir")->setText(QStringLiteral("htdocs "));
            rig.edit("edFtpPort")->setText(QStringLiteral("21"));
            rig.control<QRadioButton>("rbTransferModePassive")->setChecked(true);
            // The click closes the dialog and ends execFor, so it must be the last step.
            rig.click(button.toLatin1().constData());
        });
        const bool accepted = rig.dialog.execFor(settings);
        QCOMPARE(filledHost, QStringLiteral(" ftp.example.com "));
        QCOMPARE(accepted, button == QLatin1String("btnOk"));
        // Starts from the stored values, so on Cancel every FTP field must be unchanged.
        AppSettings expected = storedSettings();
        if (accepted) {
            expected.defFtpHost = QStringLiteral("  web.example.org ");
            expected.defFtpUser = QStringLiteral("bob");
            expected.defFtpPass = QStringLiteral(" x y ");
            expected.defFtpDir = QStringLiteral("htdocs ");
            expected.defFtpPort = QStringLiteral("21");
            expected.defTransferMode = QStringLiteral("passive");
        }
        QCOMPARE(settings.defFtpHost, expected.defFtpHost);
        QCOMPARE(settings.defFtpUser, expected.defFtpUser);
        QCOMPARE(settings.defFtpPass, expected.defFtpPass);
        QCOMPARE(settings.defFtpDir, expected.defFtpDir);
        QCOMPARE(settings.defFtpPort, expected.defFtpPort);
        QCOMPARE(settings.defTransferMode, expected.defTransferMode);
        // Language has no control in this dialog; it stays as set, showing execFor writes only the
        // FTP fields.
        QCOMPARE(settings.Language, QStringLiteral("de"));
    }

    // Rows cover folder detection: an empty folder is filled with "/" and the detect label shown;
    // typed folders are kept as typed, slashes included; failures leave the field alone.
    void testConnection_data() {
        QTest::addColumn<QString>("hostDir");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("hostDirAfter");
        QTest::addColumn<bool>("autoDetected");
        const QString connected = QStringLiteral("Connected to your server successfully!");
        QTest::newRow("empty folder is detected")
            << QString() << LocalFtpServer::password() << connected << QStringLiteral("/") << true;
        QTest::newRow("typed folder is kept")
            << QStringLiteral("htdocs") << LocalFtpServer::password() << connected
            << QStringLiteral("htdocs") << false;
        QTest::newRow("typed folder with slashes")
            << QStringLiteral("/htdocs/") << LocalFtpServer::password() << connected
            << QStringLiteral("/htdocs/") << false;
        // The message names the folder as "/public_html/" with both slashes added, while the field
        // keeps "public_html"; the folder is absent because only htdocs is created.
        QTest::newRow("folder missing on the server")
            << QStringLiteral("public_html") << LocalFtpServer::password()
            << QStringLiteral("Cannot open the folder /public_html/ on the server: ")
            << QStringLiteral("public_html") << false;
        // Login fails before any folder work, so the empty field stays empty and the detect label
        // stays hidden.
        QTest::newRow("wrong password")
            << QString() << QStringLiteral("nope")
            << QStringLiteral("Login denied: 530 Authentication failed.") << QString() << false;
    }
    void testConnection() {
        QFETCH(QString, hostDir);
        QFETCH(QString, password);
        QFETCH(QString, result);
        QFETCH(QString, hostDirAfter);
        QFETCH(bool, autoDetected);
        ScratchFolder root;
        // Only htdocs exists under the server root, which is what makes the missing-folder row
        // fail.
        QDir(root.path()).mkpath(QStringLiteral("htdocs"));
        LocalFtpServer server(root.path());
        START_SERVER(server);
        Rig rig;
        rig.dialog.fillFrom(storedSettings());
        rig.edit("edFtpHost")->setText(QStringLiteral("127.0.0.1"));
        rig.edit("edLogin")->setText(LocalFtpServer::user());
        rig.edit("medPasswd")->setText(password);
        rig.edit("edDefHostDir")->setText(hostDir);
        rig.edit("edFtpPort")->setText(QString::number(server.port()));
        rig.control<QRadioButton>("rbTransferModePassive")->setChecked(true);
        // Stale text and a shown label are set first, so the checks below prove the click clears
        // and recomputes them.
        rig.label("lbTestResult")->setText(QStringLiteral("old result"));
        rig.label("lbDetectHostDirectory")->show();

        rig.click("bbTestConnection");
        // The test runs beside the dialog, which stays usable meanwhile.
        QVERIFY(!rig.control<QPushButton>("bbTestConnection")->isEnabled());
        // The result label is cleared as soon as the test starts, before any answer arrives.
        QVERIFY(rig.label("lbTestResult")->text().isEmpty());
        // QTRY polls while running the event loop; the button being enabled again marks the end of
        // the test.
        QTRY_VERIFY_WITH_TIMEOUT(rig.control<QPushButton>("bbTestConnection")->isEnabled(), 30000);
        QVERIFY2(rig.label("lbTestResult")->text().startsWith(result),
                 qPrintable(rig.label("lbTestResult")->text()));
        // Success reads as good news, a failure as a warning.
        const bool succeeded = result.startsWith(QStringLiteral("Connected"));
        // The colour is checked as the exact stylesheet text: green on success, red on any
        // failure.
        QCOMPARE(rig.label("lbTestResult")->styleSheet(),
                 succeeded ? QStringLiteral("color: #008000;") : QStringLiteral("color: #ff0000;"));
        QCOMPARE(rig.edit("edDefHostDir")->text(), hostDirAfter);
        // The dialog is never shown, so isVisible would be false for every child; isHidden follows
        // only explicit show and hide calls.
        QCOMPARE(!rig.label("lbDetectHostDirectory")->isHidden(), autoDetected);
        // Results, failures included, go to the label, never to a message box.
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    // Combo index 2 is SFTP, whose default port is 22; the other indexes use 21. The port moves
    // only when it equals the old protocol's default or is empty: "21" under FTP becomes "22" on
    // SFTP, while "2121" stays.
    void protocolChoiceMovesTheDefaultPort_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("storedPort");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("port");
        QTest::newRow("FTP to SFTP: 21 becomes 22") << "ftp"
                                                    << "21" << 2 << "22";
        QTest::newRow("SFTP to FTP over TLS: 22 becomes 21") << "sftp"
                                                             << "22" << 1 << "21";
        QTest::newRow("FTP to FTP over TLS keeps 21") << "ftp"
                                                      << "21" << 1 << "21";
        QTest::newRow("a port the user chose stays") << "ftp"
                                                     << "2121" << 2 << "2121";
        QTest::newRow("no port: the default") << "ftp"
                                              << "" << 2 << "22";
        // An empty key, as in settings saved before the protocol field, opens as FTP at index 0.
        QTest::newRow("settings from before: FTP") << ""
                                                   << "21" << 0 << "21";
        // Choosing index 0 when the unknown key already opened at 0 does not change the index, so
        // no change is signalled and port 70 is kept.
        QTest::newRow("unknown word: FTP") << "gopher"
                                           << "70" << 0 << "70";
    }
    void protocolChoiceMovesTheDefaultPort() {
        QFETCH(QString, stored);
        QFETCH(QString, storedPort);
        QFETCH(int, chosen);
        QFETCH(QString, port);
        Rig rig;
        AppSettings settings = storedSettings();
        settings.defFtpProtocol = stored;
        settings.defFtpPort = storedPort;
        rig.dialog.fillFrom(settings);
        auto* protocol = rig.control<QComboBox>("cbProtocol");
        // The combo's order must follow the FtpProtocol enum, since its index is compared with the
        // enum's integer value.
        QCOMPARE(protocol->currentIndex(), int(ProtocolFromKey(stored)));
        QCOMPARE(rig.edit("edFtpPort")->text(), storedPort);  // opening changes nothing
        // The port and hint update through the combo's change signal, synchronously, before the
        // next check.
        protocol->setCurrentIndex(chosen);
        QCOMPARE(rig.edit("edFtpPort")->text(), port);
        QCOMPARE(rig.label("lbFtpPortHints")->text(),
                 chosen == 2 ? QStringLiteral("(Default SFTP port 22)")
                             : QStringLiteral("(Default ftp port 21)"));
        // Transfer mode applies only to the FTP variants, so the passive button is disabled for
        // SFTP alone.
        QCOMPARE(rig.control<QRadioButton>("rbTransferModePassive")->isEnabled(), chosen != 2);
        // Default-constructed, so both compared fields can only have come from the dialog.
        AppSettings after;
        rig.dialog.storeInto(after);
        QCOMPARE(after.defFtpProtocol, ProtocolKey(FtpProtocol(chosen)));
        QCOMPARE(after.defFtpPort, port);
    }

    // Test Connection to a server with a self-signed certificate shows its fingerprint and asks
    // once; yes remembers it and the test runs again and succeeds, no leaves the refusal.
    void testConnectionAsksAboutAnUnknownCertificate_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void testConnectionAsksAboutAnUnknownCertificate() {
        QFETCH(bool, accept);
        ScratchFolder root;
        QTemporaryDir keys;
        LocalFtpServer::Options options;
        // The certificate and the trust file both live in the temporary directory, so neither
        // outlives the test.
        options.tlsCertificate = keys.filePath(QStringLiteral("server.pem"));
        LocalFtpServer server(root.path(), options);
        START_SERVER(server);
        Rig rig;
        const QString trustFile = keys.filePath(QStringLiteral("trusted.json"));
        // A fresh trust file per run means the certificate always starts unknown and the first
        // test must ask.
        rig.dialog.setTrustFile(trustFile);
        AppSettings settings = storedSettings();
        settings.defFtpProtocol = QStringLiteral("ftps");
        settings.defFtpHost = QStringLiteral("127.0.0.1");
        settings.defFtpUser = LocalFtpServer::user();
        settings.defFtpPass = LocalFtpServer::password();
        settings.defFtpPort = QString::number(server.port());
        settings.defFtpDir.clear();
        settings.defTransferMode = QStringLiteral("passive");
        rig.dialog.fillFrom(settings);
        // Exactly one confirmation answer is queued, so a second question would find none.
        rig.dialogs.expectMessage(accept ? UserDialogs::Answer::Yes : UserDialogs::Answer::No);
        rig.click("bbTestConnection");
        const QString connected = QStringLiteral("Connected to your server successfully!");
        if (accept) {
            // On Yes the test reruns by itself and ends with the success text.
            QTRY_COMPARE_WITH_TIMEOUT(rig.label("lbTestResult")->text(), connected, 30000);
        } else {
            // Once the one question is answered No the test is over, so the button is already
            // enabled.
            QTRY_VERIFY_WITH_TIMEOUT(rig.dialogs.shown().size() == 1, 30000);
            QVERIFY(rig.control<QPushButton>("bbTestConnection")->isEnabled());
        }
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Confirmation);
        // Rebuilds the connection values the dialog used, so address() gives the same key the
        // dialog saved the certificate under.
        FtpSettings ftp;
        ftp.host = settings.defFtpHost;
        ftp.portText = settings.defFtpPort;
        ftp.protocol = FtpProtocol::FtpTls;
        // An empty identity means nothing was trusted for that address.
        const HostIdentity trusted = TrustedHosts(trustFile).find(ftp.address());
        QCOMPARE(trusted.isEmpty(), !accept);
        if (!accept) {
            // The refusal left in the label carries the certificate's SHA256 fingerprint.
            QVERIFY(rig.label("lbTestResult")->text().contains(QLatin1String("SHA256:")));
            return;
        }
        // The question showed the same fingerprint that was saved.
        QVERIFY(rig.dialogs.shown().first().text.contains(trusted.fingerprint));
        // Trusted now: a second test asks nothing.
        rig.click("bbTestConnection");
        QTRY_VERIFY_WITH_TIMEOUT(rig.control<QPushButton>("bbTestConnection")->isEnabled(), 30000);
        QCOMPARE(rig.label("lbTestResult")->text(), connected);
        // Still only the first question: a trusted certificate is not asked about again.
        QCOMPARE(rig.dialogs.shown().size(), 1);
    }

    // The key field belongs to SFTP: it opens with the stored key, is chosen by browsing and is
    // stored beside the other values; the other protocols leave it alone.
    void sshKeyFieldOpensAndStores() {
        Rig rig;
        AppSettings settings = storedSettings();
        settings.defFtpKeyFile = QStringLiteral("/home/ann/.ssh/old key");
        rig.dialog.fillFrom(settings);
        QCOMPARE(rig.edit("edSshKey")->text(), settings.defFtpKeyFile);
        // The stored key text is filled in even though the key controls start disabled.
        QVERIFY(!rig.edit("edSshKey")->isEnabled());
        QVERIFY(!rig.control<QPushButton>("btnSshKey")->isEnabled());
        rig.control<QComboBox>("cbProtocol")->setCurrentIndex(int(FtpProtocol::Sftp));
        QVERIFY(rig.edit("edSshKey")->isEnabled());
        // Queues the path the browse prompt will return; an empty path stands for a cancelled
        // prompt.
        rig.dialogs.expectFile(QStringLiteral("/home/ann/.ssh/id_ed25519"));
        rig.click("btnSshKey");
        QCOMPARE(rig.edit("edSshKey")->text(), QStringLiteral("/home/ann/.ssh/id_ed25519"));
        rig.dialogs.expectFile(QString());  // cancelled: the field keeps its value
        rig.click("btnSshKey");
        QCOMPARE(rig.edit("edSshKey")->text(), QStringLiteral("/home/ann/.ssh/id_ed25519"));
        AppSettings after;
        rig.dialog.storeInto(after);
        QCOMPARE(after.defFtpKeyFile, QStringLiteral("/home/ann/.ssh/id_ed25519"));
        // storeInto wrote the SFTP protocol key, so the saved settings pass the key file on.
        QCOMPARE(SavedFtpSettings(after).sshKeyFile, after.defFtpKeyFile);
        // A key saved for SFTP is not offered to an FTP server.
        after.defFtpProtocol = QStringLiteral("ftp");
        QVERIFY(SavedFtpSettings(after).sshKeyFile.isEmpty());
    }

    // Test Connection over SFTP logs in with the key typed in the dialog.
    void testConnectionBySshKey_data() {
        QTest::addColumn<QString>("key");  // "server", "stranger" or none
        // Only the key the server knows may log in; a foreign key or no key must fail.
        QTest::addColumn<bool>("connects");
        QTest::newRow("the key the server knows") << "server" << true;
        QTest::newRow("a key it does not know") << "stranger" << false;
        QTest::newRow("no key") << "" << false;
    }
    void testConnectionBySshKey() {
        QFETCH(QString, key);
        QFETCH(bool, connects);
        ScratchFolder root;
        // settings() supplies the server's host, login, port and trust file, so the host key is
        // already trusted and no question is asked.
        AnyLocalServer server(QStringLiteral("sftp"), root.path());
        START_ANY_SERVER(server);
        const FtpSettings ftp = server.settings();
        Rig rig;
        rig.dialog.setTrustFile(ftp.trustFile);
        AppSettings settings = storedSettings();
        settings.defFtpProtocol = QStringLiteral("sftp");
        settings.defFtpHost = ftp.host;
        settings.defFtpUser = ftp.login;
        settings.defFtpPort = ftp.portText;
        // Points the folder at the server's own root, so only the login can make the test fail.
        settings.defFtpDir = root.path();
        rig.dialog.fillFrom(settings);
        // Picks the key per row; the empty row leaves the field blank.
        rig.edit("edSshKey")
            ->setText(key == QLatin1String("server")     ? server.clientKey()
                      : key == QLatin1String("stranger") ? server.strangerKey()
                                                         : QString());
        rig.click("bbTestConnection");
        QTRY_VERIFY_WITH_TIMEOUT(rig.control<QPushButton>("bbTestConnection")->isEnabled(), 30000);
        const QString result = rig.label("lbTestResult")->text();
        // Only the exact success text counts as connecting; the label text is printed when the
        // check fails.
        QVERIFY2((result == QStringLiteral("Connected to your server successfully!")) == connects,
                 qPrintable(result));
        // No row raises a message box; key failures end up in the label.
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    // A scheme in the host is refused with the OK message before any connection starts, and the
    // old result text is not cleared.
    void testConnectionRefusesSchemeFirst() {
        Rig rig;
        rig.dialog.fillFrom(storedSettings());
        rig.edit("edFtpHost")->setText(QStringLiteral("Ftp://127.0.0.1"));
        rig.label("lbTestResult")->setText(QStringLiteral("old result"));
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.click("bbTestConnection");
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{kHostMessage});
        QCOMPARE(rig.label("lbTestResult")->text(), QStringLiteral("old result"));
    }

    // Closing the dialog while a test runs: the late result does not land in the next opening.
    void lateResultIsDropped() {
        ScratchFolder root;
        LocalFtpServer server(root.path());
        START_SERVER(server);
        // Pausing holds the server's answer back, so the test is still running when the dialog is
        // refilled.
        server.pause();
        Rig rig;
        rig.dialog.fillFrom(storedSettings());
        rig.edit("edFtpHost")->setText(QStringLiteral("127.0.0.1"));
        rig.edit("edFtpPort")->setText(QString::number(server.port()));
        rig.click("bbTestConnection");
        rig.dialog.fillFrom(storedSettings());
        QVERIFY(rig.control<QPushButton>("bbTestConnection")->isEnabled());
        server.resume();
        // Gives the resumed server time to answer; the label must still be empty afterwards.
        QTest::qWait(1500);
        QVERIFY(rig.label("lbTestResult")->text().isEmpty());
    }

    // fillFrom clears the result text and hides the detect label, while loading the stored values
    // exactly, spaces included, and keeping the password masked.
    void openingClearsTheLastTest() {
        Rig rig;
        rig.label("lbTestResult")->setText(QStringLiteral("old result"));
        rig.label("lbDetectHostDirectory")->show();
        rig.dialog.fillFrom(storedSettings());
        QVERIFY(rig.label("lbTestResult")->text().isEmpty());
        QVERIFY(rig.label("lbDetectHostDirectory")->isHidden());
        QCOMPARE(rig.edit("edFtpHost")->text(), QStringLiteral(" ftp.example.com "));
        QCOMPARE(rig.edit("medPasswd")->echoMode(), QLineEdit::Password);
        QCOMPARE(rig.edit("medPasswd")->text(), QStringLiteral("pä ss"));
        QCOMPARE(rig.edit("edFtpPort")->text(), QStringLiteral("2121"));
    }
};

BREL_TEST_MAIN(TestFtpSetting)
#include "tst_FtpSetting.moc"
