/*
 * Turns the window program's command line into a LaunchOptions. The result is either an answer to
 * print before exiting (help, version or a usage error) or the project file to open, made absolute
 * against the given working folder. Usage errors share one builder, which sets status 2 and adds a
 * hint to run --help.
 */
#include "app/LaunchOptions.h"

#include <QCommandLineParser>
#include <QDir>

#include "app/AppTitle.h"

namespace {

// Usage errors end with 2, the same value as kCliUsage for the verbs.
constexpr int kUsageStatus = 2;

LaunchOptions usageError(const QString& message) {
    LaunchOptions options;
    options.exit = true;
    options.status = kUsageStatus;
    options.text = message + QStringLiteral("\nTry \"brelplayer --help\".\n");
    return options;
}

}  // namespace

QString ProgramVersion() {
    return QStringLiteral(BREL_VERSION);
}

LaunchOptions ParseLaunchArguments(const QStringList& arguments, const QString& verbsHelp,
                                   const QString& workingFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        ApplicationTitle() +
        QStringLiteral(": build a music player for your web pages, preview it and publish it."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A project file (.ppl) to open."),
                                 QStringLiteral("[FILE]"));
    if (!parser.parse(arguments)) {
        return usageError(parser.errorText());
    }
    LaunchOptions options;
    if (parser.isSet(help)) {
        options.exit = true;
        // The parser's help covers only the window's own options, so the list of verbs is added
        // after a line break.
        options.text = parser.helpText() + QLatin1Char('\n') + verbsHelp;
        return options;
    }
    if (parser.isSet(version)) {
        options.exit = true;
        options.text = ApplicationTitle() + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n');
        return options;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return usageError(QStringLiteral("One project file at most."));
    }
    // An empty argument counts as no file, not as the working folder itself. A relative
    // "songs/a.ppl" started from /home/u becomes /home/u/songs/a.ppl, and cleanPath drops any "."
    // and ".." parts.
    if (!files.isEmpty() && !files.first().isEmpty()) {
        options.file = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(files.first()));
    }
    return options;
}
