#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "shell/CommandContext.h"

class DocumentHistory;
class LivePreview;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class SkinsController;
class TRecentItems;

// The project commands: New, Open, open recent, Save, Save As and Close, the save-changes
// question, the recent projects, and the start wizard that offers them once per run. Owns the
// path of the project file and whether the project has changes not packed into it yet.
class ProjectController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        DocumentHistory& history;
        LivePreview& preview;
        // New takes its skin from the skins' chooser.
        SkinsController& skins;
        // The preview control (a saved project's page shows the player at its size) and the
        // panel shown while a project is read or written.
        const QWidget& player;
        QWidget& waitPanel;
    };
    // What the window does for the project commands.
    struct WindowSteps {
        // Switches the project commands, the lists and the editors on or off.
        std::function<void(bool projectOpen)> setCommandState;
        // The lists and editors empty, the playlist page in front.
        std::function<void()> clearViews;
        // The first album shown, when there is one.
        std::function<void()> showFirstAlbum;
        // The default songs of the settings go into a new project's first album.
        std::function<void()> addDefaultSongs;
        // Empty albums go before a save; the lists keep their place.
        std::function<void()> removeEmptyAlbums;
        std::function<void()> updateCaption;
        std::function<void()> keepPreviewInFront;
    };

    ProjectController(CommandContext context, Collaborators collaborators, WindowSteps steps,
                      QObject* parent = nullptr);

    // The menu items (and the tool buttons that share them) run these commands; the Open
    // button's arrow offers the recent projects, as the recent menu does.
    void connectCommands(QAction* newProject, QAction* open, QAction* save, QAction* saveAs,
                         QAction* close, QToolButton* openButton, QMenu* recentMenu);

    void NewProject();
    void OpenProject();
    void OpenRecentProject(const QString& path);
    void SaveProject();
    void SaveProjectAs();
    void CloseProject();
    // Asks to save unsaved changes; false when the command that asked must stop.
    bool ConfirmSaveChanges();
    // The window is about to close: the typed edit counts, the save question is asked. False
    // when the user chose to stay.
    bool allowClose();

    const QString& projectFilePath() const { return m_projectFilePath; }
    bool isModified() const { return m_modified; }
    // Every editing operation marks the project modified; the project commands clear it. False
    // also marks the state now on disk as the saved one, so that undoing back to it clears the
    // flag again.
    void setModified(bool modified = true);
    const QString& projectDialogFolder() const { return m_projectDialogFolder; }

    // The recent projects: read from the user's settings when the window is first shown.
    TRecentItems* recentItems() const { return m_recent; }
    void loadRecentList();

    // The start wizard: shown once, when the window is first activated after start-up.
    void setStartWizardPending(bool pending) { m_startWizardPending = pending; }
    bool takeStartWizardPending();
    void runStartWizard();
    // What the start wizard's "Exit" does; by default the application ends at once.
    void setApplicationExit(std::function<void()> exit) { m_exitApplication = std::move(exit); }
    // The wizard's Exit ends the run as it is: no save question, nothing written.
    bool exitsWithoutClosing() const { return m_exitWithoutClosing; }

private:
    void fillRecentMenus();
    void addToRecent(const QString& path);
    QString chooseProjectToOpen();
    void closeFromStep3();
    void openChosenProject(const QString& path);
    bool openProjectFile(const QString& path);
    // Loads the document of a project just made or unpacked and shows its first album; on
    // failure the window returns to the no-project state with the message.
    bool loadProjectDocument(const QString& path);
    void returnToNoProject(const QString& message);
    bool writeProjectTo(const QString& path);
    QString askProjectFileName();
    void showWaitPanel(bool shown);

    CommandContext m_context;
    Collaborators m_with;
    WindowSteps m_steps;
    QString m_projectFilePath;
    QString m_projectDialogFolder;
    bool m_modified = false;
    TRecentItems* m_recent = nullptr;
    QMenu* m_recentMenu = nullptr;
    QToolButton* m_openButton = nullptr;
    bool m_startWizardPending = false;
    bool m_exitWithoutClosing = false;
    std::function<void()> m_exitApplication;
};
