/*
 * Exercises the publish steps: PublishFiles copies a project's working folder into `brelmusic` in
 * the publish folder and fills `musicplayer.htm` from the installed template, after
 * CheckPublishFolder has accepted a folder outside the working folder. The Rig gives each test a
 * scratch installation, a working folder with the leftovers a project holds, and an empty publish
 * folder. Tests also cover the FolderIsEmpty and WithTrailingSeparator helpers, repeat publishes,
 * lower-cased media folders, a missing template, copies failing under a file size limit, symbolic
 * links, MakePublishResult for the embed wizard and MakePreviewPage.
 */
#include <QtTest>

#include "FileSizeLimit.h"
#include "TestMain.h"
#include "publishing/PublishPipeline.h"

namespace {

// The message FillPage gives on any failure, here used to tell a template failure from other
// failures.
const QString kCannotModify = QStringLiteral("Cannot modify publish_page.htm file");
const QSize kSkinSize(320, 240);

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// An installation folder with a small page template, a working folder as a project leaves it
// (with the leftovers a publish must not carry along) and an empty publish folder.
class Rig {
public:
    // The template fills to "w=… h=… b=<base>player.htm", so tests can read the base folder back
    // from the page. Each working file holds "1:" and its own relative name, so every copy shows
    // where it came from.
    Rig() {
        root.write(s("inst/files/publish_page.htm"),
                   "w=%_SWF_WIDTH_% h=%_SWF_HEIGHT_% b=%_SWF_BASE_FOLDER_%player.htm");
        for (const char* file : {"mp3player.swf", "mp3player.xml", "player.htm", "mp3player.jpg",
                                 "mp3player_s.jpg", "AC_RunActiveContent.js", "publish_page.htm",
                                 ".hidden", "Images/cover.jpg", "radio/a.mp3",
                                 // the page an opened project file brings along
                                 "musicplayer.htm"}) {
            root.write(s("work/") + s(file), QByteArray("1:") + file);
        }
        QDir().mkpath(publish);
    }
    // An empty argument gives the folder itself, with a trailing separator.
    QString work(const char* rel = "") const { return root.path() + s("work/") + s(rel); }
    QString published(const char* rel = "") const { return publish + s(rel); }

    ScratchFolder root;
    // Default member initialisers run in declaration order, so `root` exists before these use its
    // path; declaring them above `root` would break that.
    const QString exeDir = root.path() + s("inst/");
    const QString publish = root.path() + s("pub/");
};

}  // namespace

class TestPublishPipeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderIsEmpty_data() {
        QTest::addColumn<QString>("content");  // "": nothing, "-": no folder at all
        QTest::addColumn<bool>("empty");
        QTest::newRow("missing folder") << s("-") << true;
        QTest::newRow("empty folder") << QString() << true;
        QTest::newRow("hidden file only") << s(".htaccess") << false;
        QTest::newRow("empty subfolder only") << s("sub/") << false;
        QTest::newRow("dangling link only") << s("link") << false;
    }
    // Checked with and without the trailing separator. Only a missing folder or one with no
    // entries at all counts as empty; a hidden file, an empty subfolder or a dangling link each
    // make it non-empty.
    void folderIsEmpty() {
        QFETCH(QString, content);
        QFETCH(bool, empty);
        ScratchFolder dir;
        const QString folder = dir.path() + s("f/");
        if (content != s("-")) {
            QVERIFY(QDir().mkpath(folder));
        }
        if (content == s("link")) {
            // The link points at a path that does not exist, so the folder holds only a dangling
            // entry.
            QVERIFY(QFile::link(dir.path() + s("nowhere"), folder + content));
        } else if (content.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(folder + content));
        } else if (!content.isEmpty() && content != s("-")) {
            dir.write(s("f/") + content, "x");
        }
        QCOMPARE(FolderIsEmpty(folder), empty);
        QCOMPARE(FolderIsEmpty(folder.chopped(1)), empty);
    }

    // An empty path stays empty instead of becoming "/", and the root is not given a second
    // separator.
    void withTrailingSeparator_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty stays empty") << QString() << QString();
        QTest::newRow("folder") << s("/srv/www") << s("/srv/www/");
        QTest::newRow("already ends with one") << s("/srv/www/") << s("/srv/www/");
        QTest::newRow("root") << s("/") << s("/");
    }
    void withTrailingSeparator() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(WithTrailingSeparator(path), expected);
    }

    // The expected list shows what is not copied: the skin preview pictures, the script and page
    // left from earlier, and the working folder's own `musicplayer.htm`; `Images` becomes `images`
    // and `.hidden` is kept. An `index.html` already in the publish folder is left alone.
    void publishWritesPageAndPlayerFolder() {
        Rig rig;
        rig.root.write(s("pub/index.html"), "mine");
        const Result result = PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize);
        QVERIFY2(result.ok(), qPrintable(result.message()));

        // No skin preview pictures, no page or script left from before, not the project's own
        // page, lower-case folders.
        QCOMPARE(filesBelow(rig.publish),
                 (QStringList{s("brelmusic/.hidden"), s("brelmusic/images/cover.jpg"),
                              s("brelmusic/mp3player.swf"), s("brelmusic/mp3player.xml"),
                              s("brelmusic/player.htm"), s("brelmusic/radio/a.mp3"),
                              s("index.html"), s("musicplayer.htm")}));
        // 320 and 240 come from kSkinSize, and base folder `brelmusic/` puts the page's link into
        // the player folder.
        QCOMPARE(readAll(rig.published("musicplayer.htm")),
                 QByteArray("w=320 h=240 b=brelmusic/player.htm"));
        QCOMPARE(readAll(rig.published("brelmusic/images/cover.jpg")),
                 QByteArray("1:Images/cover.jpg"));
        QCOMPARE(readAll(rig.published("index.html")), QByteArray("mine"));
        // The working folder loses only the two leftovers; the skin pictures stay for the gallery.
        QVERIFY(!QFile::exists(rig.work("AC_RunActiveContent.js")));
        QVERIFY(!QFile::exists(rig.work("publish_page.htm")));
        QVERIFY(QFile::exists(rig.work("mp3player_s.jpg")));
        QVERIFY(QFile::exists(rig.work("Images/cover.jpg")));
    }

    // Uses the template from BREL_DATA_DIR instead of the rig's small one, and checks that no
    // placeholder is left in the page it gives.
    void installedTemplateShowsThePlayerFromBrelmusic() {
        Rig rig;
        const QString exeDir = QStringLiteral(BREL_DATA_DIR "/");
        QVERIFY(PublishFiles(rig.work(), exeDir, rig.publish, kSkinSize).ok());
        const QByteArray page = readAll(rig.published("musicplayer.htm"));
        QVERIFY2(page.contains(R"(src="brelmusic/player.htm" width="320" height="240")"),
                 page.constData());
        QVERIFY(!page.contains("%_SWF_"));
    }

    // The second publish at 400 by 300 rewrites the page, overwrites changed files and adds new
    // ones, but never deletes: `a.mp3`, removed from the working folder, is still published.
    void secondPublishOverwritesAndKeepsRemovedFiles() {
        Rig rig;
        QVERIFY(PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize).ok());
        rig.root.write(s("work/mp3player.xml"), "2:xml");
        rig.root.write(s("work/Images/cover.jpg"), "2:cover");
        rig.root.write(s("work/Images/new.jpg"), "2:new");
        QVERIFY(QFile::remove(rig.work("radio/a.mp3")));

        QVERIFY(PublishFiles(rig.work(), rig.exeDir, rig.publish, QSize(400, 300)).ok());
        QCOMPARE(readAll(rig.published("musicplayer.htm")),
                 QByteArray("w=400 h=300 b=brelmusic/player.htm"));
        QCOMPARE(readAll(rig.published("brelmusic/mp3player.xml")), QByteArray("2:xml"));
        // The project's `Images` joins the `images` of the first publish instead of standing
        // beside it, as one folder name in two letter cases would on a web server.
        QCOMPARE(QDir(rig.published("brelmusic")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{s("images"), s("radio")}));
        QCOMPARE(readAll(rig.published("brelmusic/images/cover.jpg")), QByteArray("2:cover"));
        QCOMPARE(readAll(rig.published("brelmusic/images/new.jpg")), QByteArray("2:new"));
        QCOMPARE(readAll(rig.published("brelmusic/radio/a.mp3")), QByteArray("1:radio/a.mp3"));
    }

    void lowerCasesMediaFoldersOnly_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Images") << s("Images") << s("images");
        QTest::newRow("RADIO") << s("RADIO") << s("radio");
        QTest::newRow("lower case already") << s("images") << s("images");
        QTest::newRow("other folder keeps its name") << s("Extras") << s("Extras");
    }
    // Each row starts from an empty working folder holding one subfolder; the rows show `Images`
    // and `RADIO` lower-cased while `Extras` keeps its name.
    void lowerCasesMediaFoldersOnly() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        Rig rig;
        QVERIFY(QDir(rig.work()).removeRecursively());
        rig.root.write(s("work/") + folder + s("/x.jpg"), "x");
        QVERIFY(PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize).ok());
        QCOMPARE(filesBelow(rig.published("brelmusic")), QStringList{expected + s("/x.jpg")});
    }

    // The template is read after the player files are copied, so its loss leaves `brelmusic`
    // filled but no page.
    void missingTemplateFailsWithoutAPage() {
        Rig rig;
        QVERIFY(QFile::remove(rig.exeDir + s("files/publish_page.htm")));
        const Result result = PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize);
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), kCannotModify);
        QVERIFY(!QFile::exists(rig.published("musicplayer.htm")));
        QVERIFY(QFile::exists(rig.published("brelmusic/mp3player.swf")));  // copied until then
    }

    // Each row writes a 64 KiB file before the 16 KiB limit exists; the limit applies only while
    // PublishFiles runs. In the second row it is an earlier publish's `Radio` folder whose merge
    // into `radio` fails.
    void failedCopiesFailThePublishAndLoseNothing_data() {
        QTest::addColumn<QString>("bigFile");  // more than the disk can take, below the root
        QTest::addColumn<QString>("lost");     // what a publish that ignored failures lost
        // A song bigger than the space left: the earlier publish of it must survive.
        QTest::newRow("song into brelmusic") << s("work/radio/a.mp3") << s("brelmusic/radio/a.mp3");
        // The earlier publish's `Radio` is merged into `radio`; the merge fails.
        QTest::newRow("merge of Radio into radio")
            << s("pub/brelmusic/Radio/old.mp3") << s("brelmusic/Radio/old.mp3");
    }
    void failedCopiesFailThePublishAndLoseNothing() {
        QFETCH(QString, bigFile);
        QFETCH(QString, lost);
        Rig rig;
        rig.root.write(s("pub/brelmusic/radio/a.mp3"), "published before");
        const QByteArray big(64 * 1024, 'm');
        rig.root.write(bigFile, big);
        // Read before publishing and checked to be non-empty below, so the final comparison proves
        // the earlier file survived rather than that both reads found nothing.
        const QByteArray before = readAll(rig.published(qPrintable(lost)));
        Result result = Result::success();
        {
            const FileSizeLimit diskFull(16 * 1024);
            QVERIFY(diskFull.active());
            result = PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize);
        }
        QVERIFY(!result.ok());
        QVERIFY2(result.message().startsWith(s("The player was not published")),
                 qPrintable(result.message()));
        QVERIFY(!QFile::exists(rig.published("musicplayer.htm")));
        QVERIFY(!before.isEmpty());
        QCOMPARE(readAll(rig.published(qPrintable(lost))), before);
        // No half-written copies are left behind: every file has a name of the project's.
        const QStringList known{s("a.mp3"),           s("old.mp3"),    s("mp3player.swf"),
                                s("mp3player.xml"),   s("player.htm"), s("mp3player.jpg"),
                                s("mp3player_s.jpg"), s(".hidden"),    s("cover.jpg")};
        // A half-written copy would carry a name the project does not use, so every file name must
        // be one of the known names.
        for (const QString& file : filesBelow(rig.publish)) {
            QVERIFY2(known.contains(QFileInfo(file).fileName()), qPrintable(file));
        }
    }

    // Three links: a song linking to a file outside, a folder linking to pictures outside, and the
    // publish folder's `brelmusic` linking elsewhere. The publish skips the first two, makes
    // `brelmusic` a real folder, writes nothing into the link's target and leaves the outside file
    // unchanged.
    void linksInTheWorkingFolderAreNotPublished() {
        Rig rig;
        const QString secret = rig.root.write(s("outside/passwd"), "root:x:0:0");
        rig.root.write(s("outside/pics/private.jpg"), "private");
        const QString elsewhere = rig.root.path() + s("elsewhere/");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(secret, rig.work("radio/song.mp3")));
        QVERIFY(QFile::link(rig.root.path() + s("outside/pics"), rig.work("pics")));
        QVERIFY(QFile::link(elsewhere, rig.published("brelmusic")));
        const Result result = PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize);
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QVERIFY(!QFile::exists(rig.published("brelmusic/radio/song.mp3")));
        QVERIFY(!QFile::exists(rig.published("brelmusic/pics")));
        QVERIFY(!QFileInfo(rig.published("brelmusic")).isSymLink());
        QVERIFY(QFile::exists(rig.published("brelmusic/radio/a.mp3")));
        QCOMPARE(filesBelow(elsewhere), QStringList());
        QCOMPARE(readAll(secret), QByteArray("root:x:0:0"));
    }

    // In the last row, publishing into `outer/` would put `brelmusic` at `outer/brelmusic`, which
    // is the working folder itself.
    void refusesPublishFolderInWorkingFolder_data() {
        QTest::addColumn<QString>("work");  // both relative to the scratch folder
        QTest::addColumn<QString>("publish");
        QTest::newRow("the working folder") << s("work/") << s("work/");
        QTest::newRow("without trailing separator") << s("work/") << s("work");
        QTest::newRow("a folder inside it") << s("work/radio/") << s("work/radio/");
        QTest::newRow("a new folder inside it") << s("work/") << s("work/out/pub/");
        QTest::newRow("reached through a link") << s("work/") << s("linkToWork/sub/");
        QTest::newRow("its brelmusic would be it") << s("outer/brelmusic/") << s("outer/");
    }
    // `before` lists every file in the scratch tree, so an identical list afterwards shows that
    // the refused publish deleted and copied nothing. `linkToWork` lets one row reach the working
    // folder by another path.
    void refusesPublishFolderInWorkingFolder() {
        QFETCH(QString, work);
        QFETCH(QString, publish);
        Rig rig;
        QVERIFY(QFile::link(rig.work(), rig.root.path() + s("linkToWork")));
        rig.root.write(s("outer/brelmusic/publish_page.htm"), "page");
        const QString workDir = rig.root.path() + work;
        const QString publishFolder = rig.root.path() + publish;
        const QStringList before = filesBelow(rig.root.path());

        QVERIFY(!CheckPublishFolder(workDir, publishFolder).ok());
        const Result result = PublishFiles(workDir, rig.exeDir, publishFolder, kSkinSize);
        QVERIFY(!result.ok());
        QVERIFY2(result.message().startsWith(
                     s("The publish folder cannot be the project's working folder")),
                 qPrintable(result.message()));
        QCOMPARE(filesBelow(rig.root.path()), before);  // nothing deleted, nothing copied
    }

    // `work2/` starts with the same letters as `work` without lying inside it; the empty row
    // publishes into the scratch root, the parent of the working folder, whose `brelmusic` then
    // sits beside `work`.
    void acceptsFoldersBesideOrAboveTheWorkingFolder_data() {
        QTest::addColumn<QString>("publish");
        QTest::newRow("beside") << s("pub/");
        QTest::newRow("name starting like it") << s("work2/");
        QTest::newRow("above it") << QString();
    }
    void acceptsFoldersBesideOrAboveTheWorkingFolder() {
        QFETCH(QString, publish);
        Rig rig;
        QVERIFY(CheckPublishFolder(rig.work(), rig.root.path() + publish).ok());
        QVERIFY(PublishFiles(rig.work(), rig.exeDir, rig.root.path() + publish, kSkinSize).ok());
        QVERIFY(QFile::exists(rig.root.path() + publish + s("brelmusic/mp3player.swf")));
    }

    // The failure is not the template message and the publish folder stays empty.
    void missingWorkingFolderPublishesNothing() {
        Rig rig;
        QVERIFY(QDir(rig.work()).removeRecursively());
        const Result result = PublishFiles(rig.work(), rig.exeDir, rig.publish, kSkinSize);
        QVERIFY(!result.ok());
        QVERIFY(result.message() != kCannotModify);
        QVERIFY(FolderIsEmpty(rig.publish));
    }

    // Width and height come back as decimal strings, the publish folder gains a trailing
    // separator, and the embed template path comes out the same whether or not the installation
    // folder ends with one.
    void publishResultCarriesWhatTheDialogNeeds() {
        const PublishResult result = MakePublishResult(s("/opt/brel/"), s("/srv/www"), kSkinSize);
        QCOMPARE(result.width, s("320"));
        QCOMPARE(result.height, s("240"));
        QCOMPARE(result.baseFolder, s("brelmusic/"));
        QCOMPARE(result.embedSymbol, s("{brellin_durud_ridad_player}"));
        QCOMPARE(result.embedTemplatePath, s("/opt/brel/files/embed_page_nojs.htm"));
        QCOMPARE(result.placeholderNames,
                 (QStringList{s("%_SWF_WIDTH_%"), s("%_SWF_HEIGHT_%"), s("%_SWF_BASE_FOLDER_%")}));
        QCOMPARE(result.publishFolder, s("/srv/www/"));
        QCOMPARE(MakePublishResult(s("/opt/brel"), s("/"), kSkinSize).publishFolder, s("/"));
        QCOMPARE(MakePublishResult(s("/opt/brel"), s("/"), kSkinSize).embedTemplatePath,
                 result.embedTemplatePath);
    }

    // The preview page is written into the working folder as `publish_page.htm` with an empty base
    // folder, so `player.htm` is found beside it; this is the leftover that PublishFiles removes
    // from the working folder. Without the template it fails with kCannotModify.
    void previewPageSitsBesideThePlayerFiles() {
        Rig rig;
        const ResultOf<QString> made = MakePreviewPage(rig.work(), rig.exeDir, kSkinSize);
        QVERIFY2(made.ok(), qPrintable(made.message()));
        QCOMPARE(made.value(), rig.work("publish_page.htm"));
        QCOMPARE(readAll(made.value()), QByteArray("w=320 h=240 b=player.htm"));

        QVERIFY(QFile::remove(rig.exeDir + s("files/publish_page.htm")));
        const ResultOf<QString> unmade = MakePreviewPage(rig.work(), rig.exeDir, kSkinSize);
        QVERIFY(!unmade.ok());
        QCOMPARE(unmade.message(), kCannotModify);
    }
};

BREL_TEST_GUILESS_MAIN(TestPublishPipeline)
#include "tst_PublishPipeline.moc"
