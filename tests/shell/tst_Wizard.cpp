/*
 * Drives the start-up wizard dialog through real mouse clicks and key presses. It checks which of
 * the wizard's actions get called and how the dialog closes. A Harness builds TfrmWizard with
 * scripted dialogs and callbacks that only count or record calls, and fills its recent-projects
 * combo through TRecentItems. It also offers a small step language (click, alt, key, type, close)
 * to act as a user would. Each test shows the wizard, runs steps, then reads control states, the
 * recorded calls and a spy on finished. That spy tells Accepted, Rejected and the wizard's own
 * exit result apart.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "shell/Recent.h"
#include "shell/uWizard.h"

namespace {

// Error text the wizard must show when the chosen project path is not an existing file.
const QString kMissing = QStringLiteral("The project file you selected does not exist");

// A wizard as the main window sets it up (recent list filled by TRecentItems), with actions that
// only record what they were asked to do. Nothing the actions do touches a project, which is
// also what happens when the user cancels the skin gallery after choosing New.
class Harness {
public:
    // The action callbacks capture this, so the Harness owns the wizard and cannot be copied. A
    // copy's callbacks would still write to the original object.
    explicit Harness(const QStringList& recentNewestFirst, QWidget* parent = nullptr) {
        WizardActions actions;
        actions.startNewProject = [this] { ++newProjectCalls; };
        actions.openRecent = [this](const QString& path) {
            opened.append(path);
            // Sampled at the moment of opening, so tests can tell the progress panel is shown
            // during the open and hidden again after it.
            progressShownWhileOpening = get<QWidget>(QStringLiteral("pnlProgress"))->isVisible();
        };
        // Returns whatever fileToChoose holds. The browse rows that leave it empty expect the
        // combo unchanged, as after a cancelled file dialog.
        actions.chooseProjectFile = [this] {
            ++chooseCalls;
            return fileToChoose;
        };
        actions.exitApplication = [this] { ++exitCalls; };
        wizard = std::make_unique<TfrmWizard>(dialogs, actions, parent);
        // The spy starts right after construction, so it records every finished signal; closedWith
        // then requires exactly one.
        finished = std::make_unique<QSignalSpy>(wizard.get(), &QDialog::finished);
        TRecentItems recent;
        recent.SetMaxCount(10);
        // Walks the list backwards, so entries are added oldest first and the newest path is the
        // last one added.
        for (auto it = recentNewestFirst.crbegin(); it != recentNewestFirst.crend(); ++it) {
            recent.Add(*it);
        }
        recent.FillComboBox(wizard->recentCombo());
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Returns false if the window never becomes active. Tests wrap it in QVERIFY so keyboard steps
    // reach a focused window.
    bool show() {
        wizard->show();
        wizard->activateWindow();
        return QTest::qWaitForWindowActive(wizard.get());
    }

    template <typename T = QWidget>
    T* get(const QString& name) const {
        T* widget = wizard->findChild<T*>(name);
        if (widget == nullptr) {
            qWarning("no control %s", qPrintable(name));
        }
        return widget;
    }
    QComboBox* combo() const { return get<QComboBox>(QStringLiteral("cmbRecent")); }
    bool enabled(const char* name) const { return get(QString::fromLatin1(name))->isEnabled(); }

    // Runs user steps, each "verb argument": click <control>, alt <letter>, key Return|Escape,
    // type <text> (replaces the combo's text), close (the title bar's close button).
    void perform(const QStringList& steps) {
        for (const QString& step : steps) {
            // Only the first blank splits verb from argument. "type /p/My Show.ppl" keeps its
            // inner space, "type  " types one blank, and a step with no blank has an empty
            // argument.
            const qsizetype blank = step.indexOf(QLatin1Char(' '));
            const QString verb = blank < 0 ? step : step.left(blank);
            const QString arg = blank < 0 ? QString() : step.mid(blank + 1);
            if (verb == QLatin1String("click")) {
                click(get(arg));
            } else if (verb == QLatin1String("alt")) {
                QTest::keyClick(wizard.get(), arg.at(0).toLatin1(), Qt::AltModifier);
                // An accelerator presses its button and releases it a moment later.
                QTRY_VERIFY(!anyButtonDown());
            } else if (verb == QLatin1String("key")) {
                // Keys go to the focused widget, so Return acts as it would for a user; with no
                // focus the wizard itself receives them.
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target ? target : wizard.get(),
                                arg == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
            } else if (verb == QLatin1String("type")) {
                combo()->setFocus();
                QLineEdit* line = combo()->lineEdit();
                // Ctrl+A then Backspace empties the line first, so the typed text replaces the old
                // one; an empty argument just leaves the combo blank.
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(line, Qt::Key_Backspace);
                QTest::keyClicks(line, arg);
            } else if (verb == QLatin1String("close")) {
                // close() sends the same close event as the title bar's button.
                wizard->close();
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
    }

    // True while any button in the wizard is still held down, as an accelerator leaves it for a
    // moment.
    bool anyButtonDown() const {
        const auto buttons = wizard->findChildren<QAbstractButton*>();
        return std::any_of(buttons.cbegin(), buttons.cend(),
                           [](const QAbstractButton* b) { return b->isDown(); });
    }

    // Radio buttons react only on their indicator and caption, so click near the left edge.
    static void click(QWidget* widget) {
        // Clicks 6 pixels from the left edge at half the widget's height.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }

    // The dialog must be hidden, must have emitted finished exactly once, and that emission's
    // first argument must equal result.
    bool closedWith(int result) const {
        return !wizard->isVisible() && finished->count() == 1 &&
               finished->at(0).at(0).toInt() == result;
    }
    // Open means still visible and finished never emitted.
    bool stillOpen() const { return wizard->isVisible() && finished->isEmpty(); }

    // Supplies scripted answers to message boxes and records each one shown, with its text, kind
    // and buttons.
    ScriptedDialogs dialogs;
    int newProjectCalls = 0;
    int chooseCalls = 0;
    int exitCalls = 0;
    QStringList opened;
    bool progressShownWhileOpening = false;
    QString fileToChoose;
    std::unique_ptr<TfrmWizard> wizard;
    std::unique_ptr<QSignalSpy> finished;
};

// Splits a '|'-separated script into steps, for example "click radLoad|click bbtnNext" into two.
QStringList steps(const char* joined) {
    return QString::fromUtf8(joined).split(QLatin1Char('|'));
}

}  // namespace

class TestWizard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formShowsItsControls() {
        Harness h({});
        QVERIFY(h.show());
        QCOMPARE(h.wizard->windowTitle(), QStringLiteral("Wizard"));
        QCOMPARE(h.wizard->size(), QSize(596, 387));
        // Equal minimum and maximum sizes keep the dialog at its fixed 596 by 387.
        QCOMPARE(h.wizard->minimumSize(), h.wizard->maximumSize());
        const QList<QPair<const char*, const char*>> texts = {
            {"radNew", "&Start New Project"},
            {"lblNew", "Create new Durud MP3 Player. "},
            {"radLoad", "&Load Existing Project"},
            {"lblLoad", "Load existing Durud MP3 Player."},
            {"lblLocation", "Project Location :"},
            {"sbtnOpen", "Browse"},
            {"bbtnClose", "&Exit"},
            {"bbtnCancel", "&Cancel"},
            {"bbtnNext", "&Next"},
            {"lblLoading", "Loading:"}};
        for (const auto& [name, text] : texts) {
            QWidget* w = h.get(QString::fromLatin1(name));
            QVERIFY2(w, name);
            QCOMPARE(w->property("text").toString(), QString::fromUtf8(text));
        }
        QVERIFY(h.get(QStringLiteral("radNew"))->font().bold());
        QVERIFY(h.get(QStringLiteral("radLoad"))->font().bold());
        QCOMPARE(h.get(QStringLiteral("lblNew"))->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(h.get(QStringLiteral("lblLoad"))->cursor().shape(), Qt::PointingHandCursor);
        auto* browse = h.get<QToolButton>(QStringLiteral("sbtnOpen"));
        QVERIFY(browse->autoRaise());
        QCOMPARE(browse->toolTip(), QStringLiteral("Click to choose a file"));
        QVERIFY(h.combo()->isEditable());
        QVERIFY(h.get<QPushButton>(QStringLiteral("bbtnNext"))->isDefault());
        QVERIFY(!h.get(QStringLiteral("lblRecent"))->isVisible());
        QVERIFY(!h.get(QStringLiteral("pnlProgress"))->isVisible());
        // Samples background colours: one near the bottom of the dialog, and one 8 pixels inside
        // the choices panel's lower-right corner.
        QCOMPARE(h.wizard->grab().toImage().pixelColor(300, 380), QColor(233, 233, 233));
        QWidget* choices = h.get(QStringLiteral("pnlChoices"));
        QCOMPARE(choices->grab().toImage().pixelColor(choices->width() - 8, choices->height() - 8),
                 QColor(249, 249, 249));
        QCOMPARE(h.get<QLabel>(QStringLiteral("imgWizard"))->width(), 185);
        QCOMPARE(h.get<QLabel>(QStringLiteral("imgWizard"))->pixmap().width(), 185);
    }

    void firstShowOffersMostRecentEntry() {
        const QStringList recent = {QStringLiteral("/p/newest.ppl"), QStringLiteral("/p/old.ppl")};
        Harness h(recent);
        // Before showing, the combo sits on index 1 as filling left it; showing must move it to
        // the newest entry.
        QCOMPARE(h.combo()->currentIndex(), 1);  // as the recent list leaves it
        QVERIFY(h.show());
        QCOMPARE(h.combo()->count(), 2);
        QCOMPARE(h.combo()->currentText(), recent.at(0));
        QCOMPARE(h.combo()->toolTip(), recent.at(0));
        QCOMPARE(h.get<QLabel>(QStringLiteral("lblRecent"))->text(), recent.at(0));
        QVERIFY(h.get<QRadioButton>(QStringLiteral("radNew"))->isChecked());
        // New is the starting choice, so the combo stays disabled until Load is picked.
        QVERIFY(!h.enabled("cmbRecent"));
        QVERIFY(h.enabled("bbtnNext"));
    }

    void centresOnParent() {
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 720, 540);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // With the main window as parent, the wizard is expected to appear centred over it.
        Harness h({}, &mainWindow);
        QVERIFY(h.show());
        const QPoint offset =
            h.wizard->frameGeometry().center() - mainWindow.frameGeometry().center();
        // Allows 2 pixels of total offset for rounding when halving the sizes.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void nextWithNewRunsNewAndCloses_data() {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("steps");
        const QStringList one = {QStringLiteral("/p/a.ppl")};
        QTest::newRow("empty recent list") << QStringList() << steps("click bbtnNext");
        // Clicking an option's description label selects that option, just as its radio button
        // does.
        QTest::newRow("back from load by the description")
            << one << steps("click radLoad|click lblNew|click bbtnNext");
        QTest::newRow("back from load by the radio button")
            << one << steps("click lblLoad|click radNew|click bbtnNext");
        // Return reaches Next, the default button.
        QTest::newRow("Enter") << one << steps("key Return");
        // Alt+L picks Load, Alt+S returns to Start New, then Alt+N presses Next.
        QTest::newRow("accelerators") << one << steps("alt L|alt S|alt N");
    }
    void nextWithNewRunsNewAndCloses() {
        QFETCH(QStringList, recent);
        QFETCH(QStringList, steps);
        Harness h(recent);
        QVERIFY(h.show());
        QCOMPARE(h.combo()->count(), recent.size());
        QVERIFY(h.get<QRadioButton>(QStringLiteral("radNew"))->isChecked());
        QVERIFY(!h.enabled("cmbRecent"));
        QVERIFY(!h.enabled("sbtnOpen"));
        QVERIFY(h.enabled("bbtnNext"));
        h.perform(steps);
        QCOMPARE(h.newProjectCalls, 1);
        QCOMPARE(h.opened, QStringList());
        QVERIFY(h.closedWith(QDialog::Accepted));
    }

    void loadEnablesNextByComboText_data() {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nextEnabled");
        const QString a = QStringLiteral("/p/a.ppl");
        QTest::newRow("empty list")
            << QStringList() << steps("click radLoad") << QString() << false;
        // A blank alone does not count as a path, so Next stays disabled.
        QTest::newRow("empty list, a blank typed")
            << QStringList() << steps("click lblLoad|type  ") << QStringLiteral(" ") << false;
        QTest::newRow("empty list, a path typed")
            << QStringList() << steps("click radLoad|type /p/b.ppl") << QStringLiteral("/p/b.ppl")
            << true;
        QTest::newRow("recent entry offered")
            << QStringList{a} << steps("click lblLoad") << a << true;
        // "type " with nothing after it clears the offered entry, which disables Next.
        QTest::newRow("recent entry erased")
            << QStringList{a} << steps("click radLoad|type ") << QString() << false;
    }
    void loadEnablesNextByComboText() {
        QFETCH(QStringList, recent);
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        QFETCH(bool, nextEnabled);
        Harness h(recent);
        QVERIFY(h.show());
        h.perform(steps);
        // Whichever route was taken, Load is checked and both the combo and Browse are enabled.
        // The tooltip and lblRecent mirror the combo's text.
        QVERIFY(h.get<QRadioButton>(QStringLiteral("radLoad"))->isChecked());
        QVERIFY(h.enabled("cmbRecent"));
        QVERIFY(h.enabled("sbtnOpen"));
        QCOMPARE(h.combo()->currentText(), text);
        QCOMPARE(h.combo()->toolTip(), text);
        QCOMPARE(h.get<QLabel>(QStringLiteral("lblRecent"))->text(), text);
        QCOMPARE(h.enabled("bbtnNext"), nextEnabled);
        QVERIFY(h.stillOpen());
    }

    void pickingAnEntryUpdatesHintAndNext() {
        const QStringList recent = {QStringLiteral("/p/a.ppl"), QStringLiteral("/p/b.ppl")};
        Harness h(recent);
        QVERIFY(h.show());
        h.perform(steps("click radLoad|type "));
        QVERIFY(!h.enabled("bbtnNext"));
        h.combo()->setFocus();
        // After the text was cleared, the Down key still selects the second entry and Next becomes
        // enabled again.
        QTest::keyClick(h.combo(), Qt::Key_Down);  // picks the next entry, as the arrow key does
        QCOMPARE(h.combo()->currentText(), recent.at(1));
        QCOMPARE(h.combo()->toolTip(), recent.at(1));
        QCOMPARE(h.get<QLabel>(QStringLiteral("lblRecent"))->text(), recent.at(1));
        QVERIFY(h.enabled("bbtnNext"));
    }

    void nextWithLoadOpensExistingFile_data() {
        QTest::addColumn<bool>("fileInRecentList");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("recent entry, Next clicked")
            << true << steps("click radLoad|click bbtnNext");
        // %1 is replaced below by the real file path, which contains a space.
        QTest::newRow("path typed, Enter") << false << steps("click radLoad|type %1|key Return");
        QTest::newRow("accelerators") << true << steps("alt L|alt N");
    }
    void nextWithLoadOpensExistingFile() {
        QFETCH(bool, fileInRecentList);
        QFETCH(QStringList, steps);
        ScratchFolder dir;
        // Real files are written because Load only opens a path that exists as a file.
        const QString file = dir.write(QStringLiteral("My Show.ppl"), "PK");
        const QString other = dir.write(QStringLiteral("other.ppl"), "PK");
        Harness h(fileInRecentList ? QStringList{file, other} : QStringList());
        QVERIFY(h.show());
        // replaceInStrings changes the list in place and returns it, so the steps carry the real
        // path.
        h.perform(steps.replaceInStrings(QStringLiteral("%1"), file));
        QCOMPARE(h.opened, QStringList{file});
        // The progress panel is shown during the open and hidden once the wizard closes.
        QVERIFY(h.progressShownWhileOpening);
        QVERIFY(!h.get(QStringLiteral("pnlProgress"))->isVisible());
        QCOMPARE(h.get<QLabel>(QStringLiteral("lblRecent"))->text(), file);
        QCOMPARE(h.newProjectCalls, 0);
        // A successful open shows no message box.
        QVERIFY(h.dialogs.shown().isEmpty());
        QVERIFY(h.closedWith(QDialog::Accepted));
    }

    void missingProjectFileKeepsWizardOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("file deleted since") << QStringLiteral("gone.ppl");
        QTest::newRow("a folder, not a file") << QStringLiteral("folder.ppl");
    }
    void missingProjectFileKeepsWizardOpen() {
        QFETCH(QString, name);
        ScratchFolder dir;
        const QString path = dir.path() + name;
        // gone.ppl is written and then removed, so its path names nothing; folder.ppl becomes a
        // directory. Both rows therefore give a path that is not an existing file.
        QVERIFY(QFile::remove(dir.write(QStringLiteral("gone.ppl"), "PK")));
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("folder.ppl")));
        Harness h({path});
        QVERIFY(h.show());
        // The answer must be scripted before the click, because the message box appears during the
        // Next click.
        h.dialogs.expectMessage(UserDialogs::Answer::Ok);
        h.perform(steps("click lblLoad|click bbtnNext"));
        QCOMPARE(h.dialogs.shownTexts(), QStringList{kMissing});
        QCOMPARE(h.dialogs.shown().at(0).kind, UserDialogs::Kind::Error);
        QCOMPARE(h.dialogs.shown().at(0).buttons, UserDialogs::Buttons::Ok);
        QCOMPARE(h.opened, QStringList());
        QCOMPARE(h.newProjectCalls, 0);
        QVERIFY(!h.get(QStringLiteral("pnlProgress"))->isVisible());
        QVERIFY(h.stillOpen());
        QVERIFY(h.enabled("bbtnNext"));  // the user may correct the path and try again
    }

    void browse_data() {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nextEnabled");
        const QString a = QStringLiteral("/p/a.ppl"), b = QStringLiteral("/q/b c.ppl");
        QTest::newRow("cancelled, empty list") << QStringList() << QString() << QString() << false;
        // Cancelling Browse keeps the offered entry's text, so Next stays enabled.
        QTest::newRow("cancelled, entry kept") << QStringList{a} << QString() << a << true;
        QTest::newRow("file chosen, empty list") << QStringList() << b << b << true;
        // A chosen file replaces the text but is not added to the list; the count is unchanged.
        QTest::newRow("file chosen over an entry") << QStringList{a} << b << b << true;
    }
    void browse() {
        QFETCH(QStringList, recent);
        QFETCH(QString, chosen);
        QFETCH(QString, text);
        QFETCH(bool, nextEnabled);
        Harness h(recent);
        h.fileToChoose = chosen;
        QVERIFY(h.show());
        h.perform(steps("click radLoad|click sbtnOpen"));
        QCOMPARE(h.chooseCalls, 1);
        QCOMPARE(h.combo()->currentText(), text);
        // Browsing never changes how many entries the combo holds.
        QCOMPARE(h.combo()->count(), recent.size());
        QCOMPARE(h.get<QLabel>(QStringLiteral("lblRecent"))->text(), text);
        QVERIFY(h.get<QRadioButton>(QStringLiteral("radLoad"))->isChecked());
        QVERIFY(h.enabled("cmbRecent"));
        QCOMPARE(h.enabled("bbtnNext"), nextEnabled);
        QCOMPARE(h.opened, QStringList());
        QVERIFY(h.stillOpen());
    }

    void closesWithoutProjectCommand_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("exitCalls");
        // Only Exit calls exitApplication, once, and closes with the wizard's own ExitResult.
        // Cancel, Escape and the title bar simply reject.
        QTest::newRow("Exit") << steps("click bbtnClose") << int(TfrmWizard::ExitResult) << 1;
        QTest::newRow("Exit by accelerator") << steps("alt E") << int(TfrmWizard::ExitResult) << 1;
        QTest::newRow("Cancel") << steps("click bbtnCancel") << int(QDialog::Rejected) << 0;
        QTest::newRow("Cancel by accelerator") << steps("alt C") << int(QDialog::Rejected) << 0;
        QTest::newRow("Escape") << steps("key Escape") << int(QDialog::Rejected) << 0;
        QTest::newRow("title bar") << steps("close") << int(QDialog::Rejected) << 0;
    }
    void closesWithoutProjectCommand() {
        QFETCH(QStringList, steps);
        QFETCH(int, result);
        QFETCH(int, exitCalls);
        Harness h({QStringLiteral("/p/a.ppl")});
        QVERIFY(h.show());
        // Load is selected first, so every way of closing is also checked from that state, and
        // none of them opens a project.
        h.perform(QStringList{QStringLiteral("click radLoad")} + steps);
        QCOMPARE(h.exitCalls, exitCalls);
        QCOMPARE(h.newProjectCalls, 0);
        QCOMPARE(h.opened, QStringList());
        QCOMPARE(h.chooseCalls, 0);
        QVERIFY(h.closedWith(result));
    }
};

BREL_TEST_MAIN(TestWizard)
#include "tst_Wizard.moc"
