#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QHttpServerRequest;
class QTcpSocket;

// A web server on 127.0.0.1 that shows folders of the user's disk to a browser, so a player page
// can read the files beside it as it does on a real web site.
//
// A page and its movie are code from files users exchange, so the server is confined: each folder
// is served below a path prefix of 128 random bits, only GET and HEAD are answered, and a request
// reaches only regular files inside that folder after its path is decoded and links are resolved.
// A Host other than the server's own address is refused, which defeats DNS rebinding.
class PreviewServer : public QObject {
    Q_OBJECT
public:
    explicit PreviewServer(QObject* parent = nullptr);
    ~PreviewServer() override;

    // The server every preview of the program uses: made on first use, kept until the
    // application object goes.
    static PreviewServer& shared();

    // The address of `filePath` served from its folder ("http://127.0.0.1:port/token/name").
    // Starts the server on first use. Invalid when the folder does not exist or the server cannot
    // listen; errorString() says why.
    QUrl addressOf(const QString& filePath);
    // The address of a folder, ending with "/". A folder keeps its prefix for the server's life.
    QUrl serveFolder(const QString& folder);

    // The token part of an address of this server ("" for any other address).
    QString tokenOf(const QUrl& url) const;
    quint16 port() const { return m_port; }
    bool isListening() const { return m_port != 0; }
    const QString& errorString() const { return m_error; }

private:
    class Listener;
    friend class Listener;

    bool ensureListening();
    void respond(const QHttpServerRequest& request, QTcpSocket* socket);

    std::unique_ptr<Listener> m_listener;
    quint16 m_port = 0;
    QString m_error;
    QHash<QString, QString> m_folderOfToken;  // token -> canonical folder
    QHash<QString, QString> m_tokenOfFolder;  // canonical folder -> token
};
