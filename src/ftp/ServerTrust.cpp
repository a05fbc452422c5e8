/*
 * Turns a server identity that the connection refused into a dialog. TrustQuestion builds the text
 * from the host and the fingerprint. ConfirmServerIdentity decides whether to ask at all, asks
 * once, and stores an accepted identity through FtpClient::trustIdentity.
 */
#include "ftp/ServerTrust.h"

QString TrustQuestion(const FtpSettings& settings, const HostIdentity& presented) {
    const QString what = settings.protocol == FtpProtocol::Sftp
                             ? QStringLiteral("The host key of %1 is not known to this computer.")
                             : QStringLiteral(
                                   "The certificate of %1 is not signed by an "
                                   "authority this computer trusts.");
    // The host is trimmed so that stray spaces typed in the settings do not show in the question.
    return what.arg(settings.host.trimmed()) +
           QStringLiteral(
               "\n\nSHA-256 fingerprint:\n%1\n\nCompare it with the fingerprint your "
               "hosting company publishes. Trust this server and remember it?")
               .arg(presented.fingerprint);
}

bool ConfirmServerIdentity(UserDialogs& dialogs, QWidget* parent, const FtpSettings& settings,
                           FtpClient::TrustIssue issue, const HostIdentity& presented,
                           const QString& refusal) {
    if (issue == FtpClient::TrustIssue::Changed) {
        // A changed identity only shows the refusal text and never offers to trust the new one.
        dialogs.message(parent, UserDialogs::Kind::Warning, refusal);
        return false;
    }
    // Any other issue, or an empty identity with nothing to show, ends quietly with false.
    if (issue != FtpClient::TrustIssue::Unknown || presented.isEmpty()) {
        return false;
    }
    if (dialogs.message(parent, UserDialogs::Kind::Confirmation, TrustQuestion(settings, presented),
                        UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes) {
        return false;
    }
    const Result remembered = FtpClient::trustIdentity(settings, presented);
    if (!remembered) {
        dialogs.error(parent, remembered.message());
    }
    return bool(remembered);
}
