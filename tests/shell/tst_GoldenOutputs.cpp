// Outputs with a fixed form checked against expected trees, one folder per case under
// tests/fixtures/golden/: a saved project file (its entries, read by Info-ZIP, and the files
// the program writes into it) and a published folder (its files, and the pages and document
// the program writes). Files copied unchanged from the installation are checked by name only.
//
// After an intended change of output, BREL_UPDATE_GOLDEN=1 rewrites the expected files; review
// the diff before committing it.
#include <QtTest>

#include <QPushButton>

#include "ProjectRig.h"
#include "TestMain.h"
#include "ZipTestSupport.h"
#include "publishing/fPublishing.h"
#include "shell/ProjectController.h"
#include "shell/PublishingController.h"
#include "songcheck/uSongCheck.h"

namespace {

QString caseFolder(const QString& name) {
    return fixturePath(QStringLiteral("golden/") + name + QLatin1Char('/'));
}

bool updating() {
    return qEnvironmentVariableIsSet("BREL_UPDATE_GOLDEN");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Compares `names` with the case's list and each of `generated` with its expected file.
void compareWithGolden(const QString& caseName, const QStringList& names,
                       const QMap<QString, QByteArray>& generated) {
    const QString folder = caseFolder(caseName);
    const QByteArray list = names.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (updating()) {
        writeFile(folder + QStringLiteral("files.txt"), list);
        for (auto it = generated.begin(); it != generated.end(); ++it) {
            writeFile(folder + QStringLiteral("expected/") + it.key(), it.value());
        }
    }
    QCOMPARE(QString::fromUtf8(readAll(folder + QStringLiteral("files.txt"))),
             QString::fromUtf8(list));
    const QStringList expectedFiles = filesBelow(folder + QStringLiteral("expected"));
    QCOMPARE(expectedFiles, QStringList(generated.keys()));
    for (const QString& name : expectedFiles) {
        QCOMPARE(QString::fromUtf8(generated.value(name)),
                 QString::fromUtf8(readAll(folder + QStringLiteral("expected/") + name)));
    }
}

// Two albums: local songs with plain and non-ASCII names, a remote song, an album renamed.
void buildProject(ProjectRig& rig) {
    rig.window->settings().cbdefs = 0;
    rig.newProject(QStringLiteral("mini-pebble"));
    rig.dialogs.expectFiles({rig.root.write(QStringLiteral("in/Alpha.mp3"), "alpha"),
                             rig.root.write(QStringLiteral("in/Beta Ω.mp3"), "beta")});
    rig.window->playlist().AddLocalSongs();
    rig.window->playlist().AddAlbum();
    rig.window->playlist().AddRemoteSong();
}

}  // namespace

class TestGoldenOutputs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedProject();
    void publishedFolder();
};

void TestGoldenOutputs::savedProject() {
    ProjectRig rig;
    buildProject(rig);
    const QString project = rig.root.path() + QStringLiteral("golden.ppl");
    rig.dialogs.expectFile(project);
    rig.window->projects().SaveProjectAs();
    QVERIFY(rig.dialogs.shown().isEmpty());

    const ZipTestSupport::ToolRun listing =
        ZipTestSupport::runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), project});
    QCOMPARE(listing.exitCode, 0);
    QStringList entries = listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    entries.sort();
    QMap<QString, QByteArray> generated;
    for (const QString& name :
         {QStringLiteral("mp3player.xml"), QStringLiteral("musicplayer.htm")}) {
        const ZipTestSupport::ToolRun content =
            ZipTestSupport::runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), project, name});
        QCOMPARE(content.exitCode, 0);
        generated.insert(name, content.output.toUtf8());
    }
    compareWithGolden(QStringLiteral("saved-project"), entries, generated);
}

void TestGoldenOutputs::publishedFolder() {
    ProjectRig rig;
    buildProject(rig);
    const QString site = rig.root.path() + QStringLiteral("site/");
    QDir().mkpath(site);
    rig.dialogs.expectFolder(site);
    // The remote song still reads "http://": the song check asks first.
    bool checked = false;
    answerModal<TfrmSongCheck>(checked, [](TfrmSongCheck* results) {
        QTRY_VERIFY(!results->check().isRunning());
        results->findChild<QPushButton*>(QStringLiteral("btnPublishAnyway"))->click();
    });
    bool answered = false;
    answerModal<TfrmPublishing>(answered, [](TfrmPublishing* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    rig.window->publishing().PublishProject();
    QVERIFY(checked);
    QVERIFY(answered);
    QVERIFY(rig.dialogs.shown().isEmpty());

    const QMap<QString, QByteArray> tree = ZipTestSupport::treeOf(site);
    QMap<QString, QByteArray> generated;
    for (const QString& name :
         {QStringLiteral("musicplayer.htm"), QStringLiteral("brelmusic/mp3player.xml")}) {
        generated.insert(name, tree.value(name));
    }
    compareWithGolden(QStringLiteral("published-folder"), tree.keys(), generated);
}

BREL_TEST_MAIN(TestGoldenOutputs)
#include "tst_GoldenOutputs.moc"
