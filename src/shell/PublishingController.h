#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "shell/CommandContext.h"

struct AppSettings;
class AppSettingsFile;
class PagePreview;
class QAction;
class QWidget;
class SongCheckCommand;
class TfrmPublishing;

// Publish, Preview in Browser and the FTP settings: the publishing dialog with its embed wizard
// and upload, and the song check that runs before a publish.
class PublishingController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        AppSettings& settings;
        AppSettingsFile& settingsFile;
        PagePreview& pagePreview;
        // The preview control: the published page shows the player at its size.
        const QWidget& player;
        // Brings the document to the state it is published in (empty albums gone, link buttons
        // written) once the songs are checked.
        std::function<void()> prepareDocument;
    };

    PublishingController(CommandContext context, Collaborators collaborators,
                         QObject* parent = nullptr);

    // The menu items (and so the tool buttons that share them) run these commands.
    void connectCommands(QAction* publish, QAction* previewInBrowser, QAction* ftpSettings);
    // The check of songs before a publish; the command also lives in the Song menu.
    void setSongCheck(SongCheckCommand* check) { m_songCheck = check; }

    void PublishProject();
    void PreviewInBrowser();
    void openFtpSettings();
    // Where the published page will be seen, as the publishing dialog last said (empty before).
    QString siteAddress() const;

private:
    TfrmPublishing* publishing();

    CommandContext m_context;
    Collaborators m_with;
    TfrmPublishing* m_publishing = nullptr;
    SongCheckCommand* m_songCheck = nullptr;
};
