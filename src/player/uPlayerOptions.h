#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "player/PlayerOptionValues.h"

namespace Ui {
class TfrmPlayerOptions;
}

// The player options dialog: the player's behaviour, display options and text labels. It holds
// a copy of the document's values, filled by the main window as the document hands them out;
// it writes nothing itself: after OK the main window writes `valuesToWrite()`.
class TfrmPlayerOptions : public QDialog {
    Q_OBJECT
public:
    enum Page { DefaultSettings = 1, DisplayOptions = 2, TextLabels = 3 };

    explicit TfrmPlayerOptions(QWidget* parent = nullptr);
    ~TfrmPlayerOptions() override;

    // One stored option for its control; unknown ids are ignored. A `volume` that is not an
    // integer puts the bar at the default volume and returns the conversion error.
    Result showOption(const QString& id, const QString& value);
    // One label text for its box; unknown ids are ignored.
    void showCaption(const QString& id, const QString& text);
    // Enables the controls of the entry `id` of kind "config" or "caption" exactly when the
    // skin supports it; other entries are ignored.
    void setEntrySupported(const QString& kind, const QString& id, bool supported);

    // Brings page 2 (Display Options) or 3 (Text Labels) to the front; any other number shows
    // Default Settings.
    void showPage(int page);
    // Shows the dialog modally on `page`; true when it was closed with OK.
    bool execOnPage(int page);

    // Every option and label with the current state of its control, disabled ones included, in
    // the order they are written.
    QList<OptionWrite> valuesToWrite() const;

protected:
    // A new language: the volume caption is taken from the translated label.
    void changeEvent(QEvent* event) override;

private:
    void showVolume(int position);
    void setCaptionSupported(const QString& id, bool supported);
    void setOptionSupported(const QString& id, bool supported);
    void showDefaults();

    std::unique_ptr<Ui::TfrmPlayerOptions> ui;
    QString m_volumeCaption = QStringLiteral("Volume : ");  // before the position
};
