/*
 * Maps stored player entries to the controls of the options dialog's generated form. Two tables
 * pair each caption id with its text box and label, and each display id with its Yes and No radio
 * buttons, through pointers to members of the form. Showing, enabling and collecting values
 * therefore walk the same lists, while play start, play mode and volume have their own branches.
 * The constructor fills every control with the defaults of kPlayerOptions and kPlayerCaptions. The
 * owner then overwrites them with showOption and showCaption and marks support with
 * setEntrySupported. valuesToWrite reads the controls back into a PlayerOptionState for
 * OptionWrites.
 */
#include "player/uPlayerOptions.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <array>

#include "document/PlayerEntries.h"
#include "ui_uPlayerOptions.h"

namespace {

using Form = Ui::TfrmPlayerOptions;

// A label's text box and the label beside it.
struct CaptionControls {
    const char* id;
    // These are pointers to members of the form, applied as (*ui).*edit, so one constant table
    // serves any form instance.
    QLineEdit* Form::*edit;
    QLabel* Form::*label;
};

constexpr std::array<CaptionControls, 14> kCaptionControls{{
    {"c_song_album", &Form::edCat, &Form::lblCat},
    {"c_song_name", &Form::edTitle, &Form::lblTitle},
    {"c_song_author", &Form::edComoser, &Form::lblComoser},
    {"c_choose", &Form::edChCat, &Form::lblChCat},
    {"c_load", &Form::edLoadStat, &Form::lblLoadStat},
    {"c_progess", &Form::edPlProgr, &Form::lblPlProgr},
    {"c_button_loop", &Form::edALoop, &Form::lblALoop},
    {"c_button_prev", &Form::edPrev, &Form::lblPrev},
    {"c_button_stop", &Form::edStop, &Form::lblStop},
    {"c_button_play", &Form::edPlay, &Form::lblPlay},
    {"c_button_pause", &Form::edPause, &Form::lblPause},
    {"c_button_next", &Form::edNext, &Form::lblNext},
    {"c_button_volume", &Form::edVolumeCtrl, &Form::lblVolumeCtrl},
    {"c_song_url", &Form::edSongUrl, &Form::lblSongUrl},
}};

// A display option's Yes and No buttons.
struct YesNoControls {
    const char* id;
    QRadioButton* Form::*yes;
    QRadioButton* Form::*no;
};

constexpr std::array<YesNoControls, 4> kDisplayControls{{
    {"album_countsongs", &Form::rbDispNumbYes, &Form::rbDispNumbNo},
    {"album_sublist", &Form::rbDispNameYes, &Form::rbDispNameNo},
    {"show_songtime", &Form::rbDispProgrYes, &Form::rbDispProgrNo},
    {"show_song_url", &Form::rbDispSongUrlYes, &Form::rbDispSongUrlNo},
}};

// Searches either table linearly by id and returns nullptr when no entry matches, which callers
// treat as an id to ignore.
template <typename Entry>
const Entry* findEntry(const auto& table, const QString& id) {
    for (const Entry& entry : table) {
        if (id == QLatin1String(entry.id)) {
            return &entry;
        }
    }
    return nullptr;
}

std::array<QRadioButton*, 4> playModeButtons(const Form& form) {
    // The order is the index scheme: PlayModeFromText's result picks a button by position, and
    // valuesToWrite turns a position back into a PlayModeItem, so it must match StopAfterCurrent
    // through Shuffle.
    return {form.rgPlayModeNone, form.rgPlayModeAlbum, form.rgPlayModeAll, form.rgPlayModeShuffle};
}

// Returns the default text of option `id` from kPlayerOptions, compared with qstrcmp; empty when
// no entry has that id.
QString defaultOptionText(const char* id) {
    for (const PlayerEntry& option : kPlayerOptions) {
        if (qstrcmp(option.id, id) == 0) {
            return QString::fromLatin1(option.defaultText);
        }
    }
    return QString();
}

// The purchase button's label box looks read-only when the skin has no purchase button.
void paintSupportedBackground(QLineEdit* edit, bool supported) {
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base,
                     supported ? QColor(Qt::white) : colours.color(QPalette::Button));
    edit->setPalette(colours);
}

}  // namespace

TfrmPlayerOptions::TfrmPlayerOptions(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPlayerOptions>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPlayerOptions"));
    setFixedSize(529, 329);
    connect(ui->tbVolume, &QSlider::valueChanged, this, &TfrmPlayerOptions::showVolume);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    showDefaults();
}

TfrmPlayerOptions::~TfrmPlayerOptions() = default;

// Until a document fills them, the controls show the values a new entry would get.
void TfrmPlayerOptions::showDefaults() {
    for (const PlayerEntry& option : kPlayerOptions) {
        // The defaults are the program's own and always convert.
        [[maybe_unused]] const Result shown =
            showOption(QString::fromLatin1(option.id), QString::fromLatin1(option.defaultText));
    }
    for (const PlayerEntry& label : kPlayerCaptions) {
        showCaption(QString::fromLatin1(label.id), QString::fromLatin1(label.defaultText));
    }
    // setValue emits valueChanged only when the value changes, so without this call a default
    // equal to the slider's starting position would leave the label unset.
    showVolume(ui->tbVolume->value());
}

Result TfrmPlayerOptions::showOption(const QString& id, const QString& value) {
    if (id == QLatin1String("play_start")) {
        (PlayStartSelectsYes(value) ? ui->rgPlayStartYes : ui->rgPlayStartNo)->setChecked(true);
    } else if (id == QLatin1String("play_mode")) {
        // std::array::at throws std::out_of_range if the mode number is outside 0 to 3.
        playModeButtons(*ui).at(PlayModeFromText(value))->setChecked(true);
    } else if (id == QLatin1String("volume")) {
        // A value that converts sets the bar to its position. One that does not puts the bar at
        // the converted default, or at 0 if that fails too, and the error is still returned.
        const ResultOf<int> position = VolumePosition(value);
        // The default volume is the program's own and always converts.
        ui->tbVolume->setValue(position ? position.value()
                                        : VolumePosition(defaultOptionText("volume")).valueOr(0));
        // Only this branch can fail; every other id, known or not, reports success.
        return position.status();
    } else if (const auto* option = findEntry<YesNoControls>(kDisplayControls, id)) {
        (DisplayFlagSelectsYes(value) ? (*ui).*option->yes : (*ui).*option->no)->setChecked(true);
    }
    return Result::success();
}

void TfrmPlayerOptions::showCaption(const QString& id, const QString& text) {
    if (const auto* label = findEntry<CaptionControls>(kCaptionControls, id)) {
        ((*ui).*label->edit)->setText(text);
    }
}

void TfrmPlayerOptions::setEntrySupported(const QString& kind, const QString& id, bool supported) {
    // Entries of any other kind, and unknown ids of a known kind, change nothing.
    if (kind == QLatin1String("config")) {
        setOptionSupported(id, supported);
    } else if (kind == QLatin1String("caption")) {
        setCaptionSupported(id, supported);
    }
}

void TfrmPlayerOptions::setOptionSupported(const QString& id, bool supported) {
    if (id == QLatin1String("play_start")) {
        ui->rgPlayStart->setEnabled(supported);
    } else if (id == QLatin1String("play_mode")) {
        ui->rgPlayMode->setEnabled(supported);
    } else if (id == QLatin1String("volume")) {
        ui->gbDefaultVolume->setEnabled(supported);
    } else if (const auto* option = findEntry<YesNoControls>(kDisplayControls, id)) {
        ((*ui).*option->yes)->setEnabled(supported);
        ((*ui).*option->no)->setEnabled(supported);
    }
}

void TfrmPlayerOptions::setCaptionSupported(const QString& id, bool supported) {
    const auto* label = findEntry<CaptionControls>(kCaptionControls, id);
    if (!label) {
        return;
    }
    QLineEdit* edit = (*ui).*label->edit;
    edit->setEnabled(supported);
    ((*ui).*label->label)->setEnabled(supported);
    // Of the caption boxes only this one also changes its background: white when supported, the
    // button colour otherwise.
    if (id == QLatin1String("c_song_url")) {
        paintSupportedBackground(edit, supported);
    }
}

void TfrmPlayerOptions::showPage(int page) {
    switch (page) {
        case DisplayOptions:
            ui->pcPlayerOptions->setCurrentWidget(ui->tsPlayerOptions);
            break;
        case TextLabels:
            ui->pcPlayerOptions->setCurrentWidget(ui->tsTextLabels);
            break;
        // DefaultSettings (1) lands here along with every unknown number.
        default:
            ui->pcPlayerOptions->setCurrentWidget(ui->tsDefaultSettings);
            break;
    }
}

bool TfrmPlayerOptions::execOnPage(int page) {
    showPage(page);
    return exec() == QDialog::Accepted;
}

void TfrmPlayerOptions::changeEvent(QEvent* event) {
    // The base handler runs first; the caption is then read from whatever text lblVolume holds at
    // that moment.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The language file writes the caption with a sample position after it.
        static const QRegularExpression position(QStringLiteral("\\d+$"));
        // Trailing digits are cut off: "Volume : 50" leaves "Volume : ", to which showVolume
        // appends the live position.
        m_volumeCaption = ui->lblVolume->text().remove(position);
        showVolume(ui->tbVolume->value());
    }
}

void TfrmPlayerOptions::showVolume(int position) {
    ui->lblVolume->setText(m_volumeCaption + QString::number(position));
    ui->tbVolume->setToolTip(QString::number(position));
}

QList<OptionWrite> TfrmPlayerOptions::valuesToWrite() const {
    PlayerOptionState state;
    state.playStart = ui->rgPlayStartYes->isChecked();
    const auto modes = playModeButtons(*ui);
    // Walks the buttons in enum order, and the last checked one wins; if none is checked, playMode
    // keeps the value PlayerOptionState starts with.
    for (int item = StopAfterCurrent; item <= Shuffle; ++item) {
        if (modes.at(item)->isChecked()) {
            state.playMode = static_cast<PlayModeItem>(item);
        }
    }
    state.volume = ui->tbVolume->value();
    for (const YesNoControls& option : kDisplayControls) {
        // A flag is true only when its Yes button is checked; No or neither gives false.
        state.displayFlags.insert(QString::fromLatin1(option.id), ((*ui).*option.yes)->isChecked());
    }
    for (const CaptionControls& label : kCaptionControls) {
        // Texts are taken from disabled boxes too, so unsupported labels are still written with
        // their current text.
        state.captions.insert(QString::fromLatin1(label.id), ((*ui).*label.edit)->text());
    }
    return OptionWrites(state);
}
