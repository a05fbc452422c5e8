#include "platform/SingleInstance.h"

#include "platform/FileNames.h"

QString SingleInstance::lockName() {
    return QStringLiteral("mp3player+{6F3A1C52-9B7E-4D21-A8C4-2E5B7D903F14}");
}

QString SingleInstance::lockFilePath(const QString& folder) {
    return FileNames::withSeparator(folder) + lockName() + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& folder) : m_lock(lockFilePath(folder)) {
    // Age alone must never make a lock stale: a copy may run for days. Only a holder that no
    // longer runs gives its lock up.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire() {
    return m_lock.isLocked() || m_lock.tryLock(0);
}
