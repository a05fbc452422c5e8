#pragma once

// The libcurl side of FtpClient; only FtpClient's own sources include this.

#include <curl/curl.h>

#include "platform/FtpClient.h"

// One libcurl easy handle. libcurl keeps the control connection (or the SSH session) in it from
// one operation to the next and opens a new one when the server has closed it.
class FtpClient::Session {
public:
    Session(const FtpSettings& settings, const FtpTimeouts& timeouts,
            const std::atomic<bool>& abandoned);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts an operation on `url`: every option is set back to what all operations share.
    CURL* begin(const QByteArray& url);
    Result perform();
    QString entryPath() const;
    // The code of the server's last reply to the last operation; 0 when there was none.
    int lastReplyCode() const { return m_lastReply.left(3).toInt(); }
    // The text of that reply after its code.
    QByteArray lastReplyText() const { return m_lastReply.mid(4); }
    CURLcode lastCode() const { return m_lastCode; }

    // TLS: accept a certificate the system does not know when its public key has this pin.
    void setPin(const QByteArray& pin) { m_pin = pin; }
    // TLS: connect without checking the certificate, only to read it; nothing is trusted.
    void setProbe(bool probe) { m_probe = probe; }
    // The certificate the server presented on the last connection, in PEM; empty if none.
    QByteArray presentedCertificate() const;

    // SSH: the host key seen by the last connection and whether it was refused.
    TrustIssue hostKeyIssue() const { return m_hostKeyIssue; }
    const HostIdentity& presentedHostKey() const { return m_hostKey; }

private:
    CURLcode performOnce();
    static size_t keepReply(char* data, size_t size, size_t count, void* self);
    static int checkHostKey(void* self, int keyType, const char* key, size_t length);
    QString failureText(CURLcode code) const;
    void setSecurityOptions();

    CURL* m_curl = nullptr;
    CURLM* m_multi = nullptr;                  // keeps the connection between operations
    curl_socket_t m_socket = CURL_SOCKET_BAD;  // the control connection after the last one
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_keyFile;
    bool m_passive = false;
    FtpProtocol m_protocol = FtpProtocol::Ftp;
    QString m_address;
    QString m_trustPath;
    FtpTimeouts m_timeouts;
    const std::atomic<bool>& m_abandoned;
    char m_errors[CURL_ERROR_SIZE] = {};
    QByteArray m_lastReply;  // the server's last complete reply line
    CURLcode m_lastCode = CURLE_OK;
    QByteArray m_pin;
    bool m_probe = false;
    TrustIssue m_hostKeyIssue = TrustIssue::None;
    HostIdentity m_hostKey;
};
