// The Help menu opens pages of the user guide installed with the program.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolButton>

#include "ProjectRig.h"
#include "TestMain.h"
#include "platform/FolderCopy.h"

namespace {

// A rig whose installation holds the user guide as the build stages it.
struct GuideRig : ProjectRig {
    // The guide is copied into help/ under exeDir. A failed copy only records a failure through
    // qFail; the rig is still built, and the test goes on to fail on the missing pages.
    GuideRig() {
        if (const Result staged =
                CopyFolderTree(QStringLiteral(BREL_HELP_DIR), exeDir + QStringLiteral("help/"));
            !staged) {
            QTest::qFail(qPrintable(staged.message()), __FILE__, __LINE__);
        }
    }
    // Builds the absolute local-file address the browser is expected to receive. For example,
    // ("help/about.html", "included") gives exeDir's help/about.html with fragment "included". An
    // empty section leaves no fragment, which is what the index rows expect.
    QUrl page(const QString& file, const QString& section = {}) const {
        QUrl url = QUrl::fromLocalFile(QDir(exeDir).absoluteFilePath(file));
        if (!section.isEmpty()) {
            url.setFragment(section);
        }
        return url;
    }
};

enum class Gesture { Menu, ToolButton, F1 };

// Item is an action name for Menu and a tool button object name for ToolButton; F1 ignores it.
void perform(GuideRig& rig, Gesture gesture, const QString& item) {
    switch (gesture) {
        case Gesture::Menu:
            rig.action(qPrintable(item))->trigger();
            break;
        case Gesture::ToolButton:
            rig.window->findChild<QToolButton*>(item)->click();
            break;
        case Gesture::F1:
            // The window is activated before the key is sent. If activation times out, QVERIFY
            // returns from perform before any key press, and the test fails at that point.
            rig.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
            QTest::keyClick(rig.window.get(), Qt::Key_F1);
            break;
    }
}

}  // namespace

// The metatype is declared so that Gesture can be used as a QTest data column and read back with
// QFETCH.
Q_DECLARE_METATYPE(Gesture)

class TestHelpCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the gesture, the item it acts on, the page path relative to exeDir, and the
    // fragment expected in the address. Three different gestures all lead to index.html.
    void helpOpensAPageOfTheGuide_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        const QString index = QStringLiteral("help/index.html");
        QTest::newRow("User Guide")
            << Gesture::Menu << QStringLiteral("miHelp") << index << QString();
        QTest::newRow("F1") << Gesture::F1 << QString() << index << QString();
        QTest::newRow("tool button")
            << Gesture::ToolButton << QStringLiteral("ToolButton11") << index << QString();
        QTest::newRow("Contact Support")
            << Gesture::Menu << QStringLiteral("miCSupport")
            << QStringLiteral("help/troubleshooting.html") << QStringLiteral("reporting");
        QTest::newRow("Other Products")
            << Gesture::Menu << QStringLiteral("miProducts") << QStringLiteral("help/about.html")
            << QStringLiteral("included");
    }
    void helpOpensAPageOfTheGuide() {
        QFETCH(Gesture, gesture);
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QString, section);
        GuideRig rig;
        perform(rig, gesture, item);
        // Exactly one page must be opened, so a second or duplicate browser launch also fails the
        // test.
        QCOMPARE(rig.browserPages, QList<QUrl>{rig.page(file, section)});
        // The section the address names is one the page has.
        if (!section.isEmpty()) {
            // Matches the literal id="section" attribute in the page's bytes, so a fragment with
            // no matching anchor fails the test.
            const QByteArray anchor = "id=\"" + section.toUtf8() + '"';
            QVERIFY(readAll(rig.exeDir + file).contains(anchor));
        }
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    void aMissingGuideIsReportedNotOpened() {
        GuideRig rig;
        QVERIFY(QDir(rig.exeDir + QStringLiteral("help")).removeRecursively());
        // The single queued Ok answers the error box. The checks below require that it is the only
        // dialog shown and that it names the missing index.html in native path form.
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.action("miHelp")->trigger();
        QVERIFY(rig.browserPages.isEmpty());
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        QVERIFY(rig.dialogs.shown().first().text.contains(
            QDir::toNativeSeparators(rig.exeDir + QStringLiteral("help/index.html"))));
    }

    void noBrowserShowsTheGuidesAddress() {
        GuideRig rig;
        // The browser is made to fail to start, so the command has to fall back to an information
        // message. That message must contain the fully encoded address, fragment included.
        rig.browserStarts = false;
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.action("miCSupport")->trigger();
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Information);
        const QString text = rig.dialogs.shown().first().text;
        QVERIFY2(text.contains(QStringLiteral("user guide")), qPrintable(text));
        QVERIFY2(text.contains(rig.page(QStringLiteral("help/troubleshooting.html"),
                                        QStringLiteral("reporting"))
                                   .toString(QUrl::FullyEncoded)),
                 qPrintable(text));
    }
};

BREL_TEST_MAIN(TestHelpCommands)
#include "tst_HelpCommands.moc"
