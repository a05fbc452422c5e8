/*
 * Runs the publish verb. It checks the two arguments and the target folder, unpacks the project
 * into a temporary working folder, tidies its document as the window's publish does, and then
 * writes the page and its files into the folder. The page's path goes to the output and a
 * confirmation to the error stream, so a script can capture just the path. Usage problems end with
 * 2; failures while unpacking, cleaning up or publishing end with 1.
 */
#include "cli/PublishVerb.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CommandLine.h"
#include "cli/UnpackedProject.h"
#include "document/PlayerDocument.h"
#include "document/SkinLayout.h"
#include "playlist/Housekeeping.h"
#include "publishing/PublishPipeline.h"

namespace {

// The player's size as the preview shows it: the document's layout, else the preview control's
// own size.
QSize playerSize(const QString& documentPath) {
    // The 100 by 100 fallback applies to each side separately: with no layout both stay at 100,
    // and a width that is absent or not an integer keeps 100 for the width alone.
    QSize size(100, 100);
    const ResultOf<SkinLayout> layout = ReadSkinLayout(documentPath);
    if (!layout) {
        return size;
    }
    if (layout.value().width) {
        size.setWidth(LayoutInteger(*layout.value().width).valueOr(size.width()));
    }
    if (layout.value().height) {
        size.setHeight(LayoutInteger(*layout.value().height).valueOr(size.height()));
    }
    return size;
}

int fail(const CliContext& context, int status, const QString& message) {
    *context.err << "brelplayer publish: " << message << '\n';
    context.err->flush();
    return status;
}

}  // namespace

int RunPublishVerb(const QStringList& arguments, const CliContext& context) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Publishes PROJECT.ppl into DIR."));
    parser.addPositionalArgument(QStringLiteral("PROJECT"), QStringLiteral("the project file"));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("the publish folder"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"),
                                       QStringLiteral("publish into a folder that is not empty"));
    parser.addOption(overwrite);
    if (const std::optional<int> ended =
            ParseVerbArguments(parser, QStringLiteral("publish"), arguments, context)) {
        return *ended;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        return fail(context, kCliUsage,
                    QStringLiteral("usage: brelplayer publish PROJECT.ppl DIR [--overwrite]"));
    }
    const QString project = positional.at(0);
    // Made absolute against the current folder, with forward slashes and a trailing separator, so
    // that the page name can be appended directly.
    const QString folder = WithTrailingSeparator(
        QDir::fromNativeSeparators(QFileInfo(positional.at(1)).absoluteFilePath()));
    if (!QFileInfo(project).isFile()) {
        return fail(context, kCliUsage, QStringLiteral("no project file %1").arg(project));
    }
    // The folder is checked before anything is unpacked, so a refusal ends the verb before any
    // work is done.
    if (!FolderIsEmpty(folder) && !parser.isSet(overwrite)) {
        return fail(context, kCliUsage,
                    QStringLiteral("%1 is not empty; add --overwrite to replace the files in it")
                        .arg(QDir::toNativeSeparators(folder)));
    }
    UnpackedProject opened;
    if (const Result status = opened.open(project); !status) {
        return fail(context, kCliFailed, status.message());
    }
    PlayerDocument& document = opened.document();
    const QString workDir = opened.workDir();
    const QString documentPath = opened.documentPath();
    // A failure to remove empty albums does not stop the publish: its message is printed and the
    // work goes on, unlike the media clean-up below.
    if (const ResultOf<QList<int>> cleaned = RemoveEmptyAlbums(document); !cleaned.ok()) {
        *context.err << cleaned.message() << '\n';
    }
    // As in the window: a clean-up that cannot read the document stops the publish.
    if (const Result cleaned = RemoveUnreferencedMedia(document, workDir); !cleaned) {
        return fail(context, kCliFailed, cleaned.message());
    }
    // Publishes from the working folder, using the installation data in exeDir and the size worked
    // out by playerSize.
    if (const Result published =
            PublishFiles(workDir, context.exeDir, folder, playerSize(documentPath));
        !published) {
        return fail(context, kCliFailed, published.message());
    }
    *context.out << QDir::toNativeSeparators(folder + PublishNames::kPage) << '\n';
    *context.err << "Published " << project << " into " << QDir::toNativeSeparators(folder) << '\n';
    context.err->flush();
    return kCliSuccess;
}
