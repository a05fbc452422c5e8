#include "platform/BrowserLauncher.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Runs the opener in the background and waits for it at most the grace time: its own exit
// status when it ends in time, 0 when it is still running (a browser started in the
// foreground), which is then left running on its own.
constexpr char kWaitScript[] = R"(grace=$1; shift
"$@" </dev/null >/dev/null 2>&1 &
opener=$!
trap 'exit 0' USR1
( sleep "$grace"; kill -USR1 $$ ) 2>/dev/null &
timer=$!
wait "$opener"
status=$?
kill "$timer" 2>/dev/null
exit "$status")";

}  // namespace

BrowserLauncher::BrowserLauncher(QObject* parent) : QObject(parent) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        m_opener = {xdgOpen};
    }
}

void BrowserLauncher::open(const QUrl& url, Done done) {
    if (m_opener.isEmpty()) {
        const bool opened = QDesktopServices::openUrl(url);
        QTimer::singleShot(0, this, [done, opened] { done(opened); });
        return;
    }
    auto* process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(kWaitScript),
                          QStringLiteral("sh"), QString::number(m_graceMs / 1000.0, 'f', 1)};
    arguments << m_opener << url.toString(QUrl::FullyEncoded);
    connect(process, &QProcess::finished, this,
            [process, done](int code, QProcess::ExitStatus how) {
                process->deleteLater();
                done(how == QProcess::NormalExit && code == 0);
            });
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            done(false);
        }
    });
    process->start(QStringLiteral("/bin/sh"), arguments);
}
