#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// Makes sure only one copy of the program runs for a user, and lets a later copy hand its
// request to that one. The first copy holds a lock file in the user's runtime folder and listens
// on a local socket beside it; a later copy finds the lock held, sends the project file it was
// given (or nothing: "show yourself") over the socket and ends. Both live in the runtime folder
// of the user, so two users of one machine never meet. A lock left behind by a process that no
// longer runs (a crash, a kill) is taken over, so it never blocks the next start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // "mp3player+" followed by the program's fixed GUID; every copy uses the same name.
    static QString lockName();
    // The lock file for `folder` (the runtime folder in production).
    static QString lockFilePath(const QString& folder);
    // The local socket the first copy listens on.
    static QString socketPath(const QString& folder);
    // The user's runtime folder (XDG_RUNTIME_DIR); Qt makes a private one when it is unset.
    static QString runtimeFolder();

    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock; false when another running copy holds it.
    bool tryAcquire();
    bool isHeld() const { return m_lock.isLocked(); }

    // The holder starts taking requests; each arrives as `requested`. False when the socket
    // cannot be made.
    bool listen();

    // A later copy hands `file` (empty: just show the window) to the holder and waits until the
    // holder has taken it. The holder may still be starting, so connecting is retried until
    // `timeoutMs` has passed. False when no holder answered.
    bool handOver(const QString& file, int timeoutMs = 10000) const;

Q_SIGNALS:
    // A later copy asked to be shown `file`; empty when it named none.
    void requested(const QString& file);

private:
    void readRequest(QLocalSocket* socket);

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
