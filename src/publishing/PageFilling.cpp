/*
 * Copies a page template to its target and fills in the player size and base folder. FillPage
 * reads the whole template, FillPlaceholders rewrites the bytes, and QSaveFile commits the result.
 * Every failing step returns the same message.
 */
#include "publishing/PageFilling.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString kCannotModify = QStringLiteral("Cannot modify publish_page.htm file");

}  // namespace

// The page is taken by value, so the caller's bytes stay untouched. For example, width 400 turns
// each "%_SWF_WIDTH_%" into "400"; the base folder goes in as UTF-8.
QByteArray FillPlaceholders(QByteArray page, int width, int height, const QString& baseFolder) {
    page.replace(PagePlaceholders::kWidth, QByteArray::number(width));
    page.replace(PagePlaceholders::kHeight, QByteArray::number(height));
    page.replace(PagePlaceholders::kBaseFolder, baseFolder.toUtf8());
    return page;
}

Result FillPage(const QString& templatePath, const QString& targetPath, int width, int height,
                const QString& baseFolder) {
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        return Result::failure(kCannotModify);
    }
    const QByteArray page = source.readAll();
    if (source.error() != QFile::NoError) {
        return Result::failure(kCannotModify);
    }
    // Written in one go through a temporary file, so an existing page is replaced completely
    // or not at all.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly)) {
        return Result::failure(kCannotModify);
    }
    target.write(FillPlaceholders(page, width, height, baseFolder));
    // Nothing reaches targetPath unless commit succeeds; a failed write also makes commit fail.
    if (!target.commit()) {
        return Result::failure(kCannotModify);
    }
    return Result::success();
}
