/*
 * Turns SSH host keys and PEM certificates into SHA-256 fingerprints and key pins, and keeps the
 * identity the user accepted for each server address in one JSON object keyed by address. Each
 * find and remember call rereads the whole file, so nothing is cached between calls. remember
 * merges the new entry into what it read and writes the file anew through QSaveFile.
 */
#include "platform/TrustedHosts.h"

#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

namespace {

// A 32-byte digest is 44 base64 characters with one '='; dropping the padding leaves 43 after the
// "SHA256:" prefix.
QString sha256Text(const QByteArray& bytes) {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

// A missing file, JSON that does not parse or JSON that is not an object all read as an empty
// object. Only the first MiB is read, so a larger file parses as nothing.
QJsonObject readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.read(1024 * 1024)).object();
}

}  // namespace

QString SshKeyFingerprint(const QByteArray& keyBlob) {
    return sha256Text(keyBlob);
}

HostIdentity CertificateIdentity(const QString& address, const QByteArray& pem) {
    QByteArray base64;
    bool inside = false;
    // Only the first certificate's base64 lines are gathered; the loop stops at its END line, so
    // later certificates in a chain are ignored.
    for (const QByteArray& line : pem.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("-----BEGIN CERTIFICATE")) {
            inside = true;
        } else if (trimmed.startsWith("-----END CERTIFICATE")) {
            break;
        } else if (inside) {
            base64 += trimmed;
        }
    }
    const QByteArray der = QByteArray::fromBase64(base64);
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &bytes, der.size()),
                                                            &X509_free);
    if (der.isEmpty() || certificate == nullptr) {
        return {};
    }
    // The first call, with no buffer, only measures the DER public key. The second writes it and
    // advances `out`, which is why a separate pointer is passed.
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate.get()), nullptr);
    if (length <= 0) {
        return {};
    }
    QByteArray publicKey(length, '\0');
    auto* out = reinterpret_cast<unsigned char*>(publicKey.data());
    i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate.get()), &out);
    HostIdentity identity;
    identity.address = address;
    // The fingerprint hashes the whole certificate, while the pin hashes only its public key.
    identity.fingerprint = sha256Text(der);
    identity.pin =
        "sha256//" + QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toBase64();
    return identity;
}

QString TrustedHosts::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/BrelRidadPlayer/trusted_hosts.json");
}

HostIdentity TrustedHosts::find(const QString& address) const {
    const QJsonObject entry = readAll(m_path).value(address).toObject();
    HostIdentity identity;
    identity.fingerprint = entry.value(QStringLiteral("fingerprint")).toString();
    // An entry without a fingerprint counts as not remembered at all.
    if (identity.fingerprint.isEmpty()) {
        return {};
    }
    identity.address = address;
    identity.pin = entry.value(QStringLiteral("pin")).toString().toLatin1();
    return identity;
}

Result TrustedHosts::remember(const HostIdentity& identity) const {
    QJsonObject all = readAll(m_path);
    QJsonObject entry{{QStringLiteral("fingerprint"), identity.fingerprint}};
    if (!identity.pin.isEmpty()) {
        entry.insert(QStringLiteral("pin"), QString::fromLatin1(identity.pin));
    }
    all.insert(identity.address, entry);
    // If the folder cannot be made, the failure shows up when the file is opened.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(all).toJson()) < 0 ||
        !file.commit()) {
        return Result::failure(QStringLiteral("Unable to write to %1: %2")
                                   .arg(QDir::toNativeSeparators(m_path), file.errorString()));
    }
    return Result::success();
}
