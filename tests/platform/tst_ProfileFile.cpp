/*
 * Checks ProfileFile, an INI-style settings reader and writer, against bytes written into a fresh
 * scratch folder for each case. Reads look a key up by section and key, both without case, with
 * the first section of a name winning, values trimmed and one pair of enclosing quotes removed.
 * Writes edit only the line they concern and keep comments, blank lines, line endings and key
 * case. The tests also check integer parsing, the read cap, owner-only permissions, and writes
 * that must fail while leaving the file unchanged.
 */
#include <QtTest>

#include "TestMain.h"
#include "platform/ProfileFile.h"

namespace {

// Mixed case on purpose: the files use "[settings]" and "[SETTINGS]", so each lookup also shows
// that section names match without case.
const QString kSettings = QStringLiteral("Settings");

// Decodes UTF-8 so that literals like "/müsik/" arrive as the same text a file's UTF-8 bytes
// decode to.
QString str(const char* text) {
    return QString::fromUtf8(text);
}

// Every group and other bit; a file kept for its owner has none of them set.
constexpr QFileDevice::Permissions kOthersAndGroup =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

class TestProfileFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One shared file covers the reading rules: comment lines and keys before any section are
    // never found, the first "[settings]" wins over the later "[SETTINGS]", an empty value is
    // returned as empty rather than the default, and "<default>" in a row marks a key that must
    // not be found.
    void readString_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray file =
            "; comment=ignored\n"
            "orphan=before any section\n"
            "[settings]\n"
            "Language=fr\n"
            "  defmf =  /music/ \n"
            "empty=\n"
            "pass=\"  x \"\n"
            "single='y'\n"
            "half=\"z\n"
            ";defs1=commented\n"
            "[Other]\n"
            "Language=de\n"
            "[SETTINGS]\n"
            "late=second section of the same name\n";
        QTest::newRow("lower-case section, exact key")
            << file << kSettings << str("Language") << str("fr");
        QTest::newRow("key without case") << file << kSettings << str("LANGUAGE") << str("fr");
        QTest::newRow("blanks trimmed") << file << kSettings << str("defmf") << str("/music/");
        QTest::newRow("empty value is not the default")
            << file << kSettings << str("empty") << QString();
        QTest::newRow("enclosing double quotes dropped")
            << file << kSettings << str("pass") << str("  x ");
        QTest::newRow("enclosing single quotes dropped")
            << file << kSettings << str("single") << str("y");
        QTest::newRow("lone quote kept") << file << kSettings << str("half") << str("\"z");
        QTest::newRow("other section") << file << str("other") << str("language") << str("de");
        QTest::newRow("commented key is missing")
            << file << kSettings << str("defs1") << str("<default>");
        QTest::newRow("first section of a name wins")
            << file << kSettings << str("late") << str("<default>");
        QTest::newRow("key before any section is missing")
            << file << kSettings << str("orphan") << str("<default>");
        QTest::newRow("missing section")
            << file << str("Nope") << str("Language") << str("<default>");
        // The three leading bytes are the byte-order mark; it is skipped, and the "\r" of each
        // CRLF is dropped so the value reads "it".
        QTest::newRow("CRLF and byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Settings]\r\nLanguage=it\r\n") << kSettings
            << str("language") << str("it");
        QTest::newRow("UTF-8 value") << QByteArray("[Settings]\ndefpf=/m\xC3\xBCsik/\n")
                                     << kSettings << str("defpf") << str("/müsik/");
    }
    void readString() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ScratchFolder dir;
        // dir.write returns the path of the file it wrote, which is what ProfileFile opens.
        const ProfileFile file(dir.write(QStringLiteral("a.ini"), content));
        QCOMPARE(file.readString(section, key, QStringLiteral("<default>")), expected);
    }

    // A file that does not exist is not an error: every read returns its default.
    void missingFileReadsDefaults() {
        ScratchFolder dir;
        const ProfileFile file(dir.path() + QStringLiteral("none.ini"));
        QVERIFY(!file.exists());
        QCOMPARE(file.readString(kSettings, str("Language"), str("en")), str("en"));
        QCOMPARE(file.readInteger(kSettings, str("cbdefs"), 1), 1);
    }

    // Decimal with an optional minus and hex with "0x" or "0X" are accepted; "0xFFFFFFFF" sets all
    // 32 bits and reads as -1. Trailing letters, a bare prefix, a bad digit, a signed hex, a
    // decimal beyond int range, an empty value and a missing key all give the default 99.
    void readInteger_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("cbdefs=42") << 42;
        QTest::newRow("negative") << QByteArray("cbdefs=-5") << -5;
        QTest::newRow("hex") << QByteArray("cbdefs=0x1F") << 31;
        QTest::newRow("hex upper prefix") << QByteArray("cbdefs=0X1f") << 31;
        QTest::newRow("hex all bits") << QByteArray("cbdefs=0xFFFFFFFF") << -1;
        QTest::newRow("letters") << QByteArray("cbdefs=abc") << 99;
        QTest::newRow("trailing letters") << QByteArray("cbdefs=12abc") << 99;
        QTest::newRow("bare hex prefix") << QByteArray("cbdefs=0x") << 99;
        QTest::newRow("bad hex digit") << QByteArray("cbdefs=0x1G") << 99;
        QTest::newRow("signed hex") << QByteArray("cbdefs=0x-1") << 99;
        QTest::newRow("too large") << QByteArray("cbdefs=99999999999") << 99;
        QTest::newRow("empty") << QByteArray("cbdefs=") << 99;
        QTest::newRow("missing") << QByteArray("other=1") << 99;
    }
    void readInteger() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        ScratchFolder dir;
        const ProfileFile file(dir.write(QStringLiteral("a.ini"), "[Settings]\n" + value + "\n"));
        // The file says "cbdefs"; asking for "CBDEFS" shows keys match without case.
        QCOMPARE(file.readInteger(kSettings, str("CBDEFS"), 99), expected);
    }

    // A replaced key keeps the file's spelling ("cbdefs=0"), a new key goes after the last key of
    // its section and before the blank line, and a new section follows a blank line at the end.
    // Values with blanks at the ends or enclosing quotes are wrapped in one more pair of quotes so
    // they read back unchanged; inner quotes stay bare.
    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        const QByteArray twoSections =
            "; my settings\n[settings]\nLanguage=en\n; note\ncbdefs=1\n\n[Other]\nx=1\n";
        QTest::newRow("replace keeps everything else")
            << twoSections << kSettings << str("CBDEFS") << str("0")
            << QByteArray(
                   "; my settings\n[settings]\nLanguage=en\n; note\ncbdefs=0\n\n[Other]\nx=1\n");
        QTest::newRow("new key at the end of its section")
            << twoSections << kSettings << str("bsan") << str("1")
            << QByteArray(
                   "; my settings\n[settings]\nLanguage=en\n; note\ncbdefs=1\nbsan=1\n\n"
                   "[Other]\nx=1\n");
        QTest::newRow("new section at the end")
            << twoSections << str("Third") << str("k") << str("v")
            << QByteArray(twoSections + "\n[Third]\nk=v\n");
        QTest::newRow("new file") << QByteArray() << kSettings << str("Language") << str("en")
                                  << QByteArray("[Settings]\nLanguage=en\n");
        QTest::newRow("last line without a break")
            << QByteArray("[Settings]\nLanguage=en") << kSettings << str("bsan") << str("1")
            << QByteArray("[Settings]\nLanguage=en\nbsan=1\n");
        QTest::newRow("CRLF file keeps CRLF")
            << QByteArray("[Settings]\r\nLanguage=en\r\n") << kSettings << str("bsan") << str("1")
            << QByteArray("[Settings]\r\nLanguage=en\r\nbsan=1\r\n");
        QTest::newRow("blanks around the key go")
            << QByteArray("[Settings]\n  Language = en\n") << kSettings << str("language")
            << str("fr") << QByteArray("[Settings]\nLanguage=fr\n");
        QTest::newRow("blanks at the ends are quoted")
            << QByteArray() << kSettings << str("defFtpPass") << str(" p=ss ")
            << QByteArray("[Settings]\ndefFtpPass=\" p=ss \"\n");
        QTest::newRow("enclosing quotes are quoted")
            << QByteArray() << kSettings << str("defFtpPass") << str("\"pw\"")
            << QByteArray("[Settings]\ndefFtpPass=\"\"pw\"\"\n");
        QTest::newRow("inner quotes as they are")
            << QByteArray() << kSettings << str("defFtpPass") << str("a\"b'")
            << QByteArray("[Settings]\ndefFtpPass=a\"b'\n");
        QTest::newRow("UTF-8 value")
            << QByteArray() << kSettings << str("defpf") << str("/müsik/♪/")
            << QByteArray("[Settings]\ndefpf=/m\xC3\xBCsik/\xE2\x99\xAA/\n");
    }
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        ScratchFolder dir;
        const QString path = dir.path() + QStringLiteral("a.ini");
        // An empty "before" means no file exists at all, which is the "new file" row.
        if (!before.isEmpty()) {
            dir.write(QStringLiteral("a.ini"), before);
        }
        ProfileFile file(path);
        QVERIFY(file.writeString(section, key, value));
        QCOMPARE(readAll(path), after);
        // A fresh ProfileFile reads back from disk, so the round trip does not depend on anything
        // held by the writing object.
        QCOMPARE(ProfileFile(path).readString(section, key), value);
    }

    void integersAreWrittenAsDecimal() {
        ScratchFolder dir;
        ProfileFile file(dir.path() + QStringLiteral("a.ini"));
        QVERIFY(file.writeInteger(kSettings, str("cbdefs"), -12));
        // Lower-case "settings" lands in the "[Settings]" section the first write created, because
        // section names match without case.
        QVERIFY(file.writeInteger(str("settings"), str("autorefresh"), 31));
        QCOMPARE(readAll(file.path()), QByteArray("[Settings]\ncbdefs=-12\nautorefresh=31\n"));
    }

    // A write stores all 3000 characters, but a read returns only the first 2047.
    void valuesReadBackAreCapped() {
        ScratchFolder dir;
        ProfileFile file(dir.path() + QStringLiteral("a.ini"));
        const QString longValue = QString(3000, QLatin1Char('x'));
        QVERIFY(file.writeString(kSettings, str("defs1"), longValue));
        QVERIFY(readAll(file.path()).contains(longValue.toUtf8()));
        QCOMPARE(file.readString(kSettings, str("defs1")), QString(2047, QLatin1Char('x')));
    }

    void fileIsForItsOwnerOnly_data() {
        QTest::addColumn<bool>("existedBefore");
        QTest::newRow("created") << false;
        QTest::newRow("existing file readable by others") << true;
    }
    // The same owner-only result is expected for a new file and for one that was readable by group
    // and others before the write, so the write also removes existing bits.
    void fileIsForItsOwnerOnly() {
        QFETCH(bool, existedBefore);
        ScratchFolder dir;
        const QString path = dir.path() + QStringLiteral("a.ini");
        if (existedBefore) {
            dir.write(QStringLiteral("a.ini"), "[Settings]\n");
            QVERIFY(QFile::setPermissions(
                path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        }
        ProfileFile file(path);
        QVERIFY(file.writeString(kSettings, str("defFtpPass"), str("secret")));
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(permissions & kOthersAndGroup, QFileDevice::Permissions());
    }

    // Each row must fail: the path is a folder, the parent is a regular file, a line break in the
    // value would start a new section in the file, and a line break or '=' in the key would break
    // the key=value line.
    void refusedWritesReportFailure_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("path is a folder") << str("folder.ini") << str("k") << str("v");
        QTest::newRow("folder is a regular file") << str("file/a.ini") << str("k") << str("v");
        QTest::newRow("line break in value") << str("a.ini") << str("k") << str("v\n[Evil]");
        QTest::newRow("line break in key") << str("a.ini") << str("k\nx") << str("v");
        QTest::newRow("equals sign in key") << str("a.ini") << str("k=x") << str("v");
    }
    void refusedWritesReportFailure() {
        QFETCH(QString, relativePath);
        QFETCH(QString, key);
        QFETCH(QString, value);
        ScratchFolder dir;
        // Both obstacles and a.ini are set up in every row, so the rows differ only in the path,
        // key and value they try.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("folder.ini")));
        dir.write(QStringLiteral("file"), "not a folder");
        const QByteArray original("[Settings]\nk=old\n");
        dir.write(QStringLiteral("a.ini"), original);
        ProfileFile file(dir.path() + relativePath);
        QVERIFY(!file.writeString(kSettings, key, value));
        QCOMPARE(readAll(dir.path() + QStringLiteral("a.ini")), original);
    }
};

BREL_TEST_GUILESS_MAIN(TestProfileFile)
#include "tst_ProfileFile.moc"
