#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class MovieRequestFilter;
class PreviewServer;
class QWebEngineProfile;
class QWebEngineView;

// The preview control: shows a player movie (an HTML document named like a movie file) the way a
// visitor's browser shows it. Only the movie path and the scale mode are set from outside.
class TShockwaveDurudEx : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Movie READ Movie WRITE setMovie)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE setScaleMode)
public:
    enum ScaleModes { ShowAll = 0, NoScale = 3 };

    explicit TShockwaveDurudEx(QWidget* parent = nullptr);

    // The server that shows movies; the program's shared one unless set.
    void setPreviewServer(PreviewServer* server);

    QString Movie() const { return m_movie; }
    // Shows the movie from the preview server, so it finds its data document and media beside
    // it as on a web site and can read nothing outside its folder. Setting the same path again
    // reloads it. A missing folder shows an empty page.
    void setMovie(const QString& path);

    // The language the movie's page asks for (Accept-Language, navigator.languages): the
    // player's own messages follow it. Takes effect at the next load.
    void setPreferredLanguage(const QString& code);

    int ScaleMode() const { return m_scaleMode; }
    // ShowAll zooms the movie to fit the control keeping its proportions; NoScale shows it at
    // its own size.
    void setScaleMode(int mode);

    // The movie's own size in CSS pixels as found after it loaded; empty while unknown.
    QSize naturalMovieSize() const { return m_naturalSize; }
    QWebEngineView* view() const { return m_view; }

Q_SIGNALS:
    // Every assignment of Movie, also of the same path again.
    void movieChanged(const QString& path);
    // The page of the current movie finished loading.
    void movieLoaded(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configurePage();
    void onLoadFinished(bool ok);
    void measureNaturalSize(int attemptsLeft);
    void applyZoom();
    PreviewServer& server() const;

    QWebEngineView* m_view = nullptr;
    QWebEngineProfile* m_profile = nullptr;
    MovieRequestFilter* m_filter = nullptr;
    PreviewServer* m_server = nullptr;
    QString m_movie;
    int m_scaleMode = ShowAll;
    QSize m_naturalSize;
    // Counts loads, so a measurement that arrives after the next load started is dropped.
    int m_loadGeneration = 0;
};
