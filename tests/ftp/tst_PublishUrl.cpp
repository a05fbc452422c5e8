/*
 * Checks TfrmPublishUrl: its title and label text, and that setAddress fills the edtPublishedUrl
 * field. It also checks that both the OK and the Cancel button end exec() with their own result,
 * while address() returns the text as edited.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "TestMain.h"
#include "ftp/unitPublishUrl.h"

class TestPublishUrl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsCloseWithTheirAnswer_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << QStringLiteral("btnOK") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << QStringLiteral("btnCancel") << int(QDialog::Rejected);
    }
    // The address the window put in comes back as the user edited it.
    void buttonsCloseWithTheirAnswer() {
        QFETCH(QString, button);
        QFETCH(int, result);
        TfrmPublishUrl dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Your Website Address"));
        QVERIFY(dialog.findChild<QLabel*>()->text() ==
                QStringLiteral("After all files are uploaded, go to this URL to view the page "
                               "online:"));
        dialog.setAddress(QStringLiteral("http://ftp.example.com/musicplayer.htm"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtPublishedUrl"));
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->text(), QStringLiteral("http://ftp.example.com/musicplayer.htm"));
        // Queued with a zero delay, this runs once exec() has started its event loop; it edits the
        // field and clicks the row's button.
        QTimer::singleShot(0, &dialog, [&] {
            edit->setText(QStringLiteral("http://www.example.com/ridad/"));
            dialog.findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(dialog.exec(), result);
        // Even after Cancel, address() returns the edited text.
        QCOMPARE(dialog.address(), QStringLiteral("http://www.example.com/ridad/"));
    }
};

BREL_TEST_MAIN(TestPublishUrl)
#include "tst_PublishUrl.moc"
