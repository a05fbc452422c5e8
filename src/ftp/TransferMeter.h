#pragma once

#include <QString>
#include <QtGlobal>

// Speed and time left of a transfer, from the running count of bytes sent. The speed is
// smoothed over samples at least half a second apart, so one slow or fast moment does not make
// the estimate jump.
class TransferMeter {
public:
    // A new transfer of `totalBytes`, starting at `nowMs` (any steady clock in milliseconds).
    void start(qint64 totalBytes, qint64 nowMs);
    // The transfer has sent `sentBytes` in all by `nowMs`.
    void update(qint64 sentBytes, qint64 nowMs);

    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }
    // Bytes per second; 0 until the first sample.
    double bytesPerSecond() const { return m_rate; }
    // Whole seconds until the rest is sent at the present speed; -1 while unknown.
    qint64 secondsLeft() const;

private:
    qint64 m_total = 0;
    qint64 m_sent = 0;
    qint64 m_sampleBytes = 0;
    qint64 m_sampleMs = 0;
    double m_rate = 0;
};

// "512 bytes", "1.5 KB", "12.3 MB", "1.02 GB" (units of 1024).
QString FormatBytes(qint64 bytes);
// "1.2 MB of 30.5 MB".
QString FormatAmount(qint64 sent, qint64 total);
// "1.5 MB/s"; empty for no speed yet.
QString FormatSpeed(double bytesPerSecond);
// "5 seconds left", "2 min 5 s left", "1 h 3 min left"; empty while unknown.
QString FormatTimeLeft(qint64 seconds);
