#include <QtTest>

#include <memory>

#include "TestMain.h"
#include "platform/Result.h"

namespace {

ResultOf<QByteArray> readBytes(const Result& opened) {
    if (!opened) {
        return opened;
    }
    return QByteArrayLiteral("data");
}

// A step that needs the bytes and hands their failure on as its own.
ResultOf<int> countBytes(const Result& opened) {
    const ResultOf<QByteArray> bytes = readBytes(opened);
    if (!bytes) {
        return bytes.status();
    }
    return int(bytes.value().size());
}

}  // namespace

class TestResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureCarriesItsMessage_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << QStringLiteral("Unable to open XML file")
                                 << QStringLiteral("Unable to open XML file");
        QTest::newRow("no message") << QString() << QStringLiteral("Unknown error");
    }
    void failureCarriesItsMessage() {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        const Result failed = Result::failure(given);
        QVERIFY(!failed.ok());
        QVERIFY(!failed);
        QCOMPARE(failed.message(), shown);

        // Through two value results and back to a plain one, the user still reads the same text.
        const ResultOf<int> counted = countBytes(failed);
        QVERIFY(!counted.ok());
        QVERIFY(!counted);
        QCOMPARE(counted.message(), shown);
        const Result passedOn = counted.status();
        QVERIFY(!passedOn);
        QCOMPARE(passedOn.message(), shown);
        QCOMPARE(counted.valueOr(-1), -1);
    }

    void successCarriesItsValue() {
        const ResultOf<int> counted = countBytes(Result::success());
        QVERIFY(counted.ok());
        QVERIFY(counted.message().isEmpty());
        QVERIFY(counted.status().ok());
        QCOMPARE(counted.value(), 4);
        QCOMPARE(counted.valueOr(-1), 4);
    }

    void valueSurvivesMoves() {
        // A value that can only move shows that no step copies it.
        ResultOf<std::unique_ptr<QString>> made = std::make_unique<QString>(QStringLiteral("a"));
        ResultOf<std::unique_ptr<QString>> handedOn = std::move(made);
        QVERIFY(handedOn.ok());
        handedOn.value()->append(QLatin1Char('b'));
        const std::unique_ptr<QString> taken = std::move(handedOn).value();
        QVERIFY(taken);
        QCOMPARE(*taken, QStringLiteral("ab"));

        ResultOf<QStringList> lines = QStringList{QStringLiteral("one"), QStringLiteral("two")};
        ResultOf<QStringList> copied = lines;
        copied.value().append(QStringLiteral("three"));
        QCOMPARE(lines.value().size(), 2);
        const QStringList moved = std::move(copied).value();
        QCOMPARE(moved.size(), 3);
    }

    void successIsNeverTakenForADefaultValue() {
#ifdef QT_NO_DEBUG
        // Where assertions are off, a success handed over in place of a failure still fails.
        const ResultOf<int> made = Result::success();
        QVERIFY(!made.ok());
        QCOMPARE(made.message(), QStringLiteral("Unknown error"));
        QCOMPARE(made.valueOr(7), 7);
#else
        QSKIP("asserted against in builds with assertions");
#endif
    }
};

BREL_TEST_GUILESS_MAIN(TestResult)
#include "tst_Result.moc"
