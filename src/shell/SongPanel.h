#pragma once

#include <QObject>
#include <QString>

#include "playlist/SongAdding.h"
#include "shell/CommandContext.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
struct AppSettings;
namespace Ui {
class TfrmMain;
}

// The song page of the main window: fills it from a song, and runs its Local and Remote
// switches, Browse and the picture's Delete. Each field remembers a local file and an address
// separately, so switching back and forth loses neither.
class SongPanel : public QObject {
    Q_OBJECT
public:
    SongPanel(const CommandContext& context, const AppSettings& settings, Ui::TfrmMain& form,
              QObject* parent = nullptr);

    // Fills the page from song `song` of the focused album; a failed read is reported. Nothing
    // is shown while several songs are selected.
    void show(int song);

    // Whether the skin shows song pictures; without it the picture's switches do nothing.
    bool pictureSupported() const { return m_pictureSupported; }
    void setPictureSupported(bool supported);

private:
    // A song's music file or picture as the page remembers it in each mode.
    struct MediaField {
        QString local;
        QString remote;
    };
    void setFileMode(bool local);
    void setPictureMode(bool local);
    void applyMediaMode(bool local, QRadioButton* localButton, QRadioButton* remoteButton,
                        QPushButton* browse, QLineEdit* edit, MediaField& field);
    void browseMedia(QLineEdit* edit, MediaField& field, MediaFolder folder,
                     const QString& startFolder, const QString& filter);

    const CommandContext m_with;
    const AppSettings& m_settings;
    Ui::TfrmMain& ui;
    bool m_pictureSupported = true;
    MediaField m_file;
    MediaField m_picture;
};
