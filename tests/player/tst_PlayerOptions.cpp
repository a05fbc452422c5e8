/*
 * Checks TfrmPlayerOptions, the player options dialog, from the outside. Stored option text goes
 * in through showOption and label text through showCaption; the checked radio buttons, the volume
 * slider and the label edits show it; and valuesToWrite gives back the ordered list of kind, id
 * and value. Helpers find controls by object name and read their state directly, and the write
 * order and button names are spelled out here rather than taken from the dialog. Further tests
 * cover which controls a support flag disables, which tab a page number opens, how the modal
 * dialog closes, and the fixed form size.
 */
#include <QtTest>

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "TestMain.h"
#include "player/uPlayerOptions.h"

using namespace Qt::StringLiterals;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The order the options dialog's values reach the document, written out independently of the
// program's own tables.
const QStringList kWriteOrder = {u"album_countsongs"_s, u"album_sublist"_s,   u"show_songtime"_s,
                                 u"show_song_url"_s,    u"play_start"_s,      u"play_mode"_s,
                                 u"volume"_s,           u"c_choose"_s,        u"c_song_album"_s,
                                 u"c_song_name"_s,      u"c_song_author"_s,   u"c_load"_s,
                                 u"c_progess"_s,        u"c_button_prev"_s,   u"c_button_play"_s,
                                 u"c_button_pause"_s,   u"c_button_stop"_s,   u"c_button_next"_s,
                                 u"c_button_loop"_s,    u"c_button_volume"_s, u"c_song_url"_s};

// The first seven ids are options, written with kind "config"; the remaining fourteen are labels,
// written with kind "caption".
const QStringList kOptionIds = kWriteOrder.mid(0, 7);
const QStringList kCaptionIds = kWriteOrder.mid(7);

// Controls whose checked item stands for an option's state.
const QHash<QString, QStringList> kChoiceButtons = {
    {u"play_start"_s, {u"rgPlayStartYes"_s, u"rgPlayStartNo"_s}},
    {u"play_mode"_s,
     {u"rgPlayModeNone"_s, u"rgPlayModeAlbum"_s, u"rgPlayModeAll"_s, u"rgPlayModeShuffle"_s}},
    {u"album_countsongs"_s, {u"rbDispNumbYes"_s, u"rbDispNumbNo"_s}},
    {u"album_sublist"_s, {u"rbDispNameYes"_s, u"rbDispNameNo"_s}},
    {u"show_songtime"_s, {u"rbDispProgrYes"_s, u"rbDispProgrNo"_s}},
    {u"show_song_url"_s, {u"rbDispSongUrlYes"_s, u"rbDispSongUrlNo"_s}},
};

// Looks up a control by object name anywhere under the dialog. When the control is absent it logs
// the name and returns null, so a renamed control can be identified in the test output.
template <typename T = QWidget>
T* control(const TfrmPlayerOptions& dialog, const QString& name) {
    T* found = dialog.findChild<T*>(name);
    if (!found) {
        qWarning("no control %s", qPrintable(name));
    }
    return found;
}

// What the user sees for an option: the caption of its checked item, or the bar's position.
QString shownState(const TfrmPlayerOptions& dialog, const QString& id) {
    // The volume has no buttons, so its shown state is the slider position as text.
    if (id == QLatin1String("volume")) {
        return QString::number(control<QSlider>(dialog, u"tbVolume"_s)->value());
    }
    QStringList checked;
    for (const QString& name : kChoiceButtons.value(id)) {
        const auto* button = control<QRadioButton>(dialog, name);
        if (button->isChecked()) {
            checked.append(button->text());
        }
    }
    // Joining every checked caption makes two checked buttons show as, for example, "Yes+No", and
    // none as an empty string. A broken exclusive group therefore cannot pass as a single answer.
    return checked.join(QLatin1Char('+'));
}

// Returns the value of the first write with this id, or a marker that no real value equals. An id
// the dialog drops then fails the comparison instead of matching an empty value.
QString written(const TfrmPlayerOptions& dialog, const QString& id) {
    for (const OptionWrite& write : dialog.valuesToWrite()) {
        if (write.id == id) {
            return write.value;
        }
    }
    return u"<not written>"_s;
}

QString textOf(const TfrmPlayerOptions& dialog, const QString& name) {
    return control<QLabel>(dialog, name)->text();
}

QString currentPage(const TfrmPlayerOptions& dialog) {
    return control<QTabWidget>(dialog, u"pcPlayerOptions"_s)->currentWidget()->objectName();
}

void fill(TfrmPlayerOptions& dialog, const Pairs& values) {
    for (const auto& [id, value] : values) {
        // Ids starting with c_ are labels, set through showCaption, which returns nothing; the
        // rest are options whose parse must succeed.
        if (id.startsWith(QLatin1String("c_"))) {
            dialog.showCaption(id, value);
        } else {
            QVERIFY(dialog.showOption(id, value).ok());
        }
    }
}

// The named controls on the dialog's pages that are disabled, to see what a support flag switched.
QStringList disabledControls(const TfrmPlayerOptions& dialog) {
    QStringList names;
    const auto* pages = control<QTabWidget>(dialog, u"pcPlayerOptions"_s);
    for (int page = 0; page < pages->count(); ++page) {
        // findChildren reaches every descendant, and isEnabled is false for any widget with a
        // disabled ancestor. Disabling a group box therefore also lists the buttons inside it, as
        // the play_start row expects.
        for (const QWidget* widget : pages->widget(page)->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() && !widget->isEnabled()) {
                names.append(widget->objectName());
            }
        }
    }
    // Sorting makes the result independent of child order and comparable with the sorted
    // expectations below.
    names.sort();
    return names;
}

}  // namespace

class TestPlayerOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formShape() {
        TfrmPlayerOptions dialog;
        dialog.show();
        QCOMPARE(dialog.objectName(), u"frmPlayerOptions"_s);
        QCOMPARE(dialog.windowTitle(), u"Player Options"_s);
        // Equal minimum and maximum sizes fix the form at 529 by 329, so the layout's needed size
        // is checked to fit inside it.
        QCOMPARE(dialog.minimumSize(), QSize(529, 329));
        QCOMPARE(dialog.maximumSize(), QSize(529, 329));
        const QSize needed = dialog.layout()->minimumSize();
        QVERIFY2(needed.width() <= 529 && needed.height() <= 329,
                 qPrintable(u"controls need %1 x %2"_s.arg(needed.width()).arg(needed.height())));
        auto* ok = control<QPushButton>(dialog, u"btnOK"_s);
        QCOMPARE(ok->text(), u"&OK"_s);
        QVERIFY(ok->isDefault());
        QCOMPARE(control<QPushButton>(dialog, u"btnCancel"_s)->text(), u"&Cancel"_s);
        auto* bar = control<QSlider>(dialog, u"tbVolume"_s);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->tickInterval(), 5);
    }

    // Each row starts from a before value that shows differently, so the check ahead of the second
    // showOption proves the stored text changed something.
    void storedTextSelectsControlState_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("writes");
        const QString start = u"play_start"_s;
        // play_start accepts only lower-case "yes"; "Yes" and an empty value both select No.
        QTest::newRow("start yes") << start << u"no"_s << u"yes"_s << u"Yes"_s << u"yes"_s;
        QTest::newRow("start Yes is no") << start << u"yes"_s << u"Yes"_s << u"No"_s << u"no"_s;
        QTest::newRow("start empty") << start << u"yes"_s << u""_s << u"No"_s << u"no"_s;
        const QString mode = u"play_mode"_s;
        QTest::newRow("mode none")
            << mode << u"all"_s << u"none"_s << u"Stop after current"_s << u"none"_s;
        QTest::newRow("mode album")
            << mode << u"all"_s << u"album"_s << u"Loop songs in an album"_s << u"album"_s;
        QTest::newRow("mode all") << mode << u"none"_s << u"all"_s << u"Loop all songs "_s
                                  << u"all"_s;
        QTest::newRow("mode shuffle")
            << mode << u"all"_s << u"shuffle"_s << u"Shuffle (Random)"_s << u"shuffle"_s;
        // Only none, album and all are matched exactly. random, an empty value, upper-case ALL and
        // any other text select Shuffle and are written back as shuffle.
        QTest::newRow("mode random")
            << mode << u"all"_s << u"random"_s << u"Shuffle (Random)"_s << u"shuffle"_s;
        QTest::newRow("mode empty")
            << mode << u"none"_s << u""_s << u"Shuffle (Random)"_s << u"shuffle"_s;
        QTest::newRow("mode ALL") << mode << u"none"_s << u"ALL"_s << u"Shuffle (Random)"_s
                                  << u"shuffle"_s;
        // The other yes/no options ignore case, so YES and Yes select Yes, but a word such as true
        // still selects No.
        QTest::newRow("sublist YES")
            << u"album_sublist"_s << u"no"_s << u"YES"_s << u"Yes"_s << u"yes"_s;
        QTest::newRow("count no") << u"album_countsongs"_s << u"yes"_s << u"no"_s << u"No"_s
                                  << u"no"_s;
        QTest::newRow("songtime Yes")
            << u"show_songtime"_s << u"no"_s << u"Yes"_s << u"Yes"_s << u"yes"_s;
        QTest::newRow("song url true")
            << u"show_song_url"_s << u"yes"_s << u"true"_s << u"No"_s << u"no"_s;
        QTest::newRow("song url yes")
            << u"show_song_url"_s << u"no"_s << u"yes"_s << u"Yes"_s << u"yes"_s;
        const QString volume = u"volume"_s;
        QTest::newRow("volume 45") << volume << u"30"_s << u"45"_s << u"45"_s << u"45"_s;
        // Volume text is trimmed and clamped to 0..100 before it reaches the slider, and the
        // clamped value is what gets written.
        QTest::newRow("volume blanks") << volume << u"30"_s << u" 7 "_s << u"7"_s << u"7"_s;
        QTest::newRow("volume 150") << volume << u"30"_s << u"150"_s << u"100"_s << u"100"_s;
        QTest::newRow("volume -3") << volume << u"30"_s << u"-3"_s << u"0"_s << u"0"_s;
    }
    void storedTextSelectsControlState() {
        QFETCH(QString, id);
        QFETCH(QString, before);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, writes);
        TfrmPlayerOptions dialog;
        QVERIFY(dialog.showOption(id, before).ok());
        QVERIFY(shownState(dialog, id) != shown);
        QVERIFY(dialog.showOption(id, stored).ok());
        QCOMPARE(shownState(dialog, id), shown);
        QCOMPARE(written(dialog, id), writes);
    }

    // The conversion on its own: the bar would hide a missing clamp by clamping itself.
    void volumePosition_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("position");
        QTest::newRow("inside") << u"55"_s << true << 55;
        QTest::newRow("above") << u"150"_s << true << 100;
        QTest::newRow("below") << u"-3"_s << true << 0;
        QTest::newRow("ends") << u"100"_s << true << 100;
        // Text that is not a whole number fails, and valueOr then returns the -1 fallback. A
        // fraction and an empty string fail the same way.
        QTest::newRow("word") << u"loud"_s << false << -1;
        QTest::newRow("fraction") << u"50.5"_s << false << -1;
        QTest::newRow("empty") << QString() << false << -1;
    }
    void volumePosition() {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QFETCH(int, position);
        const ResultOf<int> result = VolumePosition(stored);
        QCOMPARE(result.ok(), valid);
        QCOMPARE(result.valueOr(-1), position);
        if (!valid) {
            QCOMPARE(result.message(), u"'%1' is not a valid integer value"_s.arg(stored));
        }
    }

    void volumeThatIsNoIntegerIsReported() {
        TfrmPlayerOptions dialog;
        QVERIFY(dialog.showOption(u"volume"_s, u"80"_s).ok());
        const Result result = dialog.showOption(u"volume"_s, u"loud"_s);
        QVERIFY(!result.ok());
        QCOMPARE(result.message(), u"'loud' is not a valid integer value"_s);
        // Not the previous project's volume: the one a new entry would get.
        QCOMPARE(shownState(dialog, u"volume"_s), u"30"_s);
        // The label follows the fallback too, so both read 30 after the failed parse.
        QCOMPARE(textOf(dialog, u"lblVolume"_s), u"Volume : 30"_s);
    }

    // showOption accepts unknown ids and ids of the wrong kind with an ok result, and showCaption
    // ignores them; either way the write list is unchanged.
    void unknownIdsChangeNothing() {
        TfrmPlayerOptions dialog;
        const QList<OptionWrite> before = dialog.valuesToWrite();
        QVERIFY(dialog.showOption(u"gui_title"_s, u"no"_s).ok());
        QVERIFY(dialog.showOption(u"c_song_url"_s, u"x"_s).ok());
        dialog.showCaption(u"play_start"_s, u"yes"_s);
        dialog.showCaption(u"c_unknown"_s, u"x"_s);
        QCOMPARE(dialog.valuesToWrite(), before);
    }

    void trackBarUpdatesLabelAndHint_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        // Starting from 40, the rows show a single step of 1, a page step of 5 and the two ends of
        // the 0..100 range.
        QTest::newRow("right") << int(Qt::Key_Right) << 41;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 45;
        QTest::newRow("end") << int(Qt::Key_End) << 100;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
    }
    void trackBarUpdatesLabelAndHint() {
        QFETCH(int, key);
        QFETCH(int, position);
        TfrmPlayerOptions dialog;
        QVERIFY(dialog.showOption(u"volume"_s, u"40"_s).ok());
        QCOMPARE(textOf(dialog, u"lblVolume"_s), u"Volume : 40"_s);
        auto* bar = control<QSlider>(dialog, u"tbVolume"_s);
        QCOMPARE(bar->toolTip(), u"40"_s);
        // The key goes to the slider itself, so the label, the tooltip and the written value must
        // all follow the slider's own change.
        QTest::keyClick(bar, Qt::Key(key));
        QCOMPARE(bar->value(), position);
        QCOMPARE(textOf(dialog, u"lblVolume"_s), u"Volume : %1"_s.arg(position));
        QCOMPARE(bar->toolTip(), QString::number(position));
        QCOMPARE(written(dialog, u"volume"_s), QString::number(position));
    }

    void storedVolumeOutOfRangeShowsNearestEnd() {
        TfrmPlayerOptions dialog;
        // The out-of-range text shows as the nearest end in the slider, the label, the tooltip and
        // the write.
        QVERIFY(dialog.showOption(u"volume"_s, u"150"_s).ok());
        QCOMPARE(textOf(dialog, u"lblVolume"_s), u"Volume : 100"_s);
        QCOMPARE(control(dialog, u"tbVolume"_s)->toolTip(), u"100"_s);
        QCOMPARE(written(dialog, u"volume"_s), u"100"_s);
    }

    void pageChosenByNumber_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << 1 << u"tsDefaultSettings"_s;
        QTest::newRow("2") << 2 << u"tsPlayerOptions"_s;
        QTest::newRow("3") << 3 << u"tsTextLabels"_s;
        // Only 1 to 3 select a tab; 0, 4 and negative numbers fall back to the first page.
        QTest::newRow("0") << 0 << u"tsDefaultSettings"_s;
        QTest::newRow("4") << 4 << u"tsDefaultSettings"_s;
        QTest::newRow("-1") << -1 << u"tsDefaultSettings"_s;
    }
    void pageChosenByNumber() {
        QFETCH(int, page);
        QFETCH(QString, shown);
        TfrmPlayerOptions dialog;
        // Starting on a tab other than the expected one means the second showPage must switch it.
        dialog.showPage(shown == QLatin1String("tsTextLabels") ? 2 : 3);
        QVERIFY(currentPage(dialog) != shown);
        dialog.showPage(page);
        QCOMPARE(currentPage(dialog), shown);
    }

    void closingTheDialog_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("pageShown");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << 3 << u"ok"_s << u"tsTextLabels"_s << true;
        QTest::newRow("Enter") << 2 << u"enter"_s << u"tsPlayerOptions"_s << true;
        QTest::newRow("Cancel") << 1 << u"cancel"_s << u"tsDefaultSettings"_s << false;
        QTest::newRow("Escape") << 3 << u"escape"_s << u"tsTextLabels"_s << false;
        // Page 9 is out of range, so the dialog opens on the first page.
        QTest::newRow("title bar") << 9 << u"close"_s << u"tsDefaultSettings"_s << false;
    }
    void closingTheDialog() {
        QFETCH(int, page);
        QFETCH(QString, how);
        QFETCH(QString, pageShown);
        QFETCH(bool, accepted);
        TfrmPlayerOptions dialog;
        QString pageWhileOpen;
        bool wasModal = false;
        // A zero-delay timer runs once execOnPage's event loop is going. The dialog is therefore
        // seen open and modal before it is closed the way the row names.
        QTimer::singleShot(0, &dialog, [&] {
            pageWhileOpen = currentPage(dialog);
            wasModal = dialog.isVisible() && dialog.isModal();
            if (how == QLatin1String("ok")) {
                QTest::mouseClick(control(dialog, u"btnOK"_s), Qt::LeftButton);
            } else if (how == QLatin1String("cancel")) {
                QTest::mouseClick(control(dialog, u"btnCancel"_s), Qt::LeftButton);
            } else if (how == QLatin1String("enter")) {
                // Return accepts the dialog because OK is the default button.
                QTest::keyClick(&dialog, Qt::Key_Return);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                dialog.close();
            }
        });
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(-1); });  // never hang the run
        // execOnPage returns true only when the dialog was accepted, and the result code is
        // checked against the same outcome.
        QCOMPARE(dialog.execOnPage(page), accepted);
        QVERIFY(wasModal);
        QCOMPARE(pageWhileOpen, pageShown);
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    void okWritesEveryValueInOrder_data() {
        QTest::addColumn<Pairs>("filled");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("supported");
        // The values are filled in a different order from the write order, so the comparison shows
        // that the dialog imposes its own order.
        Pairs normal = {{u"play_start"_s, u"yes"_s},    {u"play_mode"_s, u"album"_s},
                        {u"volume"_s, u"64"_s},         {u"album_countsongs"_s, u"no"_s},
                        {u"album_sublist"_s, u"yes"_s}, {u"show_songtime"_s, u"no"_s},
                        {u"show_song_url"_s, u"yes"_s}};
        // Each label gets text derived from its id, so a caption written under the wrong id is
        // caught.
        for (const QString& id : kCaptionIds) {
            normal.append({id, u"Label of "_s + id});
        }
        // The values are in write order: album_countsongs, album_sublist, show_songtime,
        // show_song_url, play_start, play_mode, volume.
        const QStringList normalWritten = {u"no"_s,  u"yes"_s,   u"no"_s, u"yes"_s,
                                           u"yes"_s, u"album"_s, u"64"_s};
        Pairs odd = normal;
        odd[0].second = u"YES"_s;       // play_start: only "yes" counts
        odd[1].second = u"random"_s;    // play_mode
        odd[2].second = u"-3"_s;        // volume
        odd[3].second = u"Yes"_s;       // album_countsongs
        odd[4].second = u""_s;          // album_sublist
        odd[7].second = u""_s;          // an empty label stays empty
        odd[8].second = u" spaced "_s;  // and blanks are kept
        // Traced through the rules: Yes gives yes for album_countsongs, empty gives no for
        // album_sublist, YES gives no for play_start, random gives shuffle and -3 gives 0.
        const QStringList oddWritten = {u"yes"_s, u"no"_s,      u"no"_s, u"yes"_s,
                                        u"no"_s,  u"shuffle"_s, u"0"_s};
        QTest::newRow("unchanged") << normal << normalWritten << true;
        QTest::newRow("normalised") << odd << oddWritten << true;
        // Marking entries unsupported still leaves all 21 values in the write list.
        QTest::newRow("unsupported still written") << normal << normalWritten << false;
    }
    void okWritesEveryValueInOrder() {
        QFETCH(Pairs, filled);
        QFETCH(QStringList, expected);
        QFETCH(bool, supported);
        TfrmPlayerOptions dialog;
        for (const QString& id : kOptionIds) {
            dialog.setEntrySupported(u"config"_s, id, supported);
        }
        for (const QString& id : kCaptionIds) {
            dialog.setEntrySupported(u"caption"_s, id, supported);
        }
        fill(dialog, filled);
        QList<OptionWrite> wanted;
        for (int i = 0; i < kOptionIds.size(); ++i) {
            wanted.append({u"config"_s, kOptionIds.at(i), expected.at(i)});
        }
        for (const QString& id : kCaptionIds) {
            const auto it = std::find_if(filled.cbegin(), filled.cend(),
                                         [&](const auto& pair) { return pair.first == id; });
            // Labels are expected exactly as filled, including empty and space-padded text.
            wanted.append({u"caption"_s, id, it->second});
        }
        const QList<OptionWrite> writes = dialog.valuesToWrite();
        QCOMPARE(writes.size(), 21);
        for (int i = 0; i < writes.size(); ++i) {
            const OptionWrite& w = writes.at(i);
            // Kind, id and value are compared as one string, so a mismatch reports all three
            // together.
            QCOMPARE(w.kind + QLatin1Char(' ') + w.id + QLatin1Char('=') + w.value,
                     wanted.at(i).kind + QLatin1Char(' ') + wanted.at(i).id + QLatin1Char('=') +
                         wanted.at(i).value);
        }
    }

    void editedLabelsAreWritten() {
        TfrmPlayerOptions dialog;
        dialog.showCaption(u"c_button_next"_s, u"Next Track"_s);
        auto* edit = control<QLineEdit>(dialog, u"edNext"_s);
        edit->clear();
        // The written value is the edit's current text, so typing after showCaption replaces the
        // label that was shown.
        QTest::keyClicks(edit, u"Weiter"_s);
        QCOMPARE(written(dialog, u"c_button_next"_s), u"Weiter"_s);
    }

    void supportFlagSwitchesItsControls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("controls");
        const QString config = u"config"_s;
        const QString caption = u"caption"_s;
        QTest::newRow("play_start")
            << config << u"play_start"_s
            << QStringList{u"rgPlayStart"_s, u"rgPlayStartNo"_s, u"rgPlayStartYes"_s};
        QTest::newRow("play_mode")
            << config << u"play_mode"_s
            << QStringList{u"rgPlayMode"_s, u"rgPlayModeAlbum"_s, u"rgPlayModeAll"_s,
                           u"rgPlayModeNone"_s, u"rgPlayModeShuffle"_s};
        QTest::newRow("volume") << config << u"volume"_s
                                << QStringList{u"gbDefaultVolume"_s, u"lblVolume"_s,
                                               u"lblVolumeMax"_s, u"lblVolumeMin"_s, u"tbVolume"_s};
        QTest::newRow("album_countsongs") << config << u"album_countsongs"_s
                                          << QStringList{u"rbDispNumbNo"_s, u"rbDispNumbYes"_s};
        QTest::newRow("album_sublist")
            << config << u"album_sublist"_s << QStringList{u"rbDispNameNo"_s, u"rbDispNameYes"_s};
        QTest::newRow("show_songtime")
            << config << u"show_songtime"_s << QStringList{u"rbDispProgrNo"_s, u"rbDispProgrYes"_s};
        QTest::newRow("show_song_url") << config << u"show_song_url"_s
                                       << QStringList{u"rbDispSongUrlNo"_s, u"rbDispSongUrlYes"_s};
        // Each label id maps to a name suffix. Its controls are the edit "ed" plus the suffix and
        // the label "lbl" plus the suffix.
        const QList<QPair<const char*, const char*>> boxes = {{"c_song_album", "Cat"},
                                                              {"c_song_name", "Title"},
                                                              {"c_song_author", "Comoser"},
                                                              {"c_choose", "ChCat"},
                                                              {"c_load", "LoadStat"},
                                                              {"c_progess", "PlProgr"},
                                                              {"c_button_loop", "ALoop"},
                                                              {"c_button_prev", "Prev"},
                                                              {"c_button_stop", "Stop"},
                                                              {"c_button_play", "Play"},
                                                              {"c_button_pause", "Pause"},
                                                              {"c_button_next", "Next"},
                                                              {"c_button_volume", "VolumeCtrl"},
                                                              {"c_song_url", "SongUrl"}};
        for (const auto& [id, role] : boxes) {
            QTest::newRow(id) << caption << QString::fromLatin1(id)
                              << QStringList{u"ed"_s + QLatin1String(role),
                                             u"lbl"_s + QLatin1String(role)};
        }
        // An id that is not known under the given kind, or an unknown kind, disables nothing.
        QTest::newRow("song field") << config << u"gui_title"_s << QStringList();
        QTest::newRow("caption id as config") << config << u"c_song_url"_s << QStringList();
        QTest::newRow("config id as caption") << caption << u"volume"_s << QStringList();
        QTest::newRow("button") << u"button"_s << u"1"_s << QStringList();
    }
    void supportFlagSwitchesItsControls() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QStringList, controls);
        TfrmPlayerOptions dialog;
        dialog.show();
        // Nothing on any page starts disabled, and re-enabling restores that state, so the list
        // shows exactly what one flag switches.
        QCOMPARE(disabledControls(dialog), QStringList());
        dialog.setEntrySupported(kind, id, false);
        QCOMPARE(disabledControls(dialog), controls);
        dialog.setEntrySupported(kind, id, true);
        QCOMPARE(disabledControls(dialog), QStringList());
    }

    void purchaseLabelBoxLooksDisabled() {
        TfrmPlayerOptions dialog;
        auto* songUrl = control<QLineEdit>(dialog, u"edSongUrl"_s);
        // The button-face colour must differ from white, or the two checks below could not tell
        // the states apart.
        const QColor buttonFace = songUrl->palette().color(QPalette::Button);
        QVERIFY(buttonFace != QColor(Qt::white));
        dialog.setEntrySupported(u"caption"_s, u"c_song_url"_s, false);
        // An unsupported edSongUrl takes the button-face colour as its disabled background; once
        // it is supported again, its active background is white.
        QCOMPARE(songUrl->palette().color(QPalette::Disabled, QPalette::Base), buttonFace);
        dialog.setEntrySupported(u"caption"_s, u"c_song_url"_s, true);
        QCOMPARE(songUrl->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    }
};

BREL_TEST_MAIN(TestPlayerOptions)
#include "tst_PlayerOptions.moc"
