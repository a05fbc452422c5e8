#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "shell/CommandContext.h"

class DocumentHistory;
class LivePreview;
class OptionsController;
class QAction;
class QWidget;
class SkinChooser;

// The project's skin: Change Skin (the gallery, then the skin's settings merged into the
// document and its movie copied in), Install Player Design and Update Player in Project.
class SkinsController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        DocumentHistory& history;
        LivePreview& preview;
        // The preview control, shown anew after a skin change.
        QWidget& player;
        // The skin's support of entries and its layout follow a change of skin.
        OptionsController& options;
        std::function<void()> markModified;
        std::function<void()> keepPreviewInFront;
    };

    SkinsController(CommandContext context, Collaborators collaborators, QObject* parent = nullptr);

    void connectCommands(QAction* changeSkin, QAction* installDesign, QAction* updatePlayer);

    void ChangeSkin();
    void InstallPlayerDesign();
    void UpdatePlayerInProject();

    // The open project's skin, as its document names it.
    const QString& skinId() const { return m_skinId; }
    void setSkinId(const QString& skinId) { m_skinId = skinId; }
    // The skin gallery (or a test's script); the window's own gallery until one is set.
    SkinChooser& chooser();
    void setChooser(SkinChooser* chooser) { m_chooser = chooser; }

private:
    CommandContext m_context;
    Collaborators m_with;
    QString m_skinId;
    SkinChooser* m_chooser = nullptr;
};
