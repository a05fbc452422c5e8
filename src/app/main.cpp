#include <QApplication>
#include <QDir>

#include "app/AppFolders.h"
#include "app/AppStartup.h"
#include "cli/CommandLine.h"
#include "platform/QtUserDialogs.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    // A verb ("publish", "upload") runs without a window and ends the program.
    if (int status = 0; RunCommandLine(argc, argv, status)) {
        return status;
    }

    // Before any window: the per-user data folder.
    const QString appDataDir = PrepareAppDataDir(PlatformDataBase());

    // A second copy ends at once, silently, before it touches the display.
    SingleInstance instance(QDir::tempPath());
    if (!instance.tryAcquire()) {
        return 0;
    }

    // The preview is a web view; WebEngine needs shared contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    const AppWindows windows =
        StartApplication({ApplicationExeDir(), appDataDir, QDir::tempPath()}, dialogs);
    windows.frmMain->show();
    // Without a window manager (a virtual display) nothing else activates the window, and its
    // first activation is what offers the start wizard.
    windows.frmMain->activateWindow();
    return app.exec();
}
