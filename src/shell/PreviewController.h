#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LivePreview;
class PagePreview;
class QAction;
class QScrollArea;
class SongEditorController;
class TShockwaveDurudEx;
class UserDialogs;

// The previews of the main window and when they reload: the live preview of the project (its
// control, Refresh and Auto-Refresh) and the pages shown in the user's browser.
class PreviewController : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        // The preview control and the scroll box that holds it.
        TShockwaveDurudEx& control;
        QScrollArea& box;
        // Refresh (reloads whatever Auto-Refresh says) and the Auto-Refresh check mark.
        QAction& refresh;
        QAction& autoRefresh;
        // Its committed edits reach the preview.
        SongEditorController& songEditor;
        // Keeps the Auto-Refresh choice in the settings.
        std::function<void(bool)> storeAutoRefresh;
    };

    // `exeDir` holds the placeholder movies of every language.
    PreviewController(const QString& exeDir, UserDialogs& dialogs, Collaborators collaborators,
                      QObject* parent = nullptr);

    LivePreview& live() const { return *m_live; }
    PagePreview& pages() const { return *m_pages; }

    // Reload the preview one second after the first request (only while auto-refresh is on).
    void RequestPreviewRefresh();
    // Reload the preview one second from now whatever auto-refresh says.
    void ForcePreviewRefresh();
    // Sets the check mark and the preview to the stored choice, and stores it back normalised.
    void applyAutoRefresh(bool on);
    // Gives the preview the keyboard focus when it can take it and repaints its scroll box.
    void KeepPreviewInFront();
    // The user left a page: a typed edit still pending reaches the preview as a commit would.
    void pageLeft();

private:
    void autoRefreshToggled(bool checked);

    Collaborators m_with;
    LivePreview* m_live;
    PagePreview* m_pages;
};
