#include "shell/ProjectContainer.h"

#include <QFileInfo>

#include "platform/ZipEngine.h"

namespace {
constexpr int kProjectLevel = 3;
}

Result PackProject(const QString& workDir, const QString& target) {
    if (!ZipEngine::pack(workDir, target, kProjectLevel)) {
        return Result::failure(QStringLiteral("Error in saving project"));
    }
    return Result::success();
}

Result UnpackProject(const QString& source, const QString& workDir) {
    if (!QFileInfo(source).isFile()) {
        return Result::failure(QStringLiteral("Error in opening project"));
    }
    if (!ZipEngine::unpack(source, workDir)) {
        return Result::failure(QStringLiteral("Incorrect project file"));
    }
    return Result::success();
}
