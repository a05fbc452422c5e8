#include <QtTest>

#include "../document/RecordingView.h"
#include "../platform/ZipTestSupport.h"
#include "TestMain.h"
#include "document/PlayerDocument.h"
#include "player/SkinChange.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray playerDocument(const QByteArray& rootAttributes, const QByteArray& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<musicplayer " + rootAttributes + ">" +
           entries + "<station name=\"A\"/></musicplayer>\n";
}

const QByteArray kProjectEntries =
    "<config id=\"play_mode\" value=\"album\" enable=\"no\"/>"
    "<config id=\"show_song_url\" value=\"no\" enable=\"yes\"/>"
    "<config id=\"gui_title\"/>"
    "<caption id=\"c_song_url\" enable=\"yes\"><![CDATA[Buy it]]></caption>"
    "<caption id=\"c_choose\" enable=\"yes\"><![CDATA[Pick one]]></caption>"
    "<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" enable=\"yes\"/>";

const QByteArray kProjectRoot = "type=\"pod\" id=\"old\" width=\"300\" height=\"520\"";

}  // namespace

class TestSkinChange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void merge_data() {
        QTest::addColumn<QByteArray>("skinRoot");
        QTest::addColumn<QByteArray>("skinEntries");
        QTest::addColumn<QStringList>("expected");  // fragments of the saved project
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("flags follow the skin, values stay")
            << QByteArray("type=\"mini\" id=\"new\" width=\"320\" height=\"132\"")
            << QByteArray(
                   "<config id=\"play_mode\" value=\"none\" enable=\"yes\"/>"
                   "<config id=\"show_song_url\" value=\"yes\" enable=\"yes\"/>"
                   "<caption id=\"c_song_url\" enable=\"yes\"><![CDATA[Order]]></caption>"
                   "<caption id=\"c_choose\" enable=\"no\"><![CDATA[Other]]></caption>"
                   "<button id=\"1\" text=\"X\" link=\"http://b/\" display=\"no\" enable=\"no\"/>"
                   "<config id=\"gui_title\" enable=\"yes\"/>")
            << QStringList{s("type=\"mini\" id=\"new\" width=\"320\" height=\"132\""),
                           s("<config id=\"play_mode\" value=\"album\" enable=\"yes\""),
                           s("<config id=\"show_song_url\" value=\"yes\" enable=\"yes\""),
                           s("<![CDATA[Order]]>"),
                           s("<![CDATA[Pick one]]>"),
                           s("<caption id=\"c_choose\" enable=\"no\">"),
                           s("<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" "
                             "enable=\"no\""),
                           s("<config id=\"gui_title\" />")}
            << QStringList{s("Other"), s("http://b/")};
        QTest::newRow("skin without purchase entries or buttons")
            << QByteArray("type=\"bar\" id=\"plain\"") << QByteArray()
            << QStringList{s("type=\"bar\" id=\"plain\" width=\"300\" height=\"520\""),
                           s("<config id=\"show_song_url\" value=\"no\" enable=\"no\""),
                           s("<caption id=\"c_song_url\" enable=\"no\"><![CDATA[]]>"),
                           s("<button id=\"1\" text=\"Home\" link=\"http://a/\" display=\"yes\" "
                             "enable=\"yes\""),
                           s("<config id=\"play_mode\" value=\"album\" enable=\"no\"")}
            << QStringList{s("Buy it")};
        QTest::newRow("entry without a flag changes nothing")
            << QByteArray("type=\"pod\" id=\"same\"")
            << QByteArray("<config id=\"play_mode\" value=\"none\"/>")
            << QStringList{s("<config id=\"play_mode\" value=\"album\" enable=\"no\"")}
            << QStringList{};
    }
    void merge() {
        QFETCH(QByteArray, skinRoot);
        QFETCH(QByteArray, skinEntries);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument project(view);
        project.setDocumentPath(
            dir.write(s("work/mp3player.xml"), playerDocument(kProjectRoot, kProjectEntries)));
        const QString descriptor =
            dir.write(s("skin/mp3player.xml"), playerDocument(skinRoot, skinEntries));
        const DocumentResult<QString> merged = MergeSkinDescriptor(project, descriptor);
        QVERIFY(merged.ok());
        const QString saved = QString::fromUtf8(readAll(project.documentPath()));
        for (const QString& fragment : expected) {
            QVERIFY2(saved.contains(fragment), qPrintable(fragment + s("\n") + saved));
        }
        for (const QString& fragment : absent) {
            QVERIFY2(!saved.contains(fragment), qPrintable(fragment));
        }
        // The albums are the project's.
        QVERIFY(saved.contains(s("<station name=\"A\"")));
    }

    void unreadableDescriptorChangesNothing() {
        ScratchFolder dir;
        RecordingView view;
        PlayerDocument project(view);
        const QByteArray before = playerDocument(kProjectRoot, kProjectEntries);
        project.setDocumentPath(dir.write(s("work/mp3player.xml"), before));
        const QString descriptor = dir.write(s("skin/mp3player.xml"), "<musicplayer><config");
        const DocumentResult<QString> merged = MergeSkinDescriptor(project, descriptor);
        QCOMPARE(merged.status.message(), s("Unable to open XML file"));
        QCOMPARE(readAll(project.documentPath()), before);
    }

    void installPackage() {
        ScratchFolder dir;
        const QString skins = dir.path() + s("exe/Skins/");
        dir.write(s("exe/Skins/a/mp3player.xml"), "old");
        dir.write(s("exe/Skins/a/extra.txt"), "kept");
        const QString scratch = dir.path() + s("scratch/");
        dir.write(s("scratch/left-over"), "x");
        const QString package = dir.path() + s("pack.zip");
        QVERIFY(ZipTestSupport::writeArchive(
            package, {{"a/mp3player.xml", "new"}, {"b/mp3player.swf", "movie"}}));
        const SkinInstallOutcome outcome = InstallSkinPackage(package, scratch, skins);
        QVERIFY(outcome.installed);
        QVERIFY(outcome.unpackMessage.isEmpty());
        QCOMPARE(readAll(skins + s("a/mp3player.xml")), QByteArray("new"));
        QCOMPARE(readAll(skins + s("a/extra.txt")), QByteArray("kept"));
        QCOMPARE(readAll(skins + s("b/mp3player.swf")), QByteArray("movie"));
        QVERIFY(filesBelow(scratch).isEmpty());
        QVERIFY(QFileInfo(scratch).isDir());
    }

    void badPackages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << s("missing") << s("Error in opening project");
        QTest::newRow("not a zip") << s("text") << s("Incorrect project file");
        QTest::newRow("hostile entry") << s("hostile") << s("Incorrect project file");
    }
    void badPackages() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        ScratchFolder dir;
        const QString skins = dir.path() + s("exe/Skins/");
        const QString package = dir.path() + s("pack.zip");
        if (kind == s("text")) {
            dir.write(s("pack.zip"), "not an archive");
        } else if (kind == s("hostile")) {
            QVERIFY(ZipTestSupport::writeArchive(package, {{"../escape.txt", "x"}}));
        }
        const SkinInstallOutcome outcome =
            InstallSkinPackage(package, dir.path() + s("scratch/"), skins);
        QVERIFY(!outcome.installed);
        QCOMPARE(outcome.unpackMessage, message);
        QVERIFY(filesBelow(dir.path() + s("exe")).isEmpty());
        QVERIFY(!QFileInfo::exists(dir.path() + s("escape.txt")));
    }
};

BREL_TEST_GUILESS_MAIN(TestSkinChange)
#include "tst_SkinChange.moc"
