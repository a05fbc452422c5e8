#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private home for one test process: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR point
// into one temporary folder that is removed when the process ends.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    static QString root();

private:
    QTemporaryDir m_root;
};

// A fresh folder for one test case, removed at the end of the case.
class ScratchFolder {
public:
    ScratchFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    // Makes a file (and its folders) below the scratch folder; returns its full path.
    QString write(const QString& relativePath, const QByteArray& content) const;
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Every file below `root` (hidden ones included), as sorted paths relative to it.
QStringList filesBelow(const QString& root);

// Reads a whole file; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Path of a file under tests/fixtures.
QString fixturePath(const QString& relativePath);
