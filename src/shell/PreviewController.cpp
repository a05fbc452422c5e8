/*
 * Routes reload requests to the live preview and keeps the Auto-Refresh check mark, the preview
 * and the stored choice in step. Refresh forces a reload, a song editor commit requests one, and
 * toggling Auto-Refresh both sets the preview and stores the choice; applyAutoRefresh sets the
 * mark silently and then runs that handler itself.
 */
#include "shell/PreviewController.h"

#include <QAction>
#include <QScrollArea>

#include "platform/PreviewServer.h"
#include "platform/ShockwaveDurud.h"
#include "player/LivePreview.h"
#include "publishing/PagePreview.h"
#include "shell/SongEditorController.h"

PreviewController::PreviewController(const QString& exeDir, UserDialogs& dialogs,
                                     Collaborators collaborators, QObject* parent)
    : QObject(parent),
      m_with(std::move(collaborators)),
      // The movie path starts empty; the first showing loads the no-project placeholder.
      m_live(new LivePreview(&m_with.control, &m_with.box, exeDir, this)),
      m_pages(new PagePreview(PreviewServer::shared(), dialogs, this)) {
    connect(&m_with.refresh, &QAction::triggered, this, &PreviewController::ForcePreviewRefresh);
    // A non-checkable action never emits toggled, so without this the connection below would never
    // run.
    m_with.autoRefresh.setCheckable(true);
    connect(&m_with.autoRefresh, &QAction::toggled, this, &PreviewController::autoRefreshToggled);
    connect(&m_with.songEditor, &SongEditorController::committed, this,
            &PreviewController::RequestPreviewRefresh);
}

void PreviewController::RequestPreviewRefresh() {
    m_live->RequestPreviewRefresh();
}

void PreviewController::ForcePreviewRefresh() {
    m_live->ForcePreviewRefresh();
}

void PreviewController::applyAutoRefresh(bool on) {
    {
        // The blocker stops setChecked from emitting toggled, so the handler runs exactly once
        // below even when the mark changes.
        const QSignalBlocker quiet(&m_with.autoRefresh);
        m_with.autoRefresh.setChecked(on);
    }
    // The toggle handler runs once so the normalised value is stored back.
    autoRefreshToggled(on);
}

void PreviewController::autoRefreshToggled(bool checked) {
    m_live->setAutoRefresh(checked);
    m_with.storeAutoRefresh(checked);
}

void PreviewController::KeepPreviewInFront() {
    TShockwaveDurudEx& control = m_with.control;
    if (control.isEnabled() && control.isVisible() && control.focusPolicy() != Qt::NoFocus) {
        control.setFocus();
    }
    m_with.box.update();
}

void PreviewController::pageLeft() {
    // A committed edit already requested a refresh through the committed connection.
    if (m_with.songEditor.isPending()) {
        RequestPreviewRefresh();
    }
}
