/*
 * Runs a batch of address checks on a worker thread with libcurl's multi interface and hands each
 * address's outcome back to the RemoteProbe's own thread. start() makes a fresh Shared (multi
 * handle and cancel flag) and a QThread whose ProbeRun keeps up to `parallel` Transfers in the
 * multi handle. Each Transfer asks for bytes 0-1 and follows redirects itself by restarting its
 * easy handle. The header and body callbacks fill the Transfer's ProbeOutcome and cut the reply
 * short; completed() turns libcurl's result into a failure, a redirect or a final outcome, and
 * finish() posts probed(). cancel() sets the flag and wakes the poll; threadDone() then frees the
 * multi handle and emits finished().
 */
#include "songcheck/RemoteProbe.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace {

// A hostile server could send endless headers or a huge body; neither is read past these.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kHeadBytes = 16;

// curl_global_init must run before any handle is made and is not thread-safe; call_once keeps
// repeated or concurrent RemoteProbe constructions from running it twice.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a server sends ends up in sentences on screen and in a terminal: no control characters
// (escape sequences), and no endless values.
QString printable(const QString& text) {
    constexpr qsizetype kMaxLength = 200;
    QString clean = text.left(kMaxLength);
    for (QChar& c : clean) {
        const char16_t code = c.unicode();
        // C0 controls, DEL and C1 controls become '?'. A 250-character value comes back as its
        // first 200 characters plus "...", 203 in all.
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) {
            c = QLatin1Char('?');
        }
    }
    return text.size() > kMaxLength ? clean + QStringLiteral("...") : clean;
}

// Tolerant parsing percent-encodes characters a user may paste, such as spaces; an invalid address
// gives an empty array, which begin() reports as not a valid web address.
QByteArray encodedAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    return url.isValid() ? url.toEncoded() : QByteArray();
}

// One address on its way through its redirects.
struct Transfer {
    int index = 0;
    // One easy handle per address, reused for every redirect hop and freed by release().
    CURL* easy = nullptr;
    QString address;
    QSet<QString> visited;
    // Set only on the first begin(), so totalTimeoutMs covers all hops together.
    QDeadlineTimer deadline;
    ProbeOutcome outcome;
    qint64 headerBytes = 0;
    bool headersTooLarge = false;
    // Set when onBody itself aborted the transfer, so the write error libcurl then reports counts
    // as success.
    bool stoppedAfterHead = false;
    bool added = false;  // in the multi handle
    char error[CURL_ERROR_SIZE] = {};

    // Clears what the last response told but keeps the redirect count, visited set and deadline,
    // which span all hops.
    void resetResponse() {
        outcome.contentType.clear();
        outcome.contentRange.clear();
        outcome.size = -1;
        outcome.head.clear();
        headerBytes = 0;
        stoppedAfterHead = false;
        error[0] = '\0';
    }
};

// Called by libcurl for each header line, status line included. Returning anything but `length`
// aborts the transfer with a write error; that is how the header cap is enforced, and
// headersTooLarge tells completed() why.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    transfer->headerBytes += qint64(length);
    if (transfer->headerBytes > kMaxHeaderBytes) {
        transfer->headersTooLarge = true;
        return 0;
    }
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    // A new status line starts another response on the same request (for example after a 100
    // Continue), so earlier headers are dropped and the count restarts at this line.
    if (line.startsWith("HTTP/")) {
        transfer->resetResponse();
        transfer->headerBytes = qint64(length);
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        return length;
    }
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QString value = printable(QString::fromLatin1(line.mid(colon + 1).trimmed()));
    if (name == "content-type") {
        // Only the media type is kept: "Audio/MPEG; charset=x" becomes "audio/mpeg".
        transfer->outcome.contentType = value.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    } else if (name == "content-length") {
        bool ok = false;
        const qint64 bytes = value.toLongLong(&ok);
        // A missing, non-numeric or negative length leaves size at -1, meaning unknown.
        transfer->outcome.size = ok && bytes >= 0 ? bytes : -1;
    } else if (name == "content-range") {
        transfer->outcome.contentRange = value;
    }
    return length;
}

// Keeps the first kHeadBytes of the body. An empty head given a 4096-byte chunk takes 16 bytes and
// returns 0, so libcurl stops with CURLE_WRITE_ERROR; a 2-byte range answer is kept whole and the
// transfer ends normally.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    QByteArray& head = transfer->outcome.head;
    head.append(data, qMin(qsizetype(length), kHeadBytes - head.size()));
    if (head.size() >= kHeadBytes) {
        // Enough to tell a file from a web page; the rest is never downloaded.
        transfer->stoppedAfterHead = true;
        return 0;
    }
    return length;
}

// Reads the range answer and the file's size from the final reply.
void readRange(ProbeOutcome& outcome) {
    if (outcome.status != 206) {
        outcome.range = ProbeOutcome::Range::Ignored;
        return;
    }
    // Assumed broken, with no size, until the Content-Range proves exactly the asked bytes came
    // back.
    outcome.range = ProbeOutcome::Range::Broken;
    outcome.size = -1;
    static const QRegularExpression form(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(outcome.contentRange);
    if (!match.hasMatch()) {
        return;
    }
    bool known = false;
    const qint64 total = match.captured(3).toLongLong(&known);
    const qint64 first = match.captured(1).toLongLong();
    const qint64 last = match.captured(2).toLongLong();
    const qint64 expectedLast = known ? qMin<qint64>(1, total - 1) : 1;
    if (first == 0 && last == expectedLast && (!known || total > 0)) {
        outcome.range = ProbeOutcome::Range::Honoured;
        outcome.size = known ? total : -1;
    }
}

// Any code not listed, a write error included, becomes Other, with libcurl's own text as detail.
ProbeOutcome::Failure failureOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return ProbeOutcome::Failure::Unreachable;
        case CURLE_OPERATION_TIMEDOUT:
            return ProbeOutcome::Failure::TimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return ProbeOutcome::Failure::Untrusted;
        default:
            return ProbeOutcome::Failure::Other;
    }
}

}  // namespace

struct RemoteProbe::Shared {
    std::atomic<bool> cancelled{false};
    CURLM* multi = nullptr;
};

// The worker's side: runs the transfers of one start() to the end or to a cancel.
class ProbeRun {
public:
    ProbeRun(RemoteProbe& probe, CURLM* multi, const std::atomic<bool>& cancelled,
             const QStringList& addresses, const ProbeLimits& limits)
        : m_probe(probe),
          m_multi(multi),
          m_cancelled(cancelled),
          m_addresses(addresses),
          m_limits(limits) {}

    // Each turn tops the multi handle up to `parallel` transfers (at least one), lets libcurl
    // progress, handles finished transfers, then waits up to 500 ms for activity or a wakeup. On
    // cancel, transfers still running are released without a probed() signal.
    void run() {
        std::vector<std::unique_ptr<Transfer>> transfers;
        qsizetype next = 0;
        while (!m_cancelled) {
            while (m_active < qMax(1, m_limits.parallel) && next < m_addresses.size()) {
                auto transfer = std::make_unique<Transfer>();
                transfer->index = int(next);
                begin(*transfer, m_addresses.at(next));
                transfers.push_back(std::move(transfer));
                ++next;
            }
            // begin() may finish a transfer at once without adding it, so only active handles and
            // the next index decide when all addresses are done.
            if (m_active == 0 && next >= m_addresses.size()) {
                break;
            }
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    Transfer* transfer = nullptr;
                    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                    completed(*transfer, message->data.result);
                }
            }
            if (m_active > 0) {
                curl_multi_poll(m_multi, nullptr, 0, 500, nullptr);
            }
        }
        for (const auto& transfer : transfers) {
            release(*transfer);
        }
    }

private:
    // Starts (or restarts, after a redirect) the request of `transfer` for `address`.
    void begin(Transfer& transfer, const QString& address) {
        // A redirect reuses the handle but must take it out of the multi handle before changing
        // its options and adding it again.
        if (transfer.easy == nullptr) {
            transfer.deadline = QDeadlineTimer(m_limits.totalTimeoutMs);
            transfer.easy = curl_easy_init();
        } else {
            detach(transfer);
        }
        transfer.address = address;
        transfer.visited.insert(address);
        transfer.resetResponse();
        transfer.outcome.finalAddress = address;
        const QByteArray url = encodedAddress(address);
        if (url.isEmpty() || transfer.easy == nullptr) {
            finish(transfer, ProbeOutcome::Failure::Other,
                   QStringLiteral("not a valid web address"));
            return;
        }
        CURL* easy = transfer.easy;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Only two bytes are asked for; redirects go through redirect() so hops are counted, loops
        // found and each target's scheme checked.
        curl_easy_setopt(easy, CURLOPT_RANGE, "0-1");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_limits.connectTimeoutMs));
        // Each hop gets only what is left of the address's total time, never below 1 ms, since 0
        // means no timeout to libcurl.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         long(qMax<qint64>(1, transfer.deadline.remainingTime())));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "BrellinDurudRidadPlayer song check");
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            finish(transfer, ProbeOutcome::Failure::Other, QStringLiteral("cannot start"));
            return;
        }
        transfer.added = true;
        ++m_active;
    }

    // Order matters: a write error from onBody's own stop is success, but an oversize header abort
    // also shows as a write error, so headersTooLarge is checked before the code.
    void completed(Transfer& transfer, CURLcode code) {
        if (code == CURLE_WRITE_ERROR && transfer.stoppedAfterHead) {
            code = CURLE_OK;
        }
        if (transfer.headersTooLarge) {
            finish(transfer, ProbeOutcome::Failure::Other,
                   QStringLiteral("the server's reply headers are too large"));
            return;
        }
        if (code != CURLE_OK) {
            const QString detail = transfer.error[0] != '\0'
                                       ? QString::fromUtf8(transfer.error)
                                       : QString::fromUtf8(curl_easy_strerror(code));
            finish(transfer, failureOf(code), detail);
            return;
        }
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.outcome.status = int(status);
        char* location = nullptr;
        // With automatic following off, libcurl still reports where a 3xx points.
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status < 400 && location != nullptr) {
            redirect(transfer, QString::fromUtf8(location));
            return;
        }
        readRange(transfer.outcome);
        finish(transfer, ProbeOutcome::Failure::None, QString());
    }

    // Checks scheme, then loop, then count. With maxRedirects 10, ten redirects are followed and
    // the eleventh fails with TooManyRedirects and detail "10".
    void redirect(Transfer& transfer, const QString& target) {
        const QString scheme = QUrl(target).scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            finish(transfer, ProbeOutcome::Failure::BadRedirect, target);
        } else if (transfer.visited.contains(target)) {
            transfer.outcome.finalAddress = target;
            finish(transfer, ProbeOutcome::Failure::RedirectLoop, target);
        } else if (transfer.outcome.redirects >= m_limits.maxRedirects) {
            finish(transfer, ProbeOutcome::Failure::TooManyRedirects,
                   QString::number(m_limits.maxRedirects));
        } else {
            ++transfer.outcome.redirects;
            begin(transfer, target);
        }
    }

    // The handle is released before posting; the outcome is copied into a queued call, so probed()
    // is emitted on the probe's thread.
    void finish(Transfer& transfer, ProbeOutcome::Failure failure, const QString& detail) {
        transfer.outcome.failure = failure;
        transfer.outcome.detail = printable(detail);
        release(transfer);
        const int index = transfer.index;
        const ProbeOutcome outcome = transfer.outcome;
        QMetaObject::invokeMethod(
            &m_probe, [probe = &m_probe, index, outcome] { Q_EMIT probe->probed(index, outcome); },
            Qt::QueuedConnection);
    }

    void detach(Transfer& transfer) {
        if (transfer.added) {
            curl_multi_remove_handle(m_multi, transfer.easy);
            transfer.added = false;
            --m_active;
        }
    }

    void release(Transfer& transfer) {
        if (transfer.easy != nullptr) {
            detach(transfer);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
    }

    RemoteProbe& m_probe;
    CURLM* m_multi;
    const std::atomic<bool>& m_cancelled;
    QStringList m_addresses;
    ProbeLimits m_limits;
    int m_active = 0;
};

RemoteProbe::RemoteProbe(QObject* parent) : QObject(parent) {
    initCurlOnce();
}

// A run still going is stopped and joined before its multi handle is freed; if threadDone()
// already ran, m_thread is empty.
RemoteProbe::~RemoteProbe() {
    if (m_thread) {
        cancel();
        m_thread->wait();
        curl_multi_cleanup(m_shared->multi);
    }
}

// Each run gets a new Shared, so a flag set by an earlier cancel() cannot stop this one.
void RemoteProbe::start(const QStringList& addresses, const ProbeLimits& limits) {
    if (m_thread) {
        return;
    }
    m_shared = std::make_shared<Shared>();
    m_shared->multi = curl_multi_init();
    // One server often hosts every song: a few connections to it at a time.
    curl_multi_setopt(m_shared->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    std::shared_ptr<Shared> shared = m_shared;
    m_thread.reset(QThread::create([this, shared, addresses, limits] {
        ProbeRun(*this, shared->multi, shared->cancelled, addresses, limits).run();
    }));
    // Queued, so threadDone() runs on the probe's thread after the probed() calls the worker
    // posted earlier to the same object.
    connect(m_thread.get(), &QThread::finished, this, &RemoteProbe::threadDone,
            Qt::QueuedConnection);
    m_thread->start();
}

void RemoteProbe::cancel() {
    if (!m_thread) {
        return;
    }
    m_shared->cancelled = true;
    // Wakes curl_multi_poll at once instead of after up to 500 ms.
    curl_multi_wakeup(m_shared->multi);
}

void RemoteProbe::threadDone() {
    if (!m_thread) {
        return;
    }
    // wait() ensures the worker has fully stopped before the QThread is destroyed.
    m_thread->wait();
    m_thread.reset();
    curl_multi_cleanup(m_shared->multi);
    m_shared->multi = nullptr;
    Q_EMIT finished(m_shared->cancelled);
}

#include "moc_RemoteProbe.cpp"
