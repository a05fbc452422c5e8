#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "shell/CommandContext.h"

struct AppSettings;
class DocumentHistory;
class LivePreview;
class TfrmPlayerOptions;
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
        // The menu items, buttons and editors this controller drives.
        Ui::TfrmMain& form;
        AppSettings& settings;
        DocumentHistory& history;
        LivePreview& preview;
        // Writes the default-settings keys and reports a refusal.
        std::function<void()> saveDefaults;
    };

    OptionsController(CommandContext context, Collaborators collaborators,
                      QObject* parent = nullptr);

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

    CommandContext m_context;
    Collaborators m_with;
    TfrmPlayerOptions* m_playerOptions = nullptr;
};
