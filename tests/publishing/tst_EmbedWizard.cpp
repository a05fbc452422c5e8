/*
 * Drives the embed wizard through its steps by clicking named child widgets, with scripted dialogs
 * answering file choosers and message boxes and a lambda recording which pages Preview would open.
 * Each test builds a fresh Rig, which writes an embed template into a scratch installation, makes
 * a publish result for a 320 by 240 player into `pub/`, hooks up the dialogs and the opener, and
 * calls prepare. The tests cover moving between steps, copying the embed symbol, browsing for a
 * page that holds the symbol, writing the filled page into the publish folder, previewing, and
 * reopening the dialog.
 */
#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "TestMain.h"
#include "publishing/uEmbedWizard.h"

namespace {

// Decodes a literal as UTF-8, so text with non-ASCII characters keeps them.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Template with the three placeholders and CR LF line ends; kEmbed is what it becomes for this
// rig: 320 and 240 filled in, base folder `brelmusic/`, split into its two lines without their
// line ends.
const char kTemplate[] =
    "<object w=\"%_SWF_WIDTH_%\" h=\"%_SWF_HEIGHT_%\">\r\n"
    "<param src=\"%_SWF_BASE_FOLDER_%mp3player.swf\"/></object>\r\n";
const QStringList kEmbed{s("<object w=\"320\" h=\"240\">"),
                         s("<param src=\"brelmusic/mp3player.swf\"/></object>")};

// An installation with the embed template, a publish into `pub/` of a 320 by 240 player, and
// the wizard opened for it with scripted dialogs and a recording page opener.
class Rig {
public:
    Rig() {
        // Goes under `inst/files/` because MakePublishResult points embedTemplatePath at
        // `files/embed_page_nojs.htm` in the installation folder it is given.
        dir.write(s("inst/files/embed_page_nojs.htm"), kTemplate);
        result =
            MakePublishResult(dir.path() + s("inst/"), dir.path() + s("pub/"), QSize(320, 240));
        wizard.setDialogs(&dialogs);
        // Records the path and reports success, so tests can check what Preview would open without
        // starting a browser.
        wizard.setPageOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        wizard.prepare(result);
    }
    // Looks a child up by object name, as a QPushButton unless another type is given. A missing
    // child is logged by name and null is returned, so a renamed widget shows up in the log.
    template <typename T = QPushButton>
    T* find(const char* name) const {
        T* child = wizard.findChild<T*>(s(name));
        if (child == nullptr) {
            qWarning("no child %s", name);
        }
        return child;
    }
    void click(const char* name) const { find(name)->click(); }
    // The stacked widget's index counts from zero; adding one gives the step numbers 1 to 4 that
    // the tests compare.
    int step() const { return find<QStackedWidget>("pcWizard")->currentIndex() + 1; }
    // Browses to `path` from step 2.
    void choose(const QString& path) {
        dialogs.expectFile(path);
        click("btBrowse");
    }
    QString pagePath() const { return find<QLineEdit>("edTargetPage")->text(); }
    // Only step 2's Next button, the one that depends on a valid page.
    bool nextEnabled() const { return find("btNext2")->isEnabled(); }

    ScratchFolder dir;
    PublishResult result;
    ScriptedDialogs dialogs;
    QStringList opened;
    TfrmEmbedWizard wizard;
};

// The lines of the code view and which of them are blue.
QStringList viewLines(const QTextEdit* view, QList<bool>* blue) {
    QStringList lines;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
        const QTextCharFormat format = block.begin().fragment().charFormat();
        blue->append(format.foreground().color() == QColor(0, 0, 255));
    }
    return lines;
}

// Only direct children are listed, not deeper levels.
QStringList itemTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts << item->child(i)->text(0);
    }
    return texts;
}

}  // namespace

class TestEmbedWizard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The symbol field is read-only and the copied note stays hidden until Copy has put the symbol
    // on the system clipboard.
    void opensAtStepOneAndCopiesTheSymbol() {
        Rig rig;
        QCOMPARE(rig.wizard.windowTitle(), s("Embed Wizard"));
        QCOMPARE(rig.step(), 1);
        QCOMPARE(rig.find<QLineEdit>("edEmbedSymbol")->text(), s("{brellin_durud_ridad_player}"));
        QVERIFY(rig.find<QLineEdit>("edEmbedSymbol")->isReadOnly());
        QLabel* copied = rig.find<QLabel>("lblSymbolCopied");
        QVERIFY(copied->isHidden());
        rig.click("btCopySymbol");
        QCOMPARE(QGuiApplication::clipboard()->text(), s("{brellin_durud_ridad_player}"));
        QVERIFY(!copied->isHidden());
        QCOMPARE(copied->text(), s("Embed symbol copied to the clipboard"));
    }

    // On step 2 Next starts disabled and the path field cannot be edited, so only browsing to a
    // page with the symbol opens step 3. The last check shows that no message box appeared along
    // the way.
    void stepButtonsMoveBetweenSteps() {
        Rig rig;
        rig.click("btNext1");
        QCOMPARE(rig.step(), 2);
        QVERIFY(!rig.nextEnabled());
        QVERIFY(!rig.find<QLineEdit>("edTargetPage")->isEnabled());
        rig.click("btPrevious2");
        QCOMPARE(rig.step(), 1);
        rig.click("btNext1");
        rig.choose(rig.dir.write(s("site/a.htm"), "{brellin_durud_ridad_player}"));
        rig.click("btNext2");
        QCOMPARE(rig.step(), 3);
        rig.click("btPrevious3");
        QCOMPARE(rig.step(), 2);
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    // The symbol is found regardless of letter case. A page without it brings a warning and clears
    // the path; a file that does not exist brings an error; a cancelled chooser leaves the earlier
    // choice and Next as they were.
    void browseAcceptsOnlyPagesWithTheSymbol() {
        Rig rig;
        rig.click("btNext1");
        const QString good =
            rig.dir.write(s("site/Good.htm"), "<p>{BRELLIN_DURUD_RIDAD_PLAYER}</p>");
        rig.choose(good);
        QCOMPARE(rig.pagePath(), good);
        QVERIFY(rig.nextEnabled());
        QCOMPARE(rig.dialogs.fileDialogFilters(),
                 QStringList{s("Webpages (*.htm;*.html;*.php;*.asp)|*.htm;*.html;*.php;*.asp|"
                               "All Files (*.*)|*.*")});

        // Each case that should show a message box first queues its Ok answer.
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.choose(rig.dir.write(s("site/plain.htm"), "<p>no marker</p>"));
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{s("No embed symbol in source file")});
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Warning);
        QVERIFY(rig.pagePath().isEmpty());
        QVERIFY(!rig.nextEnabled());

        // Drops the earlier warning, so the count below covers only the error for the missing
        // file.
        rig.dialogs.clearShown();
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.choose(rig.dir.path() + s("site/missing.htm"));
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        QVERIFY(!rig.nextEnabled());

        rig.choose(good);
        QVERIFY(rig.nextEnabled());
        rig.choose(QString());  // cancelled: nothing changes
        QCOMPARE(rig.pagePath(), good);
        QVERIFY(rig.nextEnabled());
    }

    // The upper-case `.HTML` row shows that the extension check ignores case; the `.php` row is
    // written like the others but refused for preview.
    void processWritesThePageAndPreviewsOnlyHtml_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("preview");
        QTest::newRow("upper-case .HTML") << s("Page.HTML") << true;
        QTest::newRow(".htm") << s("index.htm") << true;
        QTest::newRow(".php") << s("shop.php") << false;
    }
    // The symbol sits in the middle of a line, so the code view splits that line into the text
    // before it, the two embed lines and the text after it: 2 + 2 + 2 = 6 lines, with only the
    // embed lines blue. An older file of the same name in `pub/` checks that processing overwrites
    // it.
    void processWritesThePageAndPreviewsOnlyHtml() {
        QFETCH(QString, name);
        QFETCH(bool, preview);
        Rig rig;
        const QByteArray page =
            "<body>\r\n<p>Hi {brellin_durud_ridad_player} there</p>\r\n</body>\r\n";
        const QString chosen = rig.dir.write(s("site/") + name, page);
        rig.dir.write(s("pub/") + name, "an earlier result");
        rig.click("btNext1");
        rig.choose(chosen);
        rig.click("btNext2");

        QList<bool> blue;
        const QStringList upper{s("<body>"), s("<p>Hi ")};
        const QStringList lower{s(" there</p>"), s("</body>")};
        QCOMPARE(viewLines(rig.find<QTextEdit>("reCode"), &blue), upper + kEmbed + lower);
        QCOMPARE(blue, (QList<bool>{false, false, true, true, false, false}));

        rig.click("btProcess");
        QCOMPARE(rig.step(), 4);
        // The written page joins the same six lines with CR LF and ends with one, matching the
        // chosen page's line ends, while the chosen page keeps its bytes.
        const QString written = rig.dir.path() + s("pub/") + name;
        QCOMPARE(readAll(written),
                 QByteArray((upper + kEmbed + lower).join(s("\r\n")).toUtf8() + "\r\n"));
        QCOMPARE(readAll(chosen), page);
        QCOMPARE(rig.find<QLabel>("lblFinishFilePath")->text(), written);

        // Both sample trees list the page beside `brelmusic`; in the second tree that pair sits
        // one level down, under the top item's first child.
        const QTreeWidgetItem* site1 = rig.find<QTreeWidget>("tvSample1")->topLevelItem(0);
        QCOMPARE(itemTexts(site1), (QStringList{name, s("brelmusic")}));
        QVERIFY(site1->isExpanded());
        const QTreeWidgetItem* sub = rig.find<QTreeWidget>("tvSample2")->topLevelItem(0)->child(0);
        QCOMPARE(itemTexts(sub), (QStringList{name, s("brelmusic")}));
        QVERIFY(sub->isExpanded());

        // Only a non-HTML page brings the message box, so its answer is queued just for that row.
        if (!preview) {
            rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        }
        rig.click("btPreview");
        QCOMPARE(rig.opened, preview ? QStringList{written} : QStringList());
        QCOMPARE(rig.dialogs.shownTexts(),
                 preview ? QStringList()
                         : QStringList{s("Preview function only support for .htm and .html only")});
    }

    // A chosen page inside the publish folder is overwritten in place. Traced: "symbol\n" gives an
    // empty text before the symbol, the two embed lines and an empty text after, joined by CR LF,
    // plus one CR LF for the original line end: "\r\n" + embed + "\r\n\r\n".
    void pageInThePublishFolderIsReplaced() {
        Rig rig;
        const QString chosen = rig.dir.write(s("pub/own.htm"), "{brellin_durud_ridad_player}\n");
        rig.click("btNext1");
        rig.choose(chosen);
        rig.click("btNext2");
        rig.click("btProcess");
        QCOMPARE(readAll(chosen),
                 QByteArray("\r\n" + kEmbed.join(s("\r\n")).toUtf8() + "\r\n\r\n"));
    }

    // A file named `blocker` stands where a folder must be created, so the page cannot be written;
    // prepare runs again to take the changed folder. The wizard stays on step 3 and shows one
    // error that names the page.
    void writeFailureStaysOnStepThree() {
        Rig rig;
        rig.dir.write(s("blocker"), "a file where the publish folder should be");
        rig.result.publishFolder = rig.dir.path() + s("blocker/pub/");
        rig.wizard.prepare(rig.result);
        rig.click("btNext1");
        rig.choose(rig.dir.write(s("site/a.htm"), "{brellin_durud_ridad_player}"));
        rig.click("btNext2");
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.click("btProcess");
        QCOMPARE(rig.step(), 3);
        QCOMPARE(rig.dialogs.shown().size(), 1);
        QCOMPARE(rig.dialogs.shown().first().kind, UserDialogs::Kind::Error);
        QVERIFY(rig.dialogs.shown().first().text.contains(s("a.htm")));
    }

    // Next on step 2 reads the page again instead of relying on the check made when browsing, so a
    // removed marker brings the warning and disables Next.
    void pageChangedAfterBrowsingIsCheckedAgain() {
        Rig rig;
        rig.click("btNext1");
        const QString page = rig.dir.write(s("site/a.htm"), "{brellin_durud_ridad_player}");
        rig.choose(page);
        rig.dir.write(s("site/a.htm"), "marker removed");
        rig.dialogs.expectMessage(UserDialogs::Answer::Ok);
        rig.click("btNext2");
        QCOMPARE(rig.step(), 2);
        QCOMPARE(rig.dialogs.shownTexts(), QStringList{s("No embed symbol in source file")});
        QVERIFY(!rig.nextEnabled());
    }

    // runFor runs the dialog modally; the zero-delay timer fires once its event loop is running
    // and clicks Close, which rejects it. Reopening returns to step 1 and hides the copied note,
    // but keeps the chosen page and Next enabled.
    void reopeningStartsAtStepOneAndKeepsTheChosenPage() {
        Rig rig;
        const QString page = rig.dir.write(s("site/a.htm"), "{brellin_durud_ridad_player}");
        rig.click("btNext1");
        rig.choose(page);
        rig.click("btNext2");
        rig.click("btCopySymbol");
        QTimer::singleShot(0, &rig.wizard, [&rig] { rig.click("btClose1"); });
        QCOMPARE(rig.wizard.runFor(rig.result), int(QDialog::Rejected));
        QCOMPARE(rig.step(), 1);
        QVERIFY(rig.find<QLabel>("lblSymbolCopied")->isHidden());
        QCOMPARE(rig.pagePath(), page);
        QVERIFY(rig.nextEnabled());
    }
};

BREL_TEST_MAIN(TestEmbedWizard)
#include "tst_EmbedWizard.moc"
