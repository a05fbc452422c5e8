#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Opens a web address in the user's browser through the desktop's opener (xdg-open), and tells
// whether a browser took it. The opener runs a browser that is not yet running in the foreground,
// so an opener still running after a short grace time counts as success and is left running;
// an opener that ends with an error within that time (no browser, or one that refuses to start,
// as Chromium run as root does) counts as failure. Without xdg-open the desktop services of Qt
// are asked instead.
class BrowserLauncher : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool opened)>;

    explicit BrowserLauncher(QObject* parent = nullptr);

    // The program and leading arguments that open an address (default: xdg-open found on the
    // PATH), and how long it may take to fail.
    void setOpener(const QStringList& command) { m_opener = command; }
    void setGraceMilliseconds(int ms) { m_graceMs = ms; }

    // Starts opening `url`; `done` is called once, later, on this object's thread, unless this
    // object is gone by then.
    void open(const QUrl& url, Done done);

private:
    QStringList m_opener;
    int m_graceMs = 4000;
};
