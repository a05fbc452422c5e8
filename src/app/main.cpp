#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "app/AppFolders.h"
#include "app/AppStartup.h"
#include "app/AppTitle.h"
#include "app/LaunchOptions.h"
#include "app/OutsideRequests.h"
#include "cli/CommandLine.h"
#include "platform/QtUserDialogs.h"
#include "platform/SingleInstance.h"

namespace {

// Reads the command line and settles who runs: without a display, so --help, --version and a
// hand-over to the copy already running work from any terminal. Returns the lock when this
// process is the one to run, else null with `status` set.
std::unique_ptr<SingleInstance> settleLaunch(int& argc, char** argv, LaunchOptions& launch,
                                             int& status) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brelplayer"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    launch =
        ParseLaunchArguments(QCoreApplication::arguments(), CliVerbsHelp(), QDir::currentPath());
    if (launch.exit) {
        QTextStream stream(launch.status == 0 ? stdout : stderr);
        stream << launch.text;
        status = launch.status;
        return nullptr;
    }
    auto instance = std::make_unique<SingleInstance>(SingleInstance::runtimeFolder());
    if (instance->tryAcquire()) {
        return instance;
    }
    // Another copy runs for this user: it shows itself and opens the file, and this one ends.
    status = instance->handOver(launch.file) ? 0 : 1;
    if (status != 0) {
        QTextStream(stderr) << "brelplayer: a copy is already running but does not answer.\n";
    }
    return nullptr;
}

// The icon of the desktop's theme when the program is installed, else the copy built in.
QIcon programIcon() {
    QIcon builtIn;
    for (const char* size : {"16", "32", "48", "64", "256"}) {
        builtIn.addFile(QStringLiteral(":/icons/") + QLatin1String(size) + QStringLiteral(".png"));
    }
    return QIcon::fromTheme(QStringLiteral("brelplayer"), builtIn);
}

}  // namespace

int main(int argc, char** argv) {
    // A verb ("publish", "upload") runs without a window and ends the program.
    if (const std::optional<int> status = RunCommandLine(argc, argv)) {
        return *status;
    }
    // The preview is a web view; WebEngine needs shared contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    LaunchOptions launch;
    int status = 0;
    const std::unique_ptr<SingleInstance> instance = settleLaunch(argc, argv, launch, status);
    if (!instance) {
        return status;
    }

    // Before any window: the per-user data folder.
    const QString appDataDir = PrepareAppDataDir(PlatformDataBase());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brelplayer"));
    QApplication::setApplicationVersion(ProgramVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("brelplayer"));
    QApplication::setWindowIcon(programIcon());
    QtUserDialogs dialogs;
    const AppWindows windows =
        StartApplication(PlatformFolderInputs(appDataDir, QDir::tempPath()), dialogs, launch.file);
    QObject::connect(instance.get(), &SingleInstance::requested, windows.requests,
                     &OutsideRequests::deliver);
    instance->listen();
    windows.frmMain->show();
    // Without a window manager (a virtual display) nothing else activates the window, and its
    // first activation is what offers the start wizard.
    windows.frmMain->activateWindow();
    return app.exec();
}
