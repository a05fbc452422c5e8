// The rules behind the main window's frame: its caption, where a remembered window goes on a
// screen, and what a drop of files does.
#include <QtTest>

#include "TestMain.h"
#include "document/LanguageFiles.h"
#include "shell/FileDrops.h"
#include "shell/MainCaption.h"
#include "shell/MainPlacement.h"
#include "shell/UndoTexts.h"

namespace {

// Program name handed to MainCaption; every expected caption ends with it, and when a project is
// open an em dash and a space come before it.
const QString kProgram = QStringLiteral("Brellin Durud Ridad Player");

// Turns UTF-8 literals into a QStringList so data rows can list file names inline; an empty
// initializer gives an empty list.
QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

// Local names become file URLs, while the remote addresses further down are parsed by QUrl exactly
// as written.
QUrl fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path);
}

}  // namespace

class TestWindowRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The Undo and Redo items' texts from what a language file gives, with English for what it
    // leaves out.
    void undoItemTexts_data() {
        // A row describes a whole language file. form and verbs become one form entry. In join, %1
        // is the verb and %2 the step name, as the German row shows with "%1: %2" giving
        // "&Rückgängig: Album hinzufügen". steps holds English and translated name pairs.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("verbs");  // miUndo's and miRedo's texts; none: no entry
        QTest::addColumn<QString>("join");
        QTest::addColumn<QStringList>("steps");  // English name, then the language's
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("undoItem");
        QTest::addColumn<QString>("redoItem");
        const QString main = QStringLiteral("frmMain");
        const QStringList german{QStringLiteral("&R\u00fcckg\u00e4ngig"),
                                 QStringLiteral("&Wiederholen")};
        const QString colon = QStringLiteral("%1: %2");
        const QStringList addAlbum{QStringLiteral("Add Album"),
                                   QStringLiteral("Album hinzuf\u00fcgen")};
        QTest::newRow("no language file: English")
            << main << QStringList() << QString() << QStringList() << QStringLiteral("Add Album")
            << QStringLiteral("&Undo Add Album") << QStringLiteral("&Redo Add Album");
        // An empty step name leaves out the join, so only the translated verb remains.
        QTest::newRow("no step: the verb alone")
            << main << german << colon << addAlbum << QString()
            << QStringLiteral("&R\u00fcckg\u00e4ngig") << QStringLiteral("&Wiederholen");
        QTest::newRow("German") << main << german << colon << addAlbum
                                << QStringLiteral("Add Album")
                                << QStringLiteral("&R\u00fcckg\u00e4ngig: Album hinzuf\u00fcgen")
                                << QStringLiteral("&Wiederholen: Album hinzuf\u00fcgen");
        // Only "Add Album" is translated, so "Move Song" keeps its English name but still goes
        // through the file's join and verbs.
        QTest::newRow("a step the file lacks keeps its English name")
            << main << german << colon << addAlbum << QStringLiteral("Move Song")
            << QStringLiteral("&R\u00fcckg\u00e4ngig: Move Song")
            << QStringLiteral("&Wiederholen: Move Song");
        // With no form entry the join and the step names still apply; only the verbs fall back to
        // English.
        QTest::newRow("verbs the file lacks are English")
            << main << QStringList() << colon << addAlbum << QStringLiteral("Add Album")
            << QStringLiteral("&Undo: Album hinzuf\u00fcgen")
            << QStringLiteral("&Redo: Album hinzuf\u00fcgen");
        // An entry that exists but holds empty texts counts as absent, so the English verbs are
        // used.
        QTest::newRow("empty verbs are English")
            << main << QStringList{QString(), QString()} << colon << addAlbum << QString()
            << QStringLiteral("&Undo") << QStringLiteral("&Redo");
        // Verbs stored under another form name are not looked up for the main window, so both
        // items stay English.
        QTest::newRow("verbs of another window are not these")
            << QStringLiteral("frmDefSet") << german << colon << addAlbum << QString()
            << QStringLiteral("&Undo") << QStringLiteral("&Redo");
        // The form name matches regardless of letter case: an entry stored as FRMMAIN still
        // supplies the main window's verbs.
        QTest::newRow("window named in capitals")
            << QStringLiteral("FRMMAIN") << german << colon << addAlbum << QString()
            << QStringLiteral("&R\u00fcckg\u00e4ngig") << QStringLiteral("&Wiederholen");
        QTest::newRow("the step before the verb")
            << main
            << QStringList{QStringLiteral("&r\u00fcckg\u00e4ngig machen"),
                           QStringLiteral("&wiederholen")}
            << QStringLiteral("%2 %1") << addAlbum << QStringLiteral("Add Album")
            << QStringLiteral("Album hinzuf\u00fcgen &r\u00fcckg\u00e4ngig machen")
            << QStringLiteral("Album hinzuf\u00fcgen &wiederholen");
        // A join without %2 would lose the step name, so the expected text joins verb and step
        // with one space, as the English items do.
        QTest::newRow("a join without the step joins as English does")
            << main << german << QStringLiteral("%1") << addAlbum << QStringLiteral("Add Album")
            << QStringLiteral("&R\u00fcckg\u00e4ngig Album hinzuf\u00fcgen")
            << QStringLiteral("&Wiederholen Album hinzuf\u00fcgen");
        // The name's ampersand is doubled so the menu shows it as text instead of turning the next
        // letter into a shortcut; the verb's own & stays single.
        QTest::newRow("an ampersand in a name is no keyboard letter")
            << main << german << colon
            << QStringList{QStringLiteral("Add Album"), QStringLiteral("Album & Titel")}
            << QStringLiteral("Add Album")
            << QStringLiteral("&R\u00fcckg\u00e4ngig: Album && Titel")
            << QStringLiteral("&Wiederholen: Album && Titel");
        // The translated name is inserted once, as plain text; its %2 and %1 are not filled in a
        // second time.
        QTest::newRow("a placeholder in a name stays text")
            << main << german << colon
            << QStringList{QStringLiteral("Add Album"), QStringLiteral("%2 und %1")}
            << QStringLiteral("Add Album") << QStringLiteral("&R\u00fcckg\u00e4ngig: %2 und %1")
            << QStringLiteral("&Wiederholen: %2 und %1");
        QTest::newRow("an empty name keeps the English one")
            << main << german << colon << QStringList{QStringLiteral("Add Album"), QString()}
            << QStringLiteral("Add Album") << QStringLiteral("&R\u00fcckg\u00e4ngig: Add Album")
            << QStringLiteral("&Wiederholen: Add Album");
    }
    void undoItemTexts() {
        QFETCH(QString, form);
        QFETCH(QStringList, verbs);
        QFETCH(QString, join);
        QFETCH(QStringList, steps);
        QFETCH(QString, step);
        QFETCH(QString, undoItem);
        QFETCH(QString, redoItem);
        // The language texts are built by hand. A form entry is added only when verbs are given,
        // with the redo control's name in capitals, so control names must also match regardless of
        // case.
        LanguageTexts texts;
        if (!verbs.isEmpty()) {
            texts.forms << FormTexts{form,
                                     {{QStringLiteral("miUndo"), verbs.at(0), QString()},
                                      {QStringLiteral("MIREDO"), verbs.at(1), QString()}}};
        }
        texts.undoStepJoin = join;
        // Steps are read in pairs. An odd trailing name is skipped because i + 1 must still fall
        // inside the list.
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            texts.undoSteps.append({steps.at(i), steps.at(i + 1)});
        }
        // Undo and redo are built from the same step name, so every row checks both items at once.
        const UndoTexts undo(texts);
        QCOMPARE(undo.undoItem(step), undoItem);
        QCOMPARE(undo.redoItem(step), redoItem);
    }

    void caption_data() {
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<QString>("projectFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no project") << false << QString() << kProgram;
        // A leftover file path is ignored while no project is open, and the caption is just the
        // program name.
        QTest::newRow("no project, a file left behind")
            << false << QStringLiteral("/home/u/a.ppl") << kProgram;
        // "[*]" is Qt's window-modified placeholder. It sits right after the project name, so the
        // changed-marker appears there.
        QTest::newRow("new, not saved")
            << true << QString() << QStringLiteral("Untitled[*] \u2014 ") + kProgram;
        // Only the file name is kept; the folders, including ones with spaces, are dropped.
        QTest::newRow("saved: the file's name only")
            << true << QStringLiteral("/home/u/My Songs/party mix.ppl")
            << QStringLiteral("party mix.ppl[*] \u2014 ") + kProgram;
        // A literal [*] in the file name is doubled, which Qt's title handling reads as plain
        // text. Only the final placeholder then marks changes.
        QTest::newRow("a name holding the placeholder stays a name")
            << true << QStringLiteral("/tmp/odd[*].ppl")
            << QStringLiteral("odd[*][*].ppl[*] \u2014 ") + kProgram;
    }
    void caption() {
        QFETCH(bool, projectOpen);
        QFETCH(QString, projectFile);
        QFETCH(QString, expected);
        QCOMPARE(MainCaption(kProgram, projectOpen, projectFile), expected);
    }

    void rememberedPlaceKeptOnScreen_data() {
        QTest::addColumn<QRect>("remembered");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Available area of a 1920 by 1040 screen, shared by most rows.
        const QRect screen(0, 0, 1920, 1040);
        QTest::newRow("inside: as it was")
            << QRect(100, 30, 900, 1000) << screen << QRect(100, 30, 900, 1000);
        // x = 1920 - 800 = 1120 and y = 1040 - 700 = 340, so the window's right and bottom edges
        // meet the area's while its size is kept.
        QTest::newRow("off the right and bottom: moved in")
            << QRect(1700, 900, 800, 700) << screen << QRect(1120, 340, 800, 700);
        // A corner above and left of the area is clamped to the area's top-left, 0,0, with the
        // size unchanged.
        QTest::newRow("off the left and top: moved in")
            << QRect(-300, -40, 800, 700) << screen << QRect(0, 0, 800, 700);
        // A window larger than the area shrinks to the area's size and sits at its origin.
        QTest::newRow("larger than the screen: the screen's size")
            << QRect(0, 0, 2560, 1440) << screen << QRect(0, 0, 1920, 1040);
        // Width and height grow to the 540 by 570 minimum. The corner stays at 10,10 because 10 +
        // 570 still fits in 1040.
        QTest::newRow("smaller than the minimum: the minimum")
            << QRect(10, 10, 200, 100) << screen << QRect(10, 10, 540, 570);
        // On a 1280 by 1024 area: x = 1280 - 800 = 480, and y drops to 1024 - 900 = 124 because
        // 200 + 900 would reach 1100.
        QTest::newRow("a screen that was unplugged: onto this one")
            << QRect(3000, 200, 800, 900) << QRect(0, 0, 1280, 1024) << QRect(480, 124, 800, 900);
        // The area begins at x 1920, so x 1800 is raised to that left edge; y 100 already fits and
        // stays.
        QTest::newRow("second screen at an offset")
            << QRect(1800, 100, 600, 700) << QRect(1920, 0, 1280, 1024)
            << QRect(1920, 100, 600, 700);
        // A null rectangle means nothing is remembered, and it comes back unchanged instead of
        // being placed.
        QTest::newRow("nothing remembered") << QRect() << screen << QRect();
    }
    void rememberedPlaceKeptOnScreen() {
        QFETCH(QRect, remembered);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // Every row uses this 540 by 570 minimum window size.
        QCOMPARE(KeptOnScreen(remembered, available, QSize(540, 570)), expected);
    }

    void fileDrops_data() {
        QTest::addColumn<QStringList>("names");   // files made in a scratch folder; "/" = folder
        QTest::addColumn<QStringList>("remote");  // addresses dropped after the files
        QTest::addColumn<bool>("onSongList");
        QTest::addColumn<bool>("albumSelected");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("taken");   // names of the songs or the project
        QTest::addColumn<QString>("messageHas");  // empty: no message
        using A = DropDecision::Action;
        const QStringList none;
        // The project extension matches regardless of case. A single project opens even off the
        // song list and with no album selected.
        QTest::newRow("one project anywhere opens")
            << list({"a.PPL"}) << none << false << false << int(A::OpenProject) << list({"a.PPL"})
            << QString();
        QTest::newRow("one project on the song list opens too")
            << list({"a.ppl"}) << none << true << true << int(A::OpenProject) << list({"a.ppl"})
            << QString();
        // Two projects are refused outright, and nothing is taken.
        QTest::newRow("two projects: refused")
            << list({"a.ppl", "b.ppl"}) << none << false << false << int(A::Refuse) << none
            << QStringLiteral("one project file at a time");
        // A project among songs refuses the whole drop, so the song is not added either.
        QTest::newRow("a project among songs: refused")
            << list({"x.mp3", "a.ppl"}) << none << true << true << int(A::Refuse) << none
            << QStringLiteral("one project file at a time");
        // Songs keep the order they were dropped in, not sorted, and ".Mp3" counts as an MP3.
        QTest::newRow("songs in dropped order, any letter case")
            << list({"b.mp3", "a.Mp3"}) << none << true << true << int(A::AddSongs)
            << list({"b.mp3", "a.Mp3"}) << QString();
        // Other files do not stop the songs. They are listed after "Not added:", one per CRLF
        // line, in dropped order.
        QTest::newRow("songs with others: the others named")
            << list({"a.mp3", "notes.txt", "cover.jpg"}) << none << true << true << int(A::AddSongs)
            << list({"a.mp3"}) << QStringLiteral("Not added:\r\nnotes.txt\r\ncover.jpg");
        // With no song at all the drop is refused, and an explanation comes before the list of
        // files.
        QTest::newRow("only a text file: refused and named")
            << list({"notes.txt"}) << none << true << true << int(A::Refuse) << none
            << QStringLiteral("Only MP3 files can be added as songs. Not added:\r\nnotes.txt");
        // The extension alone is not enough: a directory named album.mp3 is refused and named in
        // the message.
        QTest::newRow("a folder named like a song is no song")
            << list({"album.mp3/"}) << none << true << true << int(A::Refuse) << none
            << QStringLiteral("album.mp3");
        // A remote address is never taken as a song. It is listed as not added while the local
        // song goes in.
        QTest::newRow("an address is not a file here")
            << list({"a.mp3"}) << list({"http://example.com/b.mp3"}) << true << true
            << int(A::AddSongs) << list({"a.mp3"}) << QStringLiteral("http://example.com/b.mp3");
        // Songs need a selected album even when dropped on the song list.
        QTest::newRow("songs with no album selected: refused")
            << list({"a.mp3"}) << none << true << false << int(A::Refuse) << none
            << QStringLiteral("Select an album");
        // Songs dropped elsewhere on the window are refused even with an album selected.
        QTest::newRow("songs on the window but off the list: refused")
            << list({"a.mp3"}) << none << false << true << int(A::Refuse) << none
            << QStringLiteral("on the song list");
    }
    void fileDrops() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, remote);
        QFETCH(bool, onSongList);
        QFETCH(bool, albumSelected);
        QFETCH(int, action);
        QFETCH(QStringList, taken);
        QFETCH(QString, messageHas);
        // The folder row shows the decision looks at what each path is on disk, so every name is
        // really created in a scratch folder.
        ScratchFolder dir;
        QList<QUrl> urls;
        for (const QString& name : names) {
            // A trailing "/" marks a folder. It is made with mkpath, then the slash is chopped so
            // its URL ends in "album.mp3" just like a file's.
            if (name.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(dir.path() + name);
                urls << fileUrl(dir.path() + name.chopped(1));
            } else {
                // Every file gets the same bytes, so only a name and whether it is a file can
                // decide its fate.
                urls << fileUrl(dir.write(name, "ID3"));
            }
        }
        for (const QString& address : remote) {
            urls << QUrl(address);
        }
        const DropDecision decision = DecideFileDrop(
            urls, onSongList ? DropPlace::SongList : DropPlace::Window, albumSelected);
        QCOMPARE(int(decision.action), action);
        QStringList takenPaths;
        for (const QString& name : taken) {
            takenPaths << dir.path() + name;
        }
        // For OpenProject the single project path is compared. Otherwise the song list is
        // compared, and it must be empty for refusals, whose taken column is empty.
        QCOMPARE(action == int(DropDecision::Action::OpenProject) ? QStringList{decision.project}
                                                                  : decision.songs,
                 takenPaths);
        // An empty messageHas demands no message at all. Otherwise only that fragment must appear,
        // so the wording around it may vary.
        if (messageHas.isEmpty()) {
            QVERIFY2(decision.message.isEmpty(), qPrintable(decision.message));
        } else {
            QVERIFY2(decision.message.contains(messageHas), qPrintable(decision.message));
        }
    }

    // Worked count: 25 refused files. The message names the first ten, f0 to f9, leaves out f10,
    // and ends with "(and 15 more)" because 25 - 10 = 15.
    void manyRefusedFilesAreCounted() {
        ScratchFolder dir;
        QList<QUrl> urls;
        for (int i = 0; i < 25; ++i) {
            urls << fileUrl(dir.write(QStringLiteral("f%1.txt").arg(i), "x"));
        }
        const DropDecision decision = DecideFileDrop(urls, DropPlace::SongList, true);
        QVERIFY(decision.message.contains(QStringLiteral("f9.txt")));
        QVERIFY(!decision.message.contains(QStringLiteral("f10.txt")));
        QVERIFY(decision.message.endsWith(QStringLiteral("(and 15 more)")));
    }
};

BREL_TEST_GUILESS_MAIN(TestWindowRules)
#include "tst_WindowRules.moc"
