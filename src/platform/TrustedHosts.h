#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

// What identifies a server beyond the system's certificate store: the SHA-256 fingerprint the
// user was shown and accepted, and for TLS the pin of the certificate's public key, which lets
// libcurl refuse an impostor before the password is sent.
struct HostIdentity {
    QString address;      // "ftps://host:port" or "sftp://host:port"
    QString fingerprint;  // "SHA256:" + unpadded base64, as OpenSSH prints it
    QByteArray pin;       // TLS only: "sha256//" + base64 of the public key's SHA-256

    bool isEmpty() const { return fingerprint.isEmpty(); }
};

// The fingerprint of an SSH host key blob, as "ssh-keygen -l" prints it.
QString SshKeyFingerprint(const QByteArray& keyBlob);

// The identity of a TLS certificate given in PEM; empty when it cannot be read.
HostIdentity CertificateIdentity(const QString& address, const QByteArray& pem);

// The user's answers about servers whose identity the system cannot vouch for, one entry per
// address, kept in a small JSON file. A file that cannot be read counts as empty: nothing is
// trusted by mistake.
class TrustedHosts {
public:
    explicit TrustedHosts(const QString& path) : m_path(path) {}

    // The file in the user's configuration folder that the program uses.
    static QString defaultPath();

    // The identity remembered for `address`; empty when there is none.
    HostIdentity find(const QString& address) const;
    // Remembers `identity` for its address, replacing what was there. Written whole under a
    // temporary name, so a crash leaves the old file or the new one.
    Result remember(const HostIdentity& identity) const;

private:
    QString m_path;
};
