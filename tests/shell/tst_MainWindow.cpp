/*
 * Tests the main window by building a real window per test and checking its menus, toolbar, pages,
 * splitters, placement, preview wiring, About box and menu painting. Each test makes a fresh Rig,
 * which owns scratch folders, scripted dialogs and the window, so tests share no window state.
 * Lookups go by object name through Rig::find, and the name lists near the top drive the shared
 * command-state check. UrlCatcher is installed for http and https for the whole run, so any link
 * the window opens is recorded rather than sent to a browser.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionMenuItem>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "app/AppFolders.h"
#include "platform/ShockwaveDurud.h"
#include "player/LivePreview.h"
#include "shell/MainFrame.h"
#include "shell/MainPlacement.h"
#include "shell/MenuStyle.h"
#include "shell/PaneSplitter.h"
#include "shell/PreviewController.h"
#include "shell/SongEditorController.h"
#include "shell/uAbout.h"
#include "shell/uMain.h"

namespace {

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL passed to open, as text, in arrival order; cleared before each test by init().
    QStringList opened;
public Q_SLOTS:
    // Registered as the http and https handler in initTestCase, so QDesktopServices::openUrl calls
    // this slot by its name "open" instead of starting a browser.
    void open(const QUrl& url) { opened << url.toString(); }
};

// One main window with its own installation, data and temporary folders.
class Rig {
public:
    // Creates the exe folder before building the window, which is given that folder, a data folder
    // prepared by PrepareAppDataDir, and a tmp folder, all under the scratch root.
    Rig() {
        QDir().mkpath(exeDir);
        window = std::make_unique<TfrmMain>(
            FolderInputs{exeDir, PrepareAppDataDir(root.path() + QStringLiteral("data")),
                         root.path() + QStringLiteral("tmp")},
            dialogs);
    }

    // Looks a child up by object name anywhere under the window; a missing name returns null and
    // logs a warning, so the test log shows which name failed.
    template <typename T = QObject>
    T* find(const QString& name) const {
        T* child = window->findChild<T*>(name);
        if (child == nullptr) {
            qWarning("no child %s", qPrintable(name));
        }
        return child;
    }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    QMenu* menu(const QString& name) const { return find<QMenu>(name); }
    // Returns whether the window was exposed, so callers wrap it in QVERIFY before measuring any
    // geometry.
    bool showAndWait() {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Members are built in declaration order: root comes first because exeDir is made from
    // root.path(), and dialogs come before window, which is given them. Destruction runs in
    // reverse, so the window goes before the dialogs and the folders.
    ScratchFolder root;
    QString exeDir = root.path() + QStringLiteral("exe/");
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

// Actions that checkCommandState expects to be enabled exactly when a project is open.
const QStringList kProjectActions = {QStringLiteral("miSPL"),
                                     QStringLiteral("miSas"),
                                     QStringLiteral("miClose"),
                                     QStringLiteral("miPPL"),
                                     QStringLiteral("miUpdatePlayer"),
                                     QStringLiteral("miRefresh"),
                                     QStringLiteral("miPiB"),
                                     QStringLiteral("miCS"),
                                     QStringLiteral("mnDefaultSettings"),
                                     QStringLiteral("mnDisplayOptions"),
                                     QStringLiteral("mnTextLabels")};
// Menus whose menu action follows the project state as well.
const QStringList kProjectMenus = {QStringLiteral("mnAlbum"), QStringLiteral("mnSong")};
// Widgets, including the tab widget and the preview, that are enabled only with a project open.
const QStringList kProjectControls = {
    QStringLiteral("ToolButton3"), QStringLiteral("ToolButton4"), QStringLiteral("ToolButton6"),
    QStringLiteral("ToolButton8"), QStringLiteral("ToolButton9"), QStringLiteral("SwfPlayer"),
    QStringLiteral("CtrlPage"),    QStringLiteral("rbMp3Local"),  QStringLiteral("rbMp3Remote"),
    QStringLiteral("rbPicLocal"),  QStringLiteral("rbPicRemote")};
// Actions that stay enabled whether or not a project is open.
const QStringList kAlwaysActions = {QStringLiteral("miNew"),         QStringLiteral("miOPL"),
                                    QStringLiteral("miIPD"),         QStringLiteral("miExit"),
                                    QStringLiteral("miAutoRefresh"), QStringLiteral("miDefSet"),
                                    QStringLiteral("miFtpSetting"),  QStringLiteral("miHelp"),
                                    QStringLiteral("miCSupport"),    QStringLiteral("miAbout")};
// Toolbar buttons that stay enabled in both states.
const QStringList kAlwaysControls = {QStringLiteral("ToolButton1"), QStringLiteral("ToolButton2"),
                                     QStringLiteral("ToolButton11")};
// Widgets whose Base palette colour follows the project state; checkCommandState compares them
// with the standard palette.
const QStringList kColouredWidgets = {QStringLiteral("ListAl"),   QStringLiteral("ListSg"),
                                      QStringLiteral("edAName"),  QStringLiteral("TntEdit1"),
                                      QStringLiteral("TntEdit2"), QStringLiteral("TntEdit3"),
                                      QStringLiteral("TntEdit4"), QStringLiteral("edComment")};

// The captions of a menu in order, "-" for a separator.
QString layoutOf(const QMenu* menu) {
    // Captions are joined with '|', and a submenu shows as its menu action's caption, so the File
    // menu reads "&New...|&Open...|Open &Recent|-|...".
    QStringList parts;
    for (const QAction* item : menu->actions()) {
        parts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return parts.join(QLatin1Char('|'));
}

// Paints one menu item with the menu style and returns the picture.
QImage paintedMenuItem(QStyleOptionMenuItem::MenuItemType type, QStyle::State state) {
    // A fresh MenuStyle, so the picture depends only on the style and the option, not on any
    // widget.
    MenuStyle style;
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.menuItemType = type;
    option.state = state;
    option.maxIconWidth = 16;
    // The text has a mnemonic and a tab-separated shortcut, the form menu items carry.
    option.text = QStringLiteral("&Save\tCtrl+S");
    option.palette = QApplication::palette();
    QImage image(200, 20, QImage::Format_RGB32);
    // Magenta is not expected in any checked pixel, so an area the style did not paint would fail
    // its comparison.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // A null widget is passed, so everything the style uses comes from the option.
    style.drawControl(QStyle::CE_MenuItem, &option, &painter, nullptr);
    return image;
}

}  // namespace

// Test cases for the main window; the QtTest runner calls initTestCase once, init before every
// test, and cleanupTestCase at the end.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The handler is kept for the whole run; aboutBoxShowsTheProgramAndCloses relies on it to
        // see whether any link was opened.
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
        }
    }
    void cleanupTestCase() {
        // Unsets the handlers before m_urls is destroyed, so QDesktopServices is not left holding
        // the object.
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // Clears the URL record so each test sees only the links it opened itself.
    void init() { m_urls.opened.clear(); }

    // Checks the states with no project, with a project, and after closing it again; the dialogs
    // record must stay empty, so changing state must open no dialog.
    void commandStateFollowsTheProject() {
        Rig rig;
        checkCommandState(rig, false);
        rig.window->SetCommandState(true);
        checkCommandState(rig, true);
        // Leaves the third page selected before closing, so the final check shows that closing
        // returns to the songs page.
        rig.find<QTabWidget>(QStringLiteral("CtrlPage"))->setCurrentIndex(2);
        rig.window->SetCommandState(false);
        checkCommandState(rig, false);
        QVERIFY(rig.dialogs.shown().isEmpty());
    }

    void hiddenAndConditionalItems() {
        Rig rig;
        QVERIFY(!rig.action(QStringLiteral("miImport"))->isVisible());
        QVERIFY(!rig.menu(QStringLiteral("miLang"))->menuAction()->isVisible());
        // Open Recent is enabled only while the recent count is above zero: 2 enables it and 0
        // disables it again.
        QAction* recent = rig.menu(QStringLiteral("miRecent"))->menuAction();
        QVERIFY(!recent->isEnabled());
        rig.window->setRecentCount(2);
        QVERIFY(recent->isEnabled());
        rig.window->setRecentCount(0);
        QVERIFY(!recent->isEnabled());
        // Hidden pieces of the preview band and the song editor.
        for (const char* name : {"pnlProgress", "LangCombo", "CharsetCombo", "edComment"}) {
            QVERIFY2(rig.find<QWidget>(QString::fromUtf8(name))->isHidden(), name);
        }
    }

    // Each row name is the object name, so a failure reports which item differed.
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // The shortcut defaults to "", which is what QKeySequence::toString gives for an item
        // without a shortcut.
        const auto row = [](const char* name, const char* caption, const char* shortcut = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption)
                                << QString::fromUtf8(shortcut);
        };
        row("miNew", "&New...", "Ctrl+N");
        row("miOPL", "&Open...", "Ctrl+O");
        row("miSPL", "&Save", "Ctrl+S");
        row("miSas", "Save &As...");
        row("miClose", "&Close", "Ctrl+W");
        row("miImport", "Import Multiple Ridad Files");
        row("miPPL", "&Publish...", "Shift+F12");
        row("miIPD", "&Install Player Design");
        row("miUpdatePlayer", "Update Player in project");
        row("miExit", "E&xit");
        row("miRefresh", "&Refresh", "F5");
        row("miPiB", "&Preview in Browser");
        row("miAutoRefresh", "&Auto-Refresh");
        row("miCS", "&Change Skin...");
        row("mnDefaultSettings", "Default &Settings...");
        row("mnDisplayOptions", "&Display Options...");
        row("mnTextLabels", "&Text Labels...");
        row("miDefSet", "Default &Settings...");
        row("miFtpSetting", "Ftp Settings...");
        row("miHelp", "&User Guide", "F1");
        row("miCSupport", "Contact Support");
        row("miAbout", "&About...");
        // Both Delete items use the Del key, one in the Album menu and one in the Song menu.
        row("miAlbumDelete", "&Delete", "Del");
        row("miSongDelete", "&Delete", "Del");
    }
    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Rig rig;
        QAction* item = rig.action(name);
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut().toString(), shortcut);
    }

    // Expected layouts are built in the form layoutOf writes: captions joined by '|', with "-" for
    // a separator.
    void menuLayout_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("layout");
        QTest::newRow("File") << QStringLiteral("mnFile")
                              << QStringLiteral(
                                     "&New...|&Open...|Open &Recent|-|&Save|Save &As...|&Close|-|"
                                     "Import Multiple Ridad Files|&Publish...|-|&Install Player "
                                     "Design|Update Player in project|-|E&xit");
        QTest::newRow("View") << QStringLiteral("mnView")
                              << QStringLiteral("&Refresh|&Preview in Browser|-|&Auto-Refresh");
        QTest::newRow("Player") << QStringLiteral("mnPlayer")
                                << QStringLiteral(
                                       "&Change Skin...|-|Default &Settings...|&Display "
                                       "Options...|&Text Labels...");
        QTest::newRow("Album") << QStringLiteral("mnAlbum")
                               << QStringLiteral(
                                      "&Add|&Edit|&Delete|Move &Up|Move Dow&n|&Select All");
        QTest::newRow("Song") << QStringLiteral("mnSong")
                              << QStringLiteral(
                                     "Add Local Songs|&Add Remote Song|&Edit|&Delete|"
                                     "Move &Up|Move Dow&n|&Select All|-|Check Songs...");
        QTest::newRow("Options") << QStringLiteral("mnOptions")
                                 << QStringLiteral(
                                        "&Language|Default &Settings...|Ftp Settings...");
        QTest::newRow("Help") << QStringLiteral("mnHelp")
                              << QStringLiteral(
                                     "&User Guide|Contact Support|-|Other Products and "
                                     "Services|-|&About...");
        // The pop-up menus carry no mnemonics and use different capitals from the menu bar's Album
        // and Song menus.
        QTest::newRow("album pop-up")
            << QStringLiteral("pmAl")
            << QStringLiteral("Add|Edit|Delete|Move Up|Move Down|Select All");
        QTest::newRow("song pop-up")
            << QStringLiteral("pmSg")
            << QStringLiteral(
                   "Add local songs|Add remote song|Edit|Delete|Move Up|Move Down|Select All");
    }
    void menuLayout() {
        QFETCH(QString, menu);
        QFETCH(QString, layout);
        Rig rig;
        QCOMPARE(layoutOf(rig.menu(menu)), layout);
    }

    // The menu bar is read through its actions' texts, so the order on screen is what is checked.
    void menuBarOrderAndToolBar() {
        Rig rig;
        QStringList titles;
        for (const QAction* entry : rig.window->menuBar()->actions()) {
            titles << entry->text();
        }
        QCOMPARE(titles.join(QLatin1Char('|')),
                 QStringLiteral("&File|&Edit|&View|&Player|Album|Song|&Options|&Help"));

        QStringList buttons;
        // Walks the toolbar's layout; items without a widget are skipped, and any widget that is
        // not a QToolButton is recorded as "|".
        const QLayout* row = rig.find<QWidget>(QStringLiteral("ToolBar1"))->layout();
        for (int i = 0; i < row->count(); ++i) {
            if (const QWidget* widget = row->itemAt(i)->widget()) {
                const auto* button = qobject_cast<const QToolButton*>(widget);
                buttons << (button != nullptr
                                ? button->objectName() + QLatin1Char('=') + button->toolTip()
                                : QStringLiteral("|"));
            }
        }
        // Each button is written as objectName=toolTip, so names, tips and order are all fixed by
        // this one comparison.
        QCOMPARE(buttons.join(QLatin1Char(',')),
                 QStringLiteral("ToolButton1=New,ToolButton2=Open,ToolButton3=Save,"
                                "ToolButton4=Close,|,tbUndo=Undo,tbRedo=Redo,|,"
                                "ToolButton6=Publish,|,ToolButton8=Refresh,"
                                "ToolButton9=Preview in Browser,|,ToolButton11=User Guide"));
        // The Open button has MenuButtonPopup, a separate arrow that opens a menu beside a normal
        // click.
        QCOMPARE(rig.find<QToolButton>(QStringLiteral("ToolButton2"))->popupMode(),
                 QToolButton::MenuButtonPopup);
    }

    // Checks the three pages in order, their tab texts and the widgets each page is.
    void pagesAndTheirControls() {
        Rig rig;
        auto* pages = rig.find<QTabWidget>(QStringLiteral("CtrlPage"));
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QStringLiteral("Playlist Editor"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Button Links"));
        QCOMPARE(pages->tabText(2), QStringLiteral("Player Options"));
        QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("tsSongs"));
        QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("tsButtons"));
        QCOMPARE(pages->widget(2)->objectName(), QStringLiteral("tsPlayer"));
        for (const char* name : {"ListAl", "ListSg"}) {
            QCOMPARE(rig.find<QListView>(QString::fromUtf8(name))->selectionMode(),
                     QAbstractItemView::ExtendedSelection);
        }
        // The preview band starts at its designed height and takes what the window gains.
        QCOMPARE(rig.find<QWidget>(QStringLiteral("panPlayer"))->minimumHeight(), 250);
        QCOMPARE(rig.find<QWidget>(QStringLiteral("panPlayer"))->maximumHeight(), QWIDGETSIZE_MAX);
        // The preview widget must be a TShockwaveDurudEx and must sit inside the sbSwfPlayer
        // scroll area.
        QVERIFY(qobject_cast<TShockwaveDurudEx*>(rig.find<QWidget>(QStringLiteral("SwfPlayer"))));
        QVERIFY(rig.find<QScrollArea>(QStringLiteral("sbSwfPlayer"))
                    ->isAncestorOf(rig.find<QWidget>(QStringLiteral("SwfPlayer"))));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("lblProgress"))->text(),
                 QStringLiteral("Please wait...working in progress!"));
        // Editors carry the number their commit dispatches on.
        const QList<QPair<const char*, int>> tags = {
            {"edAName", 1},  {"TntEdit1", 2},   {"TntEdit2", 3},
            {"TntEdit3", 4}, {"TntEdit4", 5},   {"bt1", 6},
            {"bu3", 11},     {"edComment", 12}, {"edPurchaseLink", 13}};
        // Reads the dynamic property "Tag" from each widget; a missing property gives 0 from toInt
        // and fails the comparison.
        for (const auto& [name, tag] : tags) {
            QCOMPARE(rig.find<QWidget>(QString::fromUtf8(name))->property("Tag").toInt(), tag);
        }
        for (const char* name : {"btnDefaultSettings", "btnDisplayOptions", "btnTextLabels"}) {
            QCOMPARE(rig.find<QPushButton>(QString::fromUtf8(name))->text(),
                     QStringLiteral("&Change..."));
        }
        QCOMPARE(rig.find<QAbstractButton>(QStringLiteral("cbB2"))->text(),
                 QStringLiteral("&Show this button in player"));
    }

    // Two splitters, each squeezed from either side, give four rows.
    void splitterRefusesPanesUnder120_data() {
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<bool>("firstPane");  // which pane is squeezed
        QTest::newRow("vertical, albums") << QStringLiteral("splVert") << true;
        QTest::newRow("vertical, songs") << QStringLiteral("splVert") << false;
        QTest::newRow("horizontal, lists") << QStringLiteral("splHorz") << true;
        QTest::newRow("horizontal, edit area") << QStringLiteral("splHorz") << false;
    }
    void splitterRefusesPanesUnder120() {
        QFETCH(QString, splitter);
        QFETCH(bool, firstPane);
        Rig rig;
        // The window is placed on a 1280 by 1024 screen before showing, so the panes have real
        // sizes to squeeze.
        rig.window->frame().placeOnScreen(QRect(0, 0, 1280, 1024));
        QVERIFY(rig.showAndWait());
        auto* split = rig.find<TPaneSplitter>(splitter);
        // Sizes are measured along the splitter's orientation: widths when the panes sit side by
        // side, heights when stacked.
        const bool across = split->orientation() == Qt::Horizontal;
        const auto extent = [across](const QWidget* w) {
            return across ? w->width() : w->height();
        };
        const int total = extent(split);
        const int handle = split->handleWidth();
        // Handle position at which the squeezed pane is `pane` pixels.
        const auto positionFor = [&](int pane) { return firstPane ? pane : total - handle - pane; };
        const QList<int> before = split->sizes();

        // A position giving 119 pixels is refused and the sizes stay as they were; 120 is accepted
        // and gives that pane exactly 120.
        QVERIFY(!split->tryMoveSplitter(positionFor(119), 1));
        QCOMPARE(split->sizes(), before);
        QVERIFY(split->tryMoveSplitter(positionFor(120), 1));
        QCOMPARE(extent(split->widget(firstPane ? 0 : 1)), 120);
    }

    // Sends real mouse events to the handle, so the limit is checked through the user's path as
    // well as through tryMoveSplitter.
    void draggingTheHandleIsHeldToTheLimit() {
        Rig rig;
        rig.window->frame().placeOnScreen(QRect(0, 0, 1280, 1024));
        rig.window->SetCommandState(true);  // a disabled page takes no mouse
        QVERIFY(rig.showAndWait());
        auto* split = rig.find<TPaneSplitter>(QStringLiteral("splVert"));
        // Handle 1 sits between widget 0, the albums pane, and widget 1.
        QSplitterHandle* handle = split->handle(1);
        const QWidget* albums = split->widget(0);
        const int start = albums->width();
        // A press at the handle's centre, one move by `by` pixels along x, then a release, all
        // sent straight to the handle.
        const auto drag = [handle](int by) {
            const QPoint grab(handle->width() / 2, handle->height() / 2);
            const QPoint to = grab + QPoint(by, 0);
            QMouseEvent press(QEvent::MouseButtonPress, grab, handle->mapToGlobal(grab),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            QApplication::sendEvent(handle, &move);
            QApplication::sendEvent(handle, &release);
        };
        // A drag to a 100 pixel albums pane is below the 120 limit, so the width stays where it
        // started; a drag to 150 is allowed and lands there.
        drag(100 - start);
        QCOMPARE(albums->width(), start);
        drag(150 - start);
        QCOMPARE(albums->width(), 150);
    }

    // The x position centres the window: (1280 - 584) / 2 = 348. The odd-width row pins rounding:
    // (1025 - 584) / 2 = 220.5 is expected as 221.
    void startupPlacement_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("compact");
        // Screens up to 744 high are compact, with a height 40 less than the screen's: 720 gives
        // 680 and 744 gives 704.
        QTest::newRow("720 high") << QRect(0, 0, 1280, 720) << QRect(348, 0, 584, 680) << true;
        // 600 - 40 would be 560, below the window's 570 minimum height, so 570 is expected.
        QTest::newRow("odd width, 600 high: minimum height")
            << QRect(0, 0, 1025, 600) << QRect(221, 0, 584, 570) << true;
        // On a screen starting at x 1920 the window is still centred on that screen: 1920 + 1024/2
        // - 584/2.
        QTest::newRow("second screen, 744 high")
            << QRect(1920, 0, 1024, 744) << QRect(1920 + 512 - 292, 0, 584, 704) << true;
        // From 745 high the window is not compact and keeps a height of 699.
        QTest::newRow("745 high: centred")
            << QRect(0, 0, 1024, 745) << QRect(220, 0, 584, 699) << false;
        QTest::newRow("1280 x 1024")
            << QRect(0, 0, 1280, 1024) << QRect(348, 139, 584, 699) << false;
    }
    void startupPlacement() {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QFETCH(bool, compact);
        // StartupPlacement is a pure function of the screen rectangle, so these rows need no
        // window.
        const MainPlacement placement = StartupPlacement(screen);
        QCOMPARE(placement.geometry, expected);
        QCOMPARE(placement.compact, compact);
    }

    // Moves one window from a 720 high screen to a 1024 high one and checks the same geometry
    // StartupPlacement gives for those screens.
    void windowOnLowAndHighScreens() {
        Rig rig;
        auto* edit = rig.find<QWidget>(QStringLiteral("sbEdit"));
        rig.window->frame().placeOnScreen(QRect(0, 0, 1280, 720));
        QVERIFY(rig.showAndWait());
        // QTRY_COMPARE waits, since the edit area settles only after the layout has processed the
        // show and resize; it is 110 high on the compact screen and 240 on the tall one.
        QTRY_COMPARE(edit->height(), 110);
        QCOMPARE(rig.window->pos(), QPoint(348, 0));
        QCOMPARE(rig.window->size(), QSize(584, 680));

        rig.window->frame().placeOnScreen(QRect(0, 0, 1280, 1024));
        QTRY_COMPARE(edit->height(), 240);
        QCOMPARE(rig.window->pos(), QPoint(348, 139));
        QCOMPARE(rig.window->size(), QSize(584, 699));
        // The user may make it larger, or as small as the designed limits.
        QCOMPARE(rig.window->minimumSize(), QSize(540, 570));
        QCOMPARE(rig.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // A page change by the user requests a refresh only while an edit is pending; the command
    // state's own switch back to the first page neither counts as a user change nor leaves a
    // request.
    void pageChangeWithPendingEditAsksForRefresh() {
        Rig rig;
        rig.window->SetCommandState(true);
        LivePreview& preview = rig.window->preview();
        QSignalSpy userChanges(&rig.window->frame(), &MainFrame::pageChangedByUser);
        auto* pages = rig.find<QTabWidget>(QStringLiteral("CtrlPage"));
        pages->setCurrentIndex(1);
        // Counts user page changes: this one, then the one made after marking the edit, give 2.
        QCOMPARE(userChanges.count(), 1);
        QVERIFY(!preview.refreshPending());
        rig.window->songEditor().markPending(rig.find<QLineEdit>(QStringLiteral("edAName")));
        pages->setCurrentIndex(2);
        QVERIFY(preview.refreshPending());
        // Stops the refresh timer so the pending reload does not run while the rest of the test
        // checks the state.
        preview.refreshTimer()->stop();
        // The command state's own page switching is no user's page change.
        rig.window->SetCommandState(true);
        QCOMPARE(userChanges.count(), 2);
        QVERIFY(!preview.refreshPending());
        // Setting the command state clears the request and returns to page 0 without adding a
        // third user change.
        QCOMPARE(pages->currentIndex(), 0);
    }

    // The window's commands reach the preview: requests follow Auto-Refresh, Refresh always
    // reloads, and toggling Auto-Refresh neither reloads nor loses the stored value.
    void previewCommandsReachThePreview() {
        Rig rig;
        rig.window->SetCommandState(true);
        LivePreview& preview = rig.window->preview();
        auto* autoRefresh = rig.action(QStringLiteral("miAutoRefresh"));
        QVERIFY(autoRefresh->isChecked());
        QVERIFY(preview.autoRefresh());

        // Turning Auto-Refresh off makes no request and writes autorefresh=0 to the ini file in
        // the exe folder.
        autoRefresh->trigger();
        QVERIFY(!preview.autoRefresh());
        QVERIFY(!preview.refreshPending());
        QVERIFY(
            readAll(rig.exeDir + QStringLiteral("brelmusicplayer.ini")).contains("autorefresh=0"));
        // With Auto-Refresh off, a page change after a pending edit requests nothing.
        rig.window->songEditor().markPending(rig.find<QLineEdit>(QStringLiteral("edAName")));
        rig.find<QTabWidget>(QStringLiteral("CtrlPage"))->setCurrentIndex(1);
        QVERIFY(!preview.refreshPending());

        // ToolButton8, the toolbar's Refresh, requests a reload even with Auto-Refresh off and
        // leaves it off.
        rig.find<QToolButton>(QStringLiteral("ToolButton8"))->click();
        QVERIFY(preview.refreshPending());
        QVERIFY(!preview.autoRefresh());

        // Waits up to three seconds for the preview to finish the requested reload.
        QSignalSpy reloaded(&preview, &LivePreview::reloaded);
        QVERIFY(reloaded.wait(3000));
        // With Auto-Refresh back on, a page change requests a refresh again.
        autoRefresh->trigger();
        rig.find<QTabWidget>(QStringLiteral("CtrlPage"))->setCurrentIndex(2);
        QVERIFY(preview.refreshPending());
    }

    // The preview starts with no movie and gets the placeholder under the exe folder's lang/en on
    // the first show.
    void firstShowGivesThePreviewThePlaceholderMovie() {
        Rig rig;
        auto* preview = rig.find<TShockwaveDurudEx>(QStringLiteral("SwfPlayer"));
        QVERIFY(preview->Movie().isEmpty());
        QVERIFY(rig.showAndWait());
        const QString placeholder = rig.exeDir + QStringLiteral("lang/en/no_project.swf");
        QCOMPARE(preview->Movie(), placeholder);
        // Only the first showing does it: a project's movie stays when the window reappears.
        preview->setMovie(rig.exeDir + QStringLiteral("other.swf"));
        // Hiding and showing again after a different movie is set shows the placeholder is not
        // loaded a second time.
        rig.window->hide();
        QVERIFY(rig.showAndWait());
        QCOMPARE(preview->Movie(), rig.exeDir + QStringLiteral("other.swf"));
    }

    void activationBringsThePreviewToTheFront() {
        Rig rig;
        auto* preview = rig.find<QWidget>(QStringLiteral("SwfPlayer"));
        // The test gives the preview a focus policy so whether it takes the focus can be observed.
        preview->setFocusPolicy(Qt::StrongFocus);
        rig.window->SetCommandState(true);
        QVERIFY(rig.showAndWait());
        // Focus is put on an editor first, so a move of focus to the preview is visible.
        rig.find<QWidget>(QStringLiteral("edAName"))->setFocus();
        // Clearing and then setting the active window makes the window go through activation
        // again.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(rig.window.get());
        QTRY_VERIFY(preview->hasFocus());
        // Without a project the preview is disabled and cannot take the focus.
        rig.window->SetCommandState(false);
        // With the preview disabled, asking for it to be put in front leaves the focus where it
        // was.
        rig.window->previews().KeepPreviewInFront();
        QVERIFY(!preview->hasFocus());
    }

    // The About box is modal, so triggering miAbout does not return until it closes; a zero-delay
    // timer runs the checks inside the box's event loop and then clicks OK.
    void aboutBoxShowsTheProgramAndCloses() {
        Rig rig;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            // The box is found as the active modal widget, so it must be open by the time the
            // timer fires.
            auto* box = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            QCOMPARE(box->windowTitle(), QStringLiteral("About Brellin Durud Ridad Player"));
            QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lblProductName"))->text(),
                     QStringLiteral("Brellin Durud Ridad Player"));
            QCOMPARE(box->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                     QStringLiteral("Version 4.10"));
            QVERIFY(!box->findChild<QLabel*>(QStringLiteral("imgAbout"))->pixmap().isNull());
            QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::white));
            // No address that leads nowhere: the program has no web site.
            QVERIFY(box->findChild<QLabel*>(QStringLiteral("lblWebAddress"))->isHidden());
            auto* ok = box->findChild<QPushButton*>(QStringLiteral("btnOK"));
            QCOMPARE(ok->text(), QStringLiteral("&OK"));
            // Set before the click, since the click ends the modal loop and lets trigger return.
            seen = true;
            ok->click();
        });
        rig.action(QStringLiteral("miAbout"))->trigger();
        // Shows the timer callback ran inside the modal showing and the box was closed by it.
        QVERIFY(seen);
        // The box opened no link while it was shown.
        QVERIFY(m_urls.opened.isEmpty());
        // The box was made for that showing only.
        QVERIFY(rig.window->findChildren<TfrmAbout*>().isEmpty());
    }

    // The menu bar and the File menu use MenuStyle, but the Open Recent menu does not.
    void menuStylePaintsItems() {
        Rig rig;
        QVERIFY(qobject_cast<MenuStyle*>(rig.window->menuBar()->style()));
        QVERIFY(qobject_cast<MenuStyle*>(rig.menu(QStringLiteral("mnFile"))->style()));
        QVERIFY(!qobject_cast<MenuStyle*>(rig.menu(QStringLiteral("miRecent"))->style()));

        // Colour expected at x 5, in the left column, of plain, hot and separator items.
        const QColor column(239, 239, 223);
        const QImage plain = paintedMenuItem(QStyleOptionMenuItem::Normal, QStyle::State_Enabled);
        QCOMPARE(plain.pixelColor(5, 10), column);
        // An unselected item is white at x 150.
        QCOMPARE(plain.pixelColor(150, 2), QColor(Qt::white));
        const QImage hot = paintedMenuItem(QStyleOptionMenuItem::Normal,
                                           QStyle::State_Enabled | QStyle::State_Selected);
        // A selected item has one fill colour inside and another on its top row of pixels.
        QCOMPARE(hot.pixelColor(150, 2), QColor(192, 208, 239));
        QCOMPARE(hot.pixelColor(100, 0), QColor(48, 11, 192));
        const QImage separator =
            paintedMenuItem(QStyleOptionMenuItem::Separator, QStyle::State_Enabled);
        // The separator is checked along the middle row of the 20 pixel item rectangle.
        const int middle = QRect(0, 0, 200, 20).center().y();
        // The separator line runs from x 28 to the last column, 199; x 27 is white, so the line
        // starts just right of the left column.
        QCOMPARE(separator.pixelColor(28, middle), QColor(Qt::black));
        QCOMPARE(separator.pixelColor(199, middle), QColor(Qt::black));
        QCOMPARE(separator.pixelColor(27, middle), QColor(Qt::white));
        QCOMPARE(separator.pixelColor(5, 10), column);
    }

private:
    // Shared assertion for the closed and open states; each failure message names the object that
    // failed.
    void checkCommandState(const Rig& rig, bool open) {
        for (const QString& name : kProjectActions) {
            QVERIFY2(rig.action(name)->isEnabled() == open, qPrintable(name));
        }
        for (const QString& name : kProjectMenus) {
            QVERIFY2(rig.menu(name)->menuAction()->isEnabled() == open, qPrintable(name));
        }
        for (const QString& name : kProjectControls) {
            QVERIFY2(rig.find<QWidget>(name)->isEnabled() == open, qPrintable(name));
        }
        for (const QString& name : kAlwaysActions) {
            QVERIFY2(rig.action(name)->isEnabled(), qPrintable(name));
        }
        for (const QString& name : kAlwaysControls) {
            QVERIFY2(rig.find<QWidget>(name)->isEnabled(), qPrintable(name));
        }
        const QPalette standard = QApplication::palette();
        // Open projects expect the Base colour and closed ones the Button colour, both from the
        // application palette.
        const QColor expected = standard.color(open ? QPalette::Base : QPalette::Button);
        // The check is meaningful only if the two colours differ, so this is asserted first.
        QVERIFY(standard.color(QPalette::Base) != standard.color(QPalette::Button));
        for (const QString& name : kColouredWidgets) {
            QVERIFY2(rig.find<QWidget>(name)->palette().color(QPalette::Base) == expected,
                     qPrintable(name));
        }
        // In either state the song page is the current page, even if another page was selected
        // before.
        QCOMPARE(rig.find<QTabWidget>(QStringLiteral("CtrlPage"))->currentWidget()->objectName(),
                 QStringLiteral("tsSongs"));
        // The Close button must not be left drawn as pressed after the change of state.
        QVERIFY(!rig.find<QToolButton>(QStringLiteral("ToolButton4"))->isDown());
    }

    // Receives every http and https URL the window opens during the run; see initTestCase.
    UrlCatcher m_urls;
};

BREL_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
