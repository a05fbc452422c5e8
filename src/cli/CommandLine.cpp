/*
 * Holds the table of command-line verbs and the code that sends each call to its verb.
 * RunCommandLine first checks whether the first argument names a verb. Only then does it create a
 * QCoreApplication, fill a CliContext from the program's folders, the BRELPLAYER_PASSWORD variable
 * and the standard streams, and pass the remaining arguments to that verb. The verbs share
 * ParseVerbArguments, which adds --help and reports parse errors with status 2.
 */
#include "cli/CommandLine.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "app/AppFolders.h"
#include "cli/CheckVerb.h"
#include "cli/PublishVerb.h"
#include "cli/UploadVerb.h"

const QList<CliVerb>& CliVerbs() {
    // Built on the first call and then shared by IsCliVerb, CliVerbsHelp and RunCliVerb, so the
    // three always agree on the list and its order.
    static const QList<CliVerb> verbs{
        {QStringLiteral("publish"),
         QStringLiteral("Publish a project into a folder, as the Publish command does."),
         &RunPublishVerb},
        {QStringLiteral("upload"),
         QStringLiteral("Upload a published folder with the saved FTP settings."), &RunUploadVerb},
        {QStringLiteral("check"),
         QStringLiteral("Check that every song of a project plays: files, links and servers."),
         &RunCheckVerb},
    };
    return verbs;
}

bool IsCliVerb(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return false;
    }
    for (const CliVerb& verb : CliVerbs()) {
        // Only the first argument is compared, exactly and case-sensitively: "Publish", or an
        // option placed before the verb, is not a verb and goes to the window program.
        if (verb.name == arguments.first()) {
            return true;
        }
    }
    return false;
}

QString CliVerbsHelp() {
    QString text = QStringLiteral("Commands:\n");
    for (const CliVerb& verb : CliVerbs()) {
        text += QStringLiteral("  ") + verb.name + QStringLiteral("  ") + verb.summary +
                QLatin1Char('\n');
    }
    return text;
}

std::optional<int> ParseVerbArguments(QCommandLineParser& parser, const QString& verb,
                                      const QStringList& arguments, const CliContext& context) {
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this help"));
    parser.addOption(help);
    const QString command = QStringLiteral("brelplayer ") + verb;
    // The parser takes the first element as the program name, so the command goes in that place.
    if (!parser.parse(QStringList{command} + arguments)) {
        *context.err << command << ": " << parser.errorText() << '\n';
        context.err->flush();
        return kCliUsage;
    }
    if (!parser.isSet(help)) {
        return std::nullopt;
    }
    // The parser names the running executable in its first line; the usage names the command.
    QString text = parser.helpText();
    const qsizetype options = text.indexOf(QLatin1String(" [options]"));
    // Applies only when " [options]" is on the first line. Everything before that marker is the
    // executable's usage, so "Usage: /usr/bin/brelplayer [options] PROJECT" becomes "Usage:
    // brelplayer check [options] PROJECT".
    if (options >= 0 && options < text.indexOf(QLatin1Char('\n'))) {
        text.replace(0, options, QStringLiteral("Usage: ") + command);
    }
    *context.out << text;
    context.out->flush();
    return kCliSuccess;
}

int RunCliVerb(const QStringList& arguments, const CliContext& context) {
    for (const CliVerb& verb : CliVerbs()) {
        // The isEmpty check keeps first() from being called on an empty list.
        if (!arguments.isEmpty() && verb.name == arguments.first()) {
            return verb.run(arguments.mid(1), context);
        }
    }
    *context.err << "Unknown command. " << CliVerbsHelp();
    context.err->flush();
    return kCliUsage;
}

std::optional<int> RunCommandLine(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 because argv[0] is the program name, and the verbs expect their arguments
    // without it.
    for (int i = 1; i < argc; ++i) {
        // Decoded with the local 8-bit encoding, the locale's encoding for the bytes the shell
        // passes.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (!IsCliVerb(arguments)) {
        return std::nullopt;
    }
    // No display is needed, nor the single-instance lock: a script may run while the window is
    // open, and the verbs never touch the window's working folder.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CliContext context;
    // The same folders a window start uses: installed, the settings are the user's own.
    const AppFolders folders =
        FolderNamesFor(PlatformFolderInputs(AppDataDirFor(PlatformDataBase()), QString()));
    context.exeDir = folders.ExeDir;
    context.configDir = folders.ConfigDir;
    // Whether the variable is set is kept apart from its value, so a verb can tell an empty
    // password from none given.
    context.passwordSet = qEnvironmentVariableIsSet("BRELPLAYER_PASSWORD");
    context.password = qEnvironmentVariable("BRELPLAYER_PASSWORD");
    context.out = &out;
    context.err = &err;
    // Tests stderr, where progress goes, not stdout, so piping the results elsewhere still keeps
    // the redrawn progress line.
    context.terminal = isatty(STDERR_FILENO) != 0;
    const int status = RunCliVerb(arguments, context);
    out.flush();
    err.flush();
    return status;
}
