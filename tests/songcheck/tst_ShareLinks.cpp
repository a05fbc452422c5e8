/*
 * Table test for the two share-link helpers. Each row gives an address, the address
 * DirectDownloadAddress should produce (empty when it gives nothing) and the name ShareLinkService
 * should report. In every row a rewritten address comes with a service name, and an address left
 * alone comes with none. The rows cover Dropbox /s/ and /scl/ links and Drive file and open links.
 * They also cover addresses that must stay untouched: direct links, folders, content hosts, host
 * names that merely contain a service's name, other schemes and local paths.
 */
#include <QtTest>

#include "TestMain.h"

using namespace Qt::StringLiterals;
#include "songcheck/ShareLinks.h"

class TestShareLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void directDownloadAddress_data();
    void directDownloadAddress();
};

void TestShareLinks::directDownloadAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("direct");  // empty: left alone
    QTest::addColumn<QString>("service");

    const QString dropbox = QStringLiteral("Dropbox");
    const QString drive = QStringLiteral("Google Drive");
    const QString none;
    // Only the dl value changes from 0 to 1, and the percent-encoded file name stays encoded.
    QTest::newRow("dropbox s dl=0")
        << u"https://www.dropbox.com/s/a1b2c3/My%20Song.mp3?dl=0"_s
        << u"https://www.dropbox.com/s/a1b2c3/My%20Song.mp3?dl=1"_s << dropbox;
    QTest::newRow("dropbox s without query, http, bare host")
        << u"http://dropbox.com/s/a1b2c3/song.mp3"_s
        << u"https://www.dropbox.com/s/a1b2c3/song.mp3?dl=1"_s << dropbox;
    // Other query items such as rlkey keep their place ahead of dl.
    QTest::newRow("dropbox scl keeps rlkey")
        << u"https://www.dropbox.com/scl/fi/xyz987/song.mp3?rlkey=k3y&dl=0"_s
        << u"https://www.dropbox.com/scl/fi/xyz987/song.mp3?rlkey=k3y&dl=1"_s << dropbox;
    // A link that already downloads, a folder link under /sh/, and the content host are neither
    // rewritten nor named.
    QTest::newRow("dropbox already dl=1")
        << u"https://www.dropbox.com/s/a1b2c3/song.mp3?dl=1"_s << none << none;
    QTest::newRow("dropbox raw=1")
        << u"https://www.dropbox.com/s/a1b2c3/song.mp3?raw=1"_s << none << none;
    QTest::newRow("dropbox folder link")
        << u"https://www.dropbox.com/sh/a1b2c3/folder?dl=0"_s << none << none;
    QTest::newRow("dropbox content host")
        << u"https://dl.dropboxusercontent.com/s/a1b2c3/song.mp3"_s << none << none;
    // The host must equal the service's host. A longer host, a different name ending in
    // "dropbox.com", or the name placed before "@" as user info do not match.
    QTest::newRow("look-alike host suffix")
        << u"https://www.dropbox.com.example.net/s/a1b2c3/song.mp3?dl=0"_s << none << none;
    QTest::newRow("look-alike host prefix")
        << u"https://notdropbox.com/s/a1b2c3/song.mp3?dl=0"_s << none << none;
    QTest::newRow("dropbox name as user info")
        << u"https://www.dropbox.com@evil.example/s/a1b2c3/song.mp3?dl=0"_s << none << none;
    // A dl=0 query alone is not enough, because the host decides.
    QTest::newRow("other host with dl=0")
        << u"https://example.com/s/a1b2c3/song.mp3?dl=0"_s << none << none;

    // One id of letters, digits, underscore and dash. The three Drive link shapes below all map to
    // the same uc export address.
    const QString id = QStringLiteral("1AbC_dEf-2gHiJkLmNoP");
    const QString driveDirect = u"https://drive.google.com/uc?export=download&id="_s + id;
    QTest::newRow("drive file view")
        << u"https://drive.google.com/file/d/"_s + id + u"/view?usp=sharing"_s << driveDirect
        << drive;
    QTest::newRow("drive file bare")
        << u"https://drive.google.com/file/d/"_s + id << driveDirect << drive;
    QTest::newRow("drive open") << u"https://drive.google.com/open?id="_s + id << driveDirect
                                << drive;
    // An address already in the uc export form is left alone.
    QTest::newRow("drive already direct") << driveDirect << none << none;
    QTest::newRow("drive folder") << u"https://drive.google.com/drive/folders/"_s + id << none
                                  << none;
    // An id holding percent-encoded quotes and angle brackets must give no result and no service,
    // instead of being copied into an address.
    QTest::newRow("drive id with bad characters")
        << u"https://drive.google.com/open?id=abc%22%3E%3Cscript%3E1234"_s << none << none;
    QTest::newRow("drive look-alike host")
        << u"https://drive.google.com.evil.example/file/d/"_s + id + u"/view"_s << none << none;
    // The docs host is not treated as Drive, even with a Drive file path.
    QTest::newRow("docs host") << u"https://docs.google.com/file/d/"_s + id + u"/view"_s << none
                               << none;
    // An ftp scheme is not rewritten, even on the Drive host.
    QTest::newRow("ftp scheme") << u"ftp://drive.google.com/file/d/"_s + id + u"/view"_s << none
                                << none;
    // A relative path that merely contains the host name is not a web address.
    QTest::newRow("local path") << u"radio/dropbox.com/s/a1b2c3/song.mp3"_s << none << none;
    QTest::newRow("plain song") << u"http://example.com/music/song.mp3?dl=0"_s << none << none;
}

void TestShareLinks::directDownloadAddress() {
    QFETCH(QString, address);
    QFETCH(QString, direct);
    QFETCH(QString, service);
    // value_or(QString()) turns "no result" into an empty string, which matches an empty direct
    // column.
    QCOMPARE(DirectDownloadAddress(address).value_or(QString()), direct);
    QCOMPARE(ShareLinkService(address), service);
}

BREL_TEST_GUILESS_MAIN(TestShareLinks)
#include "tst_ShareLinks.moc"
