/*
 * Checks two things: that a pipe-separated filter of description and pattern pairs becomes a Qt
 * file-dialog filter, and that ScriptedDialogs answers from its queues in the order the answers
 * were set. It also checks that ScriptedDialogs records what was shown.
 */
#include <QtTest>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "platform/QtUserDialogs.h"

class TestUserDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pattern part of each pair is dropped and the descriptions are joined with ";;". For
    // example, "MP3 (*.mp3)|*.mp3|All (*.*)|*.*" keeps "MP3 (*.mp3)" and "All (*.*)".
    void qtFilterKeepsDescriptions_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QStringLiteral("Project Play List (*.ppl)|*.ppl")
                             << QStringLiteral("Project Play List (*.ppl)");
        QTest::newRow("two") << QStringLiteral("MP3 (*.mp3)|*.mp3|All (*.*)|*.*")
                             << QStringLiteral("MP3 (*.mp3);;All (*.*)");
    }
    void qtFilterKeepsDescriptions() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(toQtFileFilter(filter), expected);
    }

    // One message answer and one file path are queued, and each is taken by the call of the
    // matching kind. Only the message call shows up in shown() and shownTexts(). The folder passed
    // to saveFile is recorded on its own in fileDialogFolders().
    void scriptedAnswersInOrderAndRecords() {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(UserDialogs::Answer::No);
        dialogs.expectFile(QStringLiteral("/tmp/a.ppl"));
        QCOMPARE(dialogs.message(nullptr, UserDialogs::Kind::Confirmation, QStringLiteral("Save?"),
                                 UserDialogs::Buttons::YesNoCancel),
                 UserDialogs::Answer::No);
        QCOMPARE(dialogs.saveFile(nullptr, {}, QStringLiteral("/p"), QStringLiteral("f"),
                                  QStringLiteral("ppl")),
                 QStringLiteral("/tmp/a.ppl"));
        // Both queued answers have been taken, so nothing is left.
        QVERIFY(dialogs.allConsumed());
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().at(0).kind, UserDialogs::Kind::Confirmation);
        QCOMPARE(dialogs.shownTexts(), QStringList{QStringLiteral("Save?")});
        QCOMPARE(dialogs.fileDialogFolders(), QStringList{QStringLiteral("/p")});
    }
};

BREL_TEST_MAIN(TestUserDialogs)
#include "tst_UserDialogs.moc"
