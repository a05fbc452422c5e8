#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class BrowserLauncher;
class PreviewServer;
class QWidget;
class UserDialogs;

// Shows a page of the user's disk in the user's browser the way a web site shows it: the page's
// folder is served by the preview server and its address opened. When no browser takes the
// address, a message gives it so the user can paste it into one.
class PagePreview : public QObject {
    Q_OBJECT
public:
    // Opens an address and later says whether a browser took it.
    using UrlOpener = std::function<void(const QUrl& url, std::function<void(bool)> done)>;

    PagePreview(PreviewServer& server, UserDialogs& dialogs, QObject* parent = nullptr);

    // How addresses are opened; the desktop's browser unless set.
    void setUrlOpener(UrlOpener opener);

    // Serves the page's folder and opens the page. Returns the address opened, invalid when the
    // folder cannot be served (the message is shown at once then). A browser that does not start
    // is reported later, over `parent` while it still exists.
    QUrl open(QWidget* parent, const QString& pagePath);
    // Opens an address that needs no serving (a page of the installed user guide) in the same
    // browser; when no browser takes it, `noBrowserMessage` is shown over `parent`.
    void openAddress(QWidget* parent, const QUrl& url, const QString& noBrowserMessage);

    static QString noBrowserMessage(const QUrl& url);

private:
    PreviewServer& m_server;
    UserDialogs& m_dialogs;
    BrowserLauncher* m_launcher;
    UrlOpener m_opener;
};
