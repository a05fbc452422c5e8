/*
 * Checks how AppSettingsFile reads start-up values from a settings file into AppSettings, and how
 * it writes the language, FTP and auto-refresh values back. Each startup row writes one settings
 * line into a scratch installation folder and reads it with defaults built from that folder. It
 * then compares a single field, picked by name through fieldValue. The write tests compare the
 * whole file byte for byte, which fixes both the order of appended keys and how values are quoted.
 * The refused-write test puts a folder at the settings file's path to force a failure.
 */
#include <QtTest>

#include "TestMain.h"
#include "app/AppFolders.h"
#include "app/AppSettings.h"

namespace {

// Looks a field up by the key used in the data table. Integer fields are compared as decimal text,
// so bsan read from "0x0" must come out as "0".
QString fieldValue(const AppSettings& s, const QString& key) {
    const QHash<QString, QString> fields{{QStringLiteral("defmf"), s.defmf},
                                         {QStringLiteral("defif"), s.defif},
                                         {QStringLiteral("defpf"), s.defpf},
                                         {QStringLiteral("defs1"), s.defs1},
                                         {QStringLiteral("defs2"), s.defs2},
                                         {QStringLiteral("defFtpPort"), s.defFtpPort},
                                         {QStringLiteral("defTransferMode"), s.defTransferMode},
                                         {QStringLiteral("defFtpProtocol"), s.defFtpProtocol},
                                         {QStringLiteral("defFtpKeyFile"), s.defFtpKeyFile},
                                         {QStringLiteral("cbdefs"), QString::number(s.cbdefs)},
                                         {QStringLiteral("bsan"), QString::number(s.bsan)}};
    // An unknown key yields a marker that no row expects, so a misspelled key in the table fails
    // the comparison instead of matching an empty expectation.
    return fields.value(key, QStringLiteral("<no such field>"));
}

}  // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "<exe>" stands for the installation folder, which holds files/ridad/, files/Image/,
    // music/ and music/song.mp3.
    void startupValues_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing folder: default")
            << QString() << QStringLiteral("defmf") << QStringLiteral("<exe>files/ridad/");
        QTest::newRow("deleted folder: default")
            << QStringLiteral("defmf=/gone/away/") << QStringLiteral("defmf")
            << QStringLiteral("<exe>files/ridad/");
        // The expected default names Publish/ even though the scratch installation never creates
        // it, so this default does not depend on the folder existing.
        QTest::newRow("empty folder: default")
            << QStringLiteral("defpf=") << QStringLiteral("defpf")
            << QStringLiteral("<exe>Publish/");
        QTest::newRow("a file is no folder")
            << QStringLiteral("defif=<exe>music/song.mp3") << QStringLiteral("defif")
            << QStringLiteral("<exe>files/Image/");
        QTest::newRow("existing folder kept")
            << QStringLiteral("defif=<exe>music") << QStringLiteral("defif")
            << QStringLiteral("<exe>music");
        QTest::newRow("existing song kept")
            << QStringLiteral("defs1=<exe>music/song.mp3") << QStringLiteral("defs1")
            << QStringLiteral("<exe>music/song.mp3");
        // Song settings fall back to empty, not to a default, when the named file is missing or is
        // a folder.
        QTest::newRow("deleted song: empty")
            << QStringLiteral("defs2=<exe>music/gone.mp3") << QStringLiteral("defs2") << QString();
        QTest::newRow("a folder is no song")
            << QStringLiteral("defs1=<exe>music") << QStringLiteral("defs1") << QString();
        QTest::newRow("port default")
            << QString() << QStringLiteral("defFtpPort") << QStringLiteral("21");
        QTest::newRow("mode default")
            << QString() << QStringLiteral("defTransferMode") << QStringLiteral("active");
        QTest::newRow("settings from before the protocol choice: FTP")
            << QString() << QStringLiteral("defFtpProtocol") << QStringLiteral("ftp");
        QTest::newRow("protocol kept")
            << QStringLiteral("defFtpProtocol=sftp") << QStringLiteral("defFtpProtocol")
            << QStringLiteral("sftp");
        QTest::newRow("settings from before the SSH key: none")
            << QString() << QStringLiteral("defFtpKeyFile") << QString();
        QTest::newRow("SSH key kept")
            << QStringLiteral("defFtpKeyFile=/home/me/.ssh/id_ed25519")
            << QStringLiteral("defFtpKeyFile") << QStringLiteral("/home/me/.ssh/id_ed25519");
        // The key is written in another case, with a leading space and trailing letters. It is
        // still matched, the space is dropped, and the port is kept as the text "2121x" rather
        // than parsed.
        QTest::newRow("port kept as text")
            << QStringLiteral("defftpport= 2121x") << QStringLiteral("defFtpPort")
            << QStringLiteral("2121x");
        // A value that is no number falls back to the default, which is 1 for cbdefs. The next row
        // shows that hexadecimal is accepted.
        QTest::newRow("integer default")
            << QStringLiteral("cbdefs=yes") << QStringLiteral("cbdefs") << QStringLiteral("1");
        QTest::newRow("integer hex")
            << QStringLiteral("bsan=0x0") << QStringLiteral("bsan") << QStringLiteral("0");
    }
    void startupValues() {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ScratchFolder dir;
        const QString exe = dir.path();
        // Builds the layout that the <exe> placeholder stands for. mkpath also creates files/ as
        // the parent of ridad and Image.
        for (const char* folder : {"files/ridad", "files/Image", "music"}) {
            QVERIFY(QDir().mkpath(exe + QString::fromLatin1(folder)));
        }
        dir.write(QStringLiteral("music/song.mp3"), "ID3");
        // An empty line still gives a valid file holding only the section header, which is how the
        // rows with no line test an absent key.
        dir.write(AppSettingsFile::fileName(),
                  "[Settings]\n" + line.replace(QStringLiteral("<exe>"), exe).toUtf8() + "\n");
        AppSettings settings;
        // The installation folder serves both as the settings location and as the base for the
        // default folders the reader falls back to.
        AppSettingsFile(exe).readStartupValues(
            settings,
            DefaultFoldersFor(FolderNamesFor({exe, exe + QStringLiteral("data/"), QString()})));
        QCOMPARE(fieldValue(settings, key), expected.replace(QStringLiteral("<exe>"), exe));
    }

    void ftpKeysAreWrittenInOrder() {
        ScratchFolder dir;
        // The file already holds defFtpPass, so the expected output shows that key replaced in
        // place. The keys it lacks are appended after it in a fixed order.
        dir.write(AppSettingsFile::fileName(), "[Settings]\nLanguage=en\ndefFtpPass=old\n");
        AppSettings settings;
        settings.defFtpHost = QStringLiteral("ftp.example.com");
        settings.defFtpUser = QStringLiteral("me");
        // Leading and trailing spaces plus '=' and ';' make the password come out in double
        // quotes. The key file path, which has only an inner space, is written bare.
        settings.defFtpPass = QStringLiteral(" p=ss;word ");
        settings.defFtpDir = QStringLiteral("/www");
        settings.defFtpPort = QStringLiteral("2121");
        settings.defTransferMode = QStringLiteral("passive");
        settings.defFtpProtocol = QStringLiteral("ftps");
        settings.defFtpKeyFile = QStringLiteral("/home/me/.ssh/site key");
        AppSettingsFile file(dir.path());
        QVERIFY(file.writeFtpSettings(settings).ok());
        QCOMPARE(readAll(file.path()),
                 QByteArray("[Settings]\nLanguage=en\ndefFtpPass=\" p=ss;word \"\n"
                            "defFtpHost=ftp.example.com\ndefFtpUser=me\ndefFtpDir=/www\n"
                            "defFtpPort=2121\ndefTransferMode=passive\ndefFtpProtocol=ftps\n"
                            "defFtpKeyFile=/home/me/.ssh/site key\n"));
    }

    void languageIsWrittenAndReadBack() {
        ScratchFolder dir;
        AppSettingsFile file(dir.path());
        // With no settings file, the language reads as "en".
        QCOMPARE(file.readLanguage(), QStringLiteral("en"));
        QVERIFY(file.writeLanguage(QStringLiteral("de")).ok());
        // A fresh AppSettingsFile reads from disk, so this shows the write reached the file.
        QCOMPARE(AppSettingsFile(dir.path()).readLanguage(), QStringLiteral("de"));
    }

    void refusedWriteNamesTheFile() {
        ScratchFolder dir;
        // A folder at the settings file's path makes the write fail without relying on file
        // permissions.
        QVERIFY(QDir().mkpath(dir.path() + AppSettingsFile::fileName()));
        AppSettingsFile file(dir.path());
        const Result result = file.writeAutoRefresh(true);
        QVERIFY(!result.ok());
        QCOMPARE(result.message(),
                 QStringLiteral("Unable to write to ") + dir.path() + AppSettingsFile::fileName());
    }
};

BREL_TEST_GUILESS_MAIN(TestAppSettings)
#include "tst_AppSettings.moc"
