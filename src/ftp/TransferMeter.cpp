/*
 * Estimates transfer speed and time left, and formats byte counts, speeds and durations for
 * display. update() records every count but takes a rate sample only when kSampleMs or more have
 * passed since the last one, then blends it into m_rate. secondsLeft() divides the bytes still to
 * send by that rate.
 */
#include "ftp/TransferMeter.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr qint64 kSampleMs = 500;
// Weight of the newest sample: about the last five seconds count.
constexpr double kNewWeight = 0.2;

}  // namespace

void TransferMeter::start(qint64 totalBytes, qint64 nowMs) {
    *this = TransferMeter();
    m_total = totalBytes;
    m_sampleMs = nowMs;
}

void TransferMeter::update(qint64 sentBytes, qint64 nowMs) {
    m_sent = sentBytes;
    const qint64 elapsed = nowMs - m_sampleMs;
    if (elapsed < kSampleMs) {
        return;
    }
    const double rate = double(sentBytes - m_sampleBytes) * 1000.0 / double(elapsed);
    // For example, 1,000,000 bytes in 500 ms give 2,000,000 B/s, taken as is. A next sample of
    // 1,000,000 B/s then yields 0.2×1,000,000 + 0.8×2,000,000 = 1,800,000.
    m_rate = m_rate <= 0 ? rate : kNewWeight * rate + (1 - kNewWeight) * m_rate;
    m_sampleBytes = sentBytes;
    m_sampleMs = nowMs;
}

qint64 TransferMeter::secondsLeft() const {
    if (m_rate < 1) {
        return -1;
    }
    // The result rounds up, so 1,500,000 bytes left at 1,000,000 B/s gives 2 seconds. Sending more
    // than the total counts as 0 left.
    return qint64(std::ceil(double(qMax<qint64>(0, m_total - m_sent)) / m_rate));
}

QString FormatBytes(qint64 bytes) {
    if (bytes < 1024) {
        return QStringLiteral("%1 bytes").arg(bytes);
    }
    static const QStringList units{QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                                   QStringLiteral("TB")};
    double value = double(bytes) / 1024;
    qsizetype unit = 0;
    // Moving up at 1000 rather than 1024 keeps at most three whole digits. For example, 1,048,000
    // bytes is 1023.4 KB, so it moves on to 0.9994 MB and reads "1 MB". Beyond TB there is no
    // larger unit.
    while (value >= 1000 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    // Three significant digits: "1.50 KB" reads as "1.5 KB", "123 MB" stays whole.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    QString number = QString::number(value, 'f', decimals);
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0'))) {
            number.chop(1);
        }
        if (number.endsWith(QLatin1Char('.'))) {
            number.chop(1);
        }
    }
    return number + QLatin1Char(' ') + units.at(unit);
}

QString FormatAmount(qint64 sent, qint64 total) {
    return QStringLiteral("%1 of %2").arg(FormatBytes(sent), FormatBytes(total));
}

QString FormatSpeed(double bytesPerSecond) {
    if (bytesPerSecond <= 0) {
        return {};
    }
    return FormatBytes(qint64(bytesPerSecond)) + QStringLiteral("/s");
}

QString FormatTimeLeft(qint64 seconds) {
    if (seconds < 0) {
        return {};
    }
    if (seconds < 60) {
        return seconds == 1 ? QStringLiteral("1 second left")
                            : QStringLiteral("%1 seconds left").arg(seconds);
    }
    if (seconds < 3600) {
        return QStringLiteral("%1 min %2 s left").arg(seconds / 60).arg(seconds % 60);
    }
    // Above an hour the seconds are dropped, so 3725 gives "1 h 2 min left".
    return QStringLiteral("%1 h %2 min left").arg(seconds / 3600).arg((seconds % 3600) / 60);
}
