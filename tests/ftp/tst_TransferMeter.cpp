/*
 * Checks TransferMeter, which is started with start(total, now in ms), takes update(sent, now)
 * calls and smooths them into a bytes-per-second rate and a seconds-left estimate. Also checks the
 * helpers that format sizes, speeds and times as text.
 */
#include <QtTest>

#include "TestMain.h"
#include "ftp/TransferMeter.h"

class TestTransferMeter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steadyRateGivesTimeLeft() {
        TransferMeter meter;
        meter.start(10'000'000, 1000);
        QCOMPARE(meter.secondsLeft(), -1);  // nothing measured yet
        // 200 ms after start, too short an interval to give a rate.
        meter.update(100'000, 1200);        // too soon for a sample
        QCOMPARE(meter.bytesPerSecond(), 0.0);
        for (int second = 1; second <= 4; ++second) {
            // One million bytes each second for four seconds gives 1,000,000 bytes per second. The
            // 10,000,000 - 4,000,000 bytes left at that rate take 6 seconds.
            meter.update(second * 1'000'000, 1000 + second * 1000);
        }
        QCOMPARE(meter.bytesPerSecond(), 1'000'000.0);
        QCOMPARE(meter.secondsLeft(), 6);
        // Everything sent, so no time is left.
        meter.update(10'000'000, 6000);
        QCOMPARE(meter.secondsLeft(), 0);
    }

    // One stalled second does not throw the estimate about; a lasting change moves it.
    void rateIsSmoothed() {
        TransferMeter meter;
        meter.start(100'000'000, 0);
        qint64 sent = 0;
        for (int second = 1; second <= 5; ++second) {
            sent += 1'000'000;
            meter.update(sent, second * 1000);
        }
        meter.update(sent, 6000);  // a second with nothing sent
        // One stalled second after five at 1,000,000 bytes per second still leaves the rate at
        // 700,000 or more.
        QVERIFY(meter.bytesPerSecond() >= 700'000);
        // Ninety-four more stalled seconds take the rate under 1000 bytes per second.
        for (int second = 7; second <= 100; ++second) {
            meter.update(sent, second * 1000);
        }
        QVERIFY(meter.bytesPerSecond() < 1'000);
        QCOMPARE(meter.secondsLeft(), -1);  // stalled: no guess
    }

    void startForgetsTheLastTransfer() {
        TransferMeter meter;
        meter.start(100, 0);
        meter.update(50, 1000);
        // A second start resets the rate and the sent count, and takes the new total.
        meter.start(200, 5000);
        QCOMPARE(meter.bytesPerSecond(), 0.0);
        QCOMPARE(meter.total(), qint64(200));
        QCOMPARE(meter.sent(), qint64(0));
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Units step by 1024: 1536 / 1024 gives 1.5 KB, and 12,900,000 / 1,048,576 is about 12.30,
        // shown as 12.3 MB.
        QTest::newRow("bytes") << FormatBytes(512) << QStringLiteral("512 bytes");
        QTest::newRow("one KB") << FormatBytes(1024) << QStringLiteral("1 KB");
        QTest::newRow("KB") << FormatBytes(1536) << QStringLiteral("1.5 KB");
        QTest::newRow("MB") << FormatBytes(12'900'000) << QStringLiteral("12.3 MB");
        QTest::newRow("just under 1000 KB") << FormatBytes(999 * 1024) << QStringLiteral("999 KB");
        // 999 KB stays in KB, but 1000 KB (1,024,000 bytes) switches to MB: 1,024,000 / 1,048,576
        // is about 0.977, shown as 0.98.
        QTest::newRow("1000 KB") << FormatBytes(1000 * 1024) << QStringLiteral("0.98 MB");
        QTest::newRow("GB") << FormatBytes(3LL << 30) << QStringLiteral("3 GB");
        QTest::newRow("amount") << FormatAmount(1536, 3LL << 20)
                                << QStringLiteral("1.5 KB of 3 MB");
        QTest::newRow("speed") << FormatSpeed(1.5 * 1024 * 1024) << QStringLiteral("1.5 MB/s");
        QTest::newRow("no speed") << FormatSpeed(0) << QString();
        // A zero speed and an unknown time (-1) both give an empty string.
        QTest::newRow("unknown") << FormatTimeLeft(-1) << QString();
        QTest::newRow("1 second") << FormatTimeLeft(1) << QStringLiteral("1 second left");
        QTest::newRow("seconds") << FormatTimeLeft(59) << QStringLiteral("59 seconds left");
        QTest::newRow("minutes") << FormatTimeLeft(125) << QStringLiteral("2 min 5 s left");
        // 11,229 seconds; at the hour scale the seconds are dropped.
        QTest::newRow("hours") << FormatTimeLeft(3 * 3600 + 7 * 60 + 9)
                               << QStringLiteral("3 h 7 min left");
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

BREL_TEST_GUILESS_MAIN(TestTransferMeter)
#include "tst_TransferMeter.moc"
