#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "LocalFtpServer.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "ftp/FileHashes.h"

namespace {

QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Replaces the hash the cache file remembers for `relative`.
bool forgeCache(const QString& cacheFile, const QString& relative, const QByteArray& hash) {
    QFile file(cacheFile);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    QJsonObject files = QJsonDocument::fromJson(file.readAll()).object();
    if (!files.contains(relative)) {
        return false;
    }
    QJsonObject entry = files.value(relative).toObject();
    entry.insert(QStringLiteral("sha256"), QString::fromLatin1(hash));
    files.insert(relative, entry);
    return file.resize(0) && file.write(QJsonDocument(files).toJson()) > 0;
}

}  // namespace

class TestFileHashes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sha256OfFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        // Past the 1 MB read buffer, not a multiple of it.
        QTest::newRow("3 MB and a bit") << PatternBytes((3 << 20) + 17, 9);
    }
    void sha256OfFiles() {
        QFETCH(QByteArray, content);
        ScratchFolder folder;
        folder.write(QStringLiteral("a.bin"), content);
        QCOMPARE(FileSha256(folder.path() + QStringLiteral("a.bin")), sha256Hex(content));
        QVERIFY(FileSha256(folder.path() + QStringLiteral("missing.bin")).isEmpty());
        std::atomic<bool> stop{true};
        QVERIFY(FileSha256(folder.path() + QStringLiteral("a.bin"), &stop).isEmpty());
    }

    // A remembered hash stands for a file only while its size and times are those it had: an
    // edit that keeps the size and puts the modification time back still changes the status
    // time, so the file is read again.
    void rememberedWhileUntouched() {
        ScratchFolder folder;
        const QString root = folder.path();
        folder.write(QStringLiteral("a.mp3"), "first version");
        const QString cache = root + QStringLiteral("cache/hashes.json");
        {
            // Just written: it may change again unseen within the clock's tick.
            FileHashes hashes(cache);
            QCOMPARE(hashes.hash(root, QStringLiteral("a.mp3")), sha256Hex("first version"));
            QVERIFY(hashes.save());
            QVERIFY(!QFile::exists(cache));
        }
        {
            FileHashes hashes(cache, 0);
            QCOMPARE(hashes.hash(root, QStringLiteral("a.mp3")), sha256Hex("first version"));
            QVERIFY(hashes.save());
        }
        // Proof that the remembered value is used: a forged one comes back.
        const QByteArray forged(64, 'e');
        QVERIFY(forgeCache(cache, QStringLiteral("a.mp3"), forged));
        QCOMPARE(FileHashes(cache, 0).hash(root, QStringLiteral("a.mp3")), forged);

        // Same size, modification time put back: read again.
        const QDateTime modified = QFileInfo(root + QStringLiteral("a.mp3")).lastModified();
        QTest::qWait(20);
        folder.write(QStringLiteral("a.mp3"), "other version");
        QFile edited(root + QStringLiteral("a.mp3"));
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(modified, QFileDevice::FileModificationTime));
        edited.close();
        QCOMPARE(QFileInfo(root + QStringLiteral("a.mp3")).lastModified(), modified);
        QCOMPARE(FileHashes(cache, 0).hash(root, QStringLiteral("a.mp3")),
                 sha256Hex("other version"));
    }

    // The cache file is the user's, but a damaged one must not stand for any file.
    void damagedCacheCountsAsNone_data() {
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("capitals") << QByteArray(64, 'E');
        QTest::newRow("too short") << QByteArray("abc");
        QTest::newRow("not hex") << QByteArray(64, 'z');
    }
    void damagedCacheCountsAsNone() {
        QFETCH(QByteArray, hash);
        ScratchFolder folder;
        const QString root = folder.path();
        const QString cache = root + QStringLiteral("hashes.json");
        folder.write(QStringLiteral("a.mp3"), "song");
        {
            FileHashes hashes(cache, 0);
            QCOMPARE(hashes.hash(root, QStringLiteral("a.mp3")), sha256Hex("song"));
            QVERIFY(hashes.save());
        }
        QVERIFY(forgeCache(cache, QStringLiteral("a.mp3"), hash));
        QCOMPARE(FileHashes(cache, 0).hash(root, QStringLiteral("a.mp3")), sha256Hex("song"));
        folder.write(QStringLiteral("hashes.json"), "{\"a.mp3\": ");
        QCOMPARE(FileHashes(cache, 0).hash(root, QStringLiteral("a.mp3")), sha256Hex("song"));
    }
};

BREL_TEST_GUILESS_MAIN(TestFileHashes)
#include "tst_FileHashes.moc"
