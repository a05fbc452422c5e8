/*
 * Runs the check verb. It parses the project and options, unpacks the project into its own working
 * folder, collects its media and runs a SongCheck in a local event loop until it signals finished.
 * Every finding that is not Fine becomes a tab-separated line on the output, followed by the
 * summary line. Any error in the summary gives exit status 1, while argument and reading problems
 * end with 2 after a message on the error stream.
 */
#include "cli/CheckVerb.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include "cli/CommandLine.h"
#include "cli/UnpackedProject.h"
#include "songcheck/SongCheck.h"

namespace {

// Same value as kCliUsage; it is used both for bad arguments and for a project that cannot be
// read.
constexpr int kCannotRead = 2;

int fail(const CliContext& context, const QString& message) {
    *context.err << "brelplayer check: " << message << '\n';
    context.err->flush();
    return kCannotRead;
}

// Names and texts come from a project someone may have sent: no tab or line break of theirs
// may split a line or a column, and no control character reaches the terminal.
QString column(QString text) {
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        // Replaces the C0 controls (tab, line feed, escape), DEL and the C1 range with a space,
        // one for one, so the text keeps its length: "Live\tSet" prints as "Live Set".
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

QString findingLine(const SongFinding& finding) {
    QString text = FindingSentence(finding);
    // The fix is added before the whole sentence goes through column, so its text cannot break the
    // line either.
    if (finding.fix.isValid()) {
        text += QStringLiteral(" Fix: ") + finding.fix.value;
    }
    // The level name is not passed through column, because it comes from the program, not from the
    // project.
    return column(finding.media.albumName) + QLatin1Char('\t') + column(finding.media.title) +
           QLatin1Char('\t') + FindingLevelName(finding.level) + QLatin1Char('\t') + column(text);
}

}  // namespace

int RunCheckVerb(const QStringList& arguments, const CliContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT"), QStringLiteral("the project file"));
    const QCommandLineOption site(QStringLiteral("site"),
                                  QStringLiteral("the address the page will be seen at"),
                                  QStringLiteral("ADDRESS"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("seconds to wait for each address"),
                                     QStringLiteral("SECONDS"));
    parser.addOption(site);
    parser.addOption(timeout);
    if (const std::optional<int> ended =
            ParseVerbArguments(parser, QStringLiteral("check"), arguments, context)) {
        return *ended;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        return fail(context, QStringLiteral("usage: brelplayer check PROJECT.ppl [--site ADDRESS] "
                                            "[--timeout SECONDS]"));
    }
    SongCheck::Options options;
    options.siteAddress = parser.value(site);
    if (parser.isSet(timeout)) {
        bool ok = false;
        const double seconds = parser.value(timeout).toDouble(&ok);
        // Fractions are accepted: 0.5 becomes 500 ms. Zero, negative values, anything over an
        // hour, and text that is not a number are refused.
        if (!ok || seconds <= 0 || seconds > 3600) {
            return fail(context, QStringLiteral("--timeout wants a number of seconds"));
        }
        options.limits.totalTimeoutMs = int(seconds * 1000);
        // The connect limit may not exceed the total, so a short --timeout such as 0.5 also caps
        // connecting at 500 ms.
        options.limits.connectTimeoutMs =
            qMin(options.limits.connectTimeoutMs, options.limits.totalTimeoutMs);
    }
    const QString project = positional.first();
    if (!QFileInfo(project).isFile()) {
        return fail(context, QStringLiteral("no project file %1").arg(project));
    }
    UnpackedProject opened;
    if (const Result status = opened.open(project); !status) {
        return fail(context, status.message());
    }
    options.workDir = opened.workDir();
    const ResultOf<QList<CheckedMedia>> media = SongCheck::CollectMedia(opened.document());
    if (!media.ok()) {
        return fail(context, media.message());
    }
    SongCheck check;
    // SongCheck reports its end by a signal; this local loop processes events until finished makes
    // it quit.
    QEventLoop loop;
    QObject::connect(&check, &SongCheck::finished, &loop, &QEventLoop::quit);
    check.start(media.value(), options);
    loop.exec();
    for (const SongFinding& finding : check.findings()) {
        if (finding.level != FindingLevel::Fine) {
            *context.out << findingLine(finding) << '\n';
        }
    }
    const SongCheckSummary summary = check.summary();
    *context.out << SummaryLine(summary) << '\n';
    context.out->flush();
    // Warnings alone still end with status 0.
    return summary.errors > 0 ? kCliFailed : kCliSuccess;
}
