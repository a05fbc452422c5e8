#include <QtTest>

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "TestMain.h"
#include "player/SkinFolders.h"
#include "player/fra_PlayerDesign.h"
#include "player/uSelectPD.h"

namespace {

const QColor kThumbColour(220, 30, 30);
const QColor kFallbackColour(30, 200, 30);
const QSize kPreviewSize(200, 100);

bool saveImage(const QString& path, const QSize& size, const QColor& colour, const char* format) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

// An installation folder with `count` skins, each with both pictures, and the fallback
// thumbnail; the gallery lists them in the file system's order, which `order()` reads.
class Installation {
public:
    explicit Installation(int count) {
        for (int i = 1; i <= count; ++i) {
            const QString skin = skinsFolder() + QStringLiteral("skin%1/").arg(i);
            m_ok = m_ok && saveImage(skin + QStringLiteral("mp3player_s.jpg"), QSize(128, 68),
                                     kThumbColour, "JPG");
            m_ok = m_ok &&
                   saveImage(skin + QStringLiteral("mp3player.jpg"), kPreviewSize, Qt::blue, "JPG");
        }
        m_ok = m_ok && saveImage(exeDir() + QStringLiteral("Files/NoImageThumb.bmp"), QSize(16, 16),
                                 kFallbackColour, "BMP");
    }
    bool isValid() const { return m_ok && m_dir.isValid(); }
    QString exeDir() const { return m_dir.path(); }
    QString skinsFolder() const { return m_dir.path() + QStringLiteral("Skins/"); }
    QStringList order() const { return ListSkinFolders(skinsFolder()); }
    QString file(const QString& skinId, const QString& name) const {
        return skinsFolder() + skinId + QLatin1Char('/') + name;
    }

private:
    ScratchFolder m_dir;
    bool m_ok = true;
};

TfraPlayerDesign* tile(const TfrmSelectPD& gallery, int slot) {
    return gallery.findChild<TfraPlayerDesign*>(QStringLiteral("fraPlayerDesign%1").arg(slot));
}

template <typename T = QLabel>
T* control(const TfrmSelectPD& gallery, const QString& name) {
    return gallery.findChild<T*>(name);
}

QString skinIdShown(const TfrmSelectPD& gallery) {
    return control(gallery, QStringLiteral("lblSkinId"))->text();
}

QColor thumbnailColour(const TfraPlayerDesign* t) {
    const QPixmap picture = t->findChild<QLabel*>(QStringLiteral("imgThumb"))->pixmap();
    return picture.isNull() ? QColor() : picture.toImage().pixelColor(picture.width() / 2, 2);
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
           qAbs(a.blue() - b.blue()) < 40;
}

// Which tiles are visible and which one is selected, as e.g. "skin1* skin2 skin3 -".
QString tilesShown(const TfrmSelectPD& gallery) {
    QStringList shown;
    for (int slot = 1; slot <= 4; ++slot) {
        const TfraPlayerDesign* t = tile(gallery, slot);
        shown.append(t->isVisible()
                         ? t->skinName() + (t->isSelected() ? QStringLiteral("*") : QString())
                         : QStringLiteral("-"));
    }
    return shown.join(QLatin1Char(' '));
}

QString expectedTiles(const QStringList& order, int first, int selectedSlot) {
    QStringList shown;
    for (int slot = 1; slot <= 4; ++slot) {
        const int index = first + slot - 1;
        shown.append(index < order.size()
                         ? order.at(index) +
                               (slot == selectedSlot ? QStringLiteral("*") : QString())
                         : QStringLiteral("-"));
    }
    return shown.join(QLatin1Char(' '));
}

void click(const TfrmSelectPD& gallery, const QString& name) {
    QTest::mouseClick(control<QWidget>(gallery, name), Qt::LeftButton);
}

}  // namespace

class TestSelectPD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tilesShowSkinsThumbnailsAndPreview() {
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        QCOMPARE(order.size(), 9);
        QVERIFY(QFile::remove(inst.file(order.at(1), QStringLiteral("mp3player_s.jpg"))));
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), QString());
        gallery.show();

        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 1));
        QVERIFY(near(thumbnailColour(tile(gallery, 1)), kThumbColour));
        QVERIFY(near(thumbnailColour(tile(gallery, 2)), kFallbackColour));
        QCOMPARE(skinIdShown(gallery), order.at(0));
        auto* preview = control(gallery, QStringLiteral("imgPreview"));
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->pixmap().size(), kPreviewSize);  // drawn at its own size
        QVERIFY(!control(gallery, QStringLiteral("lblPreviewFail"))->isVisible());
        QVERIFY(!control<QPushButton>(gallery, QStringLiteral("btnPrevSkin"))->isEnabled());
        QVERIFY(control<QPushButton>(gallery, QStringLiteral("btnNextSkin"))->isEnabled());
    }

    void opensOnTheCurrentSkin() {
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), order.at(5));
        gallery.show();
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 2));
        QCOMPARE(skinIdShown(gallery), order.at(5));
        QCOMPARE(control(gallery, QStringLiteral("MyLabel_Page2"))->styleSheet(),
                 QStringLiteral("color: red;"));
    }

    void prevAndNextSkinCrossPages() {
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), order.at(3));
        gallery.show();
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 4));

        click(gallery, QStringLiteral("btnNextSkin"));
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 1));
        QCOMPARE(skinIdShown(gallery), order.at(4));
        click(gallery, QStringLiteral("btnPrevSkin"));
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 4));
        QCOMPARE(skinIdShown(gallery), order.at(3));
        click(gallery, QStringLiteral("btnPrevSkin"));
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 3));
    }

    void pageStripForNineSkins() {
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), QString());
        gallery.show();
        const auto strip = [&gallery] {
            QStringList labels;
            for (int slot = 1; slot <= 4; ++slot) {
                auto* label = control(gallery, QStringLiteral("MyLabel_Page%1").arg(slot));
                const bool current = label->styleSheet().contains(QStringLiteral("red"));
                labels.append((label->isEnabled() ? QString() : QStringLiteral("off:")) +
                              label->text() + (current ? QStringLiteral("!") : QString()) +
                              (label->font().underline() ? QStringLiteral("_") : QString()));
            }
            const bool prev = control(gallery, QStringLiteral("MyLabel_Prev"))->isEnabled();
            const bool next = control(gallery, QStringLiteral("MyLabel_Next"))->isEnabled();
            return QStringLiteral("%1 %2 %3")
                .arg(prev ? QStringLiteral("<") : QStringLiteral("x"),
                     labels.join(QLatin1Char(' ')),
                     next ? QStringLiteral(">") : QStringLiteral("x"));
        };
        QCOMPARE(strip(), QStringLiteral("x 1! 2_ 3_ off: >"));

        click(gallery, QStringLiteral("MyLabel_Page3"));
        QCOMPARE(strip(), QStringLiteral("< 1_ 2_ 3! off: x"));
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 8, 1));
        QVERIFY(!control<QPushButton>(gallery, QStringLiteral("btnNextSkin"))->isEnabled());

        click(gallery, QStringLiteral("MyLabel_Next"));  // disabled on the last page
        QCOMPARE(strip(), QStringLiteral("< 1_ 2_ 3! off: x"));
        click(gallery, QStringLiteral("MyLabel_Prev"));
        QCOMPARE(strip(), QStringLiteral("< 1_ 2! 3_ off: >"));
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 1));
        click(gallery, QStringLiteral("MyLabel_Page4"));  // blank: no page 4
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 1));
    }

    void choosingGivesBothPaths_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("click then OK") << false;
        QTest::newRow("double click") << true;
    }
    void choosingGivesBothPaths() {
        QFETCH(bool, doubleClick);
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), QString());
        gallery.show();
        if (doubleClick) {
            QTest::mouseDClick(tile(gallery, 3), Qt::LeftButton);
        } else {
            QTest::mouseClick(tile(gallery, 3), Qt::LeftButton);
            QCOMPARE(skinIdShown(gallery), order.at(2));
            QVERIFY(gallery.chosenDescriptorPath().isEmpty());  // OK not pressed yet
            click(gallery, QStringLiteral("btnOK"));
        }
        QCOMPARE(gallery.result(), int(QDialog::Accepted));
        QVERIFY(!gallery.isVisible());
        QVERIFY(gallery.chosen());
        QCOMPARE(gallery.chosenDescriptorPath(),
                 inst.file(order.at(2), QStringLiteral("mp3player.xml")));
        QCOMPARE(gallery.chosenMoviePath(),
                 inst.file(order.at(2), QStringLiteral("mp3player.swf")));
    }

    void otherEndingsAfterAnEarlierOkGiveNothing_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Cancel button") << QStringLiteral("cancel");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("title-bar close") << QStringLiteral("close");
    }
    void otherEndingsAfterAnEarlierOkGiveNothing() {
        QFETCH(QString, ending);
        Installation inst(3);
        QVERIFY(inst.isValid());
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), QString());
        gallery.show();
        click(gallery, QStringLiteral("btnOK"));
        QVERIFY(gallery.chosen());

        gallery.prepare(inst.exeDir(), inst.order().at(1));
        gallery.show();
        QVERIFY(!gallery.chosen());
        QVERIFY(!gallery.chosenMoviePath().isEmpty());  // follows the selection while open
        if (ending == QStringLiteral("cancel")) {
            click(gallery, QStringLiteral("btnCancel"));
        } else if (ending == QStringLiteral("escape")) {
            QTest::keyClick(&gallery, Qt::Key_Escape);
        } else {
            QVERIFY(gallery.close());
        }
        QVERIFY(!gallery.isVisible());
        QVERIFY(!gallery.chosen());
        QVERIFY(gallery.chosenDescriptorPath().isEmpty());
        QVERIFY(gallery.chosenMoviePath().isEmpty());
    }

    void okWithoutSkinsGivesNothing() {
        ScratchFolder exeDir;
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(exeDir.path(), QStringLiteral("gone"));
        gallery.show();
        QCOMPARE(tilesShown(gallery), QStringLiteral("- - - -"));
        QCOMPARE(skinIdShown(gallery), QStringLiteral("(Skin ID)"));
        click(gallery, QStringLiteral("btnOK"));
        QVERIFY(!gallery.chosen());
        QVERIFY(gallery.chosenDescriptorPath().isEmpty());
        QVERIFY(gallery.chosenMoviePath().isEmpty());
    }

    void previewUnavailable_data() {
        QTest::addColumn<bool>("undecodable");
        QTest::newRow("missing") << false;
        QTest::newRow("undecodable") << true;
    }
    void previewUnavailable() {
        QFETCH(bool, undecodable);
        Installation inst(2);
        QVERIFY(inst.isValid());
        const QString skin = inst.order().at(1);
        const QString preview = inst.file(skin, QStringLiteral("mp3player.jpg"));
        QVERIFY(QFile::remove(preview));
        if (undecodable) {
            QFile broken(preview);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture");
        }
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), QString());
        gallery.show();
        auto* fail = control(gallery, QStringLiteral("lblPreviewFail"));
        auto* picture = control(gallery, QStringLiteral("imgPreview"));
        QVERIFY(picture->isVisible());
        click(gallery, QStringLiteral("btnNextSkin"));
        QCOMPARE(skinIdShown(gallery), skin);
        QVERIFY(fail->isVisible());
        QCOMPARE(fail->text(), QStringLiteral("Preview Unavailable"));
        QVERIFY(!picture->isVisible());
        click(gallery, QStringLiteral("btnPrevSkin"));
        QVERIFY(picture->isVisible());
        QVERIFY(!fail->isVisible());
    }

    void arrowKeysActOnRelease() {
        Installation inst(9);
        QVERIFY(inst.isValid());
        const QStringList order = inst.order();
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(inst.exeDir(), order.at(2));
        gallery.show();
        QWidget* focused = control<QWidget>(gallery, QStringLiteral("pnlTiles"));

        QTest::keyPress(focused, Qt::Key_Right);
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 3));  // nothing on press
        QTest::keyRelease(focused, Qt::Key_Right);
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 1));
        QTest::keyClick(focused, Qt::Key_Right);
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 8, 1));
        QTest::keyClick(focused, Qt::Key_Right);  // no page after the last
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 8, 1));
        QTest::keyClick(focused, Qt::Key_Up);  // Prev Skin into the page before
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 4, 4));
        QTest::keyClick(focused, Qt::Key_Left);
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 1));
        QTest::keyClick(focused, Qt::Key_Down);
        QCOMPARE(tilesShown(gallery), expectedTiles(order, 0, 2));
    }

    void showsTheShippedSkins() {
        const QString exeDir = QStringLiteral(BREL_EXE_DIR);
        const QStringList order = ListSkinFolders(SkinsFolder(exeDir));
        QCOMPARE(order.size(), 6);
        TfrmSelectPD gallery(nullptr);
        gallery.prepare(exeDir, QStringLiteral("pod-aurora"));
        gallery.show();
        const int at = order.indexOf(QStringLiteral("pod-aurora"));
        const int firstOnPage = at / 4 * 4;
        QCOMPARE(tilesShown(gallery), expectedTiles(order, firstOnPage, at % 4 + 1));
        for (int slot = 1; slot <= std::min(4, int(order.size()) - firstOnPage); ++slot) {
            QVERIFY(thumbnailColour(tile(gallery, slot)).isValid());
        }
        QVERIFY(control(gallery, QStringLiteral("imgPreview"))->isVisible());
        // The 450 x 350 preview box fits the window without scrolling.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        QCoreApplication::processEvents();
        auto* scroller = control<QScrollArea>(gallery, QStringLiteral("sbPreview"));
        QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
        const QString shots = qEnvironmentVariable("BREL_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(gallery.grab().save(shots + QStringLiteral("/gallery.png")));
        }
    }
};

BREL_TEST_MAIN(TestSelectPD)
#include "tst_SelectPD.moc"
