#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts a test server script with python3 and reads the "PORT n" line it prints once it
// listens. Returns the port, or 0 with `error` set; `hint` is added to the error text.
inline int StartPortScript(QProcess& process, const QStringList& arguments, QString& error,
                           const QString& hint) {
    // The server's own complaints go to the test's output; a pipe nobody reads could fill up
    // and stop the server.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(BREL_PYTHON3), arguments);
    if (!process.waitForStarted(10000)) {
        error = QStringLiteral("cannot run %1: %2")
                    .arg(QStringLiteral(BREL_PYTHON3), process.errorString());
        return 0;
    }
    const QDeadlineTimer deadline(15000);
    while (!process.canReadLine() && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(int(deadline.remainingTime()));
    }
    const QByteArray line = process.readLine().trimmed();
    const int port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    if (port <= 0) {
        error = hint + QString::fromUtf8(line);
    }
    return port;
}
