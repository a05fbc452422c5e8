#pragma once

#include <QObject>
#include <QString>

#include "document/SkinLayout.h"
#include "platform/Result.h"

class QScrollArea;
class QTimer;
class TShockwaveDurudEx;

// The preview state of the main window and the rules around it: which movie the next reload
// loads, whether edits reload it at all, the one-second timer that folds the requests of one
// second into one reload, and the placement of the control from the skin's size.
//
// The window keeps the control inside `box` and calls RequestPreviewRefresh after every edit,
// ForcePreviewRefresh after New, Open, Close, skin changes and the Refresh command. The box is
// set up here: no border, white, the control placed on the box's page (made when it has none).
// The control stays centred while the box changes size, and the mouse wheel over the control
// scrolls the box as long as the box can move that way; after that the movie gets the wheel.
class LivePreview : public QObject {
    Q_OBJECT
public:
    // `exeDir` is the installation folder, holding lang/<language>/ with the placeholder movies.
    LivePreview(TShockwaveDurudEx* control, QScrollArea* box, const QString& exeDir,
                QObject* parent = nullptr);

    // The language whose placeholder movies are shown and whose messages the player's own
    // texts use; "en" until set.
    void setLanguage(const QString& language);
    const QString& language() const { return m_language; }

    // The movie the next reload loads; takes effect at that reload.
    void setPreviewMoviePath(const QString& path) { m_previewMoviePath = path; }
    const QString& previewMoviePath() const { return m_previewMoviePath; }

    // Mirrors the Auto-Refresh check mark; changing it never reloads (storing it is the
    // window's job).
    void setAutoRefresh(bool on) { m_autoRefresh = on; }
    bool autoRefresh() const { return m_autoRefresh; }

    // Arms the timer when auto-refresh is on. An armed timer is neither restarted nor delayed.
    void RequestPreviewRefresh();
    // Arms the timer whatever the auto-refresh flag says.
    void ForcePreviewRefresh();
    bool refreshPending() const;
    QTimer* refreshTimer() const { return m_timer; }

    // The placeholder movies of the current language (found without regard to letter case).
    QString noProjectMoviePath() const;
    QString noSwfMoviePath() const;
    // Shows the no-project placeholder at once, without touching the preview movie path.
    void showPlaceholder();

    // Sizes and centres the control from the skin's width and height and sets its scale mode
    // from the skin type. A size that is not a whole number stops here with its message; a
    // dimension already applied stays.
    Result applySkinLayout(const SkinLayout& layout);
    // The skin type last applied.
    const QString& skinType() const { return m_skinType; }

Q_SIGNALS:
    // A reload has loaded the placeholder and then the preview movie.
    void reloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void arm();
    QString placeholderPath(const QString& fileName) const;
    void applyScaleMode();
    void placeControlInBox();
    void fitPageToControl();
    void centreControl();
    void watchForWheel(QObject* object);
    bool scrollBoxBy(const QPoint& angleDelta);

    TShockwaveDurudEx* m_control;
    QScrollArea* m_box;
    QTimer* m_timer;
    QString m_exeDir;
    QString m_language = QStringLiteral("en");
    QString m_previewMoviePath;
    QString m_skinType;
    bool m_autoRefresh = true;
};
