/*
 * Feeds raw listing bytes to the FTP listing parsers and compares the entries they return with
 * expected name and folder pairs, one Qt Test data row at a time. detailedListing covers the two
 * detailed styles that ParseDetailedListing tells apart. sizes checks each entry's size for MLSD
 * and detailed input. The last two tests mark the boundary of IsUsableEntryName, which all three
 * parsers must apply, and a rejected name drops only its own line.
 */
#include <QtTest>

#include "TestMain.h"
#include "platform/FtpListing.h"

using Entries = QList<FtpEntry>;

namespace {

// Expected-entry helpers: the second field is true for a folder and false for a file.
FtpEntry folder(const char* name) {
    return {QString::fromUtf8(name), true};
}
FtpEntry file(const char* name) {
    return {QString::fromUtf8(name), false};
}

}  // namespace

class TestFtpListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Real listing lines of the two styles, read by the style of their first line.
    void detailedListing_data() {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<Entries>("entries");
        // Windows lines are read by column. "01-16-24" and two blanks fill 10 characters,
        // "02:15PM" ends at index 17 and seven blanks bring <DIR> to index 24. Its five letters
        // and ten blanks then put the name at index 39.
        QTest::newRow("windows folder: <DIR> at character 25")
            << QByteArray("01-16-24  02:15PM       <DIR>          public_html\r\n")
            << Entries{folder("public_html")};
        // The name is everything from index 39 on: trailing blanks and the line break are cut, and
        // the double blank inside is kept.
        QTest::newRow("windows file: name from character 40 keeps inner blanks")
            << QByteArray("01-16-24  02:15PM                 1234 my  song list.htm  \r\n")
            << Entries{file("my  song list.htm")};
        // The four-digit year adds two characters and the 24-hour time takes two fewer, so <DIR>
        // still starts at index 24 and both names at index 39.
        QTest::newRow("windows, four-digit year and 24-hour time")
            << QByteArray(
                   "12-31-2023  23:59       <DIR>          www\r\n"
                   "12-31-2023  23:59              5242880 a b.mp3\r\n")
            << Entries{folder("www"), file("a b.mp3")};
        // Only the first ten characters decide the style, and here they are the date and two
        // blanks, so a name beginning with drwxr does not make the line Unix.
        QTest::newRow("no r, w or x in the first 10 characters: windows style")
            << QByteArray("01-16-24  02:15PM                   12 drwxr.txt\r\n")
            << Entries{file("drwxr.txt")};
        QTest::newRow("unix folder with two blanks in its name")
            << QByteArray("drwxr-xr-x   2 ann  www   4096 Mar  1 09:30 my  songs\r\n")
            << Entries{folder("my  songs")};
        // The total line yields no entry and must not set the style, since "total 8" holds no r, w
        // or x and would otherwise read as Windows.
        QTest::newRow("unix listing led by a total line")
            << QByteArray(
                   "total 8\r\n"
                   "drwxr-xr-x   2 ann  www   4096 Mar  1 09:30 brelmusic\r\n"
                   "-rw-r--r--   1 ann  www    512 Dec 12  2023 musicplayer.htm\r\n")
            << Entries{folder("brelmusic"), file("musicplayer.htm")};
        // One x among the first ten characters is enough for Unix style, and the leading dash
        // marks a file.
        QTest::newRow("unix with only x in the first 10 characters")
            << QByteArray("---x------   1 ann  www   1 Mar  1 09:30 secret\n")
            << Entries{file("secret")};
        QTest::newRow("dot entries left out")
            << QByteArray(
                   "drwxr-xr-x 2 a b 4096 Mar 1 09:30 .\n"
                   "drwxr-xr-x 2 a b 4096 Mar 1 09:30 ..\n"
                   "01-16-24  02:15PM       <DIR>          ..\r\n")
            << Entries{};
        QTest::newRow("empty") << QByteArray() << Entries{};
        QTest::newRow("only a total line") << QByteArray("total 0\r\n") << Entries{};
    }
    void detailedListing() {
        QFETCH(QByteArray, listing);
        QFETCH(Entries, entries);
        QCOMPARE(ParseDetailedListing(listing), entries);
    }

    // The size of each file, so that an upload without a manifest needs one listing per folder;
    // folders, links and entries without a size give -1.
    void sizes_data() {
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QList<qint64>>("sizes");
        // Facts are matched by name whatever their case and order. The misspelled sizd, a missing
        // size and the non-numeric 12x all give -1.
        QTest::newRow("mlsd, facts in any order and case")
            << true
            << QByteArray(
                   "Size=5242880;Type=file;modify=20240101000000; a b.mp3\r\n"
                   "type=dir;sizd=4096; brelmusic\r\n"
                   "type=file; no size.htm\r\n"
                   "type=file;size=12x; garbled\r\n")
            << QList<qint64>{5242880, -1, -1, -1};
        // Digits and a month inside the name ("big 12 Mar.bin") must not be taken as the size, and
        // a line with no group column still gives 512. 6000000000 is above 2^32, so it needs the
        // 64-bit field. The directory and the link give -1 even though their lines carry a number.
        QTest::newRow("unix: the number before the date, past 4 GB too")
            << false
            << QByteArray(
                   "-rw-r--r--   1 ann  www  6000000000 Mar  1 09:30 big 12 Mar.bin\r\n"
                   "-rw-r--r--   1 ann  512 Dec 12  2023 no group.htm\r\n"
                   "drwxr-xr-x   2 ann  www   4096 Mar  1 09:30 folder\r\n"
                   "lrwxrwxrwx   1 ann  www     11 Mar  1 09:30 link -> target\r\n")
            << QList<qint64>{6000000000, 512, -1, -1};
        // Separators are dropped, so 1,234,567 reads as 1234567, and a real size of 0 stays 0
        // instead of falling to -1 like the <DIR> line.
        QTest::newRow("windows: separators in the size")
            << false
            << QByteArray(
                   "01-16-24  02:15PM             1,234,567 a.mp3\r\n"
                   "01-16-24  02:15PM       <DIR>          www\r\n"
                   "01-16-24  02:15PM                    0 empty.txt\r\n")
            << QList<qint64>{1234567, -1, 0};
    }
    void sizes() {
        QFETCH(bool, machine);
        QFETCH(QByteArray, listing);
        QFETCH(QList<qint64>, sizes);
        const Entries entries = machine ? ParseMlsdListing(listing) : ParseDetailedListing(listing);
        QList<qint64> read;
        for (const FtpEntry& entry : entries) {
            read << entry.size;
        }
        QCOMPARE(read, sizes);
    }

    // A hostile server's names never become entries that lead out of the folder listed, in any
    // of the three listing kinds.
    void hostileNamesAreLeftOut_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent") << QByteArray("..");
        QTest::newRow("self") << QByteArray(".");
        QTest::newRow("climbing path") << QByteArray("../../etc");
        QTest::newRow("absolute path") << QByteArray("/etc");
        QTest::newRow("inner slash") << QByteArray("a/b");
        QTest::newRow("backslash path") << QByteArray("..\\..\\windows");
        QTest::newRow("carriage return") << QByteArray("a\rDELE x");
        QTest::newRow("tab") << QByteArray("a\tb");
        // One byte past the limit, since usableNames accepts 255. The next row reaches 256 UTF-8
        // bytes with only 128 characters, so the limit counts bytes.
        QTest::newRow("256 bytes") << QByteArray(256, 'n');
        QTest::newRow("128 two-byte letters") << QString(128, QChar(0xe4)).toUtf8();
    }
    void hostileNamesAreLeftOut() {
        QFETCH(QByteArray, name);
        const QByteArray good = "fine";
        const QByteArray unixLine = "drwxr-xr-x 2 a b 4096 Mar 1 09:30 ";
        const QByteArray windowsLine = "01-16-24  02:15PM       <DIR>          ";
        // The bad name sits on the line before a good one, so the result must be exactly the
        // folder named fine: the bad line is skipped and parsing goes on.
        const Entries expected{folder("fine")};
        QCOMPARE(ParseUnixListing(unixLine + name + "\n" + unixLine + good + "\n"), expected);
        QCOMPARE(ParseWindowsListing(windowsLine + name + "\r\n" + windowsLine + good + "\r\n"),
                 expected);
        QCOMPARE(ParseMlsdListing("type=dir; " + name + "\r\ntype=dir; " + good + "\r\n"),
                 expected);
        QVERIFY(!IsUsableEntryName(QString::fromUtf8(name)));
    }

    void usableNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << QStringLiteral(" two  blanks ");
        // Dots are refused only as a whole name, so dot pairs around other letters pass.
        QTest::newRow("dots inside") << QStringLiteral("..hidden..");
        QTest::newRow("non-ascii") << QStringLiteral("Übersicht – März ♪");
        QTest::newRow("255 bytes") << QString(255, QLatin1Char('n'));
    }
    void usableNames() {
        QFETCH(QString, name);
        QVERIFY(IsUsableEntryName(name));
    }
};

BREL_TEST_GUILESS_MAIN(TestFtpListing)
#include "tst_FtpListing.moc"
