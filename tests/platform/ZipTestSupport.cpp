/*
 * Builds inputs and checks for the ZIP tests. writeArchive drives libzip to produce archives with
 * chosen names, Unix modes, encryption and name encodings. treeOf, randomBytes and sampleText give
 * comparable trees and reproducible contents. runTool runs a program found on PATH and captures
 * its merged output, and methodsOf parses zipinfo's listing through it. setFirstEntrySize patches
 * an archive's bytes in place so that a recorded size no longer matches the data.
 */
#include "ZipTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <zip.h>

namespace ZipTestSupport {

bool writeArchive(const QString& path, const QList<Entry>& entries) {
    int code = 0;
    // ZIP_TRUNCATE discards any existing archive at `path`, so the result holds only `entries`.
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const Entry& entry : entries) {
        // The final 0 tells libzip not to free the buffer. libzip reads the bytes at zip_close,
        // which runs before this function returns, while `entries` is still alive.
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(archive, entry.name.constData(), source,
                                             entry.cp437 ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_RAW);
        // On a failed add, libzip leaves the source to the caller, so it is freed here before
        // giving up.
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        // The Unix mode goes in the upper 16 bits of the external attributes, where Info-ZIP tools
        // read it; for example, 0100644 for a regular rw-r--r-- file.
        if (entry.unixMode != 0) {
            ok = ok && zip_file_set_external_attributes(archive, zip_uint64_t(index), 0,
                                                        ZIP_OPSYS_UNIX, entry.unixMode << 16) == 0;
        }
        // Once `ok` is false, the && skips the remaining attribute and encryption calls, but later
        // entries are still added.
        if (entry.encrypted) {
            ok = ok && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                               "secret") == 0;
        }
    }
    // zip_discard drops the archive without writing it, so a failure leaves no file written by
    // this run.
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    // When closing fails, the handle stays open and must still be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// Maps each regular file below `root`, as a path relative to it, to its bytes. Folders do not
// appear, so empty folders are invisible. An unreadable file gets a placeholder value, so a
// comparison shows it instead of passing with empty content.
QMap<QString, QByteArray> treeOf(const QString& root) {
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        tree.insert(base.relativeFilePath(path),
                    file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return tree;
}

// A QRandomGenerator with a fixed seed is deterministic, so the same seed and size give the same
// bytes in every run.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char(generator.bounded(256));
    }
    return bytes;
}

QByteArray sampleText(qsizetype size) {
    static const char* const words[] = {"album",  "song",    "title",  "artist", "player",  "radio",
                                        "volume", "shuffle", "repeat", "cover",  "purchase"};
    QByteArray text;
    // The fixed seed 7 makes every call produce the same sequence. A shorter result is therefore a
    // prefix of a longer one, because generation only goes on longer before truncation.
    QRandomGenerator generator(7);
    while (text.size() < size) {
        text += words[generator.bounded(int(std::size(words)))];
        // About one word in ten is followed by a random number and a line break instead of a
        // blank, so the text is not a plain repetition.
        text += generator.bounded(10) == 0 ? QByteArray::number(generator.generate()) + '\n'
                                           : QByteArray(" ");
    }
    text.truncate(size);
    return text;
}

ToolRun runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    ToolRun run;
    const QString path = QStandardPaths::findExecutable(program);
    // exitCode stays -1, a value a normal exit cannot give, so callers that compare with 0 fail.
    if (path.isEmpty()) {
        run.output = program + QStringLiteral(" is not installed (tools/install-deps.sh)");
        return run;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(path, arguments);
    // Waits up to 120 s; a timeout or a crash also leaves exitCode at -1.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.output = program + QStringLiteral(" did not finish: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QMap<QString, QString> methodsOf(const QString& archive) {
    // "-rw-r--r--  6.3 unx     2000 tx defN 26-Dec-12 13:45 radio/a.mp3"
    static const QRegularExpression line(QStringLiteral(
        "^\\S{10}\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\S+\\s+(\\S+)\\s+\\S+\\s+\\S+\\s(.+)$"));
    QMap<QString, QString> methods;
    const ToolRun run = runTool(QStringLiteral("zipinfo"), {archive});
    for (const QString& text : run.output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) {
            methods.insert(match.captured(2), match.captured(1));
        }
    }
    return methods;
}

bool setFirstEntrySize(const QString& archive, quint32 size) {
    QFile file(archive);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    QByteArray bytes = file.readAll();
    // The first central directory record belongs to the first entry, since the directory lists
    // entries in archive order.
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    if (!bytes.startsWith(QByteArray("PK\x03\x04", 4)) || central < 0) {
        return false;
    }
    // Offsets 22 and 24 are where the ZIP format keeps the uncompressed size in a local header and
    // in a central directory record.
    qToLittleEndian<quint32>(size, bytes.data() + 22);            // local header
    qToLittleEndian<quint32>(size, bytes.data() + central + 24);  // central directory
    // The buffer keeps its length, so writing it back from offset 0 replaces the file byte for
    // byte.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

}  // namespace ZipTestSupport
