// The main window's frame as a user meets it: the caption through a project's life, a window
// made larger giving the preview the room, the wheel over the preview, the size and place kept
// between runs, files dropped from a file manager, the first keys users try, and the tool
// buttons that show the menu commands.
#include <QtTest>

#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>

#include "ProjectRig.h"
#include "TestMain.h"
#include "platform/ShockwaveDurud.h"
#include "player/LivePreview.h"
#include "shell/LanguageApplier.h"
#include "shell/MainFrame.h"
#include "shell/MainPlacement.h"
#include "shell/ProjectController.h"

using Answer = UserDialogs::Answer;

namespace {

const QString kProgram = QStringLiteral("Brellin Durud Ridad Player");
const QString kDash = QStringLiteral(" \u2014 ");

void forgetPlacement() {
    const auto store = TRecentItems::userStore();
    store->remove(QStringLiteral("Software/Brellin Durud Ridad Player/Window"));
    store->sync();
}

// The title the desktop shows: Qt's placeholder replaced by the unsaved mark or nothing.
QString shownTitle(const TfrmMain& window) {
    return window.windowHandle() != nullptr ? window.windowHandle()->title() : QString();
}

// Drags `urls` onto `target` and drops them there, as a file manager does.
bool dropFiles(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // What the drop starts runs once the drop event has returned.
    QCoreApplication::processEvents();
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

QSize sizeOf(const QWidget* widget) {
    return widget->size();
}

// A project whose skin (300 x 520 pixels) is taller than the preview box of a window at its
// designed size.
void openTallSkin(ProjectRig& rig) {
    rig.window->frame().placeOnScreen(QRect(0, 0, 1920, 1080));
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.newProject(QStringLiteral("pod-aurora"));
}

QScrollBar* previewScrollBar(const ProjectRig& rig) {
    return rig.window->findChild<QScrollArea*>(QStringLiteral("sbSwfPlayer"))->verticalScrollBar();
}

// Drags the first handle of `split` by `by` pixels along it, as a user does with the mouse.
void dragHandle(QSplitter* split, int by) {
    QSplitterHandle* handle = split->handle(1);
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    const QPoint to = grab + (split->orientation() == Qt::Vertical ? QPoint(0, by) : QPoint(by, 0));
    QMouseEvent press(QEvent::MouseButtonPress, grab, handle->mapToGlobal(grab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QApplication::sendEvent(handle, &move);
    QApplication::sendEvent(handle, &release);
}

void turnWheel(QWidget* over, int delta) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

}  // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { forgetPlacement(); }

    void captionFollowsTheProject_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no project") << QStringList() << kProgram << kProgram;
        QTest::newRow("new") << QStringList{QStringLiteral("new")}
                             << QStringLiteral("Untitled[*]") + kDash + kProgram
                             << QStringLiteral("Untitled") + kDash + kProgram;
        QTest::newRow("new, edited") << QStringList{QStringLiteral("new"), QStringLiteral("edit")}
                                     << QStringLiteral("Untitled[*]") + kDash + kProgram
                                     << QStringLiteral("Untitled*") + kDash + kProgram;
        QTest::newRow("edited, saved")
            << QStringList{QStringLiteral("new"), QStringLiteral("edit"), QStringLiteral("save")}
            << QStringLiteral("mix.ppl[*]") + kDash + kProgram
            << QStringLiteral("mix.ppl") + kDash + kProgram;
        QTest::newRow("saved, edited again")
            << QStringList{QStringLiteral("new"), QStringLiteral("save"), QStringLiteral("edit")}
            << QStringLiteral("mix.ppl[*]") + kDash + kProgram
            << QStringLiteral("mix.ppl*") + kDash + kProgram;
        QTest::newRow("saved, closed")
            << QStringList{QStringLiteral("new"), QStringLiteral("save"), QStringLiteral("close")}
            << kProgram << kProgram;
        QTest::newRow("edited, closed without saving")
            << QStringList{QStringLiteral("new"), QStringLiteral("edit"), QStringLiteral("close")}
            << kProgram << kProgram;
        QTest::newRow("saved, closed, opened again")
            << QStringList{QStringLiteral("new"), QStringLiteral("save"), QStringLiteral("close"),
                           QStringLiteral("open")}
            << QStringLiteral("mix.ppl[*]") + kDash + kProgram
            << QStringLiteral("mix.ppl") + kDash + kProgram;
    }
    void captionFollowsTheProject() {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        ProjectRig rig;
        const QString file = rig.root.path() + QStringLiteral("mix.ppl");
        for (const QString& step : steps) {
            if (step == QLatin1String("new")) {
                rig.newProject();
            } else if (step == QLatin1String("edit")) {
                rig.window->playlist().AddAlbum();
            } else if (step == QLatin1String("save")) {
                rig.dialogs.expectFile(file);
                rig.window->projects().SaveProject();
            } else if (step == QLatin1String("close")) {
                if (rig.window->isModified()) {
                    rig.dialogs.expectMessage(Answer::No);
                }
                rig.window->projects().CloseProject();
            } else if (step == QLatin1String("open")) {
                rig.dialogs.expectFile(file);
                rig.window->projects().OpenProject();
            }
        }
        QCOMPARE(rig.window->windowTitle(), title);
        QCOMPARE(shownTitle(*rig.window), shown);
        QVERIFY(rig.dialogs.allConsumed());
    }

    // A language that names the main window differently keeps the project's name in front.
    void captionWithTheLanguagesName() {
        ProjectRig rig(false);
        rig.root.write(QStringLiteral("exe/lang/language.xml"),
                       "<languages><lang code=\"xx\" charset=\"0\">X</lang></languages>");
        rig.root.write(QStringLiteral("exe/lang/xx/lang.xml"),
                       "<lang><formcaptions><caption name=\"frmMain\">Mein Spieler</caption>"
                       "</formcaptions></lang>");
        rig.window->settings().Language = QStringLiteral("xx");
        rig.window->show();
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Mein Spieler"));
        rig.newProject();
        rig.makeModified();
        QCOMPARE(shownTitle(*rig.window),
                 QStringLiteral("Untitled*") + kDash + QStringLiteral("Mein Spieler"));
    }

    // The designed size is where the window starts and what it can be made larger from; the
    // preview band takes every pixel it gains, and a tall skin then needs no scrolling.
    void largerWindowGivesThePreviewTheRoom() {
        ProjectRig rig;
        openTallSkin(rig);
        QCOMPARE(rig.window->minimumSize(), QSize(540, 570));
        QCOMPARE(rig.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        auto* band = rig.window->findChild<QWidget*>(QStringLiteral("panPlayer"));
        auto* pages = rig.window->findChild<QWidget*>(QStringLiteral("CtrlPage"));
        auto* box = rig.window->findChild<QScrollArea*>(QStringLiteral("sbSwfPlayer"));
        auto* control = rig.window->findChild<TShockwaveDurudEx*>(QStringLiteral("SwfPlayer"));
        QTRY_COMPARE(band->height(), 250);
        const QSize pagesBefore = sizeOf(pages);
        QCOMPARE(control->size(), QSize(300, 520));
        QVERIFY(box->verticalScrollBar()->maximum() > 0);  // the 520-pixel skin does not fit

        rig.window->resize(900, 1000);
        QTRY_COMPARE(rig.window->height(), 1000);
        QTRY_COMPARE(band->height(), 250 + 1000 - 699);
        QCOMPARE(pages->height(), pagesBefore.height());
        QCOMPARE(pages->width(), 900);
        QCOMPARE(band->width(), 900);
        QTRY_COMPARE(box->verticalScrollBar()->maximum(), 0);
        // The skin stays centred in the wider box.
        QTRY_COMPARE(control->x(), (box->viewport()->width() - 300) / 2);

        // Smaller again, the band gives the room back before the pages lose any.
        rig.window->resize(584, 699);
        QTRY_COMPARE(band->height(), 250);
        QCOMPARE(pages->height(), pagesBefore.height());
    }

    // A border the user has dragged stays where it was put: a larger window gives the room to
    // the preview band as always, but neither the band's nor the edit area's height is set back.
    void draggedBordersStay() {
        ProjectRig rig;
        rig.newProject();
        rig.window->frame().placeOnScreen(QRect(0, 0, 1280, 1024));
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        auto* band = rig.window->findChild<QWidget*>(QStringLiteral("panPlayer"));
        auto* edit = rig.window->findChild<QWidget*>(QStringLiteral("sbEdit"));
        QTRY_COMPARE(band->height(), 250);
        QTRY_COMPARE(edit->height(), 240);

        dragHandle(rig.window->findChild<QSplitter*>(QStringLiteral("splHorz")), 30);
        QCOMPARE(edit->height(), 210);
        dragHandle(rig.window->findChild<QSplitter*>(QStringLiteral("splPreview")), 40);
        QCOMPARE(band->height(), 290);
        const int pages = rig.window->findChild<QWidget*>(QStringLiteral("CtrlPage"))->height();

        rig.window->resize(rig.window->width(), rig.window->height() + 100);
        QTRY_COMPARE(rig.window->findChild<QWidget*>(QStringLiteral("CtrlPage"))->height(), pages);
        QCOMPARE(band->height(), 390);
        QCOMPARE(edit->height(), 210);
    }

    // Size and place are kept only for a window that was shown.
    void windowNeverShownKeepsNoPlacement() {
        {
            ProjectRig rig(false);
            QVERIFY(rig.window->close());
        }
        const auto store = TRecentItems::userStore();
        QVERIFY(!store->contains(
            QStringLiteral("Software/Brellin Durud Ridad Player/Window/Geometry")));
    }

    void wheelOverThePreviewScrollsTheBox() {
        ProjectRig rig;
        openTallSkin(rig);
        auto* control = rig.window->findChild<TShockwaveDurudEx*>(QStringLiteral("SwfPlayer"));
        QScrollBar* bar = previewScrollBar(rig);
        QTRY_VERIFY(bar->maximum() > 0);
        // Over the control and over the page inside it alike.
        for (QWidget* over : std::initializer_list<QWidget*>{control, control->view()}) {
            bar->setValue(0);
            turnWheel(over, -120);
            QVERIFY(bar->value() > 0);
            const int once = bar->value();
            turnWheel(over, -120);
            QCOMPARE(bar->value(), std::min(bar->maximum(), 2 * once));
            turnWheel(over, 120 * 100);  // far up: stops at the top
            QCOMPARE(bar->value(), 0);
        }
    }

    // At the end the box can reach, the wheel is the movie's (a song list inside the player
    // may scroll with it).
    void wheelAtTheEndIsLeftToTheMovie() {
        ProjectRig rig;
        openTallSkin(rig);
        auto* control = rig.window->findChild<TShockwaveDurudEx*>(QStringLiteral("SwfPlayer"));
        QScrollBar* bar = previewScrollBar(rig);
        QTRY_VERIFY(bar->maximum() > 0);
        // Stands in for the page's own drawing widget, made after the preview was set up.
        struct Movie : QWidget {
            using QWidget::QWidget;
            int wheels = 0;
            void wheelEvent(QWheelEvent* event) override {
                ++wheels;
                event->accept();
            }
        };
        auto* movie = new Movie(control->view());
        movie->resize(50, 50);
        bar->setValue(0);
        turnWheel(movie, 120);  // up, at the top
        QCOMPARE(movie->wheels, 1);
        turnWheel(movie, -120);  // down: the box's
        QCOMPARE(movie->wheels, 1);
        QVERIFY(bar->value() > 0);
        bar->setValue(bar->maximum());
        turnWheel(movie, -120);  // down, at the bottom
        QCOMPARE(movie->wheels, 2);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void sizeAndPlaceRememberedBetweenRuns() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect chosen(available.x() + 30, available.y() + 20, 560, 575);
        {
            ProjectRig first;
            QVERIFY(QTest::qWaitForWindowExposed(first.window.get()));
            first.window->setGeometry(chosen);
            QTRY_COMPARE(first.window->geometry(), chosen);
            QVERIFY(first.window->close());
        }
        ProjectRig second;
        QVERIFY(QTest::qWaitForWindowExposed(second.window.get()));
        QCOMPARE(second.window->geometry(), chosen);
    }

    void rememberedPlaceOffTheScreenIsBroughtBack() {
        const auto store = TRecentItems::userStore();
        store->setValue(QStringLiteral("Software/Brellin Durud Ridad Player/Window/Geometry"),
                        QRect(20000, 15000, 5000, 4000));
        store->sync();
        ProjectRig rig;
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The client area fits the screen; the frame is the desktop's to place.
        const QRect placed = rig.window->geometry();
        QVERIFY2(placed.width() <= available.width() && placed.height() <= available.height() &&
                     available.contains(rig.window->pos()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(rig.window->x())
                                .arg(rig.window->y())
                                .arg(rig.window->width())
                                .arg(rig.window->height())));
    }

    void droppedFiles_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("songsAfter");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("songs on the song list")
            << QStringList{QStringLiteral("one.mp3"), QStringLiteral("Two.MP3")}
            << QStringLiteral("ListSg")
            << QStringList{QStringLiteral("s0"), QStringLiteral("one"), QStringLiteral("Two")}
            << QStringList();
        QTest::newRow("a song and a text file")
            << QStringList{QStringLiteral("notes.txt"), QStringLiteral("one.mp3")}
            << QStringLiteral("ListSg") << QStringList{QStringLiteral("s0"), QStringLiteral("one")}
            << QStringList{
                   QStringLiteral("Only MP3 files can be added as songs. Not added:\r\nnotes.txt")};
        QTest::newRow("a text file alone is refused")
            << QStringList{QStringLiteral("notes.txt")} << QStringLiteral("ListSg")
            << QStringList{QStringLiteral("s0")}
            << QStringList{
                   QStringLiteral("Only MP3 files can be added as songs. Not added:\r\nnotes.txt")};
        QTest::newRow("songs on the album list are refused")
            << QStringList{QStringLiteral("one.mp3")} << QStringLiteral("ListAl")
            << QStringList{QStringLiteral("s0")}
            << QStringList{QStringLiteral("Drop a project file (.ppl) here to open it, or MP3 "
                                          "files on the song list to add them to the selected "
                                          "album.")};
    }
    void droppedFiles() {
        QFETCH(QStringList, files);
        QFETCH(QString, target);
        QFETCH(QStringList, songsAfter);
        QFETCH(QStringList, messages);
        ProjectRig rig;
        loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("s0")}}, {QStringLiteral("B"), {}}});
        ScratchFolder outside;
        QList<QUrl> urls;
        for (const QString& name : files) {
            urls << QUrl::fromLocalFile(outside.write(name, "ID3 " + name.toUtf8()));
        }
        for (int i = 0; i < messages.size(); ++i) {
            rig.dialogs.expectMessage(Answer::Ok);
        }
        auto* list = rig.list(qPrintable(target));
        QVERIFY(dropFiles(list->viewport(), urls));
        QCOMPARE(rig.items("ListSg"), songsAfter);
        QCOMPARE(rig.dialogs.shownTexts(), messages);
        // Added as Add Local Songs adds: copied into the project, the original left in place.
        for (const QString& name : files) {
            if (!name.endsWith(QLatin1String("txt"), Qt::CaseInsensitive) &&
                target == QLatin1String("ListSg")) {
                QCOMPARE(readAll(rig.work(QStringLiteral("radio/") + name)),
                         "ID3 " + name.toUtf8());
                QVERIFY(QFileInfo::exists(outside.path() + name));
            }
        }
        QCOMPARE(rig.window->isModified(), songsAfter.size() > 1);
        QVERIFY(!QFileInfo::exists(rig.work(QStringLiteral("radio/notes.txt"))));
    }

    // A project dropped anywhere on the window opens through the save-changes question, as
    // opening a recent project does; a cancelled question keeps the open project.
    void droppedProjectOpens_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("on the preview, saved answer No")
            << QStringLiteral("SwfPlayer") << int(Answer::No) << true;
        QTest::newRow("on the song list, Cancel")
            << QStringLiteral("ListSg") << int(Answer::Cancel) << false;
        QTest::newRow("on the album list, No")
            << QStringLiteral("ListAl") << int(Answer::No) << true;
    }
    void droppedProjectOpens() {
        QFETCH(QString, target);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        ProjectRig rig;
        const QString saved = rig.savedProject(QStringLiteral("dropped.ppl"));
        rig.window->projects().CloseProject();
        rig.newProject();
        rig.makeModified();
        rig.dialogs.clearShown();
        rig.dialogs.expectMessage(static_cast<Answer>(answer));
        QWidget* on = rig.window->findChild<QWidget*>(target);
        if (auto* list = qobject_cast<QAbstractItemView*>(on)) {
            on = list->viewport();
        } else if (auto* preview = qobject_cast<TShockwaveDurudEx*>(on)) {
            on = preview->view();
        }
        // The preview itself takes no drops: they reach the window.
        while (!on->acceptDrops()) {
            on = on->parentWidget();
        }
        QVERIFY(dropFiles(on, {QUrl::fromLocalFile(saved)}));
        QCOMPARE(rig.dialogs.shownTexts(),
                 QStringList{QStringLiteral("Do you want to save changes to this project?")});
        QCOMPARE(rig.window->projectFilePath(), opened ? saved : QString());
        QCOMPARE(rig.window->isModified(), !opened);
    }

    void dropWithoutFilesIsLeftToTheList() {
        ProjectRig rig;
        loadAlbums(rig, {{QStringLiteral("A"), {QStringLiteral("s0")}}});
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QWidget* viewport = rig.list("ListSg")->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(!enter.isAccepted());
    }

    // Delete acts on the list with the focus (with the command's own question); in an editor
    // it stays the editor's key. F5 reloads the preview.
    void deleteKey_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("albumsAfter");
        QTest::addColumn<QStringList>("songsAfter");
        QTest::addColumn<QString>("question");
        QTest::newRow("album list")
            << QStringLiteral("ListAl") << QStringList{QStringLiteral("B")} << QStringList()
            << QStringLiteral(
                   "Album(s) you have selected contains songs.\r\nAre you sure you "
                   "want to delete all the selected item(s)?");
        QTest::newRow("song list")
            << QStringLiteral("ListSg") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
            << QStringList{QStringLiteral("s2")}
            << QStringLiteral("This will delete multiple songs.\r\nAre you sure to proceed?");
        QTest::newRow("album name editor")
            << QStringLiteral("edAName") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
            << QStringList{QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")}
            << QString();
    }
    void deleteKey() {
        QFETCH(QString, focus);
        QFETCH(QStringList, albumsAfter);
        QFETCH(QStringList, songsAfter);
        QFETCH(QString, question);
        ProjectRig rig;
        loadAlbums(rig, {{QStringLiteral("A"),
                          {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")}},
                         {QStringLiteral("B"), {}}});
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        rig.select("ListSg", {0, 1});
        if (!question.isEmpty()) {
            rig.dialogs.expectMessage(Answer::Yes);
        }
        auto* target = rig.window->findChild<QWidget*>(focus);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Delete);
        QCOMPARE(rig.items("ListAl"), albumsAfter);
        if (focus != QLatin1String("ListAl")) {
            QCOMPARE(rig.items("ListSg"), songsAfter);
        }
        QCOMPARE(rig.dialogs.shownTexts(),
                 question.isEmpty() ? QStringList() : QStringList{question});
    }

    void f5ReloadsThePreview() {
        ProjectRig rig;
        rig.newProject();
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QTRY_VERIFY(!rig.window->preview().refreshPending());
        rig.window->preview().setAutoRefresh(false);
        QTest::keyClick(rig.window.get(), Qt::Key_F5);
        QVERIFY(rig.window->preview().refreshPending());
    }

    // A tool button runs its menu command once, and shows the command's state.
    void toolButtonsRunTheirCommandOnce() {
        ProjectRig rig;
        rig.skins.expectSkin(kSkin);
        auto* newButton = rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton1"));
        QTest::mouseClick(newButton, Qt::LeftButton);
        QVERIFY(rig.skins.choices.isEmpty());
        QCOMPARE(rig.skins.askedWithSkinIds.size(), 1);
        auto* save = rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton3"));
        QVERIFY(save->isEnabled());
        rig.action("miSPL")->setEnabled(false);
        QVERIFY(!save->isEnabled());
    }

    // A translated tool-button hint survives every later change of its command, enabling
    // included; the command's menu item keeps its own translated text.
    void translatedButtonHintSurvivesCommandChanges() {
        ProjectRig rig;
        LanguageTexts texts;
        texts.forms << FormTexts{
            QStringLiteral("frmMain"),
            {{QStringLiteral("ToolButton3"), QString(), QStringLiteral("Speichern")},
             {QStringLiteral("miSPL"), QStringLiteral("&Sichern"), QString()}}};
        ApplyLanguageTexts(texts, {rig.window.get()});
        auto* button = rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton3"));
        QCOMPARE(button->toolTip(), QStringLiteral("Speichern"));
        QCOMPARE(rig.action("miSPL")->text(), QStringLiteral("&Sichern"));
        rig.newProject();  // enables Save
        QVERIFY(button->isEnabled());
        rig.dialogs.expectMessage(Answer::No);
        rig.makeModified();
        rig.window->projects().CloseProject();  // disables it
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("Speichern"));
        // The untranslated buttons keep their designed hints through the same changes.
        QCOMPARE(rig.window->findChild<QToolButton*>(QStringLiteral("ToolButton4"))->toolTip(),
                 QStringLiteral("Close"));
    }
};

BREL_TEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
