#pragma once

#include <QString>
#include <QTemporaryDir>

#include "document/PlayerDocument.h"
#include "document/PlayerDocumentView.h"
#include "platform/Result.h"

// A project file unpacked into a working folder of its own (the window's may be in use) with its
// player document loaded, for the verbs that read a project without a window.
class UnpackedProject {
public:
    UnpackedProject() = default;
    UnpackedProject(const UnpackedProject&) = delete;
    UnpackedProject& operator=(const UnpackedProject&) = delete;

    // Unpacks `projectFile` and loads its document; the message says what failed.
    [[nodiscard]] Result open(const QString& projectFile);

    // The working folder, with a trailing separator.
    QString workDir() const { return m_workDir; }
    QString documentPath() const { return m_workDir + QStringLiteral("mp3player.xml"); }
    PlayerDocument& document() { return m_document; }

private:
    QTemporaryDir m_work;
    QString m_workDir;
    SilentDocumentView m_views;
    PlayerDocument m_document{m_views};
};
