#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "platform/FtpClient.h"
#include "platform/FtpListing.h"

// The remote side of the upload window: one FTP connection and the folder it shows. Every
// operation runs on a thread of its own, one at a time, so a slow or dead server never freezes
// the window; the outcome arrives as a signal on the owner's thread. Folders are server paths
// with "/" at both ends; a name from a listing is only ever used below the folder it was
// listed in.
class RemoteBrowser : public QObject {
    Q_OBJECT
public:
    RemoteBrowser(const FtpSettings& settings, const FtpTimeouts& timeouts,
                  QObject* parent = nullptr);
    // Abandons an operation that is still running; it ends within about a second.
    ~RemoteBrowser() override;

    // Each operation is refused (returns false) while another runs or after takeClient().
    // Connects and lists `folder`: opened() or openFailed().
    bool open(const QString& folder);
    // Lists the subfolder `name` of the folder shown and shows it: listed() or failed().
    bool enter(const QString& name);
    // Shows the parent folder; when it cannot be listed the folder shown stays.
    bool up();
    // Lists the folder shown again; a listing that fails shows as empty.
    bool refresh();
    // Makes the folder `name` in the folder shown and lists again: listed() or createFailed().
    bool createFolder(const QString& name);

    bool isBusy() const { return m_busy; }
    const QString& folder() const { return m_folder; }
    // Folders first, then files, each by name; the server's order otherwise means nothing.
    const QList<FtpEntry>& entries() const { return m_entries; }
    // Whether the folder shown has a folder of exactly this name (letter case counts).
    bool hasFolderNamed(const QString& name) const;

    // Hands the connection to its next user (the upload); the browser does nothing afterwards.
    // Null while an operation runs.
    std::unique_ptr<FtpClient> takeClient();

Q_SIGNALS:
    void busyChanged(bool busy);
    void opened();
    void openFailed(const QString& message);
    // The server's certificate or host key was refused (`issue` is a FtpClient::TrustIssue);
    // the browser may be opened again once the user has accepted `presented`.
    void identityRefused(int issue, const HostIdentity& presented, const QString& message);
    void listed();
    void failed(const QString& message);
    void createFailed(const QString& message);

private:
    struct Outcome {
        Result result = Result::success();
        QList<FtpEntry> entries;
        FtpClient::TrustIssue issue = FtpClient::TrustIssue::None;
        HostIdentity presented;

        // A failed listing shows no entries.
        void takeListing(const ResultOf<QList<FtpEntry>>& listed) {
            result = listed.status();
            entries = listed.valueOr({});
        }
    };
    using Job = std::function<Outcome(FtpClient&)>;
    using Finish = std::function<void(const Outcome&)>;

    static Job listing(const QString& folder);
    bool run(Job job, Finish finish);
    void show(const QString& folder, QList<FtpEntry> entries);

    std::unique_ptr<FtpClient> m_client;
    QThread m_thread;
    QObject m_context;  // lives in m_thread; the jobs run in its event loop
    bool m_busy = false;
    QString m_folder = QStringLiteral("/");
    QList<FtpEntry> m_entries;
};

// Folders first, then files, each by name without regard to letter case.
void SortForBrowsing(QList<FtpEntry>& entries);

// The parent of a server folder ("/a/b/" gives "/a/"); the root is its own parent.
QString ParentFolder(const QString& folder);
