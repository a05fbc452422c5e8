/*
 * Tests the publishing dialog against a scratch installation. Each test builds a Rig, which writes
 * an embed template, makes a publish result for a 320 by 240 player with MakePublishResult, and
 * gives the dialog its settings and that result. Tests then find controls by object name and check
 * the embed code, the full-path option, copying, the preview and folder links, and the upload, FTP
 * setting, embed wizard and close buttons. File URLs the dialog opens through QDesktopServices
 * land in one UrlCatcher, which is registered for the whole test case and emptied before each
 * test. Requests are read from the dialog's signals.
 */
#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "TestMain.h"
#include "app/AppSettings.h"
#include "publishing/fPublishing.h"

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The template has CRLF line ends, ends with one, and names the base folder twice. codeFor has
// plain newlines, no final line end and both places filled, so the tests require the dialog to
// change the line ends, drop the last one and replace every placeholder.
const char kTemplate[] =
    "<iframe src=\"%_SWF_BASE_FOLDER_%player.htm\" width=\"%_SWF_WIDTH_%\"\r\n"
    " height=\"%_SWF_HEIGHT_%\" data-base=\"%_SWF_BASE_FOLDER_%\"></iframe>\r\n";

// The expected code for `base`: codeFor("brelmusic/") gives src="brelmusic/player.htm" and
// data-base="brelmusic/", with the Rig's width of 320 and height of 240.
QString codeFor(const QString& base) {
    return s("<iframe src=\"%1player.htm\" width=\"320\"\n height=\"240\" "
             "data-base=\"%1\"></iframe>")
        .arg(base);
}

// Receives each file URL that QDesktopServices would give the desktop, so no test launches another
// program; open records its local path so tests compare paths built from the scratch folder.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// An installation with the embed template, a publish result for a 320 by 240 player and the
// dialog filled from it.
class Rig {
public:
    // The publish folder "pub" is passed without a trailing separator; opensShowingFolderAndCode
    // expects the dialog to show it with one.
    Rig() {
        dir.write(s("inst/files/embed_page_nojs.htm"), kTemplate);
        result = MakePublishResult(dir.path() + s("inst/"), dir.path() + s("pub"), QSize(320, 240));
        dialog.setSettings(&settings);
        dialog.setPublishResult(result);
    }
    // Looks a child up by object name as type T; a missing one is only logged, and the null result
    // goes back to the caller.
    template <typename T = QWidget>
    T* find(const char* name) const {
        T* child = dialog.findChild<T*>(s(name));
        if (child == nullptr) {
            qWarning("no child %s", name);
        }
        return child;
    }
    void click(const char* name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    void setFullPath(bool on, const QString& address) const {
        find<QLineEdit>("edFullPathEmbed")->setText(address);
        find<QCheckBox>("cbFullPathEmbed")->setChecked(on);
    }
    QString code() const { return find<QPlainTextEdit>("mmoEmbedScript")->toPlainText(); }

    // Members are destroyed in reverse order, so the dialog goes first while the settings it
    // points to and the folder holding its template still exist.
    ScratchFolder dir;
    AppSettings settings;
    PublishResult result;
    TfrmPublishing dialog;
};

}  // namespace

class TestPublishing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registered once for all tests: QDesktopServices calls the slot "open" of m_urls for each
    // file URL until cleanupTestCase unregisters it.
    void initTestCase() { QDesktopServices::setUrlHandler(s("file"), &m_urls, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(s("file")); }
    void init() { m_urls.opened.clear(); }

    // One row per control: the row name is the object name, and the second column is the text its
    // "text" property must carry, so labels, buttons and check boxes are read alike.
    void controlsCarryTheirTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* text) {
            QTest::newRow(name) << s(name) << s(text);
        };
        row("lbFinishPublish", "Musicplayer has been published");
        row("lbPreviewHeader", "Preview");
        row("lbPreviewLink", "Preview your musicplayer");
        row("bbPreview", "Preview");
        row("lbPublishFolderHeader", "Published Folder");
        row("lbUploadHeader", "Upload the following Files/Folder to server");
        row("lbUploadPage", "- musicplayer.htm");
        row("lbUploadFolder", "- brelmusic (folder)");
        row("lbUploadWarning", "(Please make sure no other files/folders in the published folder)");
        row("bbFtpSetting", "Ftp Setting");
        row("bbUpload", "Upload");
        row("lbEmbedHeader", "Adding Musicplayer to your html based webpages");
        row("lbEmbedDescription",
            "To embed the musicplayer into one of your existing html based webpages, copy and "
            "paste the embed code below or using the embed wizard.");
        row("lbAdvance", "Advanced User");
        row("lbAdvanceMessage", "1. Copy and paste the embed code to your html based webpage");
        row("cbFullPathEmbed",
            "Use full path for the embed code (when embedding in MySpace, Blog etc)");
        row("lbAdvanceUpload",
            "2. After embed into your html based webpage, you need to upload your webpage "
            "together with the \"brelmusic\" folder manually.");
        row("btnCopyClipboard", "Copy to Clipboard");
        row("lbBeginner", "Beginner");
        row("lbEmbedWizardGuide", "A step by step embed wizard adding embed code to webpage");
        row("btnEmbedWizard", "Embed Wizard >>");
        row("lbEmbedWizardUpload",
            "After using the embed wizard, you can click \"Upload\" to upload the embedded "
            "webpage together with the \"brelmusic\" folders.");
        row("btnClose", "Close");
    }
    void controlsCarryTheirTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Rig rig;
        QObject* control = rig.dialog.findChild<QObject*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->property("text").toString(), text);
    }

    void opensShowingFolderAndCode() {
        Rig rig;
        rig.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dialog));
        QCOMPARE(rig.dialog.windowTitle(), s("Publishing"));
        QCOMPARE(rig.dialog.minimumSize(), rig.dialog.maximumSize());
        // Zero-width spaces (U+200B) in the label are removed first, so only the visible path is
        // compared, with the separator the dialog adds to "pub".
        QCOMPARE(rig.find<QLabel>("lbPublishFolder")->text().remove(QChar(0x200B)),
                 rig.dir.path() + s("pub/"));
        // With the full-path option off, the address field is disabled and the code uses the
        // relative base folder.
        QVERIFY(!rig.find("edFullPathEmbed")->isEnabled());
        QCOMPARE(rig.code(), codeFor(s("brelmusic/")));
        QCOMPARE(rig.find<QPlainTextEdit>("mmoEmbedScript")->textCursor().position(), 0);
        QVERIFY(rig.find<QPlainTextEdit>("mmoEmbedScript")->isReadOnly());
    }

    // Each row gives a typed address and the base folder expected in the code. A missing slash is
    // added before "brelmusic/", and an address of blanks only still gets the slash, giving
    // "/brelmusic/".
    void fullPathOptionPrefixesTheBaseFolder_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("base");
        QTest::newRow("address ending in slash")
            << s("http://example.com/") << s("http://example.com/brelmusic/");
        QTest::newRow("slash added")
            << s("http://example.com/m") << s("http://example.com/m/brelmusic/");
        QTest::newRow("blanks only") << s("  ") << s("/brelmusic/");
    }
    void fullPathOptionPrefixesTheBaseFolder() {
        QFETCH(QString, address);
        QFETCH(QString, base);
        Rig rig;
        rig.setFullPath(true, address);
        QVERIFY(rig.find("edFullPathEmbed")->isEnabled());
        QCOMPARE(rig.code(), codeFor(base));
        // setFullPath turned the option on, so this click turns it off: the field is disabled and
        // the code goes back to the relative folder.
        rig.find<QCheckBox>("cbFullPathEmbed")->click();
        QVERIFY(!rig.find("edFullPathEmbed")->isEnabled());
        QCOMPARE(rig.code(), codeFor(s("brelmusic/")));
    }

    // Text typed while the option is off leaves the code alone. Checking the box picks up the text
    // already in the field, and typing while it is on rebuilds the code at once.
    void addressCountsOnlyWhileTheOptionIsOn() {
        Rig rig;
        rig.dialog.show();
        auto* address = rig.find<QLineEdit>("edFullPathEmbed");
        address->setText(s("http://typed.example/"));
        QCOMPARE(rig.code(), codeFor(s("brelmusic/")));
        rig.find<QCheckBox>("cbFullPathEmbed")->click();
        QCOMPARE(rig.code(), codeFor(s("http://typed.example/brelmusic/")));
        // setText left the cursor at the end, so "x" is appended, giving ".../x"; the slash is
        // then added before "brelmusic/".
        QTest::keyClicks(address, s("x"));
        QCOMPARE(rig.code(), codeFor(s("http://typed.example/x/brelmusic/")));
    }

    // A new publish result does not clear the option: the code is rebuilt with the new width of
    // 400, and the address stays in front of the base folder.
    void nextPublishKeepsTheOptionAndItsCode() {
        Rig rig;
        rig.setFullPath(true, s("http://example.com/"));
        PublishResult next = rig.result;
        next.width = s("400");
        rig.dialog.setPublishResult(next);
        QVERIFY(rig.find<QCheckBox>("cbFullPathEmbed")->isChecked());
        QVERIFY(rig.code().contains(
            s("src=\"http://example.com/brelmusic/player.htm\" width=\"400\"")));
    }

    // With the template path pointing at a missing file, the code is empty, the memo's placeholder
    // names that path, and copying is disabled. Handing over the good result again restores both
    // the code and the button.
    void unreadableTemplateLeavesNothingToCopy() {
        Rig rig;
        PublishResult broken = rig.result;
        broken.embedTemplatePath = rig.dir.path() + s("missing.htm");
        rig.dialog.setPublishResult(broken);
        QCOMPARE(rig.code(), QString());
        QVERIFY(rig.find<QPlainTextEdit>("mmoEmbedScript")
                    ->placeholderText()
                    .contains(broken.embedTemplatePath));
        QVERIFY(!rig.find("btnCopyClipboard")->isEnabled());
        rig.dialog.setPublishResult(rig.result);
        QVERIFY(rig.find("btnCopyClipboard")->isEnabled());
        QCOMPARE(rig.code(), codeFor(s("brelmusic/")));
    }

    // The address lacks a trailing slash, so the copied code shows the slash added. The clipboard
    // is preset so that an untouched clipboard cannot match.
    void copiesTheWholeCode() {
        Rig rig;
        rig.setFullPath(true, s("http://example.com"));
        QGuiApplication::clipboard()->setText(s("before"));
        rig.click("btnCopyClipboard");
        QCOMPARE(QGuiApplication::clipboard()->text(), codeFor(s("http://example.com/brelmusic/")));
    }

    // Both preview controls open the published page, and the folder link opens the publish folder
    // itself, which the empty second column gives.
    void previewAndFolderLinksOpenThePublishedFiles_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("opened");  // relative to the publish folder
        QTest::newRow("preview link") << s("lbPreviewLink") << s("musicplayer.htm");
        QTest::newRow("preview button") << s("bbPreview") << s("musicplayer.htm");
        QTest::newRow("folder link") << s("lbPublishFolder") << QString();
    }
    void previewAndFolderLinksOpenThePublishedFiles() {
        QFETCH(QString, control);
        QFETCH(QString, opened);
        Rig rig;
        rig.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dialog));
        QTest::mouseClick(rig.find(control.toUtf8().constData()), Qt::LeftButton);
        const QString expected = rig.dir.path() + s("pub/") + opened;
        // Exactly one URL must be recorded per click; the expected path is made absolute with
        // QFileInfo to match the recorded local path.
        QCOMPARE(m_urls.opened, QStringList{QFileInfo(expected).absoluteFilePath()});
    }

    // An opener given with setPageOpener takes the preview instead of QDesktopServices: it
    // receives the page path, and nothing reaches m_urls.
    void previewGoesThroughTheGivenOpener() {
        Rig rig;
        QStringList pages;
        rig.dialog.setPageOpener([&pages](const QString& page) {
            pages << page;
            return true;
        });
        rig.click("bbPreview");
        QCOMPARE(pages, QStringList{rig.dir.path() + s("pub/musicplayer.htm")});
        QVERIFY(m_urls.opened.isEmpty());
    }

    // An upload needs both a host and a login that are not blank; whitespace alone counts as
    // missing.
    void uploadNeedsHostAndLogin_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("both given") << s("ftp.example.com") << s("me") << true;
        QTest::newRow("no host") << QString() << s("me") << false;
        QTest::newRow("blank host") << s("  ") << s("me") << false;
        QTest::newRow("blank login") << s("ftp.example.com") << s(" \t") << false;
    }
    // The first click either uploads or asks for FTP settings. The settings handler completes host
    // and login, so the second click always uploads. With both given, the folder is uploaded
    // twice; otherwise it is uploaded once, by the second click.
    void uploadNeedsHostAndLogin() {
        QFETCH(QString, host);
        QFETCH(QString, login);
        QFETCH(bool, uploads);
        Rig rig;
        rig.settings.defFtpHost = host;
        rig.settings.defFtpUser = login;
        QStringList uploaded;
        int settingsShown = 0;
        connect(&rig.dialog, &TfrmPublishing::uploadRequested, this,
                [&uploaded](const QString& folder) { uploaded << folder; });
        // The settings dialog is where the user completes them; even so this click uploads nothing.
        connect(&rig.dialog, &TfrmPublishing::ftpSettingsRequested, this, [&] {
            ++settingsShown;
            rig.settings.defFtpHost = s("ftp.example.com");
            rig.settings.defFtpUser = s("me");
        });
        rig.click("bbUpload");
        QCOMPARE(uploaded.size(), uploads ? 1 : 0);
        QCOMPARE(settingsShown, uploads ? 0 : 1);
        rig.click("bbUpload");
        QCOMPARE(uploaded, (QStringList(uploads ? 2 : 1, rig.dir.path() + s("pub/"))));
    }

    // A dialog never given settings or a publish result still answers the upload button by asking
    // for settings, and it uploads nothing.
    void uploadWithoutSettingsAsksForThem() {
        TfrmPublishing dialog;
        QSignalSpy asked(&dialog, &TfrmPublishing::ftpSettingsRequested);
        QSignalSpy uploaded(&dialog, &TfrmPublishing::uploadRequested);
        QTest::mouseClick(dialog.findChild<QWidget*>(s("bbUpload")), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(uploaded.size(), 0);
    }

    void ftpSettingButtonAsksForSettings() {
        Rig rig;
        rig.settings.defFtpHost = s("ftp.example.com");
        rig.settings.defFtpUser = s("me");
        QSignalSpy asked(&rig.dialog, &TfrmPublishing::ftpSettingsRequested);
        QSignalSpy uploaded(&rig.dialog, &TfrmPublishing::uploadRequested);
        rig.click("bbFtpSetting");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(uploaded.size(), 0);
    }

    // The full-path option is on, yet the wizard receives the relative base folder; the other
    // fields match the Rig's result, and the width is still 320.
    void embedWizardGetsThePublishResultWithoutTheAddress() {
        Rig rig;
        rig.setFullPath(true, s("http://example.com/"));
        QList<PublishResult> handed;
        connect(&rig.dialog, &TfrmPublishing::embedWizardRequested, this,
                [&handed](const PublishResult& result) { handed << result; });
        rig.click("btnEmbedWizard");
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().baseFolder, s("brelmusic/"));
        QCOMPARE(handed.first().publishFolder, rig.result.publishFolder);
        QCOMPARE(handed.first().embedTemplatePath, rig.result.embedTemplatePath);
        QCOMPARE(handed.first().placeholderNames, rig.result.placeholderNames);
        QCOMPARE(handed.first().width, s("320"));
    }

    // showPublishResult runs the dialog modally. The zero-delay timer fires inside that modal
    // loop, so the close click ends it with Accepted and hides the dialog.
    void closeEndsTheModalShowing() {
        Rig rig;
        QTimer::singleShot(0, &rig.dialog, [&rig] { rig.click("btnClose"); });
        QCOMPARE(rig.dialog.showPublishResult(rig.result), int(QDialog::Accepted));
        QVERIFY(!rig.dialog.isVisible());
    }

private:
    UrlCatcher m_urls;
};

BREL_TEST_MAIN(TestPublishing)
#include "tst_Publishing.moc"
