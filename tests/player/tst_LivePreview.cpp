/*
 * Exercises LivePreview, which drives a TShockwaveDurudEx control placed inside a QScrollArea.
 * Refresh requests are gathered by a one-second single-shot timer, and each reload shows the
 * language's no_swf placeholder before the project movie. Every test builds a fresh PreviewRig,
 * records the paths the control receives through its movieChanged signal, and checks them along
 * with the timer's state. Skin layouts are checked for the scale mode they pick, for the control's
 * size and centred position in a 580 by 300 box, and for how a bad dimension stops the step.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include "TestMain.h"
#include "platform/ShockwaveDurud.h"
#include "player/LivePreview.h"

namespace {

// A preview in its box, with an installation folder holding the English placeholders, and a
// record of every movie the control was given.
struct PreviewRig {
    ScratchFolder exeDir;
    QScrollArea box;
    TShockwaveDurudEx* control = new TShockwaveDurudEx;
    // Members are built in declaration order, so exeDir, box and control all exist by the time the
    // preview is constructed with them; moving this line above them would hand it unbuilt objects.
    LivePreview preview{control, &box, exeDir.path()};
    // Each path the control is given, in order, so tests can see the placeholder come before the
    // project.
    QStringList movies;
    QString noSwf;
    QString project;

    PreviewRig() {
        // Only the English placeholders exist, so the tests see English paths unless they change
        // the language.
        noSwf = exeDir.write(QStringLiteral("lang/en/no_swf.swf"), "<p>loading</p>");
        exeDir.write(QStringLiteral("lang/en/no_project.swf"), "<p>no project</p>");
        project = exeDir.write(QStringLiteral("Work/mp3player.swf"), "<p>player</p>");
        // The control is the lambda's context object, so the recording stops when the control is
        // destroyed.
        QObject::connect(control, &TShockwaveDurudEx::movieChanged, control,
                         [this](const QString& path) { movies << path; });
        // The centring tests measure against this box, so a 300 wide control lands at x = (580 -
        // 300) / 2 = 140.
        box.resize(580, 300);
    }
};

// Either dimension may be std::nullopt, which applySkinLayout treats as absent, leaving that axis
// as it was.
SkinLayout layoutOf(const QString& type, std::optional<QString> width,
                    std::optional<QString> height) {
    return SkinLayout{type, std::move(width), std::move(height)};
}

}  // namespace

class TestLivePreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timerIsTheOneSecondOneShot() {
        PreviewRig rig;
        // The timer is found as a child of the preview by its object name, so renaming it breaks
        // this test.
        QTimer* timer = rig.preview.findChild<QTimer*>(QStringLiteral("tmrRefresh"));
        QVERIFY(timer);
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isActive());
        QVERIFY(rig.preview.autoRefresh());
        QCOMPARE(rig.preview.previewMoviePath(), QString());
    }

    // The three requests are 400 ms apart. A timer started by the first request and not restarted
    // fires once, near 1000 ms.
    void requestsWithinOneSecondGiveOneReloadAfterTheFirst() {
        PreviewRig rig;
        rig.preview.setPreviewMoviePath(rig.project);
        QElapsedTimer clock;
        qint64 reloadedAt = -1;
        int reloads = 0;
        connect(&rig.preview, &LivePreview::reloaded, this, [&] {
            ++reloads;
            reloadedAt = clock.elapsed();
        });
        clock.start();
        rig.preview.RequestPreviewRefresh();
        QTest::qWait(400);
        rig.preview.RequestPreviewRefresh();
        QTest::qWait(400);
        rig.preview.RequestPreviewRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(reloads, 1, 5000);
        // A restarted timer would fire 1800 ms after the first request at the earliest.
        QVERIFY2(reloadedAt >= 950 && reloadedAt < 1700, qPrintable(QString::number(reloadedAt)));
        // Waiting past the time a second firing would come shows that the later requests did not
        // queue another reload.
        QTest::qWait(1300);
        QCOMPARE(reloads, 1);
        QCOMPARE(rig.movies, (QStringList{rig.noSwf, rig.project}));
        QVERIFY(!rig.preview.refreshPending());
    }

    void autoRefreshOffIgnoresRequestsButNotForce() {
        PreviewRig rig;
        rig.preview.setPreviewMoviePath(rig.project);
        rig.preview.setAutoRefresh(false);
        rig.preview.RequestPreviewRefresh();
        // With auto refresh off, a request does not even start the timer.
        QVERIFY(!rig.preview.refreshPending());
        QTest::qWait(1200);
        QVERIFY(rig.movies.isEmpty());

        QSignalSpy reloaded(&rig.preview, &LivePreview::reloaded);
        rig.preview.ForcePreviewRefresh();
        // A forced refresh still goes through the timer rather than loading at once, so it is
        // pending right after the call.
        QVERIFY(rig.preview.refreshPending());
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 5000);
        QCOMPARE(rig.movies, (QStringList{rig.noSwf, rig.project}));
        QVERIFY(!rig.preview.autoRefresh());
    }

    void forceDuringPendingRequestAddsNothing() {
        PreviewRig rig;
        rig.preview.setPreviewMoviePath(rig.project);
        QSignalSpy reloaded(&rig.preview, &LivePreview::reloaded);
        rig.preview.RequestPreviewRefresh();
        const int remaining = rig.preview.refreshTimer()->remainingTime();
        QTest::qWait(300);
        rig.preview.ForcePreviewRefresh();
        // The remaining time must have dropped by roughly the 300 ms waited, with 50 ms of slack;
        // a restarted timer would read about 1000 again.
        QVERIFY(rig.preview.refreshTimer()->remainingTime() <= remaining - 250);
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 5000);
        QTest::qWait(1200);
        QCOMPARE(reloaded.count(), 1);
    }

    void togglingAutoRefreshDoesNotReload() {
        PreviewRig rig;
        rig.preview.setPreviewMoviePath(rig.project);
        rig.preview.setAutoRefresh(false);
        // Turning auto refresh back on does not start a refresh by itself.
        rig.preview.setAutoRefresh(true);
        QVERIFY(!rig.preview.refreshPending());
        rig.preview.setAutoRefresh(false);
        QTest::qWait(1200);
        QVERIFY(rig.movies.isEmpty());
    }

    void reloadOfUnchangedPathStillLoadsThePlaceholderFirst() {
        PreviewRig rig;
        rig.preview.setPreviewMoviePath(rig.project);
        QSignalSpy reloaded(&rig.preview, &LivePreview::reloaded);
        rig.preview.ForcePreviewRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, 5000);
        rig.preview.ForcePreviewRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 2, 5000);
        // The placeholder is loaded before the project on every reload, even when the path is
        // unchanged, so two reloads give four entries.
        QCOMPARE(rig.movies, (QStringList{rig.noSwf, rig.project, rig.noSwf, rig.project}));
        QCOMPARE(rig.control->Movie(), rig.project);
    }

    void placeholdersComeFromTheLanguageFolderWhateverTheCase() {
        PreviewRig rig;
        // Upper-case folder and file names show that the lookup under lang/de matches them
        // regardless of case.
        const QString upper =
            rig.exeDir.write(QStringLiteral("lang/DE/No_Project.SWF"), "<p>kein Projekt</p>");
        rig.preview.setLanguage(QStringLiteral("de"));
        QCOMPARE(rig.preview.noProjectMoviePath(), upper);
        // Missing: the plain path, so the control shows an empty page.
        QCOMPARE(rig.preview.noSwfMoviePath(),
                 rig.exeDir.path() + QStringLiteral("lang/de/no_swf.swf"));

        rig.preview.setPreviewMoviePath(rig.project);
        // showPlaceholder loads only the no-project movie: the preview path stays and no reload is
        // scheduled.
        rig.preview.showPlaceholder();
        QCOMPARE(rig.movies, QStringList{upper});
        QCOMPARE(rig.preview.previewMoviePath(), rig.project);
        QVERIFY(!rig.preview.refreshPending());
    }

    void scaleModeFollowsSkinType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("mode");
        // Only the exact lower-case "pod" selects mode 0; "Pod", other types and an empty type all
        // give 3.
        QTest::newRow("pod") << QStringLiteral("pod") << 0;
        QTest::newRow("Pod") << QStringLiteral("Pod") << 3;
        QTest::newRow("mini") << QStringLiteral("mini") << 3;
        QTest::newRow("bar") << QStringLiteral("bar") << 3;
        QTest::newRow("empty") << QString() << 3;
    }
    void scaleModeFollowsSkinType() {
        QFETCH(QString, type);
        QFETCH(int, mode);
        PreviewRig rig;
        // Start from the other mode so every row shows a change.
        rig.control->setScaleMode(mode == 0 ? 3 : 0);
        QVERIFY(rig.preview.applySkinLayout(layoutOf(type, std::nullopt, std::nullopt)).ok());
        QCOMPARE(rig.control->ScaleMode(), mode);
        QCOMPARE(rig.preview.skinType(), type);
    }

    void controlIsSizedAndCentredInTheBox_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QRect>("geometry");
        // The offsets are (580 - 300) / 2 = 140 and (300 - 200) / 2 = 50.
        QTest::newRow("narrow") << QStringLiteral("300") << QStringLiteral("200")
                                << QRect(140, 50, 300, 200);
        // Integer division gives (580 - 301) / 2 = 139 and (300 - 299) / 2 = 0.
        QTest::newRow("odd difference")
            << QStringLiteral("301") << QStringLiteral("299") << QRect(139, 0, 301, 299);
        QTest::newRow("as wide as the box")
            << QStringLiteral("580") << QStringLiteral("300") << QRect(0, 0, 580, 300);
        // A negative horizontal offset becomes 0, so the control starts at the left edge, while
        // the height still centres at (300 - 100) / 2 = 100.
        QTest::newRow("wider than the box")
            << QStringLiteral("700") << QStringLiteral("100") << QRect(0, 100, 700, 100);
    }
    void controlIsSizedAndCentredInTheBox() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QRect, geometry);
        PreviewRig rig;
        QVERIFY(rig.preview.applySkinLayout(layoutOf(QStringLiteral("mini"), width, height)).ok());
        QCOMPARE(rig.control->geometry(), geometry);
    }

    void wideSkinMakesTheBoxScroll() {
        PreviewRig rig;
        rig.box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.box));
        QVERIFY(rig.preview.applySkinLayout(layoutOf({}, QStringLiteral("700"), {})).ok());
        QCOMPARE(rig.control->x(), 0);
        // The scroll area must reach at least the 120 pixels the control overhangs; QTRY waits for
        // the layout pass.
        QTRY_VERIFY(rig.box.horizontalScrollBar()->maximum() >= 700 - 580);
        QVERIFY(rig.preview.applySkinLayout(layoutOf({}, QStringLiteral("300"), {})).ok());
        QCOMPARE(rig.control->x(), 140);
        QTRY_COMPARE(rig.box.horizontalScrollBar()->maximum(), 0);
    }

    void missingDimensionStaysAsItWas() {
        PreviewRig rig;
        QCOMPARE(rig.control->size(), QSize(100, 100));
        QVERIFY(
            rig.preview.applySkinLayout(layoutOf({}, std::nullopt, QStringLiteral("120"))).ok());
        // Only the height changes, centred at (300 - 120) / 2 = 90; the width keeps 100 and x
        // stays 0.
        QCOMPARE(rig.control->geometry(), QRect(0, 90, 100, 120));
    }

    void nonIntegerSizeStopsWithItsMessage() {
        PreviewRig rig;
        QVERIFY(rig.preview
                    .applySkinLayout(layoutOf(QStringLiteral("mini"), QStringLiteral("300"),
                                              QStringLiteral("200")))
                    .ok());

        Result result = rig.preview.applySkinLayout(
            layoutOf(QStringLiteral("pod"), QStringLiteral("wide"), QStringLiteral("100")));
        QCOMPARE(result.message(), QStringLiteral("'wide' is not a valid integer value"));
        // The failure leaves the geometry from the earlier mini layout untouched.
        QCOMPARE(rig.control->geometry(), QRect(140, 50, 300, 200));
        // The layout step stopped before the scale mode.
        QCOMPARE(rig.control->ScaleMode(), int(TShockwaveDurudEx::NoScale));
        QCOMPARE(rig.preview.skinType(), QStringLiteral("mini"));

        result = rig.preview.applySkinLayout(
            layoutOf(QStringLiteral("mini"), QStringLiteral("400"), QStringLiteral("1e2")));
        QCOMPARE(result.message(), QStringLiteral("'1e2' is not a valid integer value"));
        // The width is taken before the height is parsed: 400 is kept and re-centred at (580 -
        // 400) / 2 = 90, while the height stays 200.
        QCOMPARE(rig.control->geometry(), QRect(90, 50, 400, 200));
    }
};

BREL_TEST_MAIN(TestLivePreview)
#include "tst_LivePreview.moc"
