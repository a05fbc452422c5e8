// The user guide is read offline from the installed copy: every page must be well-formed, every
// local link, section and picture must resolve, and nothing may come from elsewhere.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQueue>
#include <QSet>
#include <QXmlStreamReader>
#include <QtEndian>

#include "TestMain.h"

namespace {

// The guide's folder with a trailing slash, so a relative name can be appended directly; every
// path the tests build starts with it.
const QString kGuide = QStringLiteral(BREL_HELP_DIR "/");

// One href or src attribute: the name of the element that carries it and the attribute's raw text.
struct Reference {
    QString element;
    QString value;
};

// An img element's attributes as written; width and height stay text so they can be compared with
// the real size exactly as given.
struct Picture {
    QString src;
    QString alt;
    QString width;
    QString height;
};

struct Page {
    QString error;  // empty when the page is well-formed
    QString lang;
    QString title;
    // Every id attribute on the page, on any element; section links are checked against it.
    QSet<QString> ids;
    QList<Reference> references;
    QList<Picture> pictures;
    QStringList activeContent;  // elements that run code or pull in other documents
};

// The guide's pages are written as well-formed markup so that a strict parser can read them.
Page readPage(const QString& path) {
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = file.errorString();
        return page;
    }
    // Once the reader hits an error, atEnd() becomes true and the loop stops; the error is
    // reported after the loop.
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QStringLiteral("id"))) {
            page.ids.insert(attributes.value(QStringLiteral("id")).toString());
        }
        // An element carrying both href and src yields two references. Each one records the
        // element name, so an img's src is both a reference and a picture.
        for (const char* attribute : {"href", "src"}) {
            const QString key = QString::fromLatin1(attribute);
            if (attributes.hasAttribute(key)) {
                page.references.append({name, attributes.value(key).toString()});
            }
        }
        if (name == QStringLiteral("html")) {
            page.lang = attributes.value(QStringLiteral("lang")).toString();
        } else if (name == QStringLiteral("title")) {
            // readElementText reads up to the title's end tag, so the loop carries on after it.
            page.title = xml.readElementText().trimmed();
        } else if (name == QStringLiteral("img")) {
            page.pictures.append({attributes.value(QStringLiteral("src")).toString(),
                                  attributes.value(QStringLiteral("alt")).toString().trimmed(),
                                  attributes.value(QStringLiteral("width")).toString(),
                                  attributes.value(QStringLiteral("height")).toString()});
        } else if (QStringList{QStringLiteral("script"), QStringLiteral("iframe"),
                               QStringLiteral("object"), QStringLiteral("embed"),
                               QStringLiteral("base")}
                       .contains(name)) {
            // base counts as active content because it would change where every relative link on
            // the page points.
            page.activeContent << name;
        }
    }
    // The parse error is kept together with its line, so the failing test names the spot.
    if (xml.hasError()) {
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    }
    return page;
}

// Width and height from a PNG file's header; invalid when the file is no PNG.
QSize pngSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and type, then
    // width and height as big-endian 32-bit numbers at offsets 16 and 20; 24 bytes cover all of
    // it.
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") {
        return {};
    }
    return {int(qFromBigEndian<quint32>(head.constData() + 16)),
            int(qFromBigEndian<quint32>(head.constData() + 20))};
}

QStringList filesOfGuide(const QString& pattern) {
    QStringList files;
    // Walks the guide and its subfolders; names are made relative and sorted so the list can be
    // compared directly with one built elsewhere.
    QDirIterator it(kGuide, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(kGuide).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The file a local reference of `pagePath` names, checked to lie inside the guide; empty (with
// `problem` set) otherwise.
QString resolve(const QString& pagePath, const QString& reference, QString& problem) {
    // A scheme (http:, mailto:, file:) or a leading // naming another host means the reference
    // leaves the offline copy.
    const QUrl url(reference);
    if (!url.isValid() || !url.scheme().isEmpty() || reference.startsWith(QStringLiteral("//"))) {
        problem = QStringLiteral("not a local address: ") + reference;
        return {};
    }
    // A bare fragment such as "#fonts" has an empty path and points at the page itself. Otherwise
    // the path is joined to the page's folder and cleaned, so "../x.html" from a top-level page
    // lands beside the guide folder.
    const QString target =
        url.path().isEmpty()
            ? pagePath
            : QDir::cleanPath(QFileInfo(pagePath).absolutePath() + QLatin1Char('/') + url.path());
    // The added slash stops a sibling folder whose name only begins with the guide's name from
    // passing the prefix test.
    if (!target.startsWith(QDir::cleanPath(kGuide) + QLatin1Char('/'))) {
        problem = QStringLiteral("leads outside the guide: ") + reference;
        return {};
    }
    // A folder is refused just like a missing file.
    if (!QFileInfo(target).isFile()) {
        problem = QStringLiteral("no such file: ") + reference;
        return {};
    }
    return target;
}

}  // namespace

class TestUserGuide : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namedPagesExistAndAreStaged_data() {
        QTest::addColumn<QString>("file");
        for (const char* page :
             {"index", "getting-started", "albums-and-songs", "skins", "options", "publish",
              "embed", "upload", "command-line", "troubleshooting", "skin-authors", "about"}) {
            QTest::newRow(page) << QString::fromLatin1(page) + QStringLiteral(".html");
        }
    }
    void namedPagesExistAndAreStaged() {
        QFETCH(QString, file);
        // An unreadable or empty source fails before the copies are compared byte for byte.
        const QByteArray source = readAll(kGuide + file);
        QVERIFY2(!source.isEmpty(), qPrintable(file));
        // The build copies the guide beside the program, where the Help menu looks for it.
        QCOMPARE(readAll(QStringLiteral(BREL_EXE_DIR "/help/") + file), source);
    }

    void pageIsSound_data() {
        QTest::addColumn<QString>("file");
        const QStringList pages = filesOfGuide(QStringLiteral("*.html"));
        // The twelve named pages must at least be found, so an empty or misplaced folder cannot
        // pass with no rows.
        QVERIFY(pages.size() >= 12);
        for (const QString& page : pages) {
            QTest::newRow(qPrintable(page)) << page;
        }
    }
    void pageIsSound() {
        QFETCH(QString, file);
        const QString path = kGuide + file;
        const Page page = readPage(path);
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.lang, QStringLiteral("en"));
        QVERIFY(!page.title.isEmpty());
        QVERIFY2(page.activeContent.isEmpty(), qPrintable(page.activeContent.join(u' ')));

        for (const Reference& reference : page.references) {
            QString problem;
            const QString target = resolve(path, reference.value, problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // A fragment is looked up among the ids of the target page, which is read again for
            // each reference; for a bare "#x" that target is the page itself.
            const QString section = QUrl(reference.value).fragment();
            if (!section.isEmpty()) {
                QVERIFY2(readPage(target).ids.contains(section),
                         qPrintable(QStringLiteral("no section: ") + reference.value));
            }
        }
        // Each picture needs alt text and must be a PNG whose header matches its attributes,
        // compared as text. width="640" height="360" must meet a 640x360 header; a missing
        // attribute gives "640x", and a non-PNG gives "-1x-1".
        for (const Picture& picture : page.pictures) {
            QVERIFY2(!picture.alt.isEmpty(),
                     qPrintable(picture.src + QStringLiteral(" has no alt")));
            QString problem;
            const QString target = resolve(path, picture.src, problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // The stated size keeps the page from jumping while it loads, so it must be true.
            QCOMPARE(
                QStringLiteral("%1x%2").arg(picture.width, picture.height),
                QStringLiteral("%1x%2").arg(pngSize(target).width()).arg(pngSize(target).height()));
        }
    }

    // A breadth-first walk from index.html over every resolved reference, in which each page is
    // read once.
    void everyPageAndPictureIsReachableFromTheIndex() {
        QSet<QString> reached{kGuide + QStringLiteral("index.html")};
        QSet<QString> pictures;
        QQueue<QString> pending{{kGuide + QStringLiteral("index.html")}};
        while (!pending.isEmpty()) {
            const QString path = pending.dequeue();
            const Page page = readPage(path);
            for (const Reference& reference : page.references) {
                QString problem;
                const QString target = resolve(path, reference.value, problem);
                // Only .html targets are followed, each the first time it is seen; any other
                // target of an img element is recorded as a shown picture.
                if (target.endsWith(QStringLiteral(".html")) && !reached.contains(target)) {
                    reached.insert(target);
                    pending.enqueue(target);
                } else if (reference.element == QStringLiteral("img")) {
                    pictures.insert(QDir(kGuide).relativeFilePath(target));
                }
            }
        }
        QStringList pages;
        for (const QString& path : reached) {
            pages << QDir(kGuide).relativeFilePath(path);
        }
        pages.sort();
        // The sorted relative lists must equal all .html and .png files in the guide, so a page no
        // link reaches, or a picture no page shows, fails.
        QCOMPARE(pages, filesOfGuide(QStringLiteral("*.html")));
        QStringList shown = pictures.values();
        shown.sort();
        QCOMPARE(shown, filesOfGuide(QStringLiteral("*.png")));
    }

    void stylesheetLoadsNothing() {
        const QByteArray style = readAll(kGuide + QStringLiteral("guide.css"));
        QVERIFY(!style.isEmpty());
        // Either url( or @import would make the stylesheet fetch another file, local or remote.
        QVERIFY(!style.contains("url("));
        QVERIFY(!style.contains("@import"));
    }
};

BREL_TEST_GUILESS_MAIN(TestUserGuide)
#include "tst_UserGuide.moc"
