#pragma once

#include <QString>
#include <QWidget>

// The preview control: shows a player movie (an HTML document named like a movie file) the way a
// visitor's browser shows it. Only the movie path and the scale mode are set from outside.
class TShockwaveDurudEx : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Movie READ Movie WRITE setMovie)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE setScaleMode)
public:
    enum ScaleModes { ShowAll = 0, NoScale = 3 };

    explicit TShockwaveDurudEx(QWidget* parent = nullptr);

    QString Movie() const { return m_movie; }
    // Loads the movie file's bytes as a page whose address is the file itself, so the movie
    // finds its data document and media beside it. Setting the same path again reloads it.
    void setMovie(const QString& path);

    int ScaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode);

private:
    QString m_movie;
    int m_scaleMode = ShowAll;
};
