/*
 * Keeps one FtpClient and the folder it shows, and runs each server operation in two parts: a Job
 * on m_thread through m_context, then a Finish back on the owner's thread. run() is the only way
 * in. It refuses while m_busy is set or once the client is gone, and it clears m_busy before the
 * Finish runs. Each Finish that has a listing to show goes through show(), which sorts it and
 * replaces m_folder and m_entries together before emitting listed(). open() must succeed first,
 * since the other operations list below m_folder.
 */
#include "ftp/RemoteBrowser.h"

#include <algorithm>

namespace {

QString withSlashes(const QString& folder) {
    QString path = folder;
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    if (!path.endsWith(QLatin1Char('/'))) {
        path.append(QLatin1Char('/'));
    }
    return path;
}

}  // namespace

void SortForBrowsing(QList<FtpEntry>& entries) {
    // The sort is stable, so entries whose names differ only in letter case keep the server's
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const FtpEntry& a, const FtpEntry& b) {
        if (a.isFolder != b.isFolder) {
            return a.isFolder;
        }
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

QString ParentFolder(const QString& folder) {
    QString path = withSlashes(folder);
    path.chop(1);
    // After chop, the last slash ends the parent. For example, "/a/b" becomes "/a/b/", then
    // "/a/b", and the slash at index 2 leaves "/a/".
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

RemoteBrowser::RemoteBrowser(const FtpSettings& settings, const FtpTimeouts& timeouts,
                             QObject* parent)
    : QObject(parent), m_client(std::make_unique<FtpClient>(settings, timeouts)) {
    // Jobs posted to m_context run in m_thread's event loop, one after another.
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

RemoteBrowser::~RemoteBrowser() {
    if (m_client != nullptr) {
        // abandon() comes before quit() so that a job still blocked on the server returns. quit()
        // alone takes effect only once the running job is done, and wait() blocks until then.
        m_client->abandon();
    }
    m_thread.quit();
    m_thread.wait();
}

RemoteBrowser::Job RemoteBrowser::listing(const QString& folder) {
    return [folder](FtpClient& client) {
        Outcome outcome;
        outcome.takeListing(client.listFolder(folder));
        return outcome;
    };
}

bool RemoteBrowser::run(Job job, Finish finish) {
    if (m_busy || m_client == nullptr) {
        return false;
    }
    m_busy = true;
    Q_EMIT busyChanged(true);
    FtpClient* client = m_client.get();
    // The target lives in another thread, so this call is queued. The job there uses the raw
    // client pointer, which stays valid because takeClient() refuses while m_busy is set and the
    // destructor waits for the thread.
    QMetaObject::invokeMethod(&m_context, [this, client, job, finish] {
        const Outcome outcome = job(*client);
        // Queued to this object: dropped if it is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, finish] {
                // Busy is cleared before finish runs, so a finish may start the next operation
                // with run().
                m_busy = false;
                Q_EMIT busyChanged(false);
                finish(outcome);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void RemoteBrowser::show(const QString& folder, QList<FtpEntry> entries) {
    SortForBrowsing(entries);
    m_folder = folder;
    m_entries = entries;
    Q_EMIT listed();
}

bool RemoteBrowser::open(const QString& folder) {
    // withSlashes turns "music" into "/music/", the form that every later folder path builds on.
    const QString target = withSlashes(folder);
    return run(
        [target](FtpClient& client) {
            Outcome outcome;
            outcome.result = client.connect();
            outcome.issue = client.trustIssue();
            outcome.presented = client.presentedIdentity();
            if (outcome.result) {
                outcome.takeListing(client.listFolder(target));
            }
            return outcome;
        },
        [this, target](const Outcome& outcome) {
            // A refused identity keeps the client, so open() may be called again once the user
            // accepts it. The trust check comes before the result check.
            if (outcome.issue != FtpClient::TrustIssue::None) {
                Q_EMIT identityRefused(int(outcome.issue), outcome.presented,
                                       outcome.result.message());
                return;
            }
            if (!outcome.result) {
                // With the client gone, every later run() returns false, open() included.
                m_client.reset();  // a failed connection is not used again
                Q_EMIT openFailed(outcome.result.message());
                return;
            }
            show(target, outcome.entries);
            Q_EMIT opened();
        });
}

bool RemoteBrowser::enter(const QString& name) {
    if (!IsUsableEntryName(name)) {
        return false;
    }
    // For example, folder "/music/" and name "live" give "/music/live/".
    const QString target = m_folder + name + QLatin1Char('/');
    return run(listing(target), [this, target](const Outcome& outcome) {
        if (outcome.result) {
            show(target, outcome.entries);
        } else {
            Q_EMIT failed(outcome.result.message());
        }
    });
}

bool RemoteBrowser::up() {
    const QString target = ParentFolder(m_folder);
    return run(listing(target), [this, target](const Outcome& outcome) {
        // A failed listing skips show(), so folder and entries stay as they were and no listed()
        // is emitted.
        if (outcome.result) {
            show(target, outcome.entries);
        }
    });
}

bool RemoteBrowser::refresh() {
    const QString target = m_folder;
    // A listing that fails shows as an empty folder.
    return run(listing(target),
               [this, target](const Outcome& outcome) { show(target, outcome.entries); });
}

bool RemoteBrowser::createFolder(const QString& name) {
    if (!IsUsableEntryName(name)) {
        return false;
    }
    const QString target = m_folder;
    return run(
        [target, name](FtpClient& client) {
            Outcome outcome;
            outcome.result = client.makeFolder(target + name);
            if (outcome.result) {
                // result holds only makeFolder's status. If the fresh listing fails, the folder
                // shows as empty while the creation still counts as a success.
                outcome.entries = client.listFolder(target).valueOr({});
            }
            return outcome;
        },
        [this, target](const Outcome& outcome) {
            if (outcome.result) {
                show(target, outcome.entries);
            } else {
                Q_EMIT createFailed(outcome.result.message());
            }
        });
}

bool RemoteBrowser::hasFolderNamed(const QString& name) const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&name](const FtpEntry& entry) {
        // The comparison is exact, unlike the case-blind sort, so "Live" does not match "live".
        return entry.isFolder && entry.name == name;
    });
}

std::unique_ptr<FtpClient> RemoteBrowser::takeClient() {
    // Moving the client out leaves m_client null, so run() refuses from then on and the destructor
    // skips abandon().
    return m_busy ? nullptr : std::move(m_client);
}

#include "moc_RemoteBrowser.cpp"
