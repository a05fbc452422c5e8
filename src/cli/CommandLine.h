#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCommandLineParser;
class QTextStream;

// Exit statuses of the command-line verbs.
enum CliStatus {
    kCliSuccess = 0,
    kCliFailed = 1,     // the work itself failed: a copy, a connection, a login, a transfer
    kCliUsage = 2,      // wrong arguments, a missing project, a folder that is not empty
    kCliUntrusted = 3,  // the server's certificate or host key is not trusted
};

// What a verb may use besides its arguments, so that tests can run it in-process.
struct CliContext {
    QString exeDir;     // the installation data (page templates, the player runtime)
    QString configDir;  // where the settings file is
    QString password;   // from BRELPLAYER_PASSWORD; empty when unset
    bool passwordSet = false;
    QTextStream* out = nullptr;  // results
    QTextStream* err = nullptr;  // messages and progress
    bool terminal = false;       // `err` is a terminal: progress redraws one line
};

// One verb: "brelplayer <name> ...". `run` gets the arguments after the verb.
struct CliVerb {
    QString name;
    QString summary;
    std::function<int(const QStringList& arguments, const CliContext& context)> run;
};

// The verbs the program knows; a new one is added here.
const QList<CliVerb>& CliVerbs();

// Whether the arguments (without the program name) start with a known verb.
bool IsCliVerb(const QStringList& arguments);

// The verbs with their summaries, for --help and for an unknown verb.
QString CliVerbsHelp();

// Parses a verb's arguments (those after the verb) with --help added. Returns the status to end
// with at once, the words printed: 0 after the verb's usage for --help, kCliUsage after the
// parser's complaint; nothing when the verb goes on.
std::optional<int> ParseVerbArguments(QCommandLineParser& parser, const QString& verb,
                                      const QStringList& arguments, const CliContext& context);

// Runs the verb the arguments start with and returns the exit status.
int RunCliVerb(const QStringList& arguments, const CliContext& context);

// For main(): runs a verb without a display when the command line names one, with the context
// taken from the process, and gives its exit status; none when the command line names no verb.
std::optional<int> RunCommandLine(int argc, char** argv);
