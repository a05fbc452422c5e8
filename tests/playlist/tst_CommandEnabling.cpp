/*
 * Checks ListCommandEnabling, which maps a list kind, its item count, the selected rows and
 * whether the list is enabled to a ListCommandState. flagsOf packs seven of its flags in the order
 * of the comment above Flags, so each data row states every flag at once.
 */
#include <QtTest>

#include "TestMain.h"
#include "playlist/CommandEnabling.h"

// add, remove, edit, up, down, editor shows the line, several selected
using Flags = QList<bool>;

// Registers the enum so it can serve as a QTest data column and go through QFETCH.
Q_DECLARE_METATYPE(PlaylistKind)

namespace {

Flags flagsOf(const ListCommandState& s) {
    return {s.add, s.remove, s.edit, s.moveUp, s.moveDown, s.editorShowsLine, s.multipleSelected};
}

}  // namespace

class TestCommandEnabling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The album and song lists differ when nothing is selected: albums keep remove and edit on,
    // while songs turn them off. The first row disables up and the last row disables down.
    // Selecting several rows turns edit and editorShowsLine off and multipleSelected on. A
    // switched-off empty song list turns off add as well.
    void enabling_data() {
        QTest::addColumn<PlaylistKind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("listEnabled");
        QTest::addColumn<Flags>("expected");
        const auto albums = PlaylistKind::Albums;
        const auto songs = PlaylistKind::Songs;
        const bool T = true;
        const bool F = false;
        QTest::newRow("no albums")
            << albums << 0 << QList<int>{} << T << Flags{T, F, F, F, F, F, F};
        QTest::newRow("one album selected")
            << albums << 1 << QList<int>{0} << T << Flags{T, T, T, F, F, T, F};
        QTest::newRow("middle album of three")
            << albums << 3 << QList<int>{1} << T << Flags{T, T, T, T, T, T, F};
        QTest::newRow("first album")
            << albums << 3 << QList<int>{0} << T << Flags{T, T, T, F, T, T, F};
        QTest::newRow("last album")
            << albums << 3 << QList<int>{2} << T << Flags{T, T, T, T, F, T, F};
        QTest::newRow("two albums selected")
            << albums << 4 << QList<int>{1, 2} << T << Flags{T, T, F, T, T, F, T};
        QTest::newRow("albums, none selected")
            << albums << 3 << QList<int>{} << T << Flags{T, T, T, F, F, F, F};
        QTest::newRow("empty song list")
            << songs << 0 << QList<int>{} << T << Flags{T, F, F, F, F, F, F};
        QTest::newRow("empty song list switched off")
            << songs << 0 << QList<int>{} << F << Flags{F, F, F, F, F, F, F};
        QTest::newRow("one song") << songs << 1 << QList<int>{0} << T << Flags{T, T, T, F, F, T, F};
        QTest::newRow("songs, none selected")
            << songs << 3 << QList<int>{} << T << Flags{T, F, F, F, F, F, F};
        QTest::newRow("all songs selected")
            << songs << 3 << QList<int>{0, 1, 2} << T << Flags{T, T, F, F, F, F, T};
    }
    void enabling() {
        QFETCH(PlaylistKind, kind);
        QFETCH(int, count);
        QFETCH(QList<int>, selected);
        QFETCH(bool, listEnabled);
        QFETCH(Flags, expected);
        QCOMPARE(flagsOf(ListCommandEnabling(kind, count, selected, listEnabled)), expected);
    }
};

BREL_TEST_GUILESS_MAIN(TestCommandEnabling)
#include "tst_CommandEnabling.moc"
