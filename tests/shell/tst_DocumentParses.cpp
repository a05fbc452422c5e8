/*
 * Counts how many times XML files are parsed while a saved two-album project is reopened and then
 * published, and checks each count against the bounds below. The project is first saved to a file
 * so that the reopen has a real document to read. XmlFile::parseCount() is read before and after
 * each step, and only the difference is kept. Publishing is started from its tool button. The
 * publishing dialog is dismissed by a handler that is registered before the click.
 */
#include <QtTest>

#include <QToolButton>

#include "ProjectRig.h"
#include "TestMain.h"
#include "platform/XmlFile.h"
#include "publishing/fPublishing.h"
#include "shell/ProjectController.h"

// What opening and publishing a project cost in parses of XML files. The document is parsed
// once per load; the questions asked about it afterwards are answered from that tree.
constexpr quint64 kOpenBound = 2;
constexpr quint64 kPublishBound = 2;

class TestDocumentParses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndPublish();
};

void TestDocumentParses::openAndPublish() {
    ProjectRig rig;
    loadAlbums(rig, {{QStringLiteral("A0"), {QStringLiteral("s0"), QStringLiteral("s1")}},
                     {QStringLiteral("A1"), {QStringLiteral("t0")}}});
    const QString file = rig.root.path() + QStringLiteral("parses.ppl");
    rig.dialogs.expectFile(file);
    rig.window->projects().SaveProjectAs();
    QVERIFY(!rig.window->isModified());

    // The counter is cumulative across the whole run, including the save above, so each step is
    // measured as a difference from a fresh reading.
    quint64 before = XmlFile::parseCount();
    rig.window->projects().OpenRecentProject(file);
    const quint64 open = XmlFile::parseCount() - before;
    QCOMPARE(rig.items("ListAl"), (QStringList{QStringLiteral("A0"), QStringLiteral("A1")}));

    const QString folder = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(folder);
    rig.dialogs.expectFolder(folder);
    bool answered = false;
    // The handler is registered before the click so it is already waiting when the publishing
    // dialog opens; rejecting the dialog ends the step.
    answerModal<TfrmPublishing>(answered, [](TfrmPublishing* dialog) { dialog->reject(); });
    before = XmlFile::parseCount();
    rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton6"))->click();
    const quint64 publish = XmlFile::parseCount() - before;
    QVERIFY(answered);
    // A published document must exist, so a low parse count cannot come from a publish that never
    // ran.
    QVERIFY(QFile::exists(folder + QStringLiteral("brelmusic/mp3player.xml")));
    // The counts are logged even when the test passes, so a run shows how close they are to the
    // bounds.
    qInfo("parses: open %llu, publish %llu", open, publish);
    QVERIFY2(open <= kOpenBound, qPrintable(QString::number(open)));
    QVERIFY2(publish <= kPublishBound, qPrintable(QString::number(publish)));
}

BREL_TEST_MAIN(TestDocumentParses)
#include "tst_DocumentParses.moc"
