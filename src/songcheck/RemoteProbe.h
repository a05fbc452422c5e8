#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include <QThread>

// What one web address answered to a request for its first two bytes, after its redirects.
struct ProbeOutcome {
    enum class Failure {
        None,
        Unreachable,       // no connection (unknown host, refused, no route)
        TimedOut,          // no complete answer within the time allowed
        RedirectLoop,      // a redirect led back to an address already visited
        TooManyRedirects,  // more redirects than allowed
        BadRedirect,       // a redirect to something that is not an http or https address
        Untrusted,         // the server's certificate was refused
        Other,             // anything else, `detail` says what
    };
    enum class Range {
        Ignored,   // the whole file came back (200)
        Honoured,  // 206 with a Content-Range for exactly the bytes asked for
        Broken,    // 206 with a missing or wrong Content-Range
    };

    Failure failure = Failure::None;
    QString detail;        // libcurl's words for a failure
    int status = 0;        // the last HTTP status
    QString finalAddress;  // the address that gave the last answer
    int redirects = 0;
    QString contentType;   // lower case, without parameters
    QString contentRange;  // as the server sent it
    qint64 size = -1;      // the whole file's size when the answer tells it
    Range range = Range::Ignored;
    QByteArray head;  // the first bytes of the body, at most 16
};

// Limits of one check run.
struct ProbeLimits {
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;  // per address, redirects included
    int parallel = 8;            // addresses asked at the same time
    int maxRedirects = 10;
};

// Asks web servers about many addresses at once, on a worker thread (libcurl's multi
// interface). Each request asks for the first two bytes ("Range: bytes=0-1"), so a server that
// refuses HEAD is no obstacle; redirects are followed one by one and counted. Nothing is read
// beyond the reply headers (capped) and the first bytes of the body. Results arrive on the
// thread the probe lives in.
class RemoteProbe : public QObject {
    Q_OBJECT
public:
    explicit RemoteProbe(QObject* parent = nullptr);
    // Stops the transfers and waits for the worker.
    ~RemoteProbe() override;

    // Starts asking about `addresses`; one run at a time.
    void start(const QStringList& addresses, const ProbeLimits& limits);
    // Stops every transfer at once; finished(true) follows.
    void cancel();
    bool isRunning() const { return bool(m_thread); }

Q_SIGNALS:
    void probed(int index, const ProbeOutcome& outcome);
    void finished(bool cancelled);

private:
    void threadDone();

    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
};
