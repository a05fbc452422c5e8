#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Helpers for the ZIP tests: hand-made archives (written with libzip, so they can hold what
// our packer never writes), trees compared byte for byte, and the Info-ZIP tools.
namespace ZipTestSupport {

struct Entry {
    QByteArray name;  // stored exactly as given
    QByteArray data;
    quint32 unixMode = 0;  // file type and permissions; 0 = none recorded
    bool encrypted = false;
    bool cp437 = false;  // name bytes are CP437 (no UTF-8 flag)
};

// Writes an archive holding `entries` in order; false when libzip refuses.
bool writeArchive(const QString& path, const QList<Entry>& entries);

// Every file below `root` (hidden ones included) with its content, by '/' separated path.
QMap<QString, QByteArray> treeOf(const QString& root);

// Random bytes, the same for the same seed.
QByteArray randomBytes(qsizetype size, quint32 seed);

// Text that deflate shrinks well but not trivially.
QByteArray sampleText(qsizetype size);

struct ToolRun {
    int exitCode = -1;
    QString output;  // standard output and error, or why the tool could not run
};

// Runs an installed tool (unzip, zip, zipinfo) in `folder`; a missing tool gives exit code -1
// and says so in `output`, so the test fails loudly instead of skipping.
ToolRun runTool(const QString& program, const QStringList& arguments, const QString& folder = {});

// Compression column of "zipinfo" per entry name ("defN", "defX", "stor" ...).
QMap<QString, QString> methodsOf(const QString& archive);

// Overwrites the 32-bit uncompressed size of the archive's first entry in its local header
// and its central directory record (a size that lies about the data).
bool setFirstEntrySize(const QString& archive, quint32 size);

}  // namespace ZipTestSupport
