/*
 * Builds the private per-process home. The constructor makes home, config, data and tmp inside a
 * QTemporaryDir and points the environment variables at them. g_root lets the static root() return
 * that path while the object lives, and it is cleared again on destruction. The free helpers make
 * scratch files, list folders and read whole files.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

namespace {
// Empty before a TestEnvironment is built and after it is destroyed.
QString g_root;

// The value is converted to the local file-name encoding, and the last argument 1 replaces any
// existing value.
void setVariable(const char* name, const QString& value) {
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}
}  // namespace

TestEnvironment::TestEnvironment()
    : m_root(QDir::tempPath() + QStringLiteral("/brel-test-XXXXXX")) {
    g_root = m_root.path();
    for (const char* sub : {"home", "config", "data", "tmp"}) {
        QDir(g_root).mkpath(QString::fromLatin1(sub));
    }
    setVariable("HOME", g_root + QStringLiteral("/home"));
    setVariable("XDG_CONFIG_HOME", g_root + QStringLiteral("/config"));
    setVariable("XDG_DATA_HOME", g_root + QStringLiteral("/data"));
    setVariable("TMPDIR", g_root + QStringLiteral("/tmp"));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

TestEnvironment::~TestEnvironment() {
    g_root.clear();
}

QString TestEnvironment::root() {
    return g_root;
}

// On Unix, QDir::tempPath follows TMPDIR, so after TestEnvironment has set it, each case folder is
// made inside its tmp folder.
ScratchFolder::ScratchFolder() : m_dir(QDir::tempPath() + QStringLiteral("/case-XXXXXX")) {}

// The full path is returned even when the file could not be opened, and no error is reported.
QString ScratchFolder::write(const QString& relativePath, const QByteArray& content) const {
    const QString full = path() + relativePath;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
    return full;
}

// Sorting makes the list independent of the order in which the folders are walked.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fixturePath(const QString& relativePath) {
    return QStringLiteral(BREL_FIXTURES_DIR "/") + relativePath;
}
