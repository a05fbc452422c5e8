#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct AppFolders;
struct AppSettings;
class DocumentHistory;
class LivePreview;
class PlayerDocument;
class SongEditorController;
class TfrmPlayerOptions;
class UserDialogs;
class QWidget;

namespace Ui {
class TfrmMain;
}

// The player's options and the skin's support of them: the Player Options dialog and its three
// entry points, the Button Links page, which editors the skin lets the user fill, the default
// settings dialog and the purchase link chooser.
class OptionsController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        // Parent of the dialogs and message boxes.
        QWidget& window;
        // The menu items, buttons and editors this controller drives.
        Ui::TfrmMain& form;
        UserDialogs& dialogs;
        const AppFolders& folders;
        AppSettings& settings;
        PlayerDocument& document;
        DocumentHistory& history;
        SongEditorController& songEditor;
        LivePreview& preview;
        // Writes the default-settings keys and reports a refusal.
        std::function<void()> saveDefaults;
    };

    explicit OptionsController(Collaborators collaborators, QObject* parent = nullptr);

    // Opens the player options dialog on `page` and writes its values back on OK.
    void openPlayerOptions(int page);
    // Writes the six link-button boxes into the document, whatever the pending edit flag says.
    void WriteButtonLinks();

    // The document's values and skin type as it loads.
    void showOption(const QString& id, const QString& value);
    void showCaption(const QString& id, const QString& text);
    // Enables what the skin shows and lays the preview out for it.
    void applySkinType();

Q_SIGNALS:
    // The skin shows song pictures (or not): the picture's Local and Remote follow.
    void songPictureSupportChanged(bool supported);

private:
    void connectCommands();
    TfrmPlayerOptions* playerOptions();
    bool entrySupported(const QString& kind, const QString& id);
    void applySkinSupport();
    void writeButtonDisplay(int number, bool shown);
    void openDefaultSettings();
    void choosePurchaseLink();

    Collaborators m_with;
    TfrmPlayerOptions* m_playerOptions = nullptr;
};
