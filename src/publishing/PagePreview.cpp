/*
 * Opens a page in the browser. open turns a local page into an address served by the preview
 * server; openAddress hands any ready address to the opener, which is the desktop browser by
 * default. When the opener later reports that no browser took the address, the address is shown in
 * a message instead.
 */
#include "publishing/PagePreview.h"

#include <QPointer>
#include <QWidget>

#include "platform/BrowserLauncher.h"
#include "platform/PreviewServer.h"
#include "platform/UserDialogs.h"

PagePreview::PagePreview(PreviewServer& server, UserDialogs& dialogs, QObject* parent)
    : QObject(parent), m_server(server), m_dialogs(dialogs), m_launcher(new BrowserLauncher(this)) {
    // An empty opener installs the default, so m_opener is callable from construction on.
    setUrlOpener({});
}

void PagePreview::setUrlOpener(UrlOpener opener) {
    if (opener) {
        m_opener = std::move(opener);
        return;
    }
    // The lambda captures the launcher pointer rather than this.
    m_opener = [launcher = m_launcher](const QUrl& url, std::function<void(bool)> done) {
        launcher->open(url, std::move(done));
    };
}

QString PagePreview::noBrowserMessage(const QUrl& url) {
    return QStringLiteral(
               "No web browser could be started to show the preview.\r\n"
               "Open this address in your web browser to see it:\r\n\r\n%1")
        .arg(url.toString(QUrl::FullyEncoded));
}

QUrl PagePreview::open(QWidget* parent, const QString& pagePath) {
    const QUrl url = m_server.addressOf(pagePath);
    if (!url.isValid()) {
        m_dialogs.error(
            parent, QStringLiteral("The preview cannot be shown. %1").arg(m_server.errorString()));
        return {};
    }
    openAddress(parent, url, noBrowserMessage(url));
    return url;
}

void PagePreview::openAddress(QWidget* parent, const QUrl& url, const QString& noBrowserMessage) {
    // The done callback may run after the parent widget or this object is gone. QPointer turns
    // both into null then: without this object no message is shown, and without the parent the
    // message has no parent.
    QPointer<QWidget> owner(parent);
    QPointer<PagePreview> self(this);
    m_opener(url, [self, owner, noBrowserMessage](bool opened) {
        if (!opened && self) {
            self->m_dialogs.message(owner.data(), UserDialogs::Kind::Information, noBrowserMessage);
        }
    });
}
