/*
 * Routes http, https and file URLs to a UrlCatcher for the whole run, so OpenUrl can be checked
 * without opening anything on the desktop. Each row checks the one URL OpenUrl hands on for a
 * text. Surrounding blanks are trimmed, blank text opens nothing, a bare host gets http, and local
 * paths become file URLs with blanks percent-encoded.
 */
#include <QtTest>

#include <QDesktopServices>

#include "TestMain.h"
#include "platform/OpenUrl.h"

// Stands in for the desktop's browser and file handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices invokes this by the slot name given in initTestCase, so it must stay a slot
    // called open.
    void open(const QUrl& url) { opened << url; }
};

class TestOpenUrl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
        }
    }
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "file"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // Cleared before each data row so every row sees only the URLs it opened.
    void init() { m_catcher.opened.clear(); }

    void opensWhatItIsGiven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // empty: nothing may be opened
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral("  \t ") << QString();
        QTest::newRow("https address") << QStringLiteral(" https://example.com/guide?a=1 ")
                                       << QStringLiteral("https://example.com/guide?a=1");
        QTest::newRow("http address") << QStringLiteral("http://example.com/support")
                                      << QStringLiteral("http://example.com/support");
        QTest::newRow("address without scheme")
            << QStringLiteral("www.example.com") << QStringLiteral("http://www.example.com");
        QTest::newRow("local file") << QStringLiteral("/srv/site/musicplayer.htm")
                                    << QStringLiteral("file:///srv/site/musicplayer.htm");
        QTest::newRow("local folder with blank")
            << QStringLiteral("/srv/my site/") << QStringLiteral("file:///srv/my%20site/");
    }
    void opensWhatItIsGiven() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const bool opened = OpenUrl(text);
        // The result must be true exactly for rows that expect a URL, and those must open that
        // single URL and nothing else.
        QCOMPARE(opened, !expected.isEmpty());
        if (expected.isEmpty()) {
            QVERIFY(m_catcher.opened.isEmpty());
        } else {
            QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl(expected)});
        }
    }

private:
    UrlCatcher m_catcher;
};

BREL_TEST_MAIN(TestOpenUrl)
#include "tst_OpenUrl.moc"
