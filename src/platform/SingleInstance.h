#pragma once

#include <QLockFile>
#include <QString>

// Makes sure only one copy of the program runs for a user: a lock file in the temporary folder,
// held until the process ends. A lock left behind by a process that no longer runs (a crash, a
// kill) is taken over, so it never blocks the next start.
class SingleInstance {
public:
    // "mp3player+" followed by the program's fixed GUID; every copy uses the same name.
    static QString lockName();
    // The lock file for `folder` (the temporary folder in production).
    static QString lockFilePath(const QString& folder);

    explicit SingleInstance(const QString& folder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock; false when another running copy holds it.
    bool tryAcquire();
    bool isHeld() const { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
};
