#pragma once

#include <QObject>
#include <QString>

#include "playlist/SongAdding.h"

class PlayerDocument;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class SongEditorController;
class UserDialogs;
struct AppFolders;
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
    struct Context {
        PlayerDocument& document;
        SongEditorController& editor;
        UserDialogs& dialogs;
        const AppSettings& settings;
        const AppFolders& folders;
        QWidget& dialogParent;
        Ui::TfrmMain& form;
    };
    explicit SongPanel(const Context& context, QObject* parent = nullptr);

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

    const Context m_with;
    Ui::TfrmMain& ui;
    bool m_pictureSupported = true;
    MediaField m_file;
    MediaField m_picture;
};
