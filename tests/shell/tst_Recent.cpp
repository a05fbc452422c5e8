/*
 * Tests TRecentItems, the recent-projects list. It covers the most-recent-first order and maximum
 * size, and how Add moves or replaces a path regardless of case. It checks that Save and Load keep
 * the list as a Count value plus numbered Item keys under one settings group. Further cases cover
 * the user's settings store, numbered menu captions with escaped ampersands, entryClicked from
 * every filled menu, and the combo box fill. Stores are INI files in scratch folders, so each case
 * starts from contents it wrote itself.
 */
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "TestMain.h"
#include "shell/Recent.h"

namespace {

using Values = QList<QPair<QString, QString>>;

// The group that holds the list; the user-store test checks that storeKey() returns the same text.
const QString kKey = QStringLiteral("Software/Brellin Durud Ridad Player/Recent");

QString settingsFile(const ScratchFolder& dir) {
    return dir.path() + QStringLiteral("user.conf");
}

// Writes the given values under the recent-list key of a settings file, as a user editing the
// store by hand (or an older run) would leave them.
void writeStore(const QString& file, const Values& values) {
    // Values go under kKey/name. The sync and status check make sure the file is on disk before
    // the code under test opens its own QSettings on it.
    QSettings store(file, QSettings::IniFormat);
    for (const auto& [name, value] : values) {
        store.setValue(kKey + QLatin1Char('/') + name, value);
    }
    store.sync();
    QCOMPARE(store.status(), QSettings::NoError);
}

QStringList entries(const TRecentItems& recent) {
    QStringList list;
    for (int i = 0; i < recent.Count(); ++i) {
        list.append(recent.Entry(i));
    }
    return list;
}

// A list of at most ten holding `mostRecentFirst`, built the way the program builds it.
std::unique_ptr<TRecentItems> listOf(const QStringList& mostRecentFirst) {
    // Paths are added from the oldest end because each Add puts its path on top. So the first path
    // of mostRecentFirst is added last and ends at position 0.
    auto recent = std::make_unique<TRecentItems>();
    recent->SetMaxCount(10);
    for (auto it = mostRecentFirst.crbegin(); it != mostRecentFirst.crend(); ++it) {
        recent->Add(*it);
    }
    return recent;
}

// Distinct numbered paths p0, p1 and so on, for filling lists up to and past their maximum.
QStringList numbered(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(QStringLiteral("/home/ann/projects/p%1.bdr").arg(i));
    }
    return paths;
}

QStringList captions(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions()) {
        list.append(action->text());
    }
    return list;
}

}  // namespace

class TestRecent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seven adds into a default list keep the five newest, p6 down to p2. Positions outside 0 to
    // 4, including negative ones, read as empty strings.
    void startsEmptyWithFive() {
        TRecentItems recent;
        QCOMPARE(recent.Count(), 0);
        QCOMPARE(recent.MaxCount(), 5);
        for (const QString& path : numbered(7)) {
            recent.Add(path);
        }
        // mid(2) drops p0 and p1, which fell off the bottom; reversed, the rest is newest first.
        QStringList newestFirst = numbered(7).mid(2);
        std::reverse(newestFirst.begin(), newestFirst.end());
        QCOMPARE(entries(recent), newestFirst);
        QCOMPARE(recent.Entry(0), numbered(7).last());
        QCOMPARE(recent.Entry(5), QString());
        QCOMPARE(recent.Entry(-1), QString());
    }

    void add_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        const QString a = QStringLiteral("/p/a.bdr"), b = QStringLiteral("/p/b.bdr"),
                      c = QStringLiteral("/p/c.bdr"), d = QStringLiteral("/p/d.bdr");
        // Adding a path already in the list moves it to the top without duplicating it: {a,b,c,d}
        // plus d gives {d,a,b,c}.
        QTest::newRow("new path goes on top") << QStringList{a, b} << c << QStringList{c, a, b};
        QTest::newRow("fourth entry moves to the top")
            << QStringList{a, b, c, d} << d << QStringList{d, a, b, c};
        QTest::newRow("first entry stays") << QStringList{a, b, c} << a << QStringList{a, b, c};
        // The match ignores case, also for non-ASCII letters, yet the new spelling replaces the
        // stored one. An empty path changes nothing.
        QTest::newRow("case differs: one entry, new spelling")
            << QStringList{a, QStringLiteral("/Music/Show.bdr"), c}
            << QStringLiteral("/music/SHOW.BDR")
            << QStringList{QStringLiteral("/music/SHOW.BDR"), a, c};
        QTest::newRow("non-ASCII case differs")
            << QStringList{QStringLiteral("/p/Ärger.bdr"), a} << QStringLiteral("/p/ärger.bdr")
            << QStringList{QStringLiteral("/p/ärger.bdr"), a};
        QTest::newRow("empty path ignored") << QStringList{a, b} << QString() << QStringList{a, b};
    }
    void add() {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        auto recent = listOf(before);
        recent->Add(added);
        QCOMPARE(entries(*recent), after);
    }

    void lowerMaximumDropsFromBottom() {
        auto recent = listOf(numbered(8));
        // Lowering the maximum from ten to three keeps p0 to p2, the top three since listOf put p0
        // first. A negative maximum empties the list.
        recent->SetMaxCount(3);
        QCOMPARE(entries(*recent), numbered(3));
        recent->SetMaxCount(-1);
        QCOMPARE(recent->Count(), 0);
    }

    void elevenProjectsKeepTenAndSaveTen() {
        ScratchFolder dir;
        // Leftovers of a longer list and a foreign value under the key must not survive a save.
        writeStore(settingsFile(dir), {{QStringLiteral("Item10"), QStringLiteral("/old/x.bdr")},
                                       {QStringLiteral("Item11"), QStringLiteral("/old/y.bdr")},
                                       {QStringLiteral("Other"), QStringLiteral("1")}});
        // Eleven adds into a list of ten drop the oldest: position 0 holds p10 and position 9
        // holds p1.
        TRecentItems recent;
        recent.SetMaxCount(10);
        const QStringList opened = numbered(11);
        for (const QString& path : opened) {
            recent.Add(path);
        }
        QCOMPARE(recent.Count(), 10);
        QCOMPARE(recent.Entry(0), opened.at(10));
        QCOMPARE(recent.Entry(9), opened.at(1));
        {
            QSettings store(settingsFile(dir), QSettings::IniFormat);
            // Leaving the block destroys the QSettings, which writes it out, so the reread below
            // sees what Save stored.
            QVERIFY(recent.Save(store, kKey).ok());
        }
        QSettings reread(settingsFile(dir), QSettings::IniFormat);
        reread.beginGroup(kKey);
        QStringList expectedNames{QStringLiteral("Count")};
        for (int i = 0; i < 10; ++i) {
            expectedNames.append(QStringLiteral("Item%1").arg(i));
            // Item i holds list position i, so Item0 is p10 and Item9 is p1. The sorted key names
            // must be exactly Count and Item0 to Item9, with the stale Item10, Item11 and Other
            // removed.
            QCOMPARE(reread.value(QStringLiteral("Item%1").arg(i)).toString(), opened.at(10 - i));
        }
        QCOMPARE(reread.value(QStringLiteral("Count")).toInt(), 10);
        QStringList names = reread.childKeys();
        names.sort();
        expectedNames.sort();
        QCOMPARE(names, expectedNames);
    }

    void load_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<QStringList>("expected");
        const auto items = [](int count) {
            Values values;
            const QStringList paths = numbered(count);
            for (int i = 0; i < count; ++i) {
                values.append({QStringLiteral("Item%1").arg(i), paths.at(i)});
            }
            return values;
        };
        const auto withCount = [&items](const QString& count, int itemCount) {
            return Values{{QStringLiteral("Count"), count}} + items(itemCount);
        };
        QStringList twoThenBlanks = numbered(2);
        for (int i = 0; i < 8; ++i) {
            twoThenBlanks.append(QString());
        }
        // Load is driven by Count, and stored items beyond it are ignored. A missing, non-numeric,
        // zero or negative Count gives an empty list. A Count too large for an int ends at ten
        // entries, with blanks for items not stored.
        QTest::newRow("count 12 loads ten") << withCount(QStringLiteral("12"), 12) << numbered(10);
        QTest::newRow("count 3 of five items") << withCount(QStringLiteral("3"), 5) << numbered(3);
        QTest::newRow("count 0") << withCount(QStringLiteral("0"), 2) << QStringList();
        QTest::newRow("no key") << Values{} << QStringList();
        QTest::newRow("items without count") << items(3) << QStringList();
        QTest::newRow("count not a number") << withCount(QStringLiteral("abc"), 3) << QStringList();
        QTest::newRow("negative count") << withCount(QStringLiteral("-4"), 3) << QStringList();
        QTest::newRow("huge count is capped")
            << withCount(QStringLiteral("99999999999999999999999"), 2) << twoThenBlanks;
        // A gap in the items keeps its position as an empty entry instead of closing up.
        QTest::newRow("missing item is an empty entry")
            << Values{{QStringLiteral("Count"), QStringLiteral("3")},
                      {QStringLiteral("Item0"), QStringLiteral("/p/a.bdr")},
                      {QStringLiteral("Item2"), QStringLiteral("/p/c.bdr")}}
            << QStringList{QStringLiteral("/p/a.bdr"), QString(), QStringLiteral("/p/c.bdr")};
    }
    void load() {
        QFETCH(Values, stored);
        QFETCH(QStringList, expected);
        ScratchFolder dir;
        writeStore(settingsFile(dir), stored);
        // Whatever the list held before is replaced.
        auto recent = listOf({QStringLiteral("/before/load.bdr")});
        QSettings store(settingsFile(dir), QSettings::IniFormat);
        recent->Load(store, kKey);
        QCOMPARE(entries(*recent), expected);
    }

    void saveThenLoadKeepsPathsExactly() {
        // Ampersands, non-ASCII letters, characters special to INI files, brackets and a percent
        // escape must all come back unchanged from the file.
        const QStringList paths{QStringLiteral("/home/ann/Rock & Roll/Live.bdr"),
                                QStringLiteral("/home/ann/Müsik/Лето 2024.bdr"),
                                QStringLiteral("/home/ann/a=b;c,d [x]/%20.bdr")};
        ScratchFolder dir;
        {
            QSettings store(settingsFile(dir), QSettings::IniFormat);
            QVERIFY(listOf(paths)->Save(store, kKey).ok());
        }
        TRecentItems loaded;
        loaded.SetMaxCount(10);
        QSettings store(settingsFile(dir), QSettings::IniFormat);
        loaded.Load(store, kKey);
        QCOMPARE(entries(loaded), paths);
    }

    void saveOfEmptyListStoresCountZero() {
        ScratchFolder dir;
        // The stale Count and Item0 are overwritten: saving an empty list leaves only Count, set
        // to 0.
        writeStore(settingsFile(dir), {{QStringLiteral("Count"), QStringLiteral("1")},
                                       {QStringLiteral("Item0"), QStringLiteral("/p/a.bdr")}});
        {
            QSettings store(settingsFile(dir), QSettings::IniFormat);
            QVERIFY(TRecentItems().Save(store, kKey).ok());
        }
        QSettings reread(settingsFile(dir), QSettings::IniFormat);
        reread.beginGroup(kKey);
        QCOMPARE(reread.childKeys(), QStringList{QStringLiteral("Count")});
        QCOMPARE(reread.value(QStringLiteral("Count")).toInt(), 0);
    }

    void saveReportsStoreThatCannotBeWritten() {
        ScratchFolder dir;
        // A regular file stands where the store's folder would have to be.
        const QString blocker = dir.write(QStringLiteral("blocker"), "x");
        // The store's folder cannot be created because a file of that name exists. Save must
        // report failure with a message naming the recent projects.
        QSettings store(blocker + QStringLiteral("/user.conf"), QSettings::IniFormat);
        const Result result = listOf({QStringLiteral("/p/a.bdr")})->Save(store, kKey);
        QVERIFY(!result.ok());
        QVERIFY2(result.message().contains(QStringLiteral("recent projects")),
                 qPrintable(result.message()));
    }

    void userStoreLivesInUserConfigurationFolder() {
        const QString configFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The test environment places the configuration folder below its own root, so no real user
        // settings are written; the store must lie inside that folder.
        QVERIFY(configFolder.startsWith(TestEnvironment::root()));
        const auto store = TRecentItems::userStore();
        QVERIFY2(store->fileName().startsWith(configFolder + QLatin1Char('/')),
                 qPrintable(store->fileName()));
        QCOMPARE(TRecentItems::storeKey(), kKey);
        QVERIFY(listOf({QStringLiteral("/p/a.bdr")})->Save(*store, TRecentItems::storeKey()).ok());
        TRecentItems loaded;
        // A second store from userStore must find the path saved through the first.
        const auto fresh = TRecentItems::userStore();
        loaded.Load(*fresh, TRecentItems::storeKey());
        QCOMPARE(entries(loaded), QStringList{QStringLiteral("/p/a.bdr")});
    }

    void menuCaption_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        // Captions are "[&n]  path" with two spaces, where n is the position modulo 36: position
        // 37 gives &1.
        QTest::newRow("first") << 0 << QStringLiteral("/p/a.bdr")
                               << QStringLiteral("[&0]  /p/a.bdr")
                               << QStringLiteral("[0]  /p/a.bdr");
        QTest::newRow("tenth") << 9 << QStringLiteral("/p/j.bdr")
                               << QStringLiteral("[&9]  /p/j.bdr")
                               << QStringLiteral("[9]  /p/j.bdr");
        QTest::newRow("wraps at 36")
            << 37 << QStringLiteral("/p/x.bdr") << QStringLiteral("[&1]  /p/x.bdr")
            << QStringLiteral("[1]  /p/x.bdr");
        // Ampersands in the path are doubled, so the menu shows them literally and only the digit
        // acts as accelerator.
        QTest::newRow("ampersand shown literally")
            << 2 << QStringLiteral("/Rock & Roll/&Live.bdr")
            << QStringLiteral("[&2]  /Rock && Roll/&&Live.bdr")
            << QStringLiteral("[2]  /Rock & Roll/&Live.bdr");
    }
    void menuCaption() {
        QFETCH(int, position);
        QFETCH(QString, path);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(TRecentItems::menuCaption(position, path), caption);
        // What the menu draws once the accelerator marks are taken out.
        QAction action(caption);
        // iconText drops the single & and turns && into &, which is the text the menu draws. The
        // mnemonic must be Alt plus the digit key for the position modulo 36.
        QCOMPARE(action.iconText(), shown);
        QCOMPARE(QKeySequence::mnemonic(caption),
                 QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + position % 36)));
    }

    void emptyListLeavesMenuAlone() {
        QMenu menu;
        menu.addAction(QStringLiteral("(none)"));
        // With no entries the menu keeps its placeholder action untouched.
        TRecentItems().FillMenu(&menu);
        QCOMPARE(captions(menu), QStringList{QStringLiteral("(none)")});
    }

    void fillMenuReplacesItemsInListOrder() {
        QMenu menu;
        menu.addAction(QStringLiteral("(none)"));
        auto recent = listOf(numbered(3));
        // The second fill, after an Add, replaces the earlier items and the placeholder instead of
        // appending. It leaves four actions, new path first, and each action's data holds its
        // position.
        recent->FillMenu(&menu);
        recent->Add(QStringLiteral("/p/new.bdr"));
        recent->FillMenu(&menu);
        const QStringList expected{QStringLiteral("[&0]  /p/new.bdr"),
                                   QStringLiteral("[&1]  ") + numbered(3).at(0),
                                   QStringLiteral("[&2]  ") + numbered(3).at(1),
                                   QStringLiteral("[&3]  ") + numbered(3).at(2)};
        QCOMPARE(captions(menu), expected);
        for (int i = 0; i < menu.actions().size(); ++i) {
            QCOMPARE(menu.actions().at(i)->data().toInt(), i);
        }
    }

    void clickReportsPositionFromEitherMenu() {
        QMenu fileMenu;
        QMenu dropDown;
        auto recent = listOf(numbered(4));
        recent->FillMenu(&fileMenu);
        recent->FillMenu(&dropDown);
        // Both menus filled from the same list report through one entryClicked signal. The signal
        // carries the position, which Entry() turns back into the path.
        QSignalSpy clicked(recent.get(), &TRecentItems::entryClicked);
        fileMenu.actions().at(2)->trigger();
        dropDown.actions().at(0)->trigger();
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0).at(0).toInt(), 2);
        QCOMPARE(recent->Entry(clicked.at(0).at(0).toInt()), numbered(4).at(2));
        QCOMPARE(clicked.at(1).at(0).toInt(), 0);
    }

    void refilledMenuReportsOneClick() {
        QMenu menu;
        auto recent = listOf(numbered(2));
        recent->FillMenu(&menu);
        // Filling the same menu twice must not double the connection: one trigger gives exactly
        // one signal.
        recent->FillMenu(&menu);
        QSignalSpy clicked(recent.get(), &TRecentItems::entryClicked);
        menu.actions().at(1)->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    }

    void fillComboBoxSelectsLast_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("three") << numbered(3);
        QTest::newRow("one") << numbered(1);
        QTest::newRow("none") << QStringList();
    }
    void fillComboBoxSelectsLast() {
        QFETCH(QStringList, paths);
        QComboBox combo;
        // The stale items must go. Entries appear in list order with the last one selected, so an
        // empty list leaves index -1 and empty text.
        combo.addItems({QStringLiteral("stale 1"), QStringLiteral("stale 2")});
        listOf(paths)->FillComboBox(&combo);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i) {
            shown.append(combo.itemText(i));
        }
        QCOMPARE(shown, paths);
        QCOMPARE(combo.currentIndex(), paths.size() - 1);
        QCOMPARE(combo.currentText(), paths.isEmpty() ? QString() : paths.last());
    }
};

BREL_TEST_MAIN(TestRecent)
#include "tst_Recent.moc"
