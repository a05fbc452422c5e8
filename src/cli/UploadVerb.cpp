/*
 * Runs the upload verb in three stages. readRequest starts from the FTP values saved in the
 * settings file and overlays the command-line options and BRELPLAYER_PASSWORD. checkIdentity
 * connects once, so an unknown server identity can be refused or trusted before any file moves.
 * RunUploadVerb then hands the connected client to an FtpUpload and runs it in a local event loop;
 * its signals send progress to the error stream and planned changes to the output, and produce a
 * summary line that is printed only on success.
 */
#include "cli/UploadVerb.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include "app/AppSettings.h"
#include "cli/CommandLine.h"
#include "ftp/FtpUpload.h"
#include "ftp/SavedFtpSettings.h"
#include "ftp/TransferMeter.h"

namespace {

// Everything the upload needs, gathered by readRequest before any connection is made.
struct UploadRequest {
    FtpSettings settings;
    QString localFolder;
    QString remoteFolder;
    UploadOptions options;
    // The value of --accept-fingerprint; empty when the option is not given.
    QString acceptFingerprint;
};

int fail(const CliContext& context, int status, const QString& message) {
    *context.err << "brelplayer upload: " << message << '\n';
    context.err->flush();
    return status;
}

// Builds an option that takes a value; `value` is the name shown for that value in the help.
QCommandLineOption valueOption(const QString& name, const QString& description,
                               const QString& value) {
    return QCommandLineOption(name, description, value);
}

// The saved settings with the command line's overrides; false with a message when an
// override makes no sense.
bool readRequest(const QStringList& arguments, const CliContext& context, UploadRequest& request,
                 QString& error) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("the published folder"));
    const QCommandLineOption protocol = valueOption(
        QStringLiteral("protocol"), QStringLiteral("ftp, ftps or sftp"), QStringLiteral("name"));
    const QCommandLineOption host =
        valueOption(QStringLiteral("host"), QStringLiteral("server name"), QStringLiteral("name"));
    const QCommandLineOption port =
        valueOption(QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port"));
    const QCommandLineOption user =
        valueOption(QStringLiteral("user"), QStringLiteral("login"), QStringLiteral("name"));
    const QCommandLineOption remoteDir =
        valueOption(QStringLiteral("remote-dir"), QStringLiteral("folder on the server"),
                    QStringLiteral("dir"));
    const QCommandLineOption key = valueOption(
        QStringLiteral("key"), QStringLiteral("SSH private key for SFTP"), QStringLiteral("file"));
    const QCommandLineOption passive(QStringLiteral("passive"), QStringLiteral("passive mode"));
    const QCommandLineOption active(QStringLiteral("active"), QStringLiteral("active mode"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("send every file"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("list what would change, change nothing"));
    const QCommandLineOption remove(QStringLiteral("delete-removed"),
                                    QStringLiteral("delete files the last upload sent that are "
                                                   "gone here"));
    const QCommandLineOption accept =
        valueOption(QStringLiteral("accept-fingerprint"),
                    QStringLiteral("trust this server identity"), QStringLiteral("SHA256:..."));
    parser.addOptions(
        {protocol, host, port, user, remoteDir, key, passive, active, all, dryRun, remove, accept});
    // The command name takes the place of the program name that the parser expects first.
    if (!parser.parse(QStringList{QStringLiteral("brelplayer upload")} + arguments)) {
        error = parser.errorText();
        return false;
    }
    if (parser.positionalArguments().size() != 1) {
        error = QStringLiteral("usage: brelplayer upload DIR [options]");
        return false;
    }
    AppSettings saved;
    const AppSettingsFile file(context.configDir);
    // Only the FTP keys are used here, so the folder defaults do not matter.
    file.readStartupValues(saved, DefaultFolders{});
    if (parser.isSet(protocol)) {
        bool known = false;
        // The name is turned into a protocol and back into its key, and `known` reports whether it
        // was recognised at all.
        saved.defFtpProtocol = ProtocolKey(ProtocolFromKey(parser.value(protocol), &known));
        if (!known) {
            error = QStringLiteral("unknown protocol \"%1\" (ftp, ftps or sftp)")
                        .arg(parser.value(protocol));
            return false;
        }
        if (!parser.isSet(port)) {  // the saved port belongs to the saved protocol
            // For example, a saved 21 is not carried over to --protocol sftp; an explicit --port
            // is still applied by the loop below.
            saved.defFtpPort.clear();
        }
    }
    // Each option given on the command line replaces its saved field, and options not given keep
    // the saved value.
    for (const auto& [option, field] :
         {std::pair{&host, &saved.defFtpHost}, std::pair{&port, &saved.defFtpPort},
          std::pair{&user, &saved.defFtpUser}, std::pair{&remoteDir, &saved.defFtpDir}}) {
        if (parser.isSet(*option)) {
            *field = parser.value(*option);
        }
    }
    // Refused only when both are given. Either one alone sets the saved transfer mode, and neither
    // keeps it as saved.
    if (parser.isSet(passive) && parser.isSet(active)) {
        error = QStringLiteral("--passive and --active exclude each other");
        return false;
    }
    if (parser.isSet(passive) || parser.isSet(active)) {
        saved.defTransferMode =
            parser.isSet(passive) ? QStringLiteral("passive") : QStringLiteral("active");
    }
    // An empty variable still replaces the saved password, as long as it is set.
    if (context.passwordSet) {
        saved.defFtpPass = context.password;
    }
    // Converted from the merged values; the key file is then set on the converted settings, not in
    // `saved`.
    request.settings = SavedFtpSettings(saved);
    if (parser.isSet(key)) {
        request.settings.sshKeyFile = parser.value(key);
    }
    request.localFolder = parser.positionalArguments().first();
    // Built from the merged defFtpDir, so --remote-dir applies here too.
    request.remoteFolder = RemoteStartFolder(saved.defFtpDir);
    // Without --all only changed files are sent. The listing after the upload is turned off for
    // the command line in every case.
    request.options.changesOnly = !parser.isSet(all);
    request.options.dryRun = parser.isSet(dryRun);
    request.options.removeDeleted = parser.isSet(remove);
    request.options.listAfter = false;
    request.acceptFingerprint = parser.value(accept);
    // Checked on the converted settings after every override, so a host made only of spaces counts
    // as no host.
    if (request.settings.host.trimmed().isEmpty()) {
        error = QStringLiteral("no FTP host: save one in the FTP settings or give --host");
        return false;
    }
    // A DIR that is missing or is not a folder is refused before any connection is made.
    if (!QFileInfo(request.localFolder).isDir()) {
        error = QStringLiteral("no folder %1").arg(request.localFolder);
        return false;
    }
    return true;
}

// Connects once before the upload, so that an unknown server identity is handled as the
// window handles it: refused with its fingerprint, or trusted when the user named it.
int checkIdentity(const UploadRequest& request, const CliContext& context,
                  std::unique_ptr<FtpClient>& client) {
    // The client made here is the one the upload reuses once it has connected.
    client = std::make_unique<FtpClient>(request.settings);
    Result connected = client->connect();
    const HostIdentity presented = client->presentedIdentity();
    // The retry happens only for an unknown identity when a fingerprint was given; an identity
    // distrusted for any other reason is never trusted this way.
    if (!connected && client->trustIssue() == FtpClient::TrustIssue::Unknown &&
        !request.acceptFingerprint.isEmpty()) {
        // Compared as strings, exactly, with the fingerprint the server presented.
        if (request.acceptFingerprint != presented.fingerprint) {
            return fail(context, kCliUntrusted,
                        QStringLiteral("the server shows %1, not the fingerprint you accepted")
                            .arg(presented.fingerprint));
        }
        // Trust is recorded first, so that the second connect can accept the identity.
        if (const Result trusted = FtpClient::trustIdentity(request.settings, presented);
            !trusted) {
            return fail(context, kCliFailed, trusted.message());
        }
        connected = client->connect();
    }
    if (!connected) {
        // When the identity is still unknown, the message ends with the presented fingerprint to
        // pass back with --accept-fingerprint.
        if (client->trustIssue() == FtpClient::TrustIssue::Unknown) {
            return fail(context, kCliUntrusted,
                        connected.message() +
                            QStringLiteral(" To trust it, run again with --accept-fingerprint %1")
                                .arg(presented.fingerprint));
        }
        // Any other trust issue gives status 3; a plain connection or login failure gives status
        // 1.
        return fail(
            context,
            client->trustIssue() == FtpClient::TrustIssue::None ? kCliFailed : kCliUntrusted,
            connected.message());
    }
    return kCliSuccess;
}

}  // namespace

int RunUploadVerb(const QStringList& arguments, const CliContext& context) {
    UploadRequest request;
    QString error;
    if (!readRequest(arguments, context, request, error)) {
        return fail(context, kCliUsage, error);
    }
    std::unique_ptr<FtpClient> client;
    if (const int checked = checkIdentity(request, context, client); checked != kCliSuccess) {
        return checked;
    }
    // Takes over the client that is already connected.
    FtpUpload upload(std::move(client), request.localFolder, request.remoteFolder, nullptr,
                     request.options);
    QTextStream& err = *context.err;
    TransferMeter meter;
    QElapsedTimer clock;
    clock.start();
    QString failure;
    QString ending;
    // Starts as failed. Only the completed signal sets success, so a finish without completion
    // ends with 1.
    int status = kCliFailed;
    QObject::connect(
        &upload, &FtpUpload::fileStarted, &upload,
        [&](int index, int total, const QString&, const QString& remote) {
            // On a terminal the redrawn byte counter is shown instead, so file names are listed
            // only when stderr is a file or a pipe.
            if (!context.terminal) {
                err << QStringLiteral("(%1 of %2) %3\n").arg(index).arg(total).arg(remote);
                err.flush();
            }
        });
    QObject::connect(&upload, &FtpUpload::bytesSent, &upload,
                     [&](qint64, qint64, qint64 all, qint64 total) {
                         // A new total restarts the meter, timed from the same clock as the
                         // updates.
                         if (meter.total() != total) {
                             meter.start(total, clock.elapsed());
                         }
                         meter.update(all, clock.elapsed());
                         if (context.terminal) {
                             // The carriage return goes back to the start of the line and ESC[K
                             // clears the rest, so a shorter line leaves no old characters behind.
                             err << '\r' << FormatAmount(all, total) << "  "
                                 << FormatSpeed(meter.bytesPerSecond()) << "  "
                                 << FormatTimeLeft(meter.secondsLeft()) << "\x1b[K";
                             err.flush();
                         }
                     });
    // Planned changes go to stdout one per line, such as the list that --dry-run prints.
    QObject::connect(&upload, &FtpUpload::changesPlanned, &upload, [&](const QStringList& lines) {
        for (const QString& line : lines) {
            *context.out << line << '\n';
        }
        context.out->flush();
    });
    QObject::connect(
        &upload, &FtpUpload::summary, &upload, [&](int sent, int unchanged, int removed) {
            // A dry run is worded as what would happen, and removals are mentioned only when there
            // are any. For example, 3 sent, 10 unchanged and 2 removed gives "3 files sent, 10
            // unchanged, 2 removed".
            ending = request.options.dryRun
                         ? QStringLiteral("%1 files to send, %2 unchanged").arg(sent).arg(unchanged)
                         : QStringLiteral("%1 files sent, %2 unchanged").arg(sent).arg(unchanged);
            if (removed > 0) {
                ending += request.options.dryRun ? QStringLiteral(", %1 to remove").arg(removed)
                                                 : QStringLiteral(", %1 removed").arg(removed);
            }
        });
    QObject::connect(&upload, &FtpUpload::failed, &upload,
                     [&](const QString& message) { failure = message; });
    QObject::connect(&upload, &FtpUpload::completed, &upload, [&] { status = kCliSuccess; });
    QEventLoop loop;
    // finished ends the loop whether the upload completed or failed.
    QObject::connect(&upload, &FtpUpload::finished, &loop, &QEventLoop::quit);
    upload.start();
    loop.exec();
    // Ends the redrawn progress line, so the next message starts on a fresh line.
    if (context.terminal) {
        err << '\n';
    }
    if (status != kCliSuccess) {
        // If no failure message was recorded, the upload ended without completing or failing and
        // is reported as cancelled.
        return fail(context, kCliFailed, failure.isEmpty() ? QStringLiteral("cancelled") : failure);
    }
    // The summary goes to stderr with the progress, not to stdout with the planned changes.
    err << ending << '\n';
    err.flush();
    return kCliSuccess;
}
