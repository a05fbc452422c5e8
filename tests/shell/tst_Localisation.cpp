/*
 * Tests reading the language list and language files and applying their texts to live windows.
 * FakeWindows builds a main window and a parented dialog holding one control of each kind. Each
 * case writes XML into a scratch folder, reads it with ReadLanguageTexts or ReadLanguageList,
 * applies it with ApplyLanguageTexts, and then reads back what each control shows through
 * captionAndHint. Further tests cover undo steps, choosing a language from a folder of language
 * files, and the shipped list with its English file.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "TestMain.h"
#include "app/AppTitle.h"
#include "document/LanguageFiles.h"
#include "shell/LanguageApplier.h"

namespace {

// Every control starts with this tooltip. A hint still equal to it afterwards means the entry left
// the hint alone; an empty hint means it was cleared.
const QString kDesignHint = QStringLiteral("design hint");

// A small stand-in for the program's windows: a main window with one control of each kind the
// texts treat differently, and a dialog parented to it that reuses one of its control names.
struct FakeWindows {
    // Owns the main window. Every other widget and action here is parented to it, directly or
    // through the layouts, the menu bar or the dialog, so all are destroyed with it.
    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    // Child of the main window, so it is not owned here.
    QDialog* dialog = nullptr;
    // A label with no object name, checked after every case to still show its design text.
    QLabel* unnamed = nullptr;

    FakeWindows() {
        main->setObjectName(QStringLiteral("frmMain"));
        main->setWindowTitle(QStringLiteral("Main caption"));
        auto* central = new QWidget(main.get());
        auto* layout = new QVBoxLayout(central);
        add(layout, new QLabel(QStringLiteral("Name")), "lblName");
        add(layout, new QPushButton(QStringLiteral("Go")), "btnGo");
        add(layout, new QCheckBox(QStringLiteral("Show")), "cbShow");
        add(layout, new QGroupBox(QStringLiteral("Box")), "gbBox");
        add(layout, new QListWidget, "lbItems");
        unnamed = new QLabel(QStringLiteral("Unnamed"));
        layout->addWidget(unnamed);
        auto* tabs = new QTabWidget;
        // The tab widget is named CtrlPage. Its page tsOne shows its caption as the tab text, not
        // as a property of its own.
        add(layout, tabs, "CtrlPage");
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tsOne"));
        page->setToolTip(kDesignHint);
        tabs->addTab(page, QStringLiteral("First page"));
        main->setCentralWidget(central);

        // The menu's hint lives on its menuAction, which is where captionAndHint reads it back.
        QMenu* menu = main->menuBar()->addMenu(QStringLiteral("&File"));
        menu->setObjectName(QStringLiteral("mnFile"));
        menu->menuAction()->setToolTip(kDesignHint);
        auto* action = new QAction(QStringLiteral("&New..."), main.get());
        action->setObjectName(QStringLiteral("miNew"));
        action->setToolTip(kDesignHint);
        menu->addAction(action);

        // The dialog reuses the name "btnGo", so rows can check that an entry for one window never
        // reaches the other.
        dialog = new QDialog(main.get());
        dialog->setObjectName(QStringLiteral("frmDefSet"));
        dialog->setWindowTitle(QStringLiteral("Dialog caption"));
        auto* dialogLayout = new QVBoxLayout(dialog);
        add(dialogLayout, new QPushButton(QStringLiteral("Dialog go")), "btnGo");
    }

    // Adding to the layout reparents the widget into the window, which is what lets findChild
    // reach it later.
    static void add(QVBoxLayout* layout, QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        widget->setToolTip(kDesignHint);
        layout->addWidget(widget);
    }

    QList<QWidget*> windows() const { return {main.get(), dialog}; }
};

// What a control shows as caption and hint, whatever its kind.
QPair<QString, QString> captionAndHint(QObject* object) {
    // Actions and menus are tried first, then buttons (push and check boxes alike), labels and
    // group boxes. A widget whose grandparent is a QTabWidget is a tab page, since its direct
    // parent is the tab widget's page stack, and its caption is its tab text. Anything else falls
    // back to windowTitle. For example, lbItems sits in the central widget of main, so it reaches
    // the last line and gives an empty caption.
    if (auto* action = qobject_cast<QAction*>(object)) {
        return {action->text(), action->toolTip()};
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        return {menu->title(), menu->menuAction()->toolTip()};
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        return {button->text(), widget->toolTip()};
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
        return {label->text(), widget->toolTip()};
    }
    if (auto* group = qobject_cast<QGroupBox*>(object)) {
        return {group->title(), widget->toolTip()};
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())) {
        return {tabs->tabText(tabs->indexOf(widget)), widget->toolTip()};
    }
    return {widget->windowTitle(), widget->toolTip()};
}

QByteArray langFile(const char* body) {
    // Wraps a body in an XML declaration and a single lang root.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lang>") + body + "</lang>";
}

// Reads a language file of the given content, as the program reads it from disk.
ResultOf<LanguageTexts> readTexts(const QByteArray& content) {
    // The file is read while the scratch folder still exists.
    ScratchFolder dir;
    return ReadLanguageTexts(dir.write(QStringLiteral("lang.xml"), content));
}

}  // namespace

class TestLocalisation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void languageListReadsAttributesByPosition_data() {
        // Attributes are read by position: the first is the code and the second the charset,
        // whatever their names.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");  // code|charset|name per language
        // Nested lang elements count in document order. The element name is matched with its case,
        // so <Lang> is not read.
        QTest::newRow("nested, in document order, name matched exactly")
            << QByteArray(
                   "<root><lang code=\"en\" charset=\"0\">English</lang><group>"
                   "<lang code=\"ja\" charset=\"128\">\xE6\x97\xA5\xE6\x9C\xAC</lang>"
                   "</group><Lang code=\"xx\" charset=\"1\">No</Lang></root>")
            << QStringList{QStringLiteral("en|0|English"), QStringLiteral("ja|128|日本")};
        QTest::newRow("swapped attribute names")
            << QByteArray("<l><lang charset=\"ru\" code=\"204\">Russian</lang></l>")
            << QStringList{QStringLiteral("ru|204|Russian")};
        QTest::newRow("missing or bad number reads 0")
            << QByteArray(
                   "<l><lang a=\"fr\">French</lang><lang a=\"de\" b=\"x1\">German</lang></l>")
            << QStringList{QStringLiteral("fr|0|French"), QStringLiteral("de|0|German")};
        QTest::newRow("no languages") << QByteArray("<languages/>") << QStringList();
    }
    void languageListReadsAttributesByPosition() {
        // Each entry is flattened to code|charset|name for a single comparison.
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        ScratchFolder dir;
        const ResultOf<QList<LanguageEntry>> read =
            ReadLanguageList(dir.write(QStringLiteral("language.xml"), content));
        QVERIFY2(read.ok(), qPrintable(read.message()));
        QStringList actual;
        for (const LanguageEntry& entry : read.value()) {
            actual << entry.code + QLatin1Char('|') + QString::number(entry.charset) +
                          QLatin1Char('|') + entry.displayName;
        }
        QCOMPARE(actual, expected);
    }

    void unreadableLanguageListFails_data() {
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not XML") << QByteArray("<languages><lang code=\"en\">English</languages>");
        QTest::newRow("empty file") << QByteArray("");
        // Read by recursion, this list used to crash every start.
        QTest::newRow("300,000 nested lang elements")
            << QByteArray("<lang a=\"en\" b=\"0\">").repeated(300000) +
                   QByteArray("</lang>").repeated(300000);
    }
    void unreadableLanguageListFails() {
        QFETCH(QByteArray, content);
        ScratchFolder dir;
        // For the null row no file is written, so the path points at nothing.
        const QString path = content.isNull() ? dir.path() + QStringLiteral("language.xml")
                                              : dir.write(QStringLiteral("language.xml"), content);
        const ResultOf<QList<LanguageEntry>> read = ReadLanguageList(path);
        QVERIFY(!read.ok());
        // Every failure shown here gives the same message.
        QCOMPARE(read.message(), QStringLiteral("Error in saving XML file"));
    }

    void controlTexts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        const QString design = kDesignHint;
        const QString main = QStringLiteral("frmMain");
        const QString label = QStringLiteral("lblName");
        // Each row's body is wrapped by langFile. Forms and controls name themselves by their
        // first attribute, here "n".
        auto row = [&](const char* name, const char* body, const QString& window,
                       const QString& control, const QString& caption, const QString& hint) {
            QTest::newRow(name) << langFile(body) << window << control << caption << hint;
        };
        row("label: text and hint",
            "<form n=\"frmMain\"><c n=\"lblName\"><text>Nom</text><hint>Astuce</hint></c></form>",
            main, label, QStringLiteral("Nom"), QStringLiteral("Astuce"));
        // An entry replaces both texts, so a missing child clears what the design showed.
        row("text without hint clears the hint",
            "<form n=\"frmMain\"><c n=\"lblName\"><text>Nom</text></c></form>", main, label,
            QStringLiteral("Nom"), QString());
        row("hint only clears the caption",
            "<form n=\"frmMain\"><c n=\"lblName\"><hint>Astuce</hint></c></form>", main, label,
            QString(), QStringLiteral("Astuce"));
        // Section, window and control names ignore case, but <text> and <hint> must be lower case.
        row("TEXT and HINT in capitals are not texts",
            "<form n=\"frmMain\"><c n=\"lblName\"><TEXT>Nom</TEXT><HINT>A</HINT></c></form>", main,
            label, QString(), QString());
        row("section and names in any letter case",
            "<Form n=\"FRMMAIN\"><c n=\"LBLNAME\"><text>Nom</text></c></Form>", main, label,
            QStringLiteral("Nom"), QString());
        row("of two text children the last counts",
            "<form n=\"frmMain\"><c n=\"lblName\"><text>A</text><text>B</text></c></form>", main,
            label, QStringLiteral("B"), QString());
        row("of two entries for one control the last counts",
            "<form n=\"frmMain\"><c n=\"lblName\"><text>A</text></c>"
            "<c n=\"lblname\"><text>B</text><hint>H</hint></c></form>",
            main, label, QStringLiteral("B"), QStringLiteral("H"));
        row("push button: caption and hint",
            "<form n=\"frmMain\"><c n=\"btnGo\"><text>Aller</text><hint>H</hint></c></form>", main,
            QStringLiteral("btnGo"), QStringLiteral("Aller"), QStringLiteral("H"));
        row("group box: caption and hint",
            "<form n=\"frmMain\"><c n=\"gbBox\"><text>Boite</text><hint>H</hint></c></form>", main,
            QStringLiteral("gbBox"), QStringLiteral("Boite"), QStringLiteral("H"));
        // Check boxes and tab pages take only a caption. The <hint> element is ignored and the
        // design tooltip stays.
        row("check box: caption only",
            "<form n=\"frmMain\"><c n=\"cbShow\"><text>Montrer</text><hint>H</hint></c></form>",
            main, QStringLiteral("cbShow"), QStringLiteral("Montrer"), design);
        row("tab page: tab text only",
            "<form n=\"frmMain\"><c n=\"tsOne\"><text>Page</text><hint>H</hint></c></form>", main,
            QStringLiteral("tsOne"), QStringLiteral("Page"), design);
        // For menus and menu items, the hint is the caption without its keyboard "&", and any
        // <hint> element is ignored. So "&Nouveau" gives the caption "&Nouveau" and the hint
        // "Nouveau".
        row("menu item: text is caption and hint",
            "<form n=\"frmMain\"><c n=\"miNew\"><text>&amp;Nouveau</text><hint>H</hint></c></form>",
            main, QStringLiteral("miNew"), QStringLiteral("&Nouveau"), QStringLiteral("Nouveau"));
        row("menu: like a menu item",
            "<form n=\"frmMain\"><c n=\"mnFile\"><text>&amp;Fichier</text></c></form>", main,
            QStringLiteral("mnFile"), QStringLiteral("&Fichier"), QStringLiteral("Fichier"));
        // A list box takes neither text, so its empty caption and design hint remain.
        row("list box: nothing",
            "<form n=\"frmMain\"><c n=\"lbItems\"><text>L</text><hint>H</hint></c></form>", main,
            QStringLiteral("lbItems"), QString(), design);
        // Entries with an unknown name or no name are passed over without stopping the rest of the
        // form.
        row("unknown control skipped, later entries applied",
            "<form n=\"frmMain\"><c n=\"lblNone\"><text>X</text></c><c><text>No name</text></c>"
            "<c n=\"btnGo\"><text>Aller</text></c></form>",
            main, QStringLiteral("btnGo"), QStringLiteral("Aller"), QString());
        row("unknown window skipped",
            "<form n=\"frmNone\"><c n=\"lblName\"><text>X</text></c></form>", main, label,
            QStringLiteral("Name"), design);
        row("other sections ignored",
            "<messages><form n=\"frmMain\"><c n=\"lblName\"><text>X</text></c></form></messages>"
            "<text><c n=\"lblName\"><text>X</text></c></text>",
            main, label, QStringLiteral("Name"), design);
        row("main window's entry leaves the dialog's control of that name",
            "<form n=\"frmMain\"><c n=\"btnGo\"><text>Aller</text></c></form>",
            QStringLiteral("frmDefSet"), QStringLiteral("btnGo"), QStringLiteral("Dialog go"),
            design);
        row("dialog's entry reaches the dialog",
            "<form n=\"frmdefset\"><c n=\"btnGo\"><text>OK</text></c></form>",
            QStringLiteral("frmDefSet"), QStringLiteral("btnGo"), QStringLiteral("OK"), QString());
        row("dialog's entry leaves the main window",
            "<form n=\"frmdefset\"><c n=\"btnGo\"><text>OK</text></c></form>", main,
            QStringLiteral("btnGo"), QStringLiteral("Go"), design);
        // The first lang element is empty, so nothing is applied and the design texts stay.
        QTest::newRow("only the first lang element holds texts")
            << QByteArray(
                   "<root><lang/><lang><form n=\"frmMain\"><c n=\"lblName\"><text>X</text>"
                   "</c></form></lang></root>")
            << main << label << QStringLiteral("Name") << design;
    }
    void controlTexts() {
        QFETCH(QByteArray, content);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        const ResultOf<LanguageTexts> read = readTexts(content);
        QVERIFY2(read.ok(), qPrintable(read.message()));
        // A fresh set of windows for each row keeps rows from seeing each other's changes.
        FakeWindows windows;
        ApplyLanguageTexts(read.value(), windows.windows());
        // Any window name other than frmMain means the dialog.
        QWidget* target = window == QStringLiteral("frmMain")
                              ? static_cast<QWidget*>(windows.main.get())
                              : windows.dialog;
        // findChild searches recursively, so it also reaches the actions parented to the main
        // window and the menu held by its menu bar.
        QObject* object = target->findChild<QObject*>(control);
        QVERIFY(object != nullptr);
        const auto [actualCaption, actualHint] = captionAndHint(object);
        QCOMPARE(actualCaption, caption);
        QCOMPARE(actualHint, hint);
        // An entry without a name is no entry for every control without one.
        QCOMPARE(windows.unnamed->text(), QStringLiteral("Unnamed"));
    }

    void windowCaptionsAndApplicationTitle() {
        // The application name is process-wide, so it is saved here and put back at the end.
        const QString designTitle = QApplication::applicationDisplayName();
        FakeWindows windows;
        // This file tests several rules at once. Section names ignore case, so FrmMain matches
        // frmMain. Captions for unknown or unnamed windows are skipped. Both caption sections
        // apply. The title attribute becomes the application display name.
        const ResultOf<LanguageTexts> french =
            readTexts(langFile("<Application title=\"Lecteur\"/>"
                               "<FORMCAPTIONS><w n=\"FrmMain\">Titre</w>"
                               "<w n=\"frmNone\">X</w><w>No name</w></FORMCAPTIONS>"
                               "<formcaptions><w n=\"frmDefSet\">Dialogue</w></formcaptions>"));
        QVERIFY(french.ok());
        ApplyLanguageTexts(french.value(), windows.windows());
        QCOMPARE(windows.main->windowTitle(), QStringLiteral("Titre"));
        QCOMPARE(windows.dialog->windowTitle(), QStringLiteral("Dialogue"));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Lecteur"));

        // An empty title leaves the one there is.
        const ResultOf<LanguageTexts> untitled = readTexts(langFile("<application title=\"\"/>"));
        QVERIFY(untitled.ok());
        ApplyLanguageTexts(untitled.value(), windows.windows());
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Lecteur"));
        QApplication::setApplicationDisplayName(designTitle);
    }

    // The steps Undo and Redo name: the join and each step's English name by attribute
    // position, in file order; a later section adds to an earlier one, an empty join keeps the
    // one read before.
    void undoStepsReadInFileOrder() {
        // "j" is the first attribute, so it is read as the join. The comment node is skipped. A
        // step with no attribute has an empty name, and a step with no content has an empty text.
        // CDATA is read as plain text. The \xc3\xbc bytes are UTF-8 for ü.
        const ResultOf<LanguageTexts> read =
            readTexts(langFile("<UndoSteps j=\"%1: %2\"><s n=\"Add Album\">Album "
                               "hinzuf\xc3\xbc"
                               "gen</s><!-- a note --><s n=\"Edit\"/>"
                               "<s>Nameless</s></UndoSteps>"
                               "<undosteps join=\"\"><step name=\"Move Song\">"
                               "<![CDATA[Titel & mehr]]></step></undosteps>"));
        QVERIFY(read.ok());
        const LanguageTexts& texts = read.value();
        QCOMPARE(texts.undoStepJoin, QStringLiteral("%1: %2"));
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("Add Album"), QStringLiteral("Album hinzuf\u00fcgen")},
            {QStringLiteral("Edit"), QString()},
            {QString(), QStringLiteral("Nameless")},
            {QStringLiteral("Move Song"), QStringLiteral("Titel & mehr")}};
        QCOMPARE(texts.undoSteps, expected);
        // Nothing else of the file is taken for a window text.
        QVERIFY(texts.forms.isEmpty());
        QVERIFY(texts.formCaptions.isEmpty());
    }

    void languageFileWithoutLangElementFails() {
        // Fails when the root is not lang.
        ScratchFolder dir;
        QVERIFY(!ReadLanguageTexts(dir.write(QStringLiteral("lang.xml"), "<texts/>")).ok());
        // Fails when the file is not well-formed XML.
        QVERIFY(!ReadLanguageTexts(dir.write(QStringLiteral("bad.xml"), "<lang>")).ok());
    }

    void chooseLanguage_data() {
        // Columns: the chosen code, and its index in the list, which is -1 when the chosen code is
        // not listed.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("listIndex");
        const QString en = QStringLiteral("en");
        const QString de = QStringLiteral("de");
        const QString fr = QStringLiteral("fr");  // file does not parse
        const QString xx = QStringLiteral("xx");  // no file
        QTest::newRow("current loads") << de << QStringList{en, de} << de << 1;
        // fr fails to parse and xx has no file, so the list is walked on to de at index 2.
        QTest::newRow("current broken: first loadable of the list")
            << fr << QStringList{fr, xx, de, en} << de << 2;
        QTest::newRow("current without file") << xx << QStringList{xx, en} << en << 1;
        // The current language is kept when it loads, even though it is not listed.
        QTest::newRow("current not listed but loads") << de << QStringList{en} << de << -1;
        QTest::newRow("nothing loads") << xx << QStringList{fr, xx} << QString() << -1;
        // The code "../lang/de" is not loaded; the first loadable listed language, en, is chosen.
        QTest::newRow("code leading out of its folder")
            << QStringLiteral("../lang/de") << QStringList{en} << en << 0;
    }
    void chooseLanguage() {
        QFETCH(QString, current);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        QFETCH(int, listIndex);
        ScratchFolder exe;
        for (const char* code : {"en", "de"}) {
            // Each loadable file's application title is its own code, so
            // choice.texts.applicationTitle shows which file was read. It is empty when nothing
            // loads.
            exe.write(QStringLiteral("lang/%1/lang.xml").arg(QLatin1String(code)),
                      QByteArray("<lang><application title=\"") + code + "\"/></lang>");
        }
        // Left unclosed so that it does not parse.
        exe.write(QStringLiteral("lang/fr/lang.xml"), "<lang><application title=\"fr\"/>");
        // The folder exists but holds no lang.xml.
        QDir().mkpath(exe.path() + QStringLiteral("lang/xx"));
        QList<LanguageEntry> languages;
        for (const QString& code : listed) {
            // Listed with charset 0, using the code as the display name.
            languages.append({code, 0, code});
        }
        const LanguageChoice choice = ChooseLanguage(exe.path(), languages, current);
        QCOMPARE(choice.code, chosen);
        QCOMPARE(choice.found(), !chosen.isEmpty());
        QCOMPARE(choice.listIndex, listIndex);
        QCOMPARE(choice.texts.applicationTitle, chosen);
    }

    void shippedEnglishLoads() {
        const QString exeDir = QStringLiteral(BREL_EXE_DIR "/");
        // Reads the list shipped beside the built program. It must hold en, de, fr and es, in that
        // order, each with charset 0.
        const ResultOf<QList<LanguageEntry>> listed = ReadLanguageList(LanguageListPath(exeDir));
        QVERIFY2(listed.ok(), qPrintable(listed.message()));
        QStringList shipped;
        for (const LanguageEntry& language : listed.value()) {
            shipped << language.code + QLatin1Char(' ') + QString::number(language.charset) +
                           QLatin1Char(' ') + language.displayName;
        }
        QCOMPARE(shipped,
                 (QStringList{QStringLiteral("en 0 English"), QStringLiteral("de 0 Deutsch"),
                              QStringLiteral("fr 0 Fran\u00e7ais"),
                              QStringLiteral("es 0 Espa\u00f1ol")}));

        const LanguageChoice choice = ChooseLanguage(exeDir, listed.value(), QStringLiteral("en"));
        QCOMPARE(choice.code, QStringLiteral("en"));
        QCOMPARE(choice.listIndex, 0);
        // The shipped English texts must give the same title the program has without them,
        // starting with the frmMain caption.
        QCOMPARE(choice.texts.applicationTitle, ApplicationTitle());
        QCOMPARE(choice.texts.formCaptions.first(),
                 (QPair<QString, QString>{QStringLiteral("frmMain"), ApplicationTitle()}));
    }
};

BREL_TEST_MAIN(TestLocalisation)
#include "tst_Localisation.moc"
