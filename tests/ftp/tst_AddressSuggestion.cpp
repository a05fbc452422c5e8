/*
 * Table-driven test of SuggestPublishedAddress. Each row gives a starting address, a remote folder
 * and a derive flag, along with the full and suggested addresses expected back. suggest() passes
 * every row with the host "ftp.example.com" and compares both fields of the returned
 * PublishedAddress.
 */
#include <QtTest>

#include "TestMain.h"
#include "ftp/AddressSuggestion.h"

class TestAddressSuggestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void suggest_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("derive");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("suggested");
        const QString site = QStringLiteral("http://ftp.example.com");
        // With derive set, the full address is the start's folder plus musicplayer.htm, and the
        // suggested one drops the leading public_html folder.
        QTest::newRow("web root folder left out")
            << site + QStringLiteral("/public_html/ridad/index.html")
            << QStringLiteral("/public_html/ridad/") << true
            << site + QStringLiteral("/public_html/ridad/musicplayer.htm")
            << site + QStringLiteral("/ridad/musicplayer.htm");
        // Only the lowercase htdocs folder counts as a web root; the capitalised HTDOCS below it
        // stays in the suggestion.
        QTest::newRow("htdocs too, case counts")
            << site + QStringLiteral("/htdocs/HTDOCS/x.html") << QString() << true
            << site + QStringLiteral("/htdocs/HTDOCS/musicplayer.htm")
            << site + QStringLiteral("/HTDOCS/musicplayer.htm");
        // With no start, the address is built from the host, an http scheme and the remote folder
        // "/".
        QTest::newRow("empty start is the remote folder")
            << QString() << QStringLiteral("/") << false
            << QStringLiteral("http://ftp.example.com/musicplayer.htm")
            << QStringLiteral("http://ftp.example.com/musicplayer.htm");
        // A scheme with no host takes the given host; the remote folder's space is kept as a plain
        // space.
        QTest::newRow("bare scheme") << QStringLiteral("http://") << QStringLiteral("/a b/")
                                     << false << site + QStringLiteral("/a b/musicplayer.htm")
                                     << site + QStringLiteral("/a b/musicplayer.htm");
        // A last segment without a slash is taken as a folder when deriving, so the player file
        // goes inside it.
        QTest::newRow("folder without slash, derived")
            << QStringLiteral("http://www.example.com/music") << QString() << true
            << QStringLiteral("http://www.example.com/music/musicplayer.htm")
            << QStringLiteral("http://www.example.com/music/musicplayer.htm");
        // Without derive, an address the user typed stays as the full one, while the suggestion
        // still drops public_html.
        QTest::newRow("edited address kept")
            << QStringLiteral("http://www.example.com/public_html/player.php") << QString() << false
            << QStringLiteral("http://www.example.com/public_html/player.php")
            << QStringLiteral("http://www.example.com/player.php");
        // An edited address that names no file gets a trailing slash in both fields.
        QTest::newRow("edited folder gets a slash")
            << QStringLiteral("http://www.example.com/music") << QString() << false
            << QStringLiteral("http://www.example.com/music/")
            << QStringLiteral("http://www.example.com/music/");
    }
    void suggest() {
        QFETCH(QString, start);
        QFETCH(QString, remote);
        QFETCH(bool, derive);
        QFETCH(QString, full);
        QFETCH(QString, suggested);
        const PublishedAddress address =
            SuggestPublishedAddress(start, QStringLiteral("ftp.example.com"), remote, derive);
        QCOMPARE(address.full, full);
        QCOMPARE(address.suggested, suggested);
    }
};

BREL_TEST_GUILESS_MAIN(TestAddressSuggestion)
#include "tst_AddressSuggestion.moc"
