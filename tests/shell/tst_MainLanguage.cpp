#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "ProjectRig.h"
#include "TestMain.h"

namespace {

void writeLanguages(ProjectRig& rig) {
    rig.root.write(QStringLiteral("exe/lang/language.xml"),
                   "<languages><lang code=\"en\" charset=\"0\">English</lang>"
                   "<lang code=\"de\" charset=\"0\">Deutsch</lang></languages>");
    rig.root.write(QStringLiteral("exe/lang/de/lang.xml"),
                   "<lang><FORM name=\"frmMain\">"
                   "<control name=\"miNew\"><text>&amp;Neu...</text></control>"
                   "<control name=\"lblAlbums\"><hint>Alben</hint></control>"
                   "</FORM><form name=\"frmmain\">"
                   "<control name=\"pmiAlAdd\"><text>Hinzuf\xc3\xbcgen</text></control>"
                   "</form></lang>");
}

QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
    }
    return texts;
}

}  // namespace

class TestMainLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenLanguageIsApplied() {
        ProjectRig rig(false);
        writeLanguages(rig);
        rig.window->settings().Language = QStringLiteral("de");
        rig.window->show();
        QCOMPARE(rig.action("miNew")->text(), QStringLiteral("&Neu..."));
        QCOMPARE(rig.action("miNew")->toolTip(), QStringLiteral("Neu..."));
        // A hint without a text clears the caption.
        QCOMPARE(rig.window->findChild<QLabel*>(QStringLiteral("lblAlbums"))->text(), QString());
        // The pop-up translation reaches its twin in the menu bar.
        QCOMPARE(rig.action("miAlbumAdd")->text(), QStringLiteral("Hinzuf\u00fcgen"));
        QCOMPARE(menuTexts(rig.window->findChild<QMenu*>(QStringLiteral("miLang"))),
                 (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch*")}));

        // Choosing English from the menu stores it; its file repeats the design texts.
        rig.window->findChild<QMenu*>(QStringLiteral("miLang"))->actions().first()->trigger();
        QCOMPARE(rig.window->settings().Language, QStringLiteral("en"));
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("Language=en"));
        QCOMPARE(rig.window->findChild<QLabel*>(QStringLiteral("lblAlbums"))->text(),
                 QStringLiteral("Albums"));
    }

    void unreadableLanguageFallsBackToTheFirstThatReads() {
        ProjectRig rig(false);
        writeLanguages(rig);
        rig.window->settings().Language = QStringLiteral("xx");
        rig.window->show();
        QCOMPARE(rig.window->settings().Language, QStringLiteral("en"));
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("Language=en"));
        QCOMPARE(menuTexts(rig.window->findChild<QMenu*>(QStringLiteral("miLang"))),
                 (QStringList{QStringLiteral("English*"), QStringLiteral("Deutsch")}));
    }

    void unreadableListKeepsTheBuiltInTexts() {
        ProjectRig rig(false);
        rig.root.write(QStringLiteral("exe/lang/language.xml"), "<languages><lang");
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.window->show();
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{QStringLiteral("Error in saving XML file")});
        QCOMPARE(rig.action("miNew")->text(), QStringLiteral("&New..."));
    }
};

BREL_TEST_MAIN(TestMainLanguage)
#include "tst_MainLanguage.moc"
