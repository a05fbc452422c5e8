/*
 * Tests for XmlFile, a pugixml document wrapper that loads from a path, a device or bytes,
 * remembers the source encoding and byte order mark, and saves through a writer function that a
 * constructor argument can replace. The tests also cover the limits that refuse deep or very large
 * documents, error messages from failing devices, and writeFileAtomically, which replaces a file's
 * contents without leaving temporary files. FailingDevice simulates a read or write error after a
 * set number of bytes.
 */
#include <QtTest>

#include <QStringEncoder>

#include "TestMain.h"
#include "platform/XmlFile.h"

namespace {

// Converts a UTF-8 literal to a QString for expected values.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// A device that delivers a few bytes and then fails, like a disk read error half-way.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 goodBytes) : m_goodBytes(goodBytes) {
        open(QIODevice::ReadWrite);
    }

protected:
    qint64 readData(char* data, qint64 size) override {
        // With a budget of 0 the very first call fails, which is how the writer below is set up.
        if (m_goodBytes <= 0) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 count = qMin(size, m_goodBytes);
        memset(data, ' ', static_cast<size_t>(count));
        m_goodBytes -= count;
        return count;
    }
    qint64 writeData(const char*, qint64 size) override {
        if (m_goodBytes <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_goodBytes -= size;
        return size;
    }

private:
    qint64 m_goodBytes;
};

// Lists every entry, hidden and system ones included, so a leftover temporary file beside the
// target is caught.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class TestXmlFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows give the declaration, the encoder for the file bytes, whether a BOM is written, and the
    // pugixml encoding load must detect.
    void roundTripKeepsEncodingDeclarationAndBom_data() {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QByteArray>("encoderName");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-8, no declaration")
            << QString() << QByteArray("UTF-8") << false << int(pugi::encoding_utf8);
        QTest::newRow("UTF-8 with BOM") << s("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                                        << QByteArray("UTF-8") << true << int(pugi::encoding_utf8);
        QTest::newRow("ISO-8859-1")
            << s("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << QByteArray("ISO-8859-1")
            << false << int(pugi::encoding_latin1);
        QTest::newRow("UTF-16 LE")
            << s("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") << QByteArray("UTF-16LE") << true
            << int(pugi::encoding_utf16_le);
        QTest::newRow("UTF-16 BE")
            << s("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") << QByteArray("UTF-16BE") << true
            << int(pugi::encoding_utf16_be);
    }
    void roundTripKeepsEncodingDeclarationAndBom() {
        QFETCH(QString, declaration);
        QFETCH(QByteArray, encoderName);
        QFETCH(bool, bom);
        QFETCH(int, encoding);
        // Written the way the file is saved, so a faithful round trip gives the same bytes.
        QString text =
            s("<musicplayer id=\"Caf\u00e9\" type=\"mini\">\n"
              "\t<!-- note -->\n"
              "\t<caption id=\"c\"><![CDATA[Gr\u00f6\u00dfe <b>]]></caption>\n"
              "\t<station name=\"\u00c9t\u00e9\" />\n"
              "</musicplayer>\n");
        if (!declaration.isEmpty()) {
            text.prepend(declaration + QLatin1Char('\n'));
        }
        QStringEncoder encoder(encoderName.constData(), bom ? QStringConverter::Flag::WriteBom
                                                            : QStringConverter::Flag::Default);
        QVERIFY(encoder.isValid());
        const QByteArray original = encoder.encode(text);

        ScratchFolder dir;
        const QString path = dir.write(s("doc.xml"), original);
        XmlFile file;
        QVERIFY(file.load(path));
        // Both the encoding and the BOM come from the loaded bytes and decide how save re-encodes.
        QCOMPARE(int(file.encoding()), encoding);
        QCOMPARE(file.hasByteOrderMark(), bom);
        const pugi::xml_node root = file.document().document_element();
        // Whatever the file encoding, attribute values read back as UTF-8.
        QCOMPARE(QString::fromUtf8(root.attribute("id").value()), s("Caf\u00e9"));
        QCOMPARE(QString::fromUtf8(root.child("station").attribute("name").value()),
                 s("\u00c9t\u00e9"));
        QVERIFY(file.save(path));
        QCOMPARE(readAll(path), original);
    }

    void loadKeepsWhatTheFileHoldsButBlankText() {
        XmlFile file;
        // Whitespace-only text between elements and inside <d> is dropped, while whitespace inside
        // CDATA, attribute order and the processing instruction are kept.
        QVERIFY(
            file.loadBytes("<a>\n  <b z=\"1\" a=\"2\" m=\"3\"/>\n  <c><![CDATA[  ]]></c>"
                           "<d>  </d><?pi x?></a>"));
        const pugi::xml_node a = file.document().document_element();
        QCOMPARE(a.first_child().type(), pugi::node_element);
        QStringList order;
        for (pugi::xml_attribute attribute : a.child("b").attributes()) {
            order.append(QString::fromUtf8(attribute.name()));
        }
        QCOMPARE(order, (QStringList{s("z"), s("a"), s("m")}));
        QCOMPARE(a.child("c").first_child().type(), pugi::node_cdata);
        QVERIFY(!a.child("d").first_child());
        QCOMPARE(a.last_child().type(), pugi::node_pi);
        // The original two-space indentation must not reappear in the serialized output.
        QVERIFY(!QByteArray(file.serialize()).contains("  <"));
    }

    void latin1BecomesUtf8RatherThanLosingCharacters() {
        ScratchFolder dir;
        const QString path = dir.write(
            s("doc.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9</a>\n");
        XmlFile file;
        QVERIFY(file.load(path));
        // The new value includes a character Latin-1 cannot hold, so save switches the file and
        // its declaration to UTF-8 instead of dropping it.
        file.document().document_element().first_child().set_value("\xC3\xA9 \xE2\x82\xAC");
        QVERIFY(file.save(path));
        QCOMPARE(readAll(path),
                 QByteArray(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC3\xA9 \xE2\x82\xAC</a>\n"));
    }

    void malformedAndMissingFilesFail() {
        ScratchFolder dir;
        XmlFile file;
        QVERIFY(!file.load(dir.write(s("bad.xml"), "<a><b></a>")));
        // A failed parse leaves the document empty rather than partly filled.
        QVERIFY(!file.document().first_child());
        QVERIFY(!file.load(dir.write(s("empty.xml"), "")));
        QVERIFY(!file.load(dir.path() + s("none.xml")));
        // A folder path fails like a missing file.
        QVERIFY(!file.load(dir.path()));
    }

    void costlyDocumentsAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        // nested(depth, inner) wraps inner in depth <e> elements.
        const auto nested = [](int depth, const QByteArray& inner) -> QByteArray {
            return QByteArray("<e>").repeated(depth) + inner + QByteArray("</e>").repeated(depth);
        };
        // 63 elements plus the text node inside them make 64 levels, the deepest that loads; 65
        // elements are refused.
        QTest::newRow("64 levels with text at the bottom") << nested(63, "x") << true;
        QTest::newRow("65 levels") << nested(65, "") << false;
        // 60,000 opening (3 bytes) and closing (4 bytes) tags make 420,000 bytes.
        QTest::newRow("60,000 levels in 420 KB") << nested(60000, "") << false;
        // Depth counts from the root, so 100 levels under two shallow ones are still refused.
        QTest::newRow("deep below a shallow start")
            << QByteArray("<musicplayer><station name=\"A\">") + nested(100, "") +
                   QByteArray("</station></musicplayer>")
            << false;
        // Two million elements are refused by their number even though they are only one level
        // deep, while 100,000 elements with text load.
        QTest::newRow("two million empty elements")
            << "<r>" + QByteArray("<a/>").repeated(2000000) + "</r>" << false;
        QTest::newRow("wide and shallow is fine")
            << "<r>" + QByteArray("<a>t</a>").repeated(100000) + "</r>" << true;
    }
    void costlyDocumentsAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        XmlFile file;
        const Result loaded = file.loadBytes(bytes);
        QCOMPARE(loaded.ok(), loads);
        // A refused load leaves no partial document.
        QCOMPARE(bool(file.document().first_child()), loads);
    }

    void deviceFailuresAreReported() {
        XmlFile file;
        FailingDevice reader(10);
        // The device's error string is passed on as the load message.
        const Result loaded = file.load(reader);
        QVERIFY(!loaded);
        QCOMPARE(loaded.message(), s("Input/output error"));

        QVERIFY(file.loadBytes("<a><b/></a>"));
        FailingDevice writer(0);
        // The write failure text from the device becomes the save message.
        const Result saved = file.save(writer);
        QVERIFY(!saved);
        QCOMPARE(saved.message(), s("No space left on device"));
    }

    void atomicWriteReplacesAndLeavesNothingBehind() {
        ScratchFolder dir;
        const QString path = dir.write(s("mp3player.xml"), "old");
        // Owner read/write plus group read is a non-default mode, so keeping it shows the
        // replacement takes over the old file's permissions.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFileDevice::Permissions before = QFile::permissions(path);
        QVERIFY(writeFileAtomically(path, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(QFile::permissions(path), before);
        // Only the target remains, so no temporary file is left next to it.
        QCOMPARE(folderEntries(dir.path()), QStringList{s("mp3player.xml")});

        QVERIFY(writeFileAtomically(dir.path() + s("fresh.xml"), "x"));
        // A new file gets ordinary permissions that others can read.
        QVERIFY(QFile::permissions(dir.path() + s("fresh.xml")) & QFile::ReadOther);
    }

    void atomicWriteFollowsSymbolicLinks() {
        ScratchFolder dir;
        const QString target = dir.write(s("real/mp3player.xml"), "old");
        const QString link = dir.path() + s("link.xml");
        QVERIFY(QFile::link(target, link));
        QVERIFY(writeFileAtomically(link, "new"));
        // The link itself stays a link; the contents land in the file it points to.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), QByteArray("new"));
    }

    void atomicWriteFailures() {
        ScratchFolder dir;
        // A folder that is a regular file cannot hold the temporary file, even for root.
        const QString blocker = dir.write(s("Work"), "not a folder");
        // The target's folder is a regular file, so the write fails and that file keeps its
        // contents.
        QVERIFY(!writeFileAtomically(blocker + s("/mp3player.xml"), "new"));
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));

        // A folder in the target's place cannot be replaced by a file; the temporary goes away.
        const QString occupied = dir.write(s("Taken/mp3player.xml/inside.txt"), "keep");
        const QString target = dir.path() + s("Taken/mp3player.xml");
        const Result result = writeFileAtomically(target, "new");
        QVERIFY(!result);
        QVERIFY(!result.message().isEmpty());
        QCOMPARE(readAll(occupied), QByteArray("keep"));
        // The folder in the way and its contents survive, and no temporary file is left in Taken.
        QCOMPARE(folderEntries(dir.path() + s("Taken")), QStringList{s("mp3player.xml")});
    }

    void saveGoesThroughTheWriter() {
        QString seenPath;
        QByteArray seenBytes;
        // A replacement writer receives the save path and bytes, and its result is what save
        // returns.
        XmlFile file([&](const QString& path, const QByteArray& bytes) {
            seenPath = path;
            seenBytes = bytes;
            return Result::failure(s("refused"));
        });
        QVERIFY(file.loadBytes("<a/>"));
        QCOMPARE(file.save(s("/x/doc.xml")).message(), s("refused"));
        QCOMPARE(seenPath, s("/x/doc.xml"));
        // The bytes handed to the writer equal serialize(), so save adds no transformation of its
        // own.
        QCOMPARE(seenBytes, file.serialize());
    }
};

BREL_TEST_GUILESS_MAIN(TestXmlFile)
#include "tst_XmlFile.moc"
