#pragma once

#include "platform/FtpClient.h"
#include "platform/UserDialogs.h"

// Puts a server identity that the connection refused before the user. An unknown certificate
// or host key is shown with its fingerprint and the user is asked once whether to trust it; a
// changed one is only a warning. True when the user accepted and the answer is remembered, so
// the caller may connect again.
bool ConfirmServerIdentity(UserDialogs& dialogs, QWidget* parent, const FtpSettings& settings,
                           FtpClient::TrustIssue issue, const HostIdentity& presented,
                           const QString& refusal);

// The box text that asks about an unknown identity.
QString TrustQuestion(const FtpSettings& settings, const HostIdentity& presented);
