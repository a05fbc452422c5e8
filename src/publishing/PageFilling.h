#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

// The three placeholders a page template may hold. Matched case-sensitively, every occurrence.
namespace PagePlaceholders {
inline constexpr char kWidth[] = "%_SWF_WIDTH_%";
inline constexpr char kHeight[] = "%_SWF_HEIGHT_%";
inline constexpr char kBaseFolder[] = "%_SWF_BASE_FOLDER_%";
}  // namespace PagePlaceholders

// Replaces the placeholders in a page's bytes; every other byte stays as it is.
QByteArray FillPlaceholders(QByteArray page, int width, int height, const QString& baseFolder);

// Makes the page at `targetPath` from the template: copies it there (replacing an existing
// file) and fills in the player size and base folder. Fails with "Cannot modify
// publish_page.htm file" when the page cannot be made.
Result FillPage(const QString& templatePath, const QString& targetPath, int width, int height,
                const QString& baseFolder);
