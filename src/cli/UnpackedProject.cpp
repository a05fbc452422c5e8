/*
 * Opens a project for the verbs by unpacking it into the object's own temporary folder and loading
 * the player document from there, stopping at the first failure.
 */
#include "cli/UnpackedProject.h"

#include "publishing/PublishPipeline.h"
#include "shell/ProjectContainer.h"

Result UnpackedProject::open(const QString& projectFile) {
    if (!m_work.isValid()) {
        return Result::failure(QStringLiteral("cannot make a working folder"));
    }
    m_workDir = WithTrailingSeparator(m_work.path());
    if (const Result unpacked = UnpackProject(projectFile, m_workDir); !unpacked) {
        return unpacked;
    }
    return m_document.LoadPlayerDocument(documentPath());
}
